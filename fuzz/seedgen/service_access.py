#!/usr/bin/env python3
"""Seeds of the service_access target: service_access.cfg texts, one
name=<salt 32 hex>:<SHA-256 64 hex> line per key, comments with '#'."""
import hashlib
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "service_access")


def line(name, salt_hex, password):
    digest = hashlib.sha256(bytes.fromhex(salt_hex) + password.encode()).hexdigest()
    return f"{name}={salt_hex}:{digest}\n"


SALT = "00112233445566778899aabbccddeeff"
SEEDS = {
    "all_keys": "# keys\n" + line("setup", SALT, "one") + line("flash", SALT, "two") + line("remote", SALT, "three"),
    "spaces_crlf": "  setup = " + line("setup", SALT, "x").split("=", 1)[1].rstrip("\n") + " \r\n#c\r\n",
    "upper_hex": line("flash", SALT.upper(), "pw").upper().replace("FLASH", "flash"),
    "malformed": "setup=zz:00\nflash=" + SALT + "\nremote=:\n=\nnoequals\n" + line("remote", SALT, "r")[:-10] + "\n",
    "unknown_and_dup": "other=1:2\n" + line("setup", SALT, "a") + line("setup", "ff" * 16, "b"),
    "empty": "",
    "binary": "\0\xff=\n\0setup=\0",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(text.encode("latin-1"))


if __name__ == "__main__":
    main()
