"""The formats the Python package's tests use: their encodings, numpy arrays
built from them and read back bit for bit, and the tests' arguments."""

import math

import numpy as np


class Format:
    """A binary format as numpy holds it, and as invhyp_mpfr_reference names it."""

    def __init__(self, reference_name, dtype, precision, exponent_bits, explicit_leading_bit):
        self.reference_name = reference_name
        self.dtype = np.dtype(dtype)
        self.precision = precision
        self.exponent_bits = exponent_bits
        self.explicit_leading_bit = explicit_leading_bit
        self.fraction_bits = precision if explicit_leading_bit else precision - 1
        self.width = 1 + exponent_bits + self.fraction_bits  # 80 for the extended format
        self.bias = 2 ** (exponent_bits - 1) - 1
        self.max_biased = 2 ** exponent_bits - 1

    def __repr__(self):
        return self.dtype.name

    def encode(self, negative, biased, fraction):
        """The encoding of these fields; fraction leaves out the leading bit,
        which the extended format stores (set for a non-zero exponent)."""
        if self.explicit_leading_bit and biased != 0:
            fraction |= 1 << (self.precision - 1)
        return (int(negative) << (self.width - 1)) | (biased << self.fraction_bits) | fraction

    def normal(self, exponent, fraction, negative=False):
        """(-1)^negative 2^exponent (1 + fraction 2^(1 - precision))."""
        assert 1 - self.bias <= exponent <= self.bias and 0 <= fraction < 2 ** (self.precision - 1)
        return self.encode(negative, exponent + self.bias, fraction)

    def subnormal(self, fraction, negative=False):
        return self.encode(negative, 0, fraction)

    def array(self, encodings):
        """A numpy array of the format holding exactly these encodings."""
        size = self.dtype.itemsize
        raw = b"".join(e.to_bytes(size, "little") for e in encodings)
        return np.frombuffer(raw, dtype=self.dtype).copy()

    def encodings(self, array):
        """The encodings of an array's elements (the extended format's 80 bits,
        not its padding)."""
        size = self.dtype.itemsize
        raw = np.ascontiguousarray(array, dtype=self.dtype).tobytes()
        mask = (1 << self.width) - 1
        return [int.from_bytes(raw[i : i + size], "little") & mask for i in range(0, len(raw), size)]

    def hex(self, encoding):
        return f"{encoding:0{(self.width + 3) // 4}x}"

    def loop(self):
        """numpy's name of a ufunc's loop of this format: 'd->d'."""
        return f"{self.dtype.char}->{self.dtype.char}"


FLOAT32 = Format("float", np.float32, 24, 8, False)
FLOAT64 = Format("double", np.float64, 53, 11, False)
# numpy's longdouble on x86-64: the 80-bit format in 16 bytes (float128).
EXTENDED = Format("extended", np.longdouble, 64, 15, True)
# In order of width, the order of a ufunc's loops.
ALL_FORMATS = (FLOAT32, FLOAT64, EXTENDED)


def formats_of(ufunc):
    """The formats of ALL_FORMATS that ufunc has a loop of: those of the
    family's members (test_package checks that there are no others)."""
    return tuple(f for f in ALL_FORMATS if f.loop() in ufunc.types)


def special_arguments(fmt):
    """Zeros, infinities, NaNs, the ends of the subnormal and normal ranges,
    and the domains' edges, with both signs; for the extended format also
    the encodings the format does not give a number (an unnormal, a
    pseudo-infinity, a pseudo-NaN) and a pseudo-denormal."""
    top = 2 ** (fmt.precision - 1) - 1  # every fraction bit
    positive = [
        fmt.encode(False, 0, 0),
        fmt.encode(False, fmt.max_biased, 0),  # infinity
        fmt.encode(False, fmt.max_biased, 1 << (fmt.precision - 2)),  # quiet NaN
        fmt.encode(False, fmt.max_biased, 1),  # signalling NaN
        fmt.subnormal(1),
        fmt.subnormal(top),
        fmt.normal(1 - fmt.bias, 0),
        fmt.normal(fmt.bias, top),
        fmt.normal(0, 0),  # 1
        fmt.normal(0, 1),  # 1 + ulp
        fmt.normal(-1, top),  # the number below 1
        fmt.normal(-1, 0),  # 0.5
        fmt.normal(1, 0),  # 2
    ]
    if fmt.explicit_leading_bit:
        positive += [
            fmt.bias << fmt.fraction_bits,  # unnormal: exponent of 1, leading bit clear
            fmt.max_biased << fmt.fraction_bits,  # pseudo-infinity
            (fmt.max_biased << fmt.fraction_bits) | 1 << (fmt.precision - 2),  # pseudo-NaN
            (1 << (fmt.precision - 1)) | 12345,  # pseudo-denormal
        ]
    return positive + [e | 1 << (fmt.width - 1) for e in positive]


