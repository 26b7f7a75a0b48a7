#!/usr/bin/env python3
"""Seeds of the prfdrv_fault_buffer target: the PROFIdrive fault buffer as
the drive answers its object read (260 bytes: the fault message counter,
64 fault codes, 64 fault numbers, two unused bytes, little-endian), and
blocks of other lengths."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "prfdrv_fault_buffer")


def buffer(counter, codes, numbers):
    c = list(codes) + [0] * (64 - len(codes))
    n = list(numbers) + [0] * (64 - len(numbers))
    return struct.pack("<H64H64H", counter, *c, *n) + b"\x00\x00"


SEEDS = {
    "empty_buffer": buffer(0, [], []),
    "entry5": buffer(1, [0, 0, 0, 0, 0, 0x1A2B], [0, 0, 0, 0, 0, 7]),
    "full": buffer(0xFFFF, [0xFFFF - i for i in range(64)], [i * 1000 for i in range(64)]),
    "bands": buffer(8, [0xA000 + i for i in range(64)], list(range(64))),
    "one_short": buffer(3, [0x0001], [0x0002])[:259],
    "one_long": buffer(3, [0x0001], [0x0002]) + b"\x01",
    "header_only": b"\x05\x00",
    "nothing": b"",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
