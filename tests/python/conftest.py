"""The fixture of MPFR's values: invhyp_mpfr_reference, which CTest names in
INVHYP_MPFR_REFERENCE."""

import functools
import os

import pytest

import reference


@pytest.fixture(scope="session")
def mpfr_reference():
    """mpfr_reference(function, fmt, encodings): reference.correctly_rounded
    with the program that CTest built."""
    program = os.environ.get("INVHYP_MPFR_REFERENCE")
    if not program:
        pytest.fail("INVHYP_MPFR_REFERENCE does not name invhyp_mpfr_reference: run these tests through CTest")
    return functools.partial(reference.correctly_rounded, program)
