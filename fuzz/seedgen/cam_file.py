#!/usr/bin/env python3
"""Seeds of the cam_file target: byte 0 (bit 0 let the target make the XOR
0, bit 1 write kind 4 at byte 19, bits 2..3 the drive model), then the
.cam file: check byte, 25-byte identity copy (kind at 19), the CamData
(eight u16 counts, 1024 u16 points)."""
import struct

from _seeds import write_seeds


def cam(counts=(24, 14, 7, 10, 20, 20, 0, 0), size=2090):
    b = bytearray(2090)
    b[1] = 6
    b[2:12] = b"BRASKY EVO"
    b[17], b[18], b[19] = 4, 39, 4
    struct.pack_into("<8H", b, 26, *counts)
    for i in range(1024):
        struct.pack_into("<H", b, 42 + 2 * i, (i * 61) & 0xFFFF)
    b = b[:size]
    x = 0
    for v in b[1:]:
        x ^= v
    if b:
        b[0] = x
    return bytes(b)


SEEDS = {
    "cams": bytes([0]) + cam(),
    "full_pool": bytes([0]) + cam(counts=(16, 16, 16, 16, 16, 16, 16, 912 - 800)),
    "overlong_counts": bytes([1]) + cam(counts=(1000, 50, 50, 0, 0, 0, 0, 0)),
    "short": bytes([3]) + cam(size=2089),
    "long": bytes([3]) + cam() + b"\0",
    "drive_kind": bytes([1]) + cam()[:19] + b"\x01" + cam()[20:],
    "other_model": bytes([4]) + cam(),
    "empty": bytes([0]),
}


if __name__ == "__main__":
    write_seeds("cam_file", SEEDS)
