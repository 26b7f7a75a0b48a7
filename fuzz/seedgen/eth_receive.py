#!/usr/bin/env python3
"""Seeds of the eth_receive target: the scene byte, then data datagrams as
the drive (or a stranger) sends them; see fuzz/support/EthFuzz.h."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import *  # noqa: E402,F403

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "eth_receive")


def gram(seq, order, *messages, disconnect=False):
    body = b"".join(messages)
    n = 3 + len(body)
    word = n | (seq << 11) | (0x8000 if disconnect else 0)
    return struct.pack("<HB", word, order) + body


def send(g, who=0, now=False):
    return bytes([who | (4 if now else 0)]) + struct.pack("<H", len(g)) + g


END = b"\x02\x00"


def seeds():
    e = dict(eth=True)
    st = reply(CMD_POLL, status(), **e)
    s = {}
    s["data_status"] = bytes([0]) + send(gram(2, 0, st, END))
    s["data_two_orders"] = bytes([2]) + send(gram(3, 1, reply(CMD_TERMINAL, text("x=%d\n", 5), **e), END)) \
        + send(gram(3, 0, st)) + send(gram(4, 0, st, END), now=True)
    s["data_wrap"] = bytes([1]) + send(gram(15, 0, st)) + send(gram(0, 0, st))
    s["data_foreign"] = bytes([0]) + send(gram(1, 0, st), 3) + send(gram(1, 0, st), 2) + send(gram(1, 0, st), 0)
    s["data_capture"] = bytes([4]) + send(gram(5, 0, reply(CMD_SCOPE_DATA, scope_data(0, 4, eth=True), **e), END)) \
        + send(gram(6, 0, reply(CMD_SCOPE_DATA, scope_data(8, 2, eth=True), **e)))
    s["data_bad_length"] = bytes([0]) + send(struct.pack("<HB", 1, 0) + st) + send(struct.pack("<HB", 1600, 0) + st)
    s["data_cut"] = bytes([0]) + send(gram(2, 0, st, END)[:30])
    return s


if __name__ == "__main__":
    write(OUT, seeds())
