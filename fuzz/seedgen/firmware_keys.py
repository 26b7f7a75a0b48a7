#!/usr/bin/env python3
"""Seeds of the firmware_keys target: firmware_keys.cfg texts, two lines of
32 hexadecimal digits (container key first), '#' comments, blank lines."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "firmware_keys")

A = "00112233445566778899aabbccddeeff"
B = "F0E1D2C3B4A5968778695A4B3C2D1E0F"
SEEDS = {
    "two_keys": f"{A}\n{B}\n",
    "comments_blanks_crlf": f"# firmware keys\r\n\r\n  {A} \r\n\t# second\r\n{B}\r\n",
    "no_newline_at_end": f"{A}\n{B}",
    "one_key": f"{A}\n",
    "three_keys": f"{A}\n{B}\n{A}\n",
    "short_line": f"{A[:-1]}\n{B}\n",
    "long_line": f"{A}0\n{B}\n",
    "not_hex": f"{A[:-1]}g\n{B}\n",
    "inner_blank": f"{A[:16]} {A[16:]}\n{B}\n",
    "empty": "",
    "binary": "\0" * 32 + "\n\xff" * 3,
}


def main():
    write(OUT, {name: text.encode("latin-1") for name, text in SEEDS.items()})


if __name__ == "__main__":
    main()
