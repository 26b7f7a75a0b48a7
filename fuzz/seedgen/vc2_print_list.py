#!/usr/bin/env python3
"""Seeds of the vc2_print_list target: 3 header bytes (byte 0 model, view,
print choice, language; byte 1 fieldbus board; byte 2 drive answered), then
image patches as (u16 offset, u16 value) pairs."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc2_print_list")


def header(model, view, choice, lang=1, board=0, answered=False, line=0):
    return bytes([model | view << 2 | choice << 3 | lang << 6, board, (1 if answered else 0) | line << 1])


def patch(*pairs):
    return b"".join(struct.pack("<HH", off, val) for off, val in pairs)


SEEDS = {
    "io_model0": header(0, 0, 0) + patch((4, 3), (5, 0x87), (242, 0), (204, 2500)),
    "modbus_model2_table": header(2, 0, 1, board=1) + patch((88, 0x18), (1788, 2), (6404, 3)),
    "cam_points_overflow": header(2, 1, 0) + patch((3260, 1000), (3262, 40), (3264, 5)),
    "bounds": header(3, 0, 1, lang=3, board=4, answered=True)
    + patch((4, 200), (1, 250), (56, 6), (218, 9), (242, 40), (1510, 30), (1392, 90), (1418, 70),
            (1640, 0x7FFF), (1788, 9), (88, 0x08), (90, 9), (96, 9), (102, 12), (140, 12)),
    "offline_sources": header(1, 1, 0, lang=0) + patch((90, 4), (112, 0x010A), (114, 0xC0A8)),
    "bus_choices": header(2, 0, 4, board=3) + patch((88, 0x08)),
    "word_choice_beyond": header(2, 0, 7),
    "afe_alarms_io": header(0, 0, 0, line=1, answered=True)
    + patch((4, 0x8702), (6, 0x0F00), (20, 0x2800), (274, 9), (100, 9), (98, 7)),
    "afe_canopen_pdos": header(0, 0, 2, line=1, board=1) + patch((92, 0x18), (2276, 255), (2220, 0x2340)),
    "afe_profinet": header(0, 1, 5, line=1) + patch((94, 4), (3292, 0x4141), (3324, 922), (3432, 7)),
    "vc1_modbus_model1": header(1, 0, 1, line=2, answered=True)
    + patch((3, 0x8700), (110, 1), (162, 4), (216, 9), (264, 70), (466, 9)),
    "vc1_io_linear": header(0, 1, 0, line=2) + patch((132, 1), (162, 0), (118, 5), (2, 200)),
}


if __name__ == "__main__":
    write(OUT, SEEDS)
