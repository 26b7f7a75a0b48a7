#!/usr/bin/env python3
"""Seeds of the telegram_map target: byte 0 (bit 0 the additional telegram,
bits 1..2 its type), a 100-byte map record (24 set-point ids, 24 actual
ids, both counts, little-endian), then edit operations of 4 bytes: op
(0 add, 1 up, 2 down, 3 remove, 4 default), list, slot (signed), the
candidate's index."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "telegram_map")


def record(set_ids, act_ids, set_count=None, act_count=None):
    s = list(set_ids) + [0] * (24 - len(set_ids))
    a = list(act_ids) + [0] * (24 - len(act_ids))
    sc = len(set_ids) if set_count is None else set_count
    ac = len(act_ids) if act_count is None else act_count
    return struct.pack("<24H24HHH", *s, *a, sc, ac)


def ops(*items):
    return b"".join(bytes([op, lst, slot & 0xFF, pick]) for op, lst, slot, pick in items)


SEEDS = {
    "custom_zero": bytes([0]) + record([], []),
    "custom_default_edits": bytes([0]) + record([967, 802, 800], [968, 801])
    + ops((0, 0, 0, 1), (0, 0, 10, 2), (1, 0, 2, 0), (2, 0, 1, 0), (3, 0, 1, 0), (4, 1, 0, 0)),
    "count_30": bytes([0]) + record([967] + [802] * 23, [968] * 24, 30, 30) + ops((3, 0, 5, 0), (0, 1, 3, 0)),
    "holes": bytes([0]) + record([967, 0, 802, 0, 800], [968, 0, 0, 801], 0, 0) + ops((0, 0, 4, 3)),
    "additional_type0": bytes([1]) + record([967, 802, 311], [968]) + ops((0, 0, 0, 0), (3, 0, 0, 0), (1, 0, 1, 0)),
    "additional_type3": bytes([7]) + record([802, 800], [968, 801]) + ops((0, 0, 1, 4), (2, 0, 0, 0), (0, 1, -1, 0)),
    "additional_unknown_first": bytes([5]) + record([9999, 802], [0, 968], 2, 2),
    "short": bytes([1]) + record([967], [968])[:40],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
