#!/usr/bin/env python3
"""Writes data/tomei.cur: a 32x32 Windows cursor in which every pixel is
transparent, with its hotspot at (0,0). The game shows it over the play area
so that only the board follows the mouse.

Layout (all little-endian):
  ICONDIR        reserved=0, type=2 (cursor), count=1
  ICONDIRENTRY   32x32, 2 colours, hotspot x/y in the planes/bit-count fields,
                 size and offset of the image
  image          BITMAPINFOHEADER (height doubled for the two masks),
                 2-entry palette, XOR mask (all 0), AND mask (all 1)
A pixel with AND=1 and XOR=0 leaves the screen untouched.

Usage: python3 art/cursor.py REPO_ROOT
"""

import os
import struct
import sys

SIZE = 32
HOTSPOT = (0, 0)


def cursor_bytes():
    row_bytes = ((SIZE + 31) // 32) * 4  # 1-bpp rows padded to 32 bits
    xor_mask = bytes(row_bytes * SIZE)  # colour index 0 everywhere
    and_mask = b"\xff" * (row_bytes * SIZE)  # every pixel transparent
    palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack(
        "<IiiHHIIiiII",
        40,  # header size
        SIZE,  # width
        SIZE * 2,  # height: XOR and AND masks stacked
        1,  # planes
        1,  # bits per pixel
        0,  # BI_RGB
        len(xor_mask) + len(and_mask),  # image bytes
        0,
        0,  # resolution: unspecified
        2,  # palette entries
        0,  # all important
    )
    image = info + palette + xor_mask + and_mask
    header = struct.pack("<HHH", 0, 2, 1)
    offset = len(header) + 16
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOTSPOT[0], HOTSPOT[1], len(image), offset)
    return header + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: cursor.py REPO_ROOT")
    path = os.path.join(sys.argv[1], "data", "tomei.cur")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(cursor_bytes())
    print("wrote data/tomei.cur")


if __name__ == "__main__":
    main()
