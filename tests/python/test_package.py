"""The package as a user imports it: the one under test, and what it holds."""

import os

import numpy as np

import invhyp
from formats import EXTENDED, FLOAT64, formats_of


def test_the_package_imported_is_the_one_under_test():
    # CTest names the build tree's or the installed package's directory;
    # another invhyp earlier on the path would make every other test
    # check the wrong one.
    expected = os.environ.get("INVHYP_PYTHON_PACKAGE_DIR")
    assert expected, "INVHYP_PYTHON_PACKAGE_DIR is not set: run these tests through CTest"
    assert os.path.dirname(os.path.realpath(invhyp.__file__)) == os.path.realpath(expected)


def test_the_version_is_the_projects():
    assert invhyp.__version__ == os.environ["INVHYP_VERSION"]


def test_every_function_and_rounding_form_is_a_ufunc_with_a_loop_per_format():
    # float64 and longdouble at least, float32 where the family has float
    # members; every ufunc the same loops, in order of width, and none of
    # a format the other tests do not check.
    # The forward functions (sinh, cosh, tanh) have the loops of the
    # formats the family has them in, the extended one at least, in the
    # same order.
    forms = ("", "_rn", "_ru", "_rd", "_rz")
    inverse = ("asinh", "acosh", "atanh")
    forward = ("sinh", "cosh", "tanh")
    assert sorted(invhyp.__all__) == sorted(f + form for f in inverse + forward for form in forms)
    formats = formats_of(invhyp.asinh)
    assert FLOAT64 in formats and EXTENDED in formats
    for name in invhyp.__all__:
        ufunc = getattr(invhyp, name)
        assert isinstance(ufunc, np.ufunc) and ufunc.__name__ == name
        if name.split("_")[0] in inverse:
            assert ufunc.types == [f.loop() for f in formats]
        else:
            assert EXTENDED.loop() in ufunc.types
            assert ufunc.types == [f.loop() for f in formats if f.loop() in ufunc.types]
