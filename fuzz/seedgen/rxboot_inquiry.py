#!/usr/bin/env python3
"""Seeds for fuzz/targets/rxboot_inquiry.cpp: inquiry replies of the boot mode."""
import os
import sys

from _seeds import write_seeds

NAME = "rxboot_inquiry"


def sealed(body):
    return bytes(body) + bytes([(-sum(body)) & 0xFF])


def entry(code, name):
    return [4 + len(name)] + list(code) + list(name.encode())


def reply(entries):
    body = [0x30, 0, len(entries)]
    for e in entries:
        body += e
    body[1] = len(body) - 2
    return sealed(body)


def seeds():
    yield "one_device", reply([entry(b"R63T", "RX BOOT")])
    yield "two_devices", reply([entry(b"R63T", "FIRST"), entry(b"\x01\x02\x03\x04", "SECOND")])
    yield "long_name", reply([entry(b"R63T", "N" * 60)])
    yield "name_of_49", reply([entry(b"R63T", "N" * 49)])
    yield "name_of_50", reply([entry(b"R63T", "N" * 50)])
    yield "two_announced_one_carried", bytes([0x30, 0x06, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0xC4])
    yield "entry_past_end", sealed([0x30, 7, 1, 40, 1, 2, 3, 4, 0x41])
    yield "bad_sum", reply([entry(b"R63T", "X")])[:-1] + b"\x00"
    yield "short", b"\x30"
    yield "wrong_code", sealed([0x31, 1, 0])


def main():
    write_seeds(NAME, dict(seeds()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
