#!/usr/bin/env python3
"""Seeds for fuzz/targets/flash_srecord.cpp: small S-record files."""
import os
import sys

from _seeds import write_seeds

NAME = "flash_srecord"


def line(kind, address, data, mark="S"):
    width = {"1": 2, "2": 3, "3": 4, "5": 2, "7": 4, "8": 3, "9": 2, "0": 2}[kind]
    body = [width + len(data) + 1] + list(address.to_bytes(width, "big")) + list(data)
    body.append(~sum(body) & 0xFF)
    return mark + kind + "".join("%02X" % b for b in body) + "\r\n"


def seeds():
    head = line("0", 0, b"HDR")
    yield "end_only", "S9030000FC\r\n"
    yield "count_line", head + "S5030001FB\r\n" + line("9", 0, b"")
    yield "page_cross", head + line("3", 0xFFF800F8, bytes(range(16))) + line("7", 0, b"")
    yield "two_pages_apart", line("3", 0xFFF80000, b"\x01") + line("3", 0xFFF81000, b"\x02")
    yield "lower_case", line("2", 0x10000, b"\x01\x02\x03\x04", mark="s") + "s9030000FC\r\n"
    yield "out_of_order", line("3", 0x200, b"\x01") + line("3", 0x000, b"\x02") + line("3", 0x210, b"\x03")
    yield "type4", head + "S4030000FC\r\n"
    bad = line("1", 0, bytes(16))
    yield "bad_checksum", bad[:-4] + ("%02X" % ((int(bad[-4:-2], 16) + 1) & 0xFF)) + "\r\n"
    yield "no_address_room", "S3030000FC\r\n"
    boot = bytearray(128)
    boot[2] = 1
    boot[56:60] = (649).to_bytes(4, "little")
    boot[70] = 1
    boot[72:90] = b"BOOT PROGRAM CTRL\x00"
    yield "boot_program", "".join(line("3", 0xFFFFC000 + i, boot[i:i + 16]) for i in range(0, 128, 16))
    yield "lf_only", line("1", 0x100, b"\x05\x06").replace("\r\n", "\n")
    yield "long_data", line("3", 0x1000, bytes(range(250)))


def main():
    write_seeds(NAME, {name: text.encode("ascii") for name, text in seeds()})
    return 0


if __name__ == "__main__":
    sys.exit(main())
