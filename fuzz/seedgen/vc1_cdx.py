#!/usr/bin/env python3
"""Seeds for fuzz/targets/vc1_cdx.cpp (132-byte records).

Byte 0 odd: the rest is a container in clear that the target enciphers with
its test key; byte 0 even: the rest is read as stored.
"""
import os
import sys

from _seeds import write_seeds, xor_word

NAME = "vc1_cdx"
RECORD = 132


def container(n, device=787557, base=0x1000, tail=b""):
    header = bytearray(256)
    header[20:24] = n.to_bytes(4, "little")
    header[192:196] = device.to_bytes(4, "big")
    body = bytearray()
    for i in range(n):
        body += (base + 128 * i).to_bytes(4, "little") + bytes((i * 3 + j) & 0xFF for j in range(128))
    data = header + body + tail
    data[0:2] = xor_word(data).to_bytes(2, "little")
    return bytes(data)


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
