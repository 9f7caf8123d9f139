#!/usr/bin/python3
"""Unpacks a WOFF2 web font into a plain TrueType file, byte for byte the
same on every run (the font's own timestamps are kept).

usage: woff2_to_ttf.py <input.woff2> <output.ttf>

Needs Debian's python3-fonttools and python3-brotli: run it with
/usr/bin/python3."""

import sys

from fontTools.ttLib import TTFont


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)

    source, target = argv[1], argv[2]
    font = TTFont(source, recalcTimestamp=False)

    if font.flavor != "woff2":
        sys.exit(f"woff2_to_ttf: {source} is not a WOFF2 font")

    if font.sfntVersion != "\x00\x01\x00\x00":
        sys.exit(f"woff2_to_ttf: {source} does not hold TrueType outlines")

    font.flavor = None
    font.save(target, reorderTables=True)


if __name__ == "__main__":
    main(sys.argv)
