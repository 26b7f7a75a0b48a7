#!/usr/bin/env python3
"""Seeds of the vc2_pn_identity target: byte 0 (bit 0 an object read of
the Profinet identity block is out, bit 1 the first two data bytes are the
reply's length field, bit 2 the AFE line), then the 128-byte block as the drive sends it: IP
address (byte 3 the first group), mask, gateway, vendor and device id,
station name (32 bytes), device type, serial number, order id, MACs."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc2_pn_identity")


def block(name, ip=(10, 0, 168, 192), kind=b"VC2 drive", serial=b"SN0001", order=b"ORDER-1"):
    b = bytes(ip) + bytes([0, 255, 255, 255]) + bytes([1, 0, 168, 192])
    b += struct.pack("<HH", 0x002A, 0x0301)
    b += name.ljust(32, b"\0")[:32]
    b += kind.ljust(25, b"\0") + serial.ljust(16, b"\0")[:16] + order.ljust(20, b"\0")[:20]
    b += bytes([0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F]) * 3 + b"\0"
    assert len(b) == 128
    return b


SEEDS = {
    "answered": bytes([1]) + block(b"pn-drive-1"),
    "name_32": bytes([1]) + block(b"n" * 32),
    "texts_full": bytes([1]) + block(b"n" * 32, kind=b"t" * 25, serial=b"s" * 16, order=b"o" * 20),
    "unasked": bytes([0]) + block(b"zeb"),
    "short": bytes([1]) + block(b"zeb")[:100],
    "length_field_127": bytes([3]) + struct.pack("<H", 127) + block(b"zeb")[2:],
    "longer": bytes([1]) + block(b"kelvoevo") + b"\xff" * 16,
    "empty": bytes([1]),
    "afe_answered": bytes([5]) + block(b"afe-pn-1", kind=b"AFE"),
    "afe_unasked": bytes([4]) + block(b"afe", kind=b"AFE"),
    "afe_short": bytes([5]) + block(b"afe", kind=b"AFE")[:64],
    "afe_length_field_129": bytes([7]) + struct.pack("<H", 129) + block(b"afe", kind=b"AFE")[2:],
    "afe_texts_full": bytes([5]) + block(b"n" * 32, kind=b"t" * 25, serial=b"s" * 16, order=b"o" * 20),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
