"""Shared by vc2_replies.py and afe_replies.py: replies of the VC2/AFE
message layer as the link receives them, framed for the targets as
[control][length LE16][reply]; the input starts with the scene bytes
(scene, read list byte, object length); see fuzz/support/ComxFuzz.h."""
import os
import struct

CMD_POLL, CMD_TERMINAL, CMD_READ_BLOCK, CMD_WRITE_VAR, CMD_ALARM = 0, 1, 3, 4, 5
CMD_WRITE_BLOCK, CMD_REQ_BLOCK, CMD_CONNECT = 6, 7, 10
CMD_SCOPE_DATA, CMD_SCOPE_START, CMD_SCOPE_STOP = 11, 12, 13
CMD_READ_FLASH, CMD_FILE_STREAM, CMD_READ_EEPROM, CMD_READ_LIST, CMD_READ_OBJECT = 26, 28, 29, 30, 31


def reply(cmd, payload, eth=False):
    n = 2 + len(payload)
    word = (cmd << 11) | n if eth else (cmd << 10) | n
    return struct.pack("<H", word & 0xFFFF) + payload


def frame(r, control=0):
    return bytes([control]) + struct.pack("<H", len(r)) + r


def status(flags=0):
    return bytes([flags]) + bytes(range(1, 48))


def identity(code, major=4, minor=39, flags=0, build=7, board=3):
    p = bytearray(57)
    struct.pack_into("<I", p, 8, code)
    struct.pack_into("<H", p, 12, 0x21)
    p[14], p[15], p[16] = major, minor, flags
    p[18:27] = b"DRIVE-ONE"
    p[52] = build
    p[56] = board
    return bytes(p)


def chunk(offset, data):
    return struct.pack("<HH", offset, len(data)) + data


def text(fmt, *ints):
    return fmt.encode() + b"\0" + b"".join(struct.pack("<i", v) for v in ints)


def scope_start(ring=64):
    return struct.pack(">H", ring) + b"".join(struct.pack("<iH", 1000 + ch, ch << 4) + b"\0\0" for ch in range(4))


def scope_data(pos, count, eth=False, flags=0):
    samples = b"".join(struct.pack("<4i", k, -k, k * 3, 7) for k in range(count))
    if eth:
        return struct.pack(">H", pos) + bytes([count, flags]) + samples
    return struct.pack(">H", pos) + bytes([count | flags]) + samples


def dump_chunk(address, data):
    return struct.pack("<IH", address, len(data)) + data


def write(out, seeds):
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
