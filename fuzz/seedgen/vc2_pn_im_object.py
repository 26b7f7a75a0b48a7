#!/usr/bin/env python3
"""Seeds of the vc2_pn_im_object target: the 356-byte I&M object as the
drive sends it: I&M1 tag function (32) and location (22), I&M2 date (16),
I&M3 descriptor (54), I&M4 signature (54), 178 bytes not shown; and
objects of another length."""
from _seeds import write_seeds


def obj(function, location=b"Hall 3", date=b"2025-07-25 10:00", descriptor=b"axis 1", signature=b"ok"):
    b = function.ljust(32, b"\0")[:32] + location.ljust(22, b"\0")[:22] + date.ljust(16, b"\0")[:16]
    b += descriptor.ljust(54, b"\0")[:54] + signature.ljust(54, b"\0")[:54] + b"\x7f" * 178
    assert len(b) == 356
    return b


SEEDS = {
    "object": obj(b"pump"),
    "texts_full": obj(b"F" * 32, b"L" * 22, b"D" * 16, b"d" * 54, b"s" * 54),
    "empty_texts": obj(b""),
    "short": obj(b"pump")[:355],
    "longer": obj(b"pump") + b"\xff",
    "empty": b"",
    # The AFE's block (image offset 2936) has the same layout.
    "afe_block": obj(b"AFE line 2", b"Cabinet 4", b"2026-01-12", b"QRV", b"service"),
}

if __name__ == "__main__":
    write_seeds("vc2_pn_im_object", SEEDS)
