"""The ufuncs' values and exceptions against MPFR's correct rounding, bit
for bit, in each format the package has and each rounding form."""

import ctypes
import ctypes.util
import random

import numpy as np
import pytest

import invhyp
from reference import DOWNWARD, TO_NEAREST, TOWARD_ZERO, UPWARD
from formats import EXTENDED, FLOAT64, formats_of, random_arguments, special_arguments

FUNCTIONS = ("asinh", "acosh", "atanh", "sinh", "cosh", "tanh")
# Each function with every format it has members of (test_package checks
# which those are).
FUNCTIONS_AND_FORMATS = [
    pytest.param(f, fmt, id=f"{f}-{fmt!r}") for f in FUNCTIONS for fmt in formats_of(getattr(invhyp, f))
]
# Each ufunc's suffix and the mode it rounds in: the plain ones in the
# caller's, which a Python program leaves at to nearest.  The plain ones
# last: a fixed-mode form that left its mode behind (and the next ones
# leaving that as found) would make them fail.
FORMS = (("_rn", TO_NEAREST), ("_ru", UPWARD), ("_rd", DOWNWARD), ("_rz", TOWARD_ZERO), ("", TO_NEAREST))

# The C library's fesetround and fegetround, and x86-64's values of the
# modes (<fenv.h>), in the order of reference's modes; for the test of the
# caller's mode only: a Python program has no other way to set it.
LIBM = ctypes.CDLL(ctypes.util.find_library("m"))
FE_MODES = (0x000, 0x800, 0x400, 0xC00)  # FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO

# numpy's errcall flags (numpy.seterrcall).
NUMPY_FLAGS = {1: "divide", 2: "overflow", 4: "underflow", 8: "invalid"}


def mismatches(fmt, args, got, expected_per_arg, mode):
    """The arguments whose result differs from MPFR's, as text."""
    wrong = []
    for arg, bits, expected in zip(args, fmt.encodings(got), expected_per_arg):
        want = expected[mode].encoding
        ok = np.isnan(fmt.array([bits])[0]) if want is None else bits == want
        if not ok:
            wrong.append(f"x = {fmt.hex(arg)}: got {fmt.hex(bits)}, want {'NaN' if want is None else fmt.hex(want)}")
    return wrong


def flags_of_each(ufunc, x):
    """The exceptions numpy sees for each element of x, computed one at a
    time (numpy's errcall receives every flag a call raised)."""
    raised = []
    old = np.seterrcall(lambda kind, flags: raised.append(flags))
    try:
        with np.errstate(all="call"):
            per_element = []
            for i in range(len(x)):
                raised.clear()
                ufunc(x[i : i + 1])
                flags = raised[0] if raised else 0
                per_element.append(frozenset(name for bit, name in NUMPY_FLAGS.items() if flags & bit))
    finally:
        np.seterrcall(old)
    return per_element


@pytest.mark.parametrize("function, fmt", FUNCTIONS_AND_FORMATS)
def test_results_and_exceptions_are_mpfr_correct_rounding(function, fmt, mpfr_reference):
    rng = random.Random(f"{function} {fmt}")
    args = special_arguments(fmt) + random_arguments(function, fmt, rng)
    expected = mpfr_reference(function, fmt, args)
    x = fmt.array(args)
    for suffix, mode in FORMS:
        ufunc = getattr(invhyp, function + suffix)
        with np.errstate(all="ignore"):
            y = ufunc(x)
        assert y.dtype == fmt.dtype, f"{ufunc.__name__} turned {fmt} into {y.dtype}"
        wrong = mismatches(fmt, args, y, expected, mode)
        assert not wrong, f"{ufunc.__name__}: {len(wrong)} of {len(args)} differ from MPFR: " + "; ".join(wrong[:10])
        flags = flags_of_each(ufunc, x)
        wrong_flags = [
            f"x = {fmt.hex(a)}: {sorted(got) or 'none'}, want {sorted(e[mode].flags) or 'none'}"
            for a, got, e in zip(args, flags, expected)
            if got != e[mode].flags
        ]
        assert not wrong_flags, f"{ufunc.__name__}: exceptions differ: " + "; ".join(wrong_flags[:10])


