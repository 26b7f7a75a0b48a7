#!/usr/bin/env python3
"""Seeds for the .cdi reader: typical files, line-end variants, syntax
errors, long lines and a line across the 2000-byte block boundary."""
import os
import sys

out = sys.argv[1]


def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


put("plain.cdi", b"0152,1500\r\n0153,-15\r\n1110,7,cam point\r\n")
put("lf_only.cdi", b"0152,1500\n0153,+7\n")
put("no_last_line_end.cdi", b"0152,1500\r\n0153,12")
put("syntax.cdi", b"2000;1500,7\r\n2000 1500\r\n2000\r\n,1500\r\n   \r\n#x,1\r\n1A2B xyz,100\r\n")
put("long_lines.cdi", b"a" * 799 + b"\r\n" + b"b" * 800 + b"\r\n" + b"c" * 800 + b"0152,3" + b" " * 194 + b"\r\n")
body = b"".join(b"%04X,%05d\r\n" % (0x150 + (i % 32), i) for i in range(250))
put("straddle.cdi", body)
put("wrap.cdi", b"0152,4294967301\r\n0152,-2147483649\r\nFFFFFFFFF,1\r\n")
put("high_bytes.cdi", bytes(range(256)) + b"\r\n0152,\xff\xfe\r\n")
