"""The functions' floating-point exceptions through numpy's errstate, as
numpy's own functions give theirs: a RuntimeWarning for a division by zero,
an overflow or an invalid value under the default errstate,
FloatingPointError where errstate says raise, nothing where it says ignore
(underflow's default)."""

import warnings

import numpy as np
import pytest

import invhyp
from formats import formats_of


def dtypes_of(function):
    """numpy's types of the formats the function's ufuncs have loops of."""
    return tuple(f.dtype.type for f in formats_of(getattr(invhyp, function)))

# numpy's default errstate, named so that a test run under another one
# still checks the default.
DEFAULT_ERRSTATE = {"divide": "warn", "over": "warn", "under": "ignore", "invalid": "warn"}

# ufunc, argument, errstate's name of the exception, numpy's message
CASES = [
    ("atanh", 1.0, "divide", "divide by zero encountered in atanh"),
    ("atanh", -1.0, "divide", "divide by zero encountered in atanh"),
    ("atanh", 2.0, "invalid", "invalid value encountered in atanh"),
    ("acosh", 0.5, "invalid", "invalid value encountered in acosh"),
    ("acosh", -np.inf, "invalid", "invalid value encountered in acosh"),
    ("atanh_rd", 1.0, "divide", "divide by zero encountered in atanh_rd"),
    ("acosh_ru", 0.5, "invalid", "invalid value encountered in acosh_ru"),
    # 12000 overflows in double (beyond 710.5) and in the extended format
    # (beyond 11357.2).
    ("sinh", 12000.0, "over", "overflow encountered in sinh"),
    ("sinh", -12000.0, "over", "overflow encountered in sinh"),
    ("cosh", -12000.0, "over", "overflow encountered in cosh"),
    ("sinh_rz", 12000.0, "over", "overflow encountered in sinh_rz"),
]
# Each case in each format of its function.
CASES_AND_DTYPES = [
    pytest.param(case, dtype, id=f"{case[0]}({case[1]})-{np.dtype(dtype).name}")
    for case in CASES
    for dtype in dtypes_of(case[0].split("_")[0])
]


@pytest.mark.parametrize("case, dtype", CASES_AND_DTYPES)
def test_exception_warns_by_default_raises_or_is_ignored_as_errstate_says(case, dtype):
    function, value, kind, message = case
    ufunc = getattr(invhyp, function)
    x = np.array([0.5 if function.startswith("atanh") else 2.0, value], dtype=dtype)  # a quiet element first
    with np.errstate(**DEFAULT_ERRSTATE):
        with pytest.warns(RuntimeWarning, match=message):
            y = ufunc(x)
    assert y.dtype == x.dtype
    if kind == "invalid":
        assert np.isnan(y[1])
    elif function.endswith("_rz"):  # an overflow toward zero gives the largest finite number
        assert abs(y[1]) == np.finfo(dtype).max
    else:
        assert np.isinf(y[1])
    with np.errstate(**{kind: "raise"}):
        with pytest.raises(FloatingPointError, match=message):
            ufunc(x)
    with np.errstate(all="ignore"), warnings.catch_warnings():
        warnings.simplefilter("error")
        ufunc(x)


# The functions that give a subnormal argument back, rounded, with an underflow.
UNDERFLOWING = ("asinh", "atanh", "sinh", "tanh")


@pytest.mark.parametrize(
    "function, dtype",
    [pytest.param(f, t, id=f"{f}-{np.dtype(t).name}") for f in UNDERFLOWING for t in dtypes_of(f)],
)
def test_underflow_is_silent_by_default_and_raises_on_request(function, dtype):
    ufunc = getattr(invhyp, function)
    tiny = np.array([np.finfo(dtype).smallest_subnormal * 3], dtype=dtype)
    with np.errstate(**DEFAULT_ERRSTATE), warnings.catch_warnings():
        warnings.simplefilter("error")
        assert ufunc(tiny)[0] == tiny[0]
    with np.errstate(under="raise"):
        with pytest.raises(FloatingPointError, match=f"underflow encountered in {function}"):
            ufunc(tiny)
