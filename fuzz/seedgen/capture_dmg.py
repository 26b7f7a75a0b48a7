#!/usr/bin/env python3
"""Seeds for fuzz/targets/capture_dmg.cpp: byte 0 (odd: the target seals the
check), then a capture file of each layout: KVN, KELVO and BRASKY model tags,
versions 1, 2 and 3, each with two sample records."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _seeds import crc16_modbus  # noqa: E402  (capture_scf takes it from here)

COLOURS = (0x008000, 0xFF0000, 0x000080, 0x0000FF)


def seal_crc(f):
    return struct.pack("<H", crc16_modbus(f[2:])) + f[2:]


def seal_sum(f):
    f = b"\0\0" + f[2:]
    s = 0
    for i in range(0, len(f), 2):
        s += f[i] | ((f[i + 1] << 8) if i + 1 < len(f) else 0)
        s = (s & 0xFFFF) + (s >> 16)
    return struct.pack("<H", ~s & 0xFFFF) + f[2:]


def config(time_index=1):
    body = b""
    for c in range(4):
        body += struct.pack("<iiIBBHHBB", 4000, -4000, COLOURS[c], 1, 0, c, c + 1, 0, 0)
    body += struct.pack("<ffiiB3xiBBBBBBH", 0.5, 0.5, 4000, -4000, 0, 40000, 5, 0, 0, 0, 0, 1, time_index)
    assert len(body) == 112
    return body


def fft():
    out = b""
    for t in range(2):
        out += struct.pack("<iiIB3xIIHHB3x", 1000, -1000, COLOURS[t], 1, 1 + 2 * t, 2 + 2 * t, t, t, 1)
    return out


SAMPLES = struct.pack("<8d", 1.0, -2.0, 0.5, 3.0, 1.5, -2.5, 0.75, 3.5)


def tag(family, name):
    return bytes([family]) + name.encode() + bytes(15 - len(name))


def kvn():
    f = bytearray(128)
    f[2:18] = tag(1, "KVN")
    f[28:32] = struct.pack("<I", 2)
    for c in range(4):
        f[32 + 16 * c:48 + 16 * c] = struct.pack("<iiIBBBB", 1000, -1000, COLOURS[c], 1, 0, 1, c * 7)
    f[96:128] = struct.pack("<ffiiB3xiBBBBBBBx", 0.5, 0.5, 500, -500, 0, 2000, 5, 0, 0, 0, 0, 1, 9)
    return seal_sum(bytes(f) + SAMPLES)


def model_tag(family, name, version=3):
    f = bytearray(144)
    f[2:18] = tag(family, name)
    f[18] = version
    f[28:32] = struct.pack("<I", 2)
    f[32:144] = config(10)
    return seal_sum(bytes(f) + SAMPLES)


def version1():
    f = bytearray(856)
    f[2] = 1
    f[4] = 6
    f[32:36] = struct.pack("<I", 2)
    f[36:148] = config()
    f[148] = 2
    for c in range(4):
        for l, n in enumerate((b"Velocit\xe0", b"Speed", b"Vitesse")):
            f[149 + 150 * c + 50 * l:149 + 150 * c + 50 * l + len(n)] = n
        f[749 + 20 * c:752 + 20 * c] = b"rpm"
        f[759 + 20 * c:763 + 20 * c] = b"mm/s"
    f[832:840] = struct.pack("<d", 0.002)
    f[840:841] = b"2"
    f[850:852] = b"ms"
    return seal_crc(bytes(f) + SAMPLES)


def version23(version):
    f = bytearray(2016 if version == 3 else 1952)
    f[2] = version
    f[4] = 4
    f[32:36] = struct.pack("<I", 2)
    f[36:148] = config()
    f[148] = 4
    for c in range(4):
        for l in range(4):
            n = ("Name%d" % c).encode("utf-16-le")
            f[150 + 400 * c + 100 * l:150 + 400 * c + 100 * l + len(n)] = n
        f[1750 + 40 * c:1756 + 40 * c] = "rpm".encode("utf-16-le")
    f[1912:1920] = struct.pack("<d", 0.0005)
    f[1920:1926] = "500".encode("utf-16-le")
    f[1940:1944] = "us".encode("utf-16-le")
    if version == 3:
        f[1952:2016] = fft()
    return seal_crc(bytes(f) + SAMPLES)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "seeds", "capture_dmg")
    os.makedirs(out, exist_ok=True)
    seeds = {
        "kvn": kvn(),
        "kelvo": model_tag(2, "KELVO"),
        "brasky": model_tag(3, "BRASKY"),
        "brasky_newer": model_tag(3, "BRASKY", 4),
        "version1": version1(),
        "version2": version23(2),
        "version3": version23(3),
        "short": bytes(145),
    }
    for name, body in seeds.items():
        # Stored as valid files (even byte 0); the sealed form lets mutations through.
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(b"\x00" + body)
        with open(os.path.join(out, name + "_sealed"), "wb") as fh:
            fh.write(b"\x01" + body)


if __name__ == "__main__":
    main()
