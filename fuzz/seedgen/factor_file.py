#!/usr/bin/env python3
"""Seeds of the factor_file target: byte 0 (bit 0 let the target make the
XOR 0, bits 1..7 half the buffer size of the raw check), then the .ftl
file: check byte, data-file header (identity, kind at 19) up to byte 28,
the 80-byte factor description."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "factor_file")


def ftl(app_type=3, choices=(1, 2, 2, 1, 1, 1)):
    b = bytearray(108)
    b[1] = 6
    b[2:12] = b"BRASKY EVO"
    b[17], b[18], b[19] = 4, 39, 5
    struct.pack_into("<7I", b, 28, 100, 50, 508, 40, 80, 10, 20)
    struct.pack_into("<7H", b, 56, 7, 1, 24, 10, 30, 1, 1)
    b[76:82] = bytes(choices)
    b[82] = app_type
    x = 0
    for v in b[1:]:
        x ^= v
    b[0] = x
    return bytes(b)


MAX_108 = 54 << 1  # byte 0 bits 1..7 = 54: buffer of 108 bytes

SEEDS = {
    "belt": bytes([MAX_108]) + ftl(),
    "screw_linear": bytes([MAX_108]) + ftl(app_type=6, choices=(3, 4, 5, 2, 2, 2)),
    "out_of_range": bytes([MAX_108 | 1]) + ftl(app_type=250, choices=(99, 99, 99, 99, 99, 99)),
    "bad_xor": bytes([MAX_108]) + ftl()[:50] + b"\xff" + ftl()[51:],
    "too_long": bytes([0xFF]) + ftl() + b"\0",
    "short": bytes([MAX_108 | 1]) + ftl()[:60],
    "empty": bytes([MAX_108]),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
