#!/usr/bin/env python3
"""Seeds of the usb_reply_frame target: [line and cycle][request code] and
a reply as read (USB header: 10-bit length, 6-bit code, little-endian)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "usb_reply_frame")

VC2, AFE, LOADER = 0, 1, 2


def reply(code, payload, stated=None):
    n = len(payload) + 2 if stated is None else stated
    word = (n & 0x3FF) | (code << 10)
    return bytes([word & 0xFF, word >> 8]) + bytes(payload)


SEEDS = {
    "read_block": bytes([VC2, 3]) + reply(3, range(40)),
    "read_block_answered_by_status": bytes([VC2, 3]) + reply(0, [1, 2, 3]),
    "write_var_terminal": bytes([VC2, 4]) + reply(1, b"text"),
    "cut": bytes([VC2, 3]) + reply(3, range(10), stated=60),
    "longer_than_stated": bytes([AFE, 5]) + reply(5, range(10), stated=4),
    "code_past_table": bytes([AFE, 0]) + reply(63, [0]),
    "one_byte": bytes([VC2, 3, 0x05]),
    "nothing": bytes([VC2, 3]),
    "loader_status": bytes([VC2 | LOADER, 2]) + reply(2, [1, 0]),
    "afe_poll": bytes([AFE, 2]) + reply(2, [0] * 20),
}


def main():
    write(OUT, SEEDS)


if __name__ == "__main__":
    main()
