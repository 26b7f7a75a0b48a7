#!/usr/bin/env python3
"""Seeds of the vc2_data_files target: byte 0 (bit 0 let the target make the
XOR 0, bits 1..2 drive model, bit 3 motor file, bit 4 answer No, bits 5..7
raw-read capacity / 64), then the file: check byte, identity copy (family,
15-byte name, version major and minor, kind at 19), zero bytes to 28, the
data (8184-byte image or 1084-byte motor block; older layouts shorter).
Every input also goes to the AFE drive-file loader."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _seeds import data_file  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc2_data_files")

FAMILIES = {0: (4, b"KELVO EVO"), 1: (6, b"BRASKY EVO"), 2: (7, b"ZEB")}


def image():
    b = bytearray(8184)
    b[1], b[2], b[3] = 2, 4, 39
    struct.pack_into("<H", b, 90, 2)
    struct.pack_into("<H", b, 588, 0)
    return bytes(b)


def old_layout(cs):
    b = bytearray(2400)
    struct.pack_into("<H", b, 110, cs)
    struct.pack_into("<h", b, 666, -100)
    struct.pack_into("<H", b, 554, 40000)
    return bytes(b)


def ctl(model, motor=False, no=False, cap=0):
    return bytes([(model << 1) | (8 if motor else 0) | (16 if no else 0) | (cap << 5)])


SEEDS = {
    "kelvo_same": ctl(0, cap=7) + data_file(4, b"KELVO EVO", 4, 39, image(), kind=1),
    "brasky_on_kelvo": ctl(0) + data_file(6, b"BRASKY EVO", 4, 39, image(), kind=1),
    "newer": ctl(1) + data_file(6, b"BRASKY EVO", 5, 0, image(), kind=1),
    "v2_cs2": ctl(1) + data_file(6, b"BRASKY EVO", 2, 10, old_layout(2), kind=1),
    "v3_cs1_no": ctl(1, no=True) + data_file(6, b"BRASKY EVO", 3, 5, old_layout(1), kind=1),
    "old_kelvo": ctl(0) + data_file(2, b"KELVO", 3, 0, old_layout(0), kind=0),
    "older_program": ctl(2) + data_file(1, b"KVN", 1, 0, bytes(1074), kind=1),
    "motor_same": ctl(1, motor=True) + data_file(6, b"BRASKY EVO", 4, 39, bytes(1084), kind=2),
    "motor_v3": ctl(1, motor=True) + data_file(6, b"BRASKY EVO", 3, 1, bytes(60), kind=2),
    "motor_is_ivt": ctl(1, motor=True) + data_file(6, b"BRASKY EVO", 4, 39, image(), kind=1),
    "short": bytes([3]) + data_file(4, b"KELVO EVO", 4, 39, bytes(40), kind=1),
    "empty": bytes([0]),
    # AFE drive files (family 8, "AFE", kind 5): every input is offered to
    # the AFE loader as well.
    "afe_same": ctl(0) + data_file(8, b"AFE", 4, 39, image(), kind=5),
    "afe_no_version": ctl(0) + data_file(8, b"AFE", 4, 39, bytes(8184), kind=5),
    "afe_old_version": ctl(1) + data_file(8, b"AFE", 2, 3, image(), kind=1),
    "afe_one_more": bytes([1]) + data_file(8, b"AFE", 4, 39, image(), kind=5) + bytes(2),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
