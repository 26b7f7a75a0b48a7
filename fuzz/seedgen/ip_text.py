#!/usr/bin/env python3
"""Seeds of the ip_text target: byte 0 (bit 0 view, bits 1..2 field,
bits 3..4 language, bit 5 UTF-16 text), then the text of an IP edit
(mask "!999.999.999.999;1; ": four groups of three, blanks for missing
digits) or a plain dotted quad."""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "ip_text")

SEEDS = {
    "masked": bytes([0]) + b"192.168.  1. 10",
    "plain": bytes([2]) + b"255.255.255.0",
    "gateway_fr": bytes([4 | 16]) + b"10.0.0.1",
    "too_big": bytes([1 | 8]) + b"300.  1.  2.  3",
    "long_digits": bytes([0]) + b"99999999999.1.2.3",
    "missing_groups": bytes([6]) + b"12",
    "utf16": bytes([0x20]) + "１92.168.0.1".encode("utf-16-le"),
    "letters": bytes([24]) + b"a.b.c.d",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
