#!/usr/bin/env python3
"""Seeds of the io_image target: 14 header bytes (byte 0 model, source,
language, no-drive bit; byte 1 mode; byte 2 outputs; input state and mark;
three analog values; byte 13 class and fixed assignment), then image
patches as (u16 offset, u16 value) pairs."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "io_image")


def header(model, source, lang=0, neutral=False, mode=0, outputs=0, state=0, mark=0,
           analog=(0, 0, 0), cls=0, fixed=False):
    b0 = model | source << 2 | lang << 5 | (0x80 if neutral else 0)
    return (bytes([b0, mode & 0xFF, outputs]) + struct.pack("<HH", state, mark)
            + struct.pack("<hhh", *analog) + bytes([cls | (0x20 if fixed else 0)]))


def patch(*pairs):
    return b"".join(struct.pack("<HH", off, val) for off, val in pairs)


SEEDS = {
    "io_select_start": header(2, 0, cls=5, state=0x34) + patch((146, 14), (150, 14), (152, 14)),
    "modbus_power": header(2, 1, cls=7) + patch((6418, 4), (6426, 5), (6420, 3), (1360, 0x0804)),
    "canopen_probe": header(0, 2, state=0x02) + patch((7204, 0x0303), (7154, 0x0404)),
    "profinet_codes": header(3, 4, lang=3) + patch((7381, 0xFFFF), (7878, 0x0909), (7872, 0x0400)),
    "profibus_other_mode": header(2, 5, mode=3, outputs=0x7F),
    "profibus_mode2": header(1, 5, mode=-5 & 0xFF) + patch((1466, 0x40)),
    "eip_settings": header(2, 6) + patch((5864, 5), (5866, 12), (5870, 200)),
    "outputs_bus": header(2, 3, outputs=0x55) + patch((1360, 0x07F0), (1392, 11), (1476, 12)),
    "neutral": header(1, 0, neutral=True) + patch((1466, 0x40)),
    "fixed": header(0, 1, fixed=True, state=0xFFFF, mark=0xFFFF, analog=(-1, 32767, -32768)),
    "unknown_source": header(2, 7, lang=2),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
