#!/usr/bin/env python3
"""Seeds of the telegram_map target: byte 0 (bits 3..4 the configuration:
0 the VC2 Profinet maps with bit 0 the additional telegram and bits 1..2
its type, 1 the VC2 EtherNet/IP assembly map, 2 the AFE's, 3 the AFE
Profinet map), a 100-byte map record (24 set-point ids, 24 actual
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


VC2_EIP, AFE_EIP, AFE_PN = 1 << 3, 2 << 3, 3 << 3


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
    # VC2 EtherNet/IP: the default output list is control word 0x6664 first.
    "vc2_eip_zero": bytes([VC2_EIP]) + record([], []),
    "vc2_eip_default_edits": bytes([VC2_EIP]) + record([0x6664, 0x6665], [0x6665], 2, 1)
    + ops((0, 0, 0, 1), (0, 1, 0, 2), (1, 0, 2, 0), (3, 0, 1, 0), (0, 0, 5, 7), (4, 1, 0, 0)),
    "vc2_eip_foreign_first": bytes([VC2_EIP]) + record([0x1234, 0x6665, 0x6666], [0x6664] * 24, 3, 40)
    + ops((2, 0, 0, 0), (3, 1, 0, 0), (0, 1, 23, 200)),
    # AFE EtherNet/IP: references 0x6464, actual values 0x6465, 0x646D.
    "afe_eip_default": bytes([AFE_EIP]) + record([0x6464], [0x6465, 0x646D])
    + ops((0, 0, 0, 0), (0, 0, 1, 1), (0, 1, 2, 3), (1, 1, 2, 0), (2, 0, 1, 0), (3, 1, 1, 0)),
    "afe_eip_zero_fill": bytes([AFE_EIP]) + record([], [])
    + ops(*[(0, i & 1, 23, i) for i in range(40)]),
    "afe_eip_unknown_ids": bytes([AFE_EIP]) + record([0x6464, 0xFFFF, 0x0001], [0x6465, 0x9999], 9, 9),
    # AFE Profinet: set points 100, actual values 101, 109.
    "afe_pn_default": bytes([AFE_PN]) + record([100], [101, 109])
    + ops((0, 0, 0, 0), (0, 1, 2, 1), (2, 1, 1, 0), (3, 1, 2, 0), (4, 0, 0, 0)),
    "afe_pn_foreign_first": bytes([AFE_PN]) + record([967, 100, 102], [109, 101], 3, 2)
    + ops((0, 0, -1, 5), (1, 0, 1, 0)),
    "afe_pn_full": bytes([AFE_PN]) + record([100] + list(range(102, 125)), [101] * 24, 24, 24)
    + ops(*[(0, 0, 5, i) for i in range(10)]),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
