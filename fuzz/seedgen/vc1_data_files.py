#!/usr/bin/env python3
"""Seeds of the vc1_data_files target: byte 0 (bit 0 let the target make the
XOR 0, bit 1 model BRASKY, bit 3 motor file, bit 4 answer No, bits 5..7
raw-read capacity / 512), then the file: check byte, identity copy (family,
15-byte name, version major and minor, kind 0 at 19), zero bytes to 28, the
data (2412-byte image or 60-byte motor record; a version-2 motor record has
36 bytes)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402
from _seeds import data_file  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc1_data_files")


def image(major=3, minor=22):
    b = bytearray(2412)
    b[1], b[20], b[21] = 0x55, major, minor
    struct.pack_into("<H", b, 110, 2)
    struct.pack_into("<H", b, 164, 0)
    struct.pack_into("<H", b, 166, 31)
    struct.pack_into("<h", b, 556, -5)
    b[2408] = b[2409] = 0xA5
    return bytes(b)


def old_motor():
    b = bytearray(36)
    struct.pack_into("<H", b, 20, 4096)
    struct.pack_into("<H", b, 34, 40)
    return bytes(b)


def ctl(brasky=False, motor=False, no=False, cap=0):
    return bytes([(2 if brasky else 0) | (8 if motor else 0) | (16 if no else 0) | (cap << 5)])


SEEDS = {
    "kelvo_same": ctl(cap=5) + data_file(2, b"KELVO", 3, 22, image()),
    "brasky_on_kelvo": ctl() + data_file(3, b"BRASKY", 3, 22, image()),
    "newer": ctl(brasky=True) + data_file(3, b"BRASKY", 4, 0, image()),
    "v2_yes": ctl() + data_file(2, b"KELVO", 2, 5, image(2, 5)),
    "v2_no": ctl(no=True) + data_file(2, b"KELVO", 2, 5, image(2, 5)),
    "v1": ctl() + data_file(2, b"KELVO", 1, 0, image(1, 0)),
    "empty_version": ctl() + data_file(2, b"KELVO", 3, 0, image(0, 0)),
    "longer": ctl() + data_file(2, b"KELVO", 3, 22, image() + b"\0"),
    "vc2_kind": ctl() + data_file(2, b"KELVO", 3, 22, image(), kind=1),
    "motor_same": ctl(motor=True, cap=1) + data_file(2, b"KELVO", 3, 22, bytes(60)),
    "motor_v2": ctl(motor=True) + data_file(2, b"KELVO", 2, 1, old_motor()),
    "motor_is_ivt": ctl(motor=True) + data_file(2, b"KELVO", 3, 22, image()),
    "ivt_is_motor": ctl() + data_file(2, b"KELVO", 3, 22, bytes(60)),
    "short": bytes([1]) + data_file(2, b"KELVO", 3, 22, bytes(3)),
    "empty": bytes([0]),
}


if __name__ == "__main__":
    write(OUT, SEEDS)
