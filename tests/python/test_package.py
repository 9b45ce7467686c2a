"""The package as a user imports it: the one under test, and what it holds."""

import os

import numpy as np

import invhyp
from formats import ALL_FORMATS, EXTENDED, FLOAT32, FLOAT64

# The functions of the family.
FUNCTIONS = ("asinh", "acosh", "atanh", "sinh", "cosh", "tanh")
FORMS = ("", "_rn", "_ru", "_rd", "_rz")
# The file that defines a function's member of each format, as the
# library's sources name it (cr/asinhf.cpp, cr/asinh.cpp, cr/asinhl.cpp).
SOURCE_SUFFIXES = {FLOAT32: "f", FLOAT64: "", EXTENDED: "l"}


def test_the_package_imported_is_the_one_under_test():
    # CTest names the build tree's or the installed package's directory;
    # another invhyp earlier on the path would make every other test
    # check the wrong one.
    expected = os.environ.get("INVHYP_PYTHON_PACKAGE_DIR")
    assert expected, "INVHYP_PYTHON_PACKAGE_DIR is not set: run these tests through CTest"
    assert os.path.dirname(os.path.realpath(invhyp.__file__)) == os.path.realpath(expected)


def test_the_version_is_the_projects():
    assert invhyp.__version__ == os.environ["INVHYP_VERSION"]


def test_every_function_and_rounding_form_is_a_ufunc_with_a_loop_per_member():
    # A loop for each format the library has a member of the function in
    # (found by its source file, not by the module), in order of width, the
    # same for the five forms of a function; no loop of a format the other
    # tests do not check.
    sources = os.environ.get("INVHYP_CR_SOURCE_DIR")
    assert sources, "INVHYP_CR_SOURCE_DIR is not set: run these tests through CTest"
    assert sorted(invhyp.__all__) == sorted(f + form for f in FUNCTIONS for form in FORMS)
    for function in FUNCTIONS:
        formats = [f for f in ALL_FORMATS if os.path.exists(os.path.join(sources, function + SOURCE_SUFFIXES[f] + ".cpp"))]
        assert FLOAT64 in formats, f"no double member of {function} in {sources}"
        for form in FORMS:
            ufunc = getattr(invhyp, function + form)
            assert isinstance(ufunc, np.ufunc) and ufunc.__name__ == function + form
            assert ufunc.types == [f.loop() for f in formats], ufunc.__name__
