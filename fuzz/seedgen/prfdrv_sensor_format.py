#!/usr/bin/env python3
"""Seeds of the prfdrv_sensor_format target: the PROFIdrive sensor-format
record (parameter 979: 21 little-endian 32-bit elements, 84 bytes: the
header, then per sensor type, resolution, two shift factors, determinable
revolutions and five reserved elements), and blocks of other lengths."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "prfdrv_sensor_format")


def record(header, s1, s2):
    def sensor(v):
        v = list(v) + [0] * (10 - len(v))
        return v
    return struct.pack("<21I", header, *sensor(s1), *sensor(s2))


SEEDS = {
    "defaults_rotary": record(0x5112, [0xC0000000, 65536, 0, 0, 4096], [0, 65536]),
    "linear_absolute": record(0x5112, [0xE0000007, 1000000, 3, 4, 0], [0x80000001, 2048, 1, 2, 16]),
    "all_ones": b"\xff" * 84,
    "zero": bytes(84),
    "one_short": record(0x5112, [1], [2])[:83],
    "one_long": record(0x5112, [1], [2]) + b"\x00",
    "header_only": struct.pack("<I", 0x5112),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
