#!/usr/bin/env python3
"""Seeds of the drive_text target: byte 0 the mode (0 VC2 message, 1 VC1
message, 2 well-formed conversions, 3 the same as a VC1 message), byte 1
the output size, then the message (or the description of the
conversions)."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "drive_text")


# How each argument kind is packed: int, 64-bit int, float, double.
PACKED = {"i": "i", "I": "q", "f": "f", "d": "d"}


def message(order, fmt, *args):
    """The format and its arguments as the drive sends them, numbers in the
    line's byte order, strings NUL-terminated."""
    b = fmt.encode() + b"\0"
    for kind, v in args:
        b += v.encode() + b"\0" if kind == "s" else struct.pack(order + PACKED[kind], v)
    return b


def vc2(fmt, *args):
    return message("<", fmt, *args)


def vc1(fmt, *args):
    return message(">", fmt, *args)


SEEDS = {
    "vc2_plain": bytes([0, 0]) + vc2("Drive ready\r\n"),
    "vc2_ints": bytes([0, 0]) + vc2("I=%d U=%5u x=%08X o=%o c=%c%%\n",
                                    ("i", -12), ("i", 400), ("i", 0xBEEF), ("i", 8), ("i", 65)),
    "vc2_long": bytes([0, 0]) + vc2("%ld %hd %lx", ("I", -5), ("I", 70000), ("I", 1 << 40)),
    "vc2_floats": bytes([0, 0]) + vc2("%f %.2e %G %lf", ("f", 1.5), ("f", -3e5), ("f", 0.25), ("d", 3.14159)),
    "vc2_strings": bytes([0, 40]) + vc2("[%s] [%-8s] [%.3s] %n%p", ("s", "abc"), ("s", "de"), ("s", "fghij"), ("i", 0x1234)),
    "vc2_star": bytes([0, 0]) + vc2("%*d|%-*d|%.*f", ("i", 6), ("i", 42), ("i", -6), ("i", 7), ("i", 3), ("f", 2.5)),
    "vc2_cut": bytes([0, 8]) + vc2("%d %d %s", ("i", 123456789)),
    "vc1_text": bytes([1, 0]) + vc1("Vdc=%d %s %e\n", ("i", 560), ("s", "OK"), ("d", 1e-3)),
    "vc1_short": bytes([1, 0]) + vc1("%hd %x %c", ("i", -2), ("i", 255), ("i", 66)),
    # mode 2: literal op (< 0x40, count-1 in the low nibble) then characters;
    # conversion op (>= 0x40), conversion index, flags, [width], more, [precision], value bytes.
    "wellformed_mix": bytes([2, 0, 0x05]) + b"Temp: " + bytes([0x40, 1, 0x20, 6, 0x00]) + struct.pack("<i", -42)
    + bytes([0x40, 9, 0x20, 10, 0x01, 3]) + struct.pack("<f", 12.5)
    + bytes([0x40, 12, 0x01, 0x00, 4]) + b"ABCD"
    + bytes([0x40, 6, 0x18, 0x04]) + struct.pack("<q", 0x123456789),
    "wellformed_star": bytes([2, 20, 0x40, 3, 0x40]) + struct.pack("<H", 250) + bytes([0x02]) + struct.pack("<H", 10)
    + struct.pack("<i", 99),
}


SEEDS["vc1_wellformed_mix"] = bytes([3]) + SEEDS["wellformed_mix"][1:]
SEEDS["vc1_wellformed_star"] = bytes([3]) + SEEDS["wellformed_star"][1:]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
