#!/usr/bin/env python3
"""Seeds of the net_adapter_texts target: /proc/net/route and
/etc/resolv.conf texts (each seed is fed to both readers)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _comx import write  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "seeds", "net_adapter_texts")

HEAD = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"


def route(iface, dest, gw, flags, mask):
    return f"{iface}\t{dest}\t{gw}\t{flags}\t0\t0\t100\t{mask}\t0\t0\t0\n"


SEEDS = {
    "route_default": HEAD + route("eth0", "00000000", "0101A8C0", "0003", "00000000")
    + route("eth0", "0001A8C0", "00000000", "0001", "00FFFFFF"),
    "route_other_iface": HEAD + route("wlan0", "00000000", "FE01A8C0", "0003", "00000000")
    + route("eth0", "0000A8C0", "00000000", "0001", "0000FFFF"),
    "route_not_up": HEAD + route("eth0", "00000000", "0101A8C0", "0002", "00000000"),
    "route_long_words": HEAD + route("eth0", "00000000", "1000000001", "0003", "00000000"),
    "route_signs": HEAD + route("eth0", "-0", "-1", "+3", "0x0"),
    "route_cut": HEAD + "eth0\t00000000\t0101A8C0\n",
    "resolv": "# generated\nsearch example.org\nnameserver 127.0.0.53\nnameserver 192.168.1.1\n",
    "resolv_zero_and_v6": "nameserver 0.0.0.0\nnameserver ::1\nnameserver 10.0.0.2 # comment\n",
    "resolv_bad": "nameserver 300.1.1.1\nnameserver 1.2.3\nnameserver\n nameserver 8.8.8.8\n",
    "both": HEAD + route("eth0", "00000000", "0101A8C0", "0003", "00000000") + "nameserver 192.168.1.1\n",
    "empty": "",
}


def main():
    write(OUT, {name: text.encode("latin-1") for name, text in SEEDS.items()})


if __name__ == "__main__":
    main()
