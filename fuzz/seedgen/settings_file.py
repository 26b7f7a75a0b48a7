#!/usr/bin/env python3
"""Seeds of the settings_file target: byte 0 the mode (bit 0 AfeListStr.dat
instead of set_dat.dat, bit 1 let the target set the check byte, bit 2 no
file), then the file: a check byte (XOR of the whole file 0) and the
2244-byte settings record, or the 1920-byte AFE list names."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "settings_file")


def with_check(body):
    x = 0
    for b in body:
        x ^= b
    return bytes([x]) + body


def settings(lang=1, device_type=1, port="ttyUSB0", app_type=0):
    r = bytearray(2244)
    path = "/home/user/fw.bin".encode("utf-16-le")
    r[520:520 + len(path)] = path
    r[1042] = 0x02
    r[1044] = device_type
    p = port.encode("utf-16-le")[:22]
    r[1046:1046 + len(p)] = p
    struct.pack_into("<I", r, 1108, 57600)
    r[1112] = lang
    struct.pack_into("<HH", r, 1114, 600, 800)
    # factor descriptions of both views (80 bytes each at 1944 and 2024)
    for base in (1944, 2024):
        struct.pack_into("<7I", r, base, 100, 50, 5, 40, 80, 10, 20)
        struct.pack_into("<7H", r, base + 28, 1, 1, 20, 10, 30, 1, 1)
        r[base + 48:base + 59] = bytes([1, 2, 2, 1, 1, 1, app_type, 0, 0, 0, 0])
    return bytes(r)


def afe_list():
    b = bytearray()
    for prefix in ("Par ", "Dato "):
        for i in range(1, 21):
            b += (prefix + str(i)).encode("utf-16-le").ljust(48, b"\0")
    return bytes(b)


SEEDS = {
    "settings_usb_en": bytes([0]) + with_check(settings()),
    "settings_eth_zh": bytes([0]) + with_check(settings(lang=3, device_type=2, app_type=3)),
    "settings_bad_values": bytes([2]) + b"\0" + settings(lang=9, port="../../x", app_type=200)[0:],
    "settings_short": bytes([0]) + with_check(settings()[:100]),
    "settings_bad_check": bytes([0]) + b"\x01" + settings(),
    "settings_missing": bytes([4]),
    "afe_list": bytes([1]) + with_check(afe_list()),
    "afe_list_bad_check": bytes([1]) + b"\x07" + afe_list(),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
