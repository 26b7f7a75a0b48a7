#!/usr/bin/env python3
"""Seeds for fuzz/targets/vc1_flash_replies.cpp: the step and sub-state
bytes, then the drive's answer (boot mode) read also as container replies."""
import os

from _seeds import write_seeds

NAME = "vc1_flash_replies"


def summed(body):
    return bytes(body) + bytes([(-sum(body)) & 0xFF])


def container(sub, status):
    # [length][2][sub][status][check low][check high]; the check is not
    # tested by the reply handler, which runs after the frame check.
    return bytes([6, 2, sub, status, 0, 0])


def seeds():
    yield "bitrate_zero", bytes([1, 0, 0x00])
    yield "bitrate_aa", bytes([1, 1, 0xAA])
    yield "echo", bytes([2, 1]) + bytes(range(14))
    yield "empty_read", bytes([2, 0])
    yield "status_37", bytes([4, 0]) + summed([0x37, 3, 1, 2, 3])
    yield "baud_ack", bytes([6, 0, 0x06])
    yield "baud_refused", bytes([6, 0, 0xBF, 0x01])
    yield "read_reply", bytes([17, 0]) + summed([0x52, 0, 0, 0, 4, 1, 2, 3, 4])
    yield "read_huge_size", bytes([17, 0]) + summed([0x52, 0xFF, 0xFF, 0xFF, 0xFF, 1])
    yield "status_5f", bytes([18, 0]) + summed([0x5F, 1, 0])
    yield "start_then_records", bytes([0, 3]) + container(0, 1) + container(1, 1) + container(1, 1) + container(1, 1)
    yield "refused_record", bytes([0, 2]) + container(0, 1) + container(1, 0)
    yield "repeated_acks", bytes([0, 1]) + container(0, 1) + container(1, 1) * 4


def main():
    write_seeds(NAME, dict(seeds()))


if __name__ == "__main__":
    main()
