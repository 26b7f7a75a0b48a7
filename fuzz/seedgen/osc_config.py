#!/usr/bin/env python3
"""Seeds for fuzz/targets/osc_config.cpp: byte 0 = product line (bits 0-1)
and catalogue (bits 2-3), then a 112-byte OscChannelConfig and a 64-byte
OscFftConfig, little-endian."""
import os
import struct
import sys

COLOURS = (0x008000, 0xFF0000, 0x000080, 0x0000FF)


def channel(vmax, vmin, colour, flags, index, sid, dec):
    return struct.pack("<iiIBBHHBB", vmax, vmin, colour, flags, 0, index, sid, dec, 0)


def config(channels=None, tpos=0.5, tlevel=0.5, tmax=4000, tmin=-4000, tdec=0, buffer=40000, tflags=5,
           tch=0, ttype=0, left=0, right=1, time_index=1):
    if channels is None:
        ranges = ((4000, 0), (4000, 0), (1000, 2), (1000, 2))
        channels = [channel(r, -r, COLOURS[c], 1, c, c + 1, d) for c, (r, d) in enumerate(ranges)]
    body = b"".join(channels)
    body += struct.pack("<ffiiB3xiBBBBBBH", tpos, tlevel, tmax, tmin, tdec, buffer, tflags, 0, tch, ttype, left, right,
                        time_index)
    assert len(body) == 112
    return body


def fft(real=(1, 3), imag=(2, 4), vmax=1000, vmin=-1000):
    out = b""
    for t in range(2):
        out += struct.pack("<iiIB3xIIHHB3x", vmax, vmin, COLOURS[t], 1, real[t], imag[t], t, t, 1)
    assert len(out) == 64
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "seeds", "osc_config")
    os.makedirs(out, exist_ok=True)
    nan = struct.unpack("<f", b"\x00\x00\xc0\x7f")[0]
    seeds = {
        "default_vc2": bytes([0x01]) + config() + fft(),
        "default_vc1": bytes([0x00]) + config(time_index=27) + fft(),
        "afe_catalogue4": bytes([0x03 | (3 << 2)]) + config() + fft(),
        "bad_fields": bytes([0x01]) + config(tch=7, ttype=5, left=9, buffer=5, time_index=40, tpos=nan,
                                             tmax=-1, tmin=1) + fft(real=(9, 0), imag=(0, 77), vmax=0, vmin=0),
        "big_index": bytes([0x01 | (2 << 2)]) + config(
            channels=[channel(10, 20, 0, 3, 150 + c, 140, 9) for c in range(4)]) + fft(),
        "short": bytes([0x02]) + config()[:40],
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
