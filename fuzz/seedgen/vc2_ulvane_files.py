#!/usr/bin/env python3
"""Seeds of the vc2_ulvane_files target: byte 0 (bits 0..1 the reader: 0
general drive converter, 1 version-1 drive converter, 2 motor converter, 3
the loaders; bit 2 makes the loader's file XOR to 0), then an older file:
check byte, identity (family 1, "KVN"), version at 17, the record from byte
26 (versions 1, 2, 3, 7 and up) or 28 (4, 5, 6)."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc2_ulvane_files")

SIZES = {2: 26 + 442, 3: 26 + 444, 4: 28 + 1050, 5: 28 + 1062, 6: 28 + 1074, 7: 26 + 1112}


def older_file(version, size, fill=None):
    b = bytearray(size)
    b[1] = 1
    b[2:5] = b"KVN"
    b[17] = version
    start = 28 if version in (4, 5, 6) else 26
    if fill:
        fill(b, start)
    x = 0
    for v in b[1:]:
        x ^= v
    b[0] = x
    return bytes(b)


def positioning(b, r):
    struct.pack_into("<HHHH", b, r + 18, 2, 1, 1, 0)  # control type, type, -, mode 1
    struct.pack_into("<hH", b, r + 134 + 40, -1, 0x4000)
    struct.pack_into("<H", b, r + 52, 50)
    b[r + 58] = 0x2A


def cam_overflow(b, r):
    struct.pack_into("<H", b, r + 404 + 88, 1000)
    for i in range(256):
        struct.pack_into("<H", b, r + 404 + 90 + 2 * i, i)
    struct.pack_into("<H", b, r + 1106, 3)


def v1_profibus(b, r):
    struct.pack_into("<H", b, r + 18, 4)
    struct.pack_into("<H", b, r + 1072, 3)


def motor(b, r):
    for i in range(2, 30, 2):
        struct.pack_into("<H", b, r + i, 100 + i)


SEEDS = {}
for v, n in SIZES.items():
    SEEDS["v%d" % v] = bytes([0]) + older_file(v, n, positioning)
SEEDS["v7_cam_overflow"] = bytes([0]) + older_file(7, SIZES[7], cam_overflow)
SEEDS["v7_short"] = bytes([0]) + older_file(7, 300, positioning)
SEEDS["v1_1102"] = bytes([1]) + older_file(1, 1102, v1_profibus)
SEEDS["v1_short"] = bytes([1]) + older_file(1, 90)
SEEDS["motor"] = bytes([2]) + older_file(3, 56, motor)
SEEDS["motor_short"] = bytes([2]) + older_file(3, 30)
SEEDS["load_v0"] = bytes([3]) + older_file(0, 600)
SEEDS["load_v1_other_size"] = bytes([3]) + older_file(1, 1101)
SEEDS["load_v7"] = bytes([3]) + older_file(7, SIZES[7], positioning)
SEEDS["load_motor"] = bytes([3]) + older_file(3, 56, motor)
SEEDS["empty"] = bytes([0])

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
