"""Shared by the seed scripts: writes a script's SEEDS (name -> bytes) into
the folder given on the command line, or fuzz/seeds/<target>/."""
import os
import sys


def write_seeds(target, seeds):
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "seeds", target)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
