#!/usr/bin/env python3
"""Seeds of the shboot_programs target: [missing bits][exact-size bits],
then per present program either nothing (exact size) or a size byte, and
the programs' bytes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "shboot_programs")

SIZES = [2172, 985, 1297, 1429]


def programs():
    return b"".join(bytes((k * 7 + i) & 0xFF for k in range(n)) for i, n in enumerate(SIZES))


SEEDS = {
    "all_four": bytes([0, 0x0F]) + programs(),
    "none": bytes([0x0F, 0]),
    "stage_missing": bytes([0x02, 0x0F]),
    "write_one_byte_long": bytes([0, 0x07, 9]) + programs(),
    "boot_short_erase_missing": bytes([0x04, 0x0E, 3]),
    "empty_input": b"",
}


def main():
    write(OUT, SEEDS)


if __name__ == "__main__":
    main()
