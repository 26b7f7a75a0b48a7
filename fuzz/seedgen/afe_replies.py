#!/usr/bin/env python3
"""Seeds of the afe_replies target: reply streams of a connected AFE (USB
header layout)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import *  # noqa: E402,F403

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "afe_replies")
CMD_DICT_ENTRY = 28


def seeds():
    s = {}
    s["status_terminal"] = bytes([0, 0, 0]) + frame(reply(CMD_POLL, bytes(range(44))), 3) \
        + frame(reply(CMD_TERMINAL, text("AFE %d\n", 1)), 5)
    s["identity"] = bytes([2, 0, 0]) + frame(reply(CMD_CONNECT, identity(0xAFEC0490, major=1, minor=20)), 3)
    img = bytes((i * 7 + 1) & 0xFF for i in range(1017))
    s["image_chunks"] = bytes([4, 0, 0]) + frame(reply(CMD_READ_BLOCK, chunk(0, img)), 2) \
        + frame(reply(CMD_READ_BLOCK, chunk(1017, img)), 2)
    values = struct.pack("<I", 0b111) + struct.pack("<hHi", 1, 2, 3)
    s["read_list"] = bytes([8, 3, 0]) + frame(reply(CMD_READ_LIST, values), 1)
    s["read_object"] = bytes([16, 0, 8]) + frame(reply(CMD_READ_OBJECT, struct.pack("<H", 8) + b"ABCDEFGH"), 0)
    s["capture"] = bytes([32, 0, 4]) + frame(reply(CMD_SCOPE_START, scope_start(64)), 1) \
        + frame(reply(CMD_SCOPE_DATA, scope_data(0, 3)), 1)
    s["dict_dump"] = bytes([128, 0, 0]) + frame(reply(CMD_DICT_ENTRY, struct.pack("<HB", 0, 0) + bytes(range(24))), 1)
    s["flash_dump"] = bytes([64, 0, 0]) + frame(reply(CMD_READ_FLASH, dump_chunk(0xFFF80000, bytes(range(64)))), 1)
    s["result_blocks"] = bytes([0, 0, 0]) + frame(reply(CMD_REQ_BLOCK, bytes([1]) + bytes(range(44)) + b"\1\2\3\4"), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([7]) + bytes(44) + bytes(range(19))), 1) \
        + frame(reply(CMD_ALARM, bytes(range(40))), 1)
    s["block_write"] = bytes([0, 0, 0]) + frame(reply(CMD_WRITE_BLOCK, b"\0"), 8)
    return s


if __name__ == "__main__":
    write(OUT, seeds())
