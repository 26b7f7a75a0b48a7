#!/usr/bin/env python3
"""Seeds of the cam_text target: cam tables as text, one decimal 0..65535
per CR LF line, blanks or tabs before it and at most one after it."""
from _seeds import write_seeds

SEEDS = {
    "two": b"100\r\n200\r\n",
    "blanks": b" \t 5\t\r\n  65535 \r\n0\r\n",
    "no_last_crlf": b"7\r\n8",
    "overflow": b"65536\r\n",
    "trailing_two": b"1  \r\n",
    "lf_only": b"1\n2\n",
    "minus_point": b"-1\r\n1.5\r\n",
    "eight_hundred": b"".join(b"%d\r\n" % (i * 81) for i in range(800)),
    "eight_hundred_one": b"".join(b"%d\r\n" % i for i in range(801)),
    "empty": b"",
}


if __name__ == "__main__":
    write_seeds("cam_text", SEEDS)
