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
    # The I&M block of the Profinet page (356 bytes from image offset 2936):
    # texts padded with zeros or filling their fields; an object read of 255
    # bytes answered with its prefix, and one answered with the whole block
    # (a length that differs from the one asked for changes nothing).
    im = (b"F" * 32 + b"Hall 3".ljust(22, b"\0") + b"D" * 16 + b"X" * 54 + b"ok".ljust(54, b"\0")
          + b"\x7f" * 178)
    s["im_block_prefix"] = bytes([16, 0, 255]) + frame(reply(CMD_READ_OBJECT, struct.pack("<H", 255) + im[:255]), 0)
    s["im_block_other_length"] = bytes([16, 0, 255]) + frame(
        reply(CMD_READ_OBJECT, struct.pack("<H", len(im)) + im), 0)
    # The CiA 301 texts (blocks 3 and 4: a length byte, the text; one longer
    # than 32 bytes) and the store record (block 5).
    s["cia301_blocks"] = bytes([0, 0, 0]) \
        + frame(reply(CMD_REQ_BLOCK, bytes([3]) + bytes(44) + bytes([40]) + b"N" * 40), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([4]) + bytes(44) + bytes([32]) + b"V" * 32), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([5]) + bytes(44) + b"save" + struct.pack("<HH", 5, 10)), 1)
    return s


if __name__ == "__main__":
    write(OUT, seeds())
