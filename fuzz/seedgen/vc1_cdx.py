#!/usr/bin/env python3
"""Seeds for fuzz/targets/vc1_cdx.cpp (132-byte records).

Byte 0 odd: the rest is a container in clear that the target enciphers with
its test key; byte 0 even: the rest is read as stored.
"""
import os
import sys

from _seeds import container as firmware_container, write_seeds

NAME = "vc1_cdx"
RECORD = 132


def container(n, device=787557, base=0x1000, tail=b""):
    header = bytearray(256)
    header[192:196] = device.to_bytes(4, "big")
    return firmware_container(header, n, 128, base, lambda i, j: i * 3 + j, tail)


def seeds():
    yield "plain_one", b"\x01" + container(1)
    yield "plain_six", b"\x01" + container(6)
    yield "plain_tor060", b"\x01" + container(2, device=787544)
    yield "plain_vc2_device", b"\x01" + container(3, device=787600)
    yield "plain_tail", b"\x01" + container(4, tail=b"\x09\x08\x07")
    yield "raw_six", b"\x00" + container(6)
    yield "raw_header_only", b"\x00" + bytes(256)


def main():
    write_seeds(NAME, dict(seeds()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
