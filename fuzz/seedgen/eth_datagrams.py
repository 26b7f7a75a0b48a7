#!/usr/bin/env python3
"""Seeds for the eth_datagrams fuzz target: reads of reply datagrams as a
drive sends them (status, texts, chunks), split, reordered, cut and with a
flipped header byte. First byte: 0 only the poll in flight, 1 every request."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "eth_datagrams")


def msg(code, payload):
    n = 2 + len(payload)
    return struct.pack("<H", (code << 11) | n) + bytes(payload)


def gram(seq, order, *messages):
    body = b"".join(messages)
    n = 3 + len(body)
    return struct.pack("<H", (seq << 11) | n) + bytes([order]) + body


def main():
    os.makedirs(OUT, exist_ok=True)
    status = msg(0, [0] * 48)
    text = msg(1, list(b"\x05hello"))
    chunk = msg(3, [0, 0, 16, 0] + list(range(16)))
    seeds = {
        "status": b"\x00" + gram(1, 0, status),
        "text_and_status": b"\x00" + gram(2, 0, text, status),
        "chunk_answered": b"\x01" + gram(3, 0, chunk, status),
        "chunk_unasked": b"\x00" + gram(3, 0, chunk, status),
        "split_reversed": b"\x01" + gram(4, 1, status) + gram(4, 0, chunk),
        "cut": b"\x01" + gram(5, 0, chunk, status)[:-1],
        "flipped": b"\x01" + (lambda g: g[:4] + bytes([g[4] ^ 0xFF]) + g[5:])(gram(6, 0, chunk)),
        "wrap": b"\x00" + gram(15, 0, status) + gram(0, 0, status),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
