#!/usr/bin/env python3
"""Seeds for the readers of a file the user names: empty, one byte, text
with line ends, every byte value, and files around the reader's 64 KiB
block."""
import os
import sys

out = sys.argv[1]


def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


put("empty.bin", b"")
put("one.bin", b"\x00")
put("text.bin", b"0152,1500\r\n0153,-15\n\r\n")
put("every_byte.bin", bytes(range(256)))
for n in (65536, 65537):
    put("block_%d.bin" % n, bytes(i * 7 % 251 for i in range(n)))
