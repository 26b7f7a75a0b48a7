#!/usr/bin/env python3
"""Seeds of the vc2_replies target: reply streams of a connected VC2 drive
over USB (and the Ethernet header layout with scene bit 0)."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import *  # noqa: E402,F403

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc2_replies")


def seeds():
    s = {}
    s["status_terminal"] = bytes([0, 0, 0]) + frame(reply(CMD_POLL, status()), 3) \
        + frame(reply(CMD_TERMINAL, text("Vdc=%d V\r\n", 560)), 5) + frame(reply(CMD_WRITE_VAR, b""), 0)
    s["identity"] = bytes([2, 0, 0]) + frame(reply(CMD_CONNECT, identity(787600)), 3) \
        + frame(reply(CMD_CONNECT, identity(787603, flags=0x18)), 3)
    img = bytes((i * 13 + 7) & 0xFF for i in range(1017))
    s["image_chunks"] = bytes([4, 0, 0]) + frame(reply(CMD_READ_BLOCK, chunk(0, img)), 2) \
        + frame(reply(CMD_READ_BLOCK, chunk(1017, img)), 2) + frame(reply(CMD_READ_BLOCK, chunk(8, img[:40])), 2)
    s["image_chunks_eth"] = bytes([5, 0, 0]) + frame(reply(CMD_READ_BLOCK, chunk(0, img[:1000]), eth=True), 2)
    values = struct.pack("<I", 0b1011) + struct.pack("<hHi", -5, 7, 123456)
    s["read_list"] = bytes([8, 4, 0]) + frame(reply(CMD_READ_LIST, values), 0) \
        + frame(reply(CMD_READ_LIST, values), 1)
    s["read_object"] = bytes([16, 0, 12]) + frame(reply(CMD_READ_OBJECT, struct.pack("<H", 12) + b"192.168.1.10"), 0) \
        + frame(reply(CMD_READ_OBJECT, struct.pack("<H", 12) + b"short"), 1)
    s["capture"] = bytes([32, 0, 4]) + frame(reply(CMD_SCOPE_START, scope_start(64)), 1) \
        + frame(reply(CMD_SCOPE_DATA, scope_data(0, 3)), 1) + frame(reply(CMD_SCOPE_DATA, scope_data(3, 2, flags=0x80)), 1) \
        + frame(reply(CMD_SCOPE_STOP, scope_start()[2:]), 1)
    s["capture_eth"] = bytes([33, 0, 4]) + frame(reply(CMD_SCOPE_START, scope_start(64), eth=True), 1) \
        + frame(reply(CMD_SCOPE_DATA, scope_data(3, 2, eth=True), eth=True), 1) \
        + frame(reply(CMD_SCOPE_DATA, scope_data(0, 3, eth=True), eth=True), 1)
    s["flash_dump"] = bytes([64, 0, 0]) + frame(reply(CMD_READ_FLASH, dump_chunk(0xFFF80000, bytes(range(64)))), 1)
    s["eeprom_dump"] = bytes([128, 0, 0]) + frame(reply(CMD_READ_EEPROM, dump_chunk(0x100000, bytes(range(32)))), 1) \
        + frame(reply(CMD_READ_EEPROM, dump_chunk(0x100020, bytes(16))), 0)
    s["file_stream"] = bytes([0, 0, 0]) + frame(reply(CMD_FILE_STREAM, b"\0" + text("line %d\n", 1))) \
        + frame(reply(CMD_FILE_STREAM, b"\x01"))
    blk = bytes([2]) + status()[:40] + struct.pack(">i", -1234) + b"\x01"
    s["result_blocks"] = bytes([0, 0, 0]) + frame(reply(CMD_REQ_BLOCK, blk), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([15]) + status()[:40] + bytes([1, 2, 5]) + bytes(20)), 1) \
        + frame(reply(CMD_ALARM, bytes(range(40))), 1)
    # Table chunks of the procedure blocks, inside and past their tables.
    dead = bytes([3, 10, 0]) + bytes(12)
    s["result_block_tables"] = bytes([0, 0, 0]) \
        + frame(reply(CMD_REQ_BLOCK, bytes([14]) + status()[:40] + dead + struct.pack("<HB", 240, 16) + bytes(16)), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([14]) + status()[:40] + dead + struct.pack("<HB", 250, 7) + bytes(7)), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([16]) + status()[:40] + bytes([1, 12, 0, 1]) + bytes(12)
                      + struct.pack("<HB", 255, 1) + b"\x5a"), 1) \
        + frame(reply(CMD_REQ_BLOCK, bytes([9]) + status()[:40] + bytes(8) + struct.pack("<HH", 0, 256) + bytes(257)), 1)
    s["block_write"] = bytes([0, 0, 0]) + frame(reply(CMD_WRITE_BLOCK, b"\0"), 8) + frame(reply(CMD_WRITE_BLOCK, b"\0"), 2)
    s["cut_and_unknown"] = bytes([0, 0, 0]) + frame(reply(CMD_POLL, status())[:20]) \
        + frame(bytes([0xFF, 0xFF]) + bytes(10)) + frame(b"\x01")
    return s


if __name__ == "__main__":
    write(OUT, seeds())
