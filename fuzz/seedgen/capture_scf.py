#!/usr/bin/env python3
"""Seeds for fuzz/targets/capture_scf.cpp: byte 0 (bit 0 seals the CRC,
bits 1-3 the current model code), then a 208-byte .scf file."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from capture_dmg import config, crc16_modbus, fft  # noqa: E402


def scf(code):
    body = bytes([1, 0, code]) + bytes(27) + config(5) + fft()
    assert len(body) == 206
    return struct.pack("<H", crc16_modbus(body)) + body


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "seeds", "capture_scf")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "same_model": bytes([4 << 1]) + scf(4),
        "other_model": bytes([4 << 1]) + scf(6),
        "incompatible": bytes([4 << 1]) + scf(1),
        "sealed": bytes([1 | (6 << 1)]) + scf(6),
        "short": bytes([0]) + scf(4)[:207],
    }
    for name, body in seeds.items():
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(body)


if __name__ == "__main__":
    main()
