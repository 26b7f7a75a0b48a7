#!/usr/bin/env python3
"""Seeds for fuzz/targets/cdi_user_tables.cpp: .cdi files read with a drive
maker's table merged in. An input is a user table, a line "====", then the
.cdi text; a plain .cdi text uses the target's own user table."""
import os
import sys

out = sys.argv[1]
NAMES = "\tit=Kp\ten=Kp\tfr=Kp\tzh=Kp"


def put(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# Our register 0x40EC named in a file, with and without a user row for it.
put("ours_and_given.cdi", b"40EC,500\r\n1023,7\r\n")
put("default_table.cdi", b"40DE,3\r\n40EC,9\r\n\r\n1023,7\n9999,1\n,5\n")
put("user_gives_40ec.cdi",
    ("at=236\tsize=2\ttype=UI16\tmin=1\tmax=65535\trw=1\tmb=0x40EC" + NAMES + "\n====\n").encode()
    + b"40EC,500\r\n1023,7\r\n")
# The same number of ours given to another place: the drive's row is found.
put("number_shared.cdi",
    ("at=7230\tsize=2\ttype=UI16\tmin=0\tmax=9\trw=1\tmb=0x40EC" + NAMES + "\n====\n").encode()
    + b"40EC,5\r\n40EC,10\r\n")
# An extra-table place given a register by the user.
put("extra_place.cdi",
    ("at=58\tsize=2\ttype=UI16\tmin=0\tmax=1000\trw=1\tmb=0x777" + NAMES + "\n====\n").encode()
    + b"0777,12\n001D,5\n")
# A refused user table: our own tables stay.
put("refused_table.cdi",
    ("at=224\tsize=3\ttype=UI16\tmin=0\tmax=9\tmb=0x1235" + NAMES + "\n====\n").encode() + b"1235,1\r\n40EC,1\r\n")