@pytest.mark.parametrize("function", FUNCTIONS)
def test_strided_input_and_output_take_every_element(function, mpfr_reference):
    # Every other element of a larger array in, the output written backwards
    # into every third element of another.
    fmt = FLOAT64
    args = random_arguments(function, fmt, random.Random(f"strided {function}"))
    expected = mpfr_reference(function, fmt, args)
    n = len(args)
    source = np.zeros(2 * n)
    source[::2] = fmt.array(args)
    target = np.full(3 * n, 7.0)
    out = target[::-3]
    with np.errstate(all="ignore"):
        result = getattr(invhyp, function)(source[::2], out=out)
    assert result is out
    assert not mismatches(fmt, args, out, expected, TO_NEAREST)
    untouched = np.delete(target, np.arange(3 * n - 1, -1, -3))
    assert np.all(untouched == 7.0)


def test_longdouble_scalar_keeps_its_80_bits(mpfr_reference):
    x = np.longdouble("0.1")
    y = invhyp.asinh(x)
    assert isinstance(y, np.longdouble) and str(y.dtype) == "float128"
    [expected] = mpfr_reference("asinh", EXTENDED, EXTENDED.encodings(np.array([x])))
    assert EXTENDED.encodings(np.array([y])) == [expected[TO_NEAREST].encoding]
    # Not merely the double nearest to it.
    assert y != np.longdouble(float(y))


@pytest.mark.parametrize("function, fmt", FUNCTIONS_AND_FORMATS)
def test_plain_ufuncs_round_in_the_callers_mode_fixed_ones_in_theirs(function, fmt, mpfr_reference):
    args = random_arguments(function, fmt, random.Random(f"caller's mode {function} {fmt}"))
    expected = mpfr_reference(function, fmt, args)
    x = fmt.array(args)
    for caller, fe_mode in enumerate(FE_MODES):
        for suffix, mode in FORMS:
            ufunc = getattr(invhyp, function + suffix)
            assert LIBM.fesetround(fe_mode) == 0 and LIBM.fegetround() == fe_mode
            try:
                with np.errstate(all="ignore"):
                    y = ufunc(x)
                left = LIBM.fegetround()
            finally:
                LIBM.fesetround(FE_MODES[TO_NEAREST])
            assert left == fe_mode, f"{ufunc.__name__} left the mode {left:#x}, found {fe_mode:#x}"
            wrong = mismatches(fmt, args, y, expected, caller if suffix == "" else mode)
            assert not wrong, (
                f"{ufunc.__name__} with the caller in mode {caller}: {len(wrong)} differ from MPFR: " + "; ".join(wrong[:10])
            )


@pytest.mark.parametrize("function", FUNCTIONS)
def test_float64_arrays_long_in_place_and_unaligned_are_mpfrs(function, mpfr_reference):
    # The float64 loops take contiguous aligned arrays whole (the array
    # entries, many elements at a time) and others through a buffer; an
    # array far longer than a vector step's block, of a length no block
    # divides, in place and at an odd byte address, in and out.
    fmt = FLOAT64
    rng = random.Random(f"layouts {function}")
    args = []
    for _ in range(7):
        args += special_arguments(fmt) + random_arguments(function, fmt, rng)
    expected = mpfr_reference(function, fmt, args)
    x = fmt.array(args)
    assert len(args) % 32 != 0
    for suffix, mode in (("", TO_NEAREST), ("_rd", DOWNWARD)):
        ufunc = getattr(invhyp, function + suffix)
        with np.errstate(all="ignore"):
            y = x.copy()
            assert ufunc(y, out=y) is y
            assert not mismatches(fmt, args, y, expected, mode), f"{ufunc.__name__} in place"
            raw_in, raw_out = bytearray(x.nbytes + 1), bytearray(x.nbytes + 1)
            unaligned = np.frombuffer(raw_in, dtype=np.float64, offset=1, count=len(args))
            out = np.frombuffer(raw_out, dtype=np.float64, offset=1, count=len(args))
            unaligned[:] = x
            assert not unaligned.flags.aligned and not out.flags.aligned
            ufunc(unaligned, out=out)
            assert not mismatches(fmt, args, out, expected, mode), f"{ufunc.__name__} unaligned"
