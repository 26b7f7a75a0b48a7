#!/usr/bin/env python3
"""Seeds of the eth_claim target: byte 0 even, a claim reply (flags byte,
then MAC at 2, status at 8, the drive's address at 9); byte 0 odd,
discovery replies [length LE16][reply] (mark 55 AA 77 99 at 2, MAC at 6,
address at 12, name from 16); see fuzz/support/EthFuzz.h."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "eth_claim")
MAC = bytes([2, 0, 0, 0, 0, 1])
LOOPBACK = bytes([127, 0, 0, 1])


def disc(mac, addr, name):
    r = b"\x06\x00" + bytes([0x55, 0xAA, 0x77, 0x99]) + mac + bytes(addr) + name
    return struct.pack("<H", len(r)) + r


def seeds():
    s = {}
    s["claim_ok"] = bytes([0, 0]) + b"\x29\x08" + MAC + b"\x00" + LOOPBACK
    s["claim_busy"] = bytes([0, 0]) + b"\x29\x08" + MAC + b"\x01" + LOOPBACK
    s["claim_set_ip"] = bytes([0, 1]) + b"\x29\x08" + MAC + b"\x04" + LOOPBACK
    s["claim_other_mac"] = bytes([0, 0]) + b"\x29\x08" + bytes(6) + b"\x00" + LOOPBACK
    s["claim_stranger"] = bytes([0, 4]) + b"\x29\x08" + MAC + b"\x00" + LOOPBACK
    s["discovery"] = bytes([1]) + disc(bytes([2, 0, 0, 0, 0, 9]), (127, 0, 0, 9), b"DRIVE-NINE\0\0") \
        + disc(MAC, (127, 0, 0, 1), b"ONE") + disc(bytes(6), (0, 0, 0, 0), b"")
    s["discovery_cut"] = bytes([1]) + disc(MAC, (127, 0, 0, 1), b"")[:12] + struct.pack("<H", 3) + b"abc"
    return s


if __name__ == "__main__":
    write(OUT, seeds())
