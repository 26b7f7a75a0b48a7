#!/usr/bin/env python3
"""Seeds for fuzz/targets/flash_cdx.cpp.

Byte 0 odd: the rest is a container in clear that the target enciphers with
its test key; byte 0 even: the rest is read as stored.
"""
import os
import sys

from _seeds import container as firmware_container, write_seeds

NAME = "flash_cdx"
RECORD = 260


def container(n, kind=1, device=787587, base=0xFFF80000, tail=b""):
    header = bytearray(256)
    header[128 + 2] = kind
    header[128 + 60:128 + 64] = device.to_bytes(4, "little")
    header[128 + 66:128 + 68] = (3).to_bytes(2, "little")
    return firmware_container(header, n, 256, base, lambda i, j: i + j, tail)


def seeds():
    yield "plain_one", b"\x01" + container(1)
    yield "plain_five", b"\x01" + container(5)
    yield "plain_afe", b"\x01" + container(2, device=0xAFEC0490)
    yield "plain_kind2", b"\x01" + container(2, kind=2)
    yield "plain_tail", b"\x01" + container(3, tail=b"\x01\x02\x03\x04\x05\x06\x07")
    yield "plain_bad_count", b"\x01" + container(3)[:-RECORD]
    yield "raw_five", b"\x00" + container(5)
    yield "raw_header_only", b"\x00" + bytes(256)
    yield "empty", b"\x00"


def main():
    write_seeds(NAME, dict(seeds()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
