"""The functions' floating-point exceptions through numpy's errstate, as
numpy's own functions give theirs: a RuntimeWarning for a division by zero
or an invalid value under the default errstate, FloatingPointError where
errstate says raise, nothing where it says ignore (underflow's default)."""

import warnings

import numpy as np
import pytest

import invhyp
from formats import formats_of

FORMATS = tuple(f.dtype.type for f in formats_of(invhyp.asinh))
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
]


def case_id(case):
    return f"{case[0]}({case[1]})"


@pytest.mark.parametrize("dtype", FORMATS, ids=lambda t: np.dtype(t).name)
@pytest.mark.parametrize("case", CASES, ids=case_id)
def test_exception_warns_by_default_raises_or_is_ignored_as_errstate_says(case, dtype):
    function, value, kind, message = case
    ufunc = getattr(invhyp, function)
    x = np.array([0.5 if function.startswith("atanh") else 2.0, value], dtype=dtype)  # a quiet element first
    with np.errstate(**DEFAULT_ERRSTATE):
        with pytest.warns(RuntimeWarning, match=message):
            y = ufunc(x)
    assert y.dtype == x.dtype and (np.isnan(y[1]) if kind == "invalid" else np.isinf(y[1]))
    with np.errstate(**{kind: "raise"}):
        with pytest.raises(FloatingPointError, match=message):
            ufunc(x)
    with np.errstate(all="ignore"), warnings.catch_warnings():
        warnings.simplefilter("error")
        ufunc(x)


@pytest.mark.parametrize("dtype", FORMATS, ids=lambda t: np.dtype(t).name)
def test_underflow_is_silent_by_default_and_raises_on_request(dtype):
    tiny = np.array([np.finfo(dtype).smallest_subnormal * 3], dtype=dtype)
    with np.errstate(**DEFAULT_ERRSTATE), warnings.catch_warnings():
        warnings.simplefilter("error")
        invhyp.asinh(tiny)
    with np.errstate(under="raise"):
        with pytest.raises(FloatingPointError, match="underflow encountered in asinh"):
            invhyp.asinh(tiny)
