#!/usr/bin/env python3
"""Seeds of the vc2_pn_im_object target: byte 0 (bit 0 an object read of
the I&M object is out, bit 1 the first two data bytes are the reply's
length field), then the 356-byte object as the drive sends it: I&M1 tag
function (32) and location (22), I&M2 date (16), I&M3 descriptor (54),
I&M4 signature (54), 178 bytes not shown."""
import struct

from _seeds import write_seeds


def obj(function, location=b"Hall 3", date=b"2025-07-25 10:00", descriptor=b"axis 1", signature=b"ok"):
    b = function.ljust(32, b"\0")[:32] + location.ljust(22, b"\0")[:22] + date.ljust(16, b"\0")[:16]
    b += descriptor.ljust(54, b"\0")[:54] + signature.ljust(54, b"\0")[:54] + b"\x7f" * 178
    assert len(b) == 356
    return b


SEEDS = {
    "answered": bytes([1]) + obj(b"pump"),
    "function_32": bytes([1]) + obj(b"F" * 32, b"L" * 22, b"D" * 16, b"d" * 54, b"s" * 54),
    "unasked": bytes([0]) + obj(b"pump"),
    "short": bytes([1]) + obj(b"pump")[:300],
    "length_field_355": bytes([3]) + struct.pack("<H", 355) + obj(b"pump")[2:],
    "longer": bytes([1]) + obj(b"pump") + b"\xff" * 8,
    "empty": bytes([1]),
}

if __name__ == "__main__":
    write_seeds("vc2_pn_im_object", SEEDS)
