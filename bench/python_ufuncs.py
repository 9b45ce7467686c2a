#!/usr/bin/python3
"""Times the Python package's ufuncs on arrays of 10^6 elements against
numpy's own functions of the same value (arcsinh, arccosh, arctanh, sinh,
cosh, tanh) and
against what their loop calls, in C++ (bench/array_loop.cpp, called once
per array through ctypes): the array entry (or, for a member without one,
the public function on each element), the floor of what a ufunc can cost,
and the public function on each element.

    taskset -c 5 /usr/bin/python3 bench/python_ufuncs.py build

after a release build in build/ (the package in build/python/site, the
loop in build/bench).  Each repetition times every case once, in a
shuffled order, and the ratios are taken within a repetition; the summary
gives medians over the repetitions.  Arguments: asinh uniform on
[-10, 10], acosh on [1, 10], atanh on [-1, 1], sinh and cosh on [-10, 10],
tanh on [-5, 5], drawn once with a fixed seed.
"""

import argparse
import ctypes
import os
import random
import statistics
import sys
import time

import numpy as np

parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
parser.add_argument("build", help="the build directory")
parser.add_argument("--size", type=int, default=10**6, help="elements per array (default 10^6)")
parser.add_argument("--repetitions", type=int, default=15)
options = parser.parse_args()

sys.path.insert(0, os.path.join(options.build, "python", "site"))
import invhyp  # noqa: E402

loop_library = ctypes.CDLL(os.path.join(options.build, "bench", "libinvhyp_array_loop.so"))
for loop in (loop_library.invhyp_array_loop, loop_library.invhyp_element_loop):
    loop.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]
    loop.restype = ctypes.c_int

# function, numpy's counterpart, the arguments' interval
FUNCTIONS = [
    ("asinh", np.arcsinh, (-10.0, 10.0)),
    ("acosh", np.arccosh, (1.0, 10.0)),
    ("atanh", np.arctanh, (-1.0, 1.0)),
    ("sinh", np.sinh, (-10.0, 10.0)),
    ("cosh", np.cosh, (-10.0, 10.0)),
    ("tanh", np.tanh, (-5.0, 5.0)),
]
# numpy's type, its name, the C suffix of the family's member
FORMATS = [(np.float32, "float32", "f"), (np.float64, "float64", ""), (np.longdouble, "longdouble", "l")]

rng = np.random.default_rng(20240516)
cases = []
for function, counterpart, (low, high) in FUNCTIONS:
    ufunc = getattr(invhyp, function)
    for dtype, dtype_name, suffix in FORMATS:
        if np.dtype(dtype).char + "->" + np.dtype(dtype).char not in ufunc.types:
            continue  # no member of that format
        x = rng.uniform(low, high, options.size).astype(dtype)
        y = np.empty_like(x)
        member = (function + suffix).encode()
        cases.append((function, dtype_name, x, y, ufunc, counterpart, member))


def seconds(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def c_call(loop, member, x, y):
    if loop(member, x.ctypes.data, y.ctypes.data, x.size) != 0:
        raise SystemExit(f"no member {member.decode()} in the C loop")


VARIANTS = ("invhyp", "numpy", "c_loop", "c_elements")
# times[case][variant] per repetition
times = [{v: [] for v in VARIANTS} for _ in cases]
with np.errstate(all="ignore"):
    for _ in range(options.repetitions):
        order = [(i, variant) for i in range(len(cases)) for variant in VARIANTS]
        random.shuffle(order)
        for i, variant in order:
            function, dtype_name, x, y, ufunc, counterpart, member = cases[i]
            if variant == "invhyp":
                t = seconds(lambda: ufunc(x, out=y))
            elif variant == "numpy":
                t = seconds(lambda: counterpart(x, out=y))
            elif variant == "c_loop":
                t = seconds(lambda: c_call(loop_library.invhyp_array_loop, member, x, y))
            else:
                t = seconds(lambda: c_call(loop_library.invhyp_element_loop, member, x, y))
            times[i][variant].append(t)

print(f"{options.size} elements, {options.repetitions} repetitions (medians; ratios within a repetition)")
print(f"{'function':<9}{'type':<12}{'invhyp ms':>10}{'numpy ms':>10}{'C loop ms':>10}{'C elem. ms':>11}"
      f"{'invhyp/numpy':>14}{'invhyp/C loop':>15}")
for (function, dtype_name, *_), t in zip(cases, times):
    to_numpy = statistics.median(a / b for a, b in zip(t["invhyp"], t["numpy"]))
    to_loop = statistics.median(a / b for a, b in zip(t["invhyp"], t["c_loop"]))
    medians = [statistics.median(t[v]) * 1e3 for v in VARIANTS]
    print(f"{function:<9}{dtype_name:<12}{medians[0]:>10.2f}{medians[1]:>10.2f}{medians[2]:>10.2f}{medians[3]:>11.2f}"
          f"{to_numpy:>13.2f}x{to_loop:>14.2f}x")
