"""Shared by the seed scripts: writes a script's SEEDS (name -> bytes) into
the folder given on the command line, or fuzz/seeds/<target>/; the check
word and the records of the firmware containers, the drive data file's
frame and the CRC-16/MODBUS of the serial frames and capture files."""
import os
import sys


def write_seeds(target, seeds):
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "seeds", target)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def xor_word(data):
    """The firmware containers' check word: XOR of the little-endian 16-bit words."""
    x = 0
    for i in range(0, len(data) - 1, 2):
        x ^= data[i] | (data[i + 1] << 8)
    return x


def container(header, n, record_size, base, fill, tail=b""):
    """A firmware container: the 256-byte header with the record count n at
    bytes 20..23, n records (the little-endian address from base on, then
    record_size bytes fill(i, j)), the tail; the check word in bytes 0..1."""
    header = bytearray(header)
    header[20:24] = n.to_bytes(4, "little")
    body = bytearray()
    for i in range(n):
        body += (base + record_size * i).to_bytes(4, "little") + bytes(fill(i, j) & 0xFF for j in range(record_size))
    data = header + body + tail
    data[0:2] = xor_word(data).to_bytes(2, "little")
    return bytes(data)


def data_file(family, name, major, minor, body, kind=0):
    """A drive data file: check byte (XOR of the rest), identity copy (family,
    15-byte name, version major and minor, kind at 19), zero bytes to 28, then
    the body."""
    b = bytearray(28) + bytearray(body)
    b[1] = family
    b[2:2 + len(name)] = name
    b[17], b[18], b[19] = major, minor, kind
    x = 0
    for v in b[1:]:
        x ^= v
    b[0] = x
    return bytes(b)


def crc16_modbus(data):
    """CRC-16/MODBUS (start 0xFFFF, reflected polynomial 0xA001)."""
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc
