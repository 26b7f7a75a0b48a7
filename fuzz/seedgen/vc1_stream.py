#!/usr/bin/env python3
"""Seeds of the vc1_stream target: VC1 reply frames ([length][command]
[payload][CRC-16/MODBUS low byte first], numbers most significant byte
first) as they arrive, whole, split or with pauses; see
fuzz/targets/vc1_stream.cpp."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _seeds import crc16_modbus  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "vc1_stream")


def frame(cmd, payload):
    body = bytes([len(payload) + 4, cmd]) + payload
    return body + struct.pack("<H", crc16_modbus(body))


def raw(data, control=0):
    return bytes([control, len(data)]) + data


def body(cmd, payload, control=1):
    """Frame body the target completes with length and check bytes."""
    return raw(bytes([cmd]) + payload, control)


def identity(code=787544, major=3, minor=22, flags=0):
    p = struct.pack(">III", 0x01020304, code, 7) + bytes([major, minor]) + struct.pack(">H", flags)
    return p + b"VC1-DRIVE".ljust(36, b"\0")


STATUS = bytes(range(28))
SEEDS = {
    "status": bytes([1, 0]) + raw(frame(0, STATUS)),
    "status_split": bytes([1, 0]) + raw(frame(0, STATUS)[:10]) + raw(frame(0, STATUS)[10:]),
    "status_gap": bytes([1, 0]) + raw(frame(0, STATUS)[:10]) + raw(frame(0, STATUS)[10:], 4) + raw(frame(0, STATUS), 4),
    "identity": bytes([0, 0]) + raw(frame(10, identity())) + raw(frame(10, identity(flags=1))),
    "terminal": bytes([1, 0]) + raw(frame(1, b"Vdc=%d %s\0" + struct.pack(">i", 560) + b"OK\0"), 16),
    "image_chunk": bytes([3, 0]) + body(3, bytes(range(251))),
    "read_list": bytes([5, 6]) + body(30, struct.pack(">I", 0x3F) + bytes(range(40))),
    "result_block": bytes([1, 0]) + body(7, bytes([9]) + STATUS + bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])),
    # Blocks 4 and 5: a name of 32 bytes without terminator, a short
    # version, a length past 32; block 6: three store records.
    "cia301_texts": bytes([1, 0]) + body(7, bytes([4]) + STATUS + bytes([32]) + b"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")
    + body(7, bytes([5]) + STATUS + bytes([8]) + b"VC1 3.22") + body(7, bytes([4]) + STATUS + bytes([40]) + bytes(range(65, 105))),
    "cia301_store": bytes([1, 0]) + body(7, bytes([6]) + STATUS + struct.pack(">IHHIHHIHH", 1, 0, 0, 0x65766173, 50, 200, 1, 0, 0))
    + body(7, bytes([6]) + STATUS + bytes(10)),
    "alarm_log": bytes([1, 0]) + body(5, bytes(range(17))),
    "scope": bytes([9, 0]) + body(12, struct.pack("<H", 64) + bytes(30)) + body(11, bytes([0x01]) + bytes(range(60))),
    "block_write": bytes([17, 8]) + body(6, b"") + body(6, b"") + body(19, b""),
    "retry": bytes([33, 0]) + raw(frame(0, STATUS)) + raw(frame(0, STATUS), 8),
    "bad_crc": bytes([1, 0]) + raw(frame(0, STATUS)[:-1] + b"\0") + raw(bytes([4, 99, 0, 0])),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