def random_arguments(function, fmt, rng):
    """Random arguments spread over the function's domain by exponent, with
    more near its special points: across the whole range, where the
    inverse functions take their logarithm (2^-12 to 2^10), just above 1
    for acosh and just below 1 for atanh, and subnormals; for sinh, cosh
    and tanh tiny arguments (2^-40 to 2^-10, where the result is x or 1
    plus a little), those where the exponential matters (2^-10 to 2^5), the
    edge of overflow for sinh and cosh, the arguments whose tanh rounds to
    1 or next to it, and subnormals (which sinh and tanh give back with an
    underflow)."""
    p = fmt.precision - 1

    def fraction():
        return rng.getrandbits(p)

    def sign():
        return rng.random() < 0.5

    args = []
    if function == "asinh":
        args += [fmt.normal(rng.randint(1 - fmt.bias, fmt.bias), fraction(), sign()) for _ in range(60)]
        args += [fmt.normal(rng.randint(-12, 10), fraction(), sign()) for _ in range(40)]
        args += [fmt.subnormal(fraction() | 1, sign()) for _ in range(20)]
    elif function == "acosh":
        args += [fmt.normal(rng.randint(0, fmt.bias), fraction()) for _ in range(60)]
        args += [fmt.normal(0, rng.getrandbits(rng.randint(1, p))) for _ in range(40)]  # 1 + small
        args += [fmt.normal(rng.randint(0, 10), fraction()) for _ in range(20)]
        args += [fmt.normal(rng.randint(1 - fmt.bias, -1), fraction(), sign()) for _ in range(10)]  # |x| < 1
    elif function == "atanh":
        args += [fmt.normal(rng.randint(1 - fmt.bias, -1), fraction(), sign()) for _ in range(60)]
        below_one = [2**p - 1 - rng.getrandbits(rng.randint(1, p)) for _ in range(40)]  # 1 - small
        args += [fmt.normal(-1, f, sign()) for f in below_one]
        args += [fmt.normal(rng.randint(-12, -1), fraction(), sign()) for _ in range(20)]
        args += [fmt.subnormal(fraction() | 1, sign()) for _ in range(20)]
        args += [fmt.normal(rng.randint(0, fmt.bias), fraction(), sign()) for _ in range(10)]  # |x| > 1
    elif function in ("sinh", "cosh"):
        args += [fmt.normal(rng.randint(1 - fmt.bias, fmt.bias), fraction(), sign()) for _ in range(40)]
        args += [fmt.normal(rng.randint(-40, -10), fraction(), sign()) for _ in range(20)]
        args += [fmt.normal(rng.randint(-10, 5), fraction(), sign()) for _ in range(40)]
        args += [near(fmt, overflow_threshold(fmt), rng, sign()) for _ in range(30)]
        args += [fmt.subnormal(fraction() | 1, sign()) for _ in range(10)]
    elif function == "tanh":
        args += [fmt.normal(rng.randint(1 - fmt.bias, fmt.bias), fraction(), sign()) for _ in range(40)]
        args += [fmt.normal(rng.randint(-40, -10), fraction(), sign()) for _ in range(20)]
        args += [fmt.normal(rng.randint(-10, 2), fraction(), sign()) for _ in range(30)]
        args += [near(fmt, saturation_threshold(fmt), rng, sign()) for _ in range(30)]
        args += [fmt.normal(rng.randint(3, 5), fraction(), sign()) for _ in range(20)]  # 8 to 64: tanh near 1
        args += [fmt.subnormal(fraction() | 1, sign()) for _ in range(20)]
    else:
        raise ValueError(function)
    return args


def overflow_threshold(fmt):
    """About where sinh and cosh overflow: e^x / 2 = 2^(bias + 1), the
    format's largest finite number rounded up."""
    return (fmt.bias + 2) * math.log(2)


def saturation_threshold(fmt):
    """About where tanh(x) = 1 - 2 e^(-2x) comes within a quarter of an ulp
    below 1, 2^-(precision + 1): beyond it tanh rounds to 1 to nearest."""
    return (fmt.precision + 2) * math.log(2) / 2


def near(fmt, t, rng, negative):
    """A number of the format within a relative 2^-8 of t > 1, its
    distance random in magnitude (from a few ulps to 2^-8 of t) and
    side."""
    exponent = math.floor(math.log2(t))
    p = fmt.precision - 1
    centre = round((t / 2**exponent - 1) * 2**p)
    offset = rng.getrandbits(rng.randint(1, p - 8))
    fraction = centre + offset if rng.random() < 0.5 else centre - offset
    return fmt.normal(exponent, min(max(fraction, 0), 2**p - 1), negative)
