#!/usr/bin/env python3
"""Seeds of the page_cells target: byte 0 (bits 0..1 the line: 0 VC2,
1 AFE, 2 VC1; bits 2..3 the language; bit 4 the link answers; bit 5 the
link runs), byte 1 the PDO map's count, the 17-byte alarm log (newest
index, sixteen entries: bits 0..5 the code, bit 7 an alarm), two 32-byte
texts, eight emergency entries, the 8-byte store record (u32 value, u16
progress, u16 maximum), eight PDO entries (u32 each, little-endian), the
NMT state and the node-guard state."""
import struct

from _seeds import write_seeds

VC2, AFE, VC1 = 0, 1, 2
LIVE, RUNNING = 0x10, 0x20


def text(s):
    b = s.encode("latin-1")[:32]
    return b + bytes(32 - len(b))


def u32s(values):
    v = list(values) + [0] * (8 - len(values))
    return struct.pack("<8I", *v)


def seed(mode, count=0, log=None, a=b"", b=b"", emcy=(), store=(0, 0, 0), pdo=(), nmt=5, guard=0):
    log = log if log is not None else bytes(17)
    return (bytes([mode, count]) + bytes(log) + text(a.decode("latin-1")) + text(b.decode("latin-1"))
            + u32s(emcy) + struct.pack("<IHH", *store) + u32s(pdo) + bytes([nmt, guard]))


def ring(head, entries):
    e = list(entries) + [0] * (16 - len(entries))
    return bytes([head] + e)


SEEDS = {
    "vc2_live_log": seed(VC2 | LIVE | RUNNING, 3, ring(2, [0x81, 0x05, 0xBF, 0x3F, 0x01]),
                         b"VC2 drive", b"VC2 drive", (0x2310, 0x3210, 0x12345678), (0x65766173, 40, 100),
                         (0x60400010, 0x60410010, 0x60640020, 0x21000010), 127, 1),
    "vc2_offline": seed(VC2, 0, ring(0, [0x81] * 16), b"name", b"other"),
    "vc2_head_past_ring": seed(VC2 | LIVE, 8, ring(16, [0x82] * 16), store=(1, 300, 200), nmt=4),
    "afe_live_log": seed(AFE | LIVE | RUNNING | 4, 2, ring(15, [0x83, 0x04, 0x00, 0xC0]),
                         b"AFE", b"AFE ", (0x3220, 0x4310, 0x5530, 0x8130), (0, 0, 0),
                         (0x21000010, 0x21010010, 0x10010008), 5, 0),
    "afe_full_text": seed(AFE | LIVE | 8, 255, ring(255, range(0x80, 0x90)), b"A" * 32, b"A" * 31 + b"B",
                          store=(0xFFFFFFFF, 0xFFFF, 0xFFFF), pdo=[0xFFFFFFFF] * 8, nmt=0),
    "vc1_live_log": seed(VC1 | LIVE | RUNNING | 12, 1, ring(200, [0xA0, 0x21, 0x20, 0x9F, 0x01]),
                         b"VC1", b"\x00VC1", (0x2310, 0xFF00, 0x7000), (0x65766173, 0, 0),
                         (0x60410010,), 127, 3),
    "vc1_offline_zero": seed(VC1, 0),
    "short": bytes([VC2 | LIVE, 4, 3, 0x81]),
}

if __name__ == "__main__":
    write_seeds("page_cells", SEEDS)
