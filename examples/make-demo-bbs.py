#!/usr/bin/env python3
"""Writes the synthetic demo board: a version 4 MAKEWILD.DAT and the activity
logs of four nodes. Deterministic, so the committed files can be remade."""
import os
import random
import struct
import sys

BOARD_NAME = b"THE DEMO BOARD BBS"
NODES = (1, 2, 3, 7)
SPEEDS = (2400, 9600, 14400, 16800, 19200, 21600, 24000, 26400, 28800, 31200, 33600, 115200)
PROTOCOLS = ("Zmodem", "Zmodem 8k", "Ymodem-G", "Xmodem-1K", "Kermit", "HS/Link")
CALLERS = ("JOHN SMITH", "MARY JONES", "BOB WILSON", "SUE TAYLOR", "ED BROWN", "ANN DAVIS")
FILES = ("PKZ204G.EXE", "DSZ0920.ZIP", "QMODEM5.ZIP", "TELIX322.ZIP", "DOOM19S.ZIP", "WC4DEMO.ZIP")
# March 1st, 1996 was a Friday.
DAYS = ("Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Thu")


def makewild(name):
    data = bytearray(2048)
    version = b"4.10"
    data[0] = len(version)
    data[1:1 + len(version)] = version
    data[99] = len(name)
    data[100:100 + len(name)] = name
    struct.pack_into("<HH", data, 1105, 120, 40)
    return bytes(data)


def call_record(rng, day, hour):
    speed = rng.choice(SPEEDS)
    caller = rng.choice(CALLERS)
    date = "03/%02d/96" % day
    minute = rng.randrange(60)
    lines = [
        "%02d:%02d %s connected at %d bps on %s, %s" % (hour, minute, caller, speed, DAYS[(day - 1) % 7], date),
        "%02d:%02d Read %d messages in conference %d" % (hour, minute, rng.randrange(1, 40), rng.randrange(1, 9)),
    ]
    for _ in range(rng.randrange(0, 4)):
        ceiling = speed * 3 // 20
        cps = rng.randrange(ceiling // 2, ceiling + ceiling // 10 + 1)
        lines.append("%02d:%02d %s downloaded from area %d via %s (CPS = %d)" % (
            hour, minute, rng.choice(FILES), rng.randrange(1, 120), rng.choice(PROTOCOLS), cps))
    lines.append("%02d:%02d Logoff, %d minutes used" % (hour, minute, rng.randrange(1, 60)))
    lines.append("-" * 60)
    return lines


def activity_log(rng, node):
    lines = []
    for day in range(1, 27):
        for hour in sorted(rng.sample(range(24), rng.randrange(1, 5 + node))):
            lines.extend(call_record(rng, day, hour))
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "demo-bbs")
    os.makedirs(target, exist_ok=True)
    rng = random.Random(1996)
    with open(os.path.join(target, "MAKEWILD.DAT"), "wb") as out:
        out.write(makewild(BOARD_NAME))
    for node in NODES:
        with open(os.path.join(target, "ACTIVITY.%d" % node), "wb") as out:
            out.write(activity_log(rng, node))


if __name__ == "__main__":
    main()
