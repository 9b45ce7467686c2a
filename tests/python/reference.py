"""MPFR's correctly rounded values, from invhyp_mpfr_reference."""

import subprocess

# The rounding modes in the order invhyp_mpfr_reference prints them.
TO_NEAREST, UPWARD, DOWNWARD, TOWARD_ZERO = range(4)


class Expected:
    """f(x) correctly rounded in one mode: its encoding (None for a NaN) and
    the exceptions it raises, as numpy names them."""

    def __init__(self, field):
        bits, flags = field.split("/")
        self.encoding = None if bits == "nan" else int(bits, 16)
        self.flags = frozenset() if flags == "-" else frozenset(flags.split(","))


def correctly_rounded(program, function, fmt, encodings):
    """Per argument, its four Expected values (to nearest, upward, downward,
    toward zero)."""
    text = "".join(f"{function} {fmt.reference_name} {e:x}\n" for e in encodings)
    run = subprocess.run([program], input=text, capture_output=True, text=True, check=True)
    lines = run.stdout.splitlines()
    assert len(lines) == len(encodings), run.stderr
    return [[Expected(field) for field in line.split()] for line in lines]
