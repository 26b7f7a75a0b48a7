#!/usr/bin/env python3
"""Seeds for the CAN trace converter: a heading and trace rows with their
identifier at column 62, length at 68 and data bytes from 72, short and
over-long lines, line-end variants, lengths past 8 and bytes of every
value."""
import os
import sys

out = sys.argv[1]


def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def row(ident, length, data):
    line = bytearray(b" " * 62)
    line += ident.encode()
    line += b"   "
    line += str(length).encode()
    line += b"   "
    line += b" ".join(b"%02X" % d for d in data)
    return bytes(line)


head = b"Time       Channel   Dir    Type                                 Id  Len  Data"
rows = [row("18A", 8, range(8)), row("701", 1, [5]), row("000", 0, []), row("7FF", 2, [0xFF, 0x00])]
put("plain.txt", head + b"\r\n" + b"\r\n".join(rows) + b"\r\n")
put("lf_only.txt", head + b"\n" + b"\n".join(rows))
put("blank_lines.txt", b"\r\n\r\n" + head + b"\r\n\r\n\r\n" + rows[0] + b"\n\n")
put("short_lines.txt", head + b"\r\nx\r\n" + b"1" * 63 + b"\r\n" + b"2" * 70 + b"\r\n")
put("long_line.txt", head + b"\r\n" + rows[0] + b"A" * 1500 + b"\r\n" + rows[1] + b"\r\n")
put("length_past_8.txt", head + b"\r\n" + row("123", 9, range(9)) + b"\r\n" + row("124", "x", []) + b"\r\n")
put("high_bytes.txt", head + b"\r\n" + bytes(range(1, 256)).replace(b"\r", b"").replace(b"\n", b"") + b"\r\n")
put("empty.txt", b"")
put("one_line.txt", head)
