#!/usr/bin/env python3
"""Seeds of the rxboot_acks target: [image layout] then the boot device's
replies as [length][bytes] (length 0: no reply in time)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "rxboot_acks")


def r(*b):
    return bytes([len(b)]) + bytes(b)


def inquiry():
    body = [0x30, 0, 1, 4 + 4] + list(b"R63T") + list(b"RX63")
    body[1] = len(body) - 2
    return r(*(body + [(-sum(body)) & 0xFF]))


ACK = r(0x06)
SETUP = r(0xE6) + inquiry() + ACK + ACK + ACK + ACK
ERASE = r(0x26) + ACK + ACK * 39
PROGRAM = ACK + ACK + ACK  # 0x43, one 1 KiB frame for two records, the end frame

SEEDS = {
    "whole_run": bytes([2]) + SETUP + ERASE + PROGRAM + ACK,  # the last cycle finishes without a read
    "sync_skips_setup": bytes([2]) + r(0x80) + ERASE + PROGRAM + ACK,
    "out_of_order_records": bytes([8 | 3]) + SETUP + ERASE + ACK * 6,
    "refused_select": bytes([1]) + r(0xE6) + inquiry() + r(0x15) + SETUP,
    "silent_then_answers": bytes([1]) + r() + r() + SETUP + ERASE[:10],
    "bad_inquiry": bytes([1]) + r(0xE6) + bytes([9, 0x30, 0x06, 0x02, 0x04, 0, 0, 0, 0, 0xC4]) + SETUP,
    "erase_refused": bytes([1]) + SETUP + r(0x06),
    "given_up": bytes([1]) + r(0x00) * 6,
}


def main():
    write(OUT, SEEDS)


if __name__ == "__main__":
    main()
