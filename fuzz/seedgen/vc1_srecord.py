#!/usr/bin/env python3
"""Seeds for fuzz/targets/vc1_srecord.cpp: small S-record files of the VC1 line."""
import os
import sys

from _seeds import write_seeds

NAME = "vc1_srecord"


def line(kind, address, data):
    width = {"1": 2, "2": 3, "3": 4, "9": 2, "0": 2}[kind]
    body = [width + len(data) + 1] + list(address.to_bytes(width, "big")) + list(data)
    body.append(~sum(body) & 0xFF)
    return "S" + kind + "".join("%02X" % b for b in body) + "\r\n"


def run(start, end, kind="1"):
    return "".join(line(kind, a, bytes((a + i) & 0xFF for i in range(min(16, end - a))))
                   for a in range(start, end, 16))


def seeds():
    yield "contiguous", run(0, 0x400) + "S9030000FC\r\n"
    yield "slot_cross", run(0, 120) + line("1", 120, bytes(range(16)))
    yield "above_flash", run(0x3FF00, 0x40100, "2")
    yield "gap", run(0, 0x80) + run(0x400, 0x480)
    yield "descending", run(0x400, 0x480) + run(0, 0x80)
    yield "unaligned", run(0x10, 0x90)
    image = bytearray((i * 7) & 0xFF for i in range(0x300))
    image[580:584] = (649).to_bytes(4, "big")
    image[596:614] = b"BOOT PROGRAM CTRL\x00"
    yield "boot_program", "".join(line("1", i, image[i:i + 16]) for i in range(0, len(image), 16))
    yield "one_byte", line("1", 0x100, b"\x01")


def main():
    write_seeds(NAME, {name: text.encode("ascii") for name, text in seeds()})
    return 0


if __name__ == "__main__":
    sys.exit(main())
