#!/usr/bin/env python3
"""Seeds of the cam_data target: eight u16 counts, then edits as (cam byte,
u16 new count)."""
import struct

from _seeds import write_seeds


def seed(counts, edits=()):
    b = struct.pack("<8H", *counts)
    for cam, count in edits:
        b += struct.pack("<BH", cam, count)
    return b


SEEDS = {
    "grow_shrink": seed((24, 14, 7, 10, 20, 20, 0, 0), [(1, 24), (1, 9), (7, 100)]),
    "full": seed((16,) * 7 + (912,), [(7, 912), (0, 17)]),
    "overlong": seed((1000, 50, 50, 0, 0, 0, 0, 0), [(1, 30), (2, 5)]),
    "wrap16": seed((65535,) * 8, [(8, 1)]),
    "empty": b"",
}


if __name__ == "__main__":
    write_seeds("cam_data", SEEDS)
