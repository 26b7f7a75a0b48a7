#!/usr/bin/env python3
"""Seeds for fuzz/targets/osc_packed.cpp: byte 0 = starting bit index,
then a packed VC1 sample stream (codes and residuals, least significant
bit first)."""
import os
import sys

WIDTH = [4, 7, 10, 32]


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.n = 0

    def put(self, value, width):
        for i in range(width):
            if self.n // 8 >= len(self.out):
                self.out.append(0)
            if (value >> i) & 1:
                self.out[self.n // 8] |= 1 << (self.n % 8)
            self.n += 1


def code_for(r):
    for code, lim in enumerate((8, 64, 512)):
        if -lim <= r < lim:
            return code
    return 3


def stream(samples, lead_bits=0):
    b = Bits()
    b.put(0, lead_bits)
    for s in samples:
        codes = [code_for(r) for r in s]
        for c in codes:
            b.put(c, 2)
        for c, r in zip(codes, s):
            b.put(r & 0xFFFFFFFF, WIDTH[c])
    b.put(0, 8)
    return bytes(b.out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "seeds", "osc_packed")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "narrow": bytes([0]) + stream([(1, -2, 3, -4), (7, -8, 0, 0), (5, 5, 5, 5)]),
        "mixed_widths": bytes([0]) + stream([(-1, 63, -512, 511), (100000, -64, 8, -9), (0, 0, 0, -2**31)]),
        "start_bit6": bytes([6]) + stream([(3, 40, -300, 70000), (-5, 1, 2, 3)], lead_bits=6),
        "ramp": bytes([0]) + stream([(i % 16 - 8, (i * 7) % 128 - 64, (i * 37) % 1024 - 512, i * 1000003) for i in range(40)]),
        "cut": bytes([0]) + stream([(1, 2, 3, 4), (300, -300, 9, 99999)])[:-4],
        "empty": bytes([0]),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
