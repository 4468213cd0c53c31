#!/usr/bin/env python3
"""Checks the rendered files' formats and sizes (python3 standard library only)
and prints one line per file. Exits non-zero on the first broken file.

Usage: python3 art/check.py REPO_ROOT
"""

import math
import os
import struct
import sys
import wave
import zlib

# Keyed pictures: path -> (width, exact height or None, height limit).
KEYED_BMPS = {
    "src/app/pictures/ImgTofu0.bmp": (50, 45, 45),
    "src/app/pictures/ImgIta.bmp": (371, 52, 52),
    "src/app/pictures/ImgHisan.bmp": (198, 178, 178),
    "src/app/pictures/ImgClear.bmp": (566, 98, 98),
    "data/Title.bmp": (566, None, 170),
    "data/Clear.bmp": (566, None, 125),
    "data/StageClear.bmp": (566, None, 125),
    "data/GameOver.bmp": (566, None, 125),
    "data/GameClear.bmp": (566, None, 170),
    "data/玉子豆腐.bmp": (50, 45, 45),
}
# The compiled-in pictures' twins for high-DPI screens: twice the size in each direction.
for name in ("ImgTofu0", "ImgIta", "ImgHisan", "ImgClear"):
    w, h, limit = KEYED_BMPS["src/app/pictures/%s.bmp" % name]
    KEYED_BMPS["src/app/pictures/%s@2x.bmp" % name] = (2 * w, 2 * h, 2 * limit)

RGBA_PNGS = {"src/app/pictures/icon.png": 32}
RGBA_PNGS.update({"packaging/icons/%d.png" % n: n for n in (16, 22, 24, 32, 48, 64, 128, 256)})

# Sounds: name -> (shortest, longest) in seconds.
WAVS = {
    "bonus2.wav": (0.5, 0.7),
    "impact09.wav": (0.3, 0.5),
    "seikai.wav": (0.6, 0.8),
    "buzz02.wav": (0.4, 0.6),
    "fanfare4.wav": (2.5, 3.0),
    "fanfare5.wav": (3.5, 4.5),
    "ending1.wav": (2.5, 3.0),
}


class Broken(Exception):
    pass


def need(cond, what):
    if not cond:
        raise Broken(what)


def check_bmp(path, width, height, limit):
    data = open(path, "rb").read()
    need(data[:2] == b"BM", "not a BMP")
    size, _, offset, hsize, w, h, planes, bpp, comp = struct.unpack_from("<IIIIiiHHI", data, 2)
    need(size == len(data), "file size field %d != %d" % (size, len(data)))
    need(hsize == 40, "header is not BITMAPINFOHEADER")
    need(planes == 1 and bpp == 24 and comp == 0, "not uncompressed 24-bit")
    need(h > 0, "rows are not bottom-up")
    need(w == width, "width %d, want %d" % (w, width))
    need(h <= limit and (height is None or h == height), "height %d" % h)
    stride = (w * 3 + 3) & ~3
    need(offset + stride * h == len(data), "pixel data size")
    need(data[offset:offset + 3] == b"\0\0\0", "bottom-left pixel is not black")
    subject = 0
    for y in range(h):
        row = data[offset + y * stride: offset + y * stride + w * 3]
        subject += sum(1 for x in range(w) if row[3 * x: 3 * x + 3] != b"\0\0\0")
    need(subject > w * h // 20, "hardly any subject")
    return "%dx%d 24-bit BMP, %d%% subject" % (w, h, 100 * subject // (w * h))


def check_jpeg(path, width, height):
    data = open(path, "rb").read()
    need(data[:2] == b"\xff\xd8", "not a JPEG")
    i = 2
    frame = None
    luma_q = None
    while i < len(data):
        need(data[i] == 0xFF, "bad marker")
        marker = data[i + 1]
        length = struct.unpack_from(">H", data, i + 2)[0]
        if marker == 0xDB and luma_q is None:
            luma_q = data[i + 5]  # first coefficient of the first table
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            frame = marker
            _, h, w, comps = struct.unpack_from(">BHHB", data, i + 4)
            break
        i += 2 + length
    need(frame == 0xC0, "not a baseline JPEG (SOF %s)" % (hex(frame) if frame else None))
    need((w, h) == (width, height), "size %dx%d" % (w, h))
    need(comps == 3, "not colour")
    # libjpeg's table at quality 90 starts with 3 (16 scaled by 20%).
    need(luma_q is not None and 2 <= luma_q <= 4, "quality is not about 90")
    return "%dx%d baseline JPEG, %d components" % (w, h, comps)


def png_pixels(data):
    """Decodes an 8-bit RGBA, non-interlaced PNG into rows of bytes."""
    i = 8
    idat = b""
    while i < len(data):
        length, kind = struct.unpack_from(">I4s", data, i)
        body = data[i + 8: i + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        i += 12 + length
    need(depth == 8 and colour == 6 and interlace == 0, "not 8-bit RGBA")
    raw = zlib.decompress(idat)
    stride = w * 4
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(h):
        kind = raw[pos]
        line = bytearray(raw[pos + 1: pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def check_png(path, size):
    data = open(path, "rb").read()
    need(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    w, h, rows = png_pixels(data)
    need((w, h) == (size, size), "size %dx%d" % (w, h))
    need(rows[0][3] == 0, "top-left corner is not transparent")
    mid = rows[h // 2][4 * (w // 2): 4 * (w // 2) + 4]
    need(mid[3] == 255, "centre is not opaque")
    return "%dx%d RGBA PNG" % (w, h)


def check_wav(path, shortest, longest):
    with wave.open(path, "rb") as w:
        need(w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == 44100,
             "not 16-bit mono 44100 Hz")
        n = w.getnframes()
        samples = struct.unpack("<%dh" % n, w.readframes(n))
    need(open(path, "rb").read(4) == b"RIFF", "not RIFF")
    seconds = n / 44100.0
    need(shortest <= seconds <= longest, "length %.2f s" % seconds)
    peak = max(abs(s) for s in samples) / 32768.0
    dbfs = 20 * math.log10(peak)
    need(-3.6 <= dbfs <= -2.4, "peak %.2f dBFS" % dbfs)
    need(max(abs(s) for s in samples[:4] + samples[-4:]) < 200, "does not start and end silent")
    return "%.2f s, peak %.2f dBFS" % (seconds, dbfs)


def check_cursor(path):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    need((reserved, kind, count) == (0, 2, 1), "not a one-image cursor")
    w, h, colours, _, hx, hy, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    need((w, h) == (32, 32), "not 32x32")
    need((hx, hy) == (0, 0), "hotspot is not (0,0)")
    need(offset + size == len(data), "image size/offset")
    hsize, bw, bh, planes, bpp, comp = struct.unpack_from("<IiiHHI", data, offset)
    need((hsize, bw, bh, planes, bpp, comp) == (40, 32, 64, 1, 1, 0), "bad DIB header")
    masks = data[offset + 40 + 8:]
    need(len(masks) == 256, "mask size")
    need(masks[:128] == bytes(128), "XOR mask not clear")
    need(masks[128:] == b"\xff" * 128, "AND mask not all transparent")
    return "32x32 1-bpp cursor, all transparent, hotspot (0,0)"


def check_icon(path, n):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    need((reserved, kind, count) == (0, 1, 1), "not a one-image icon")
    w, h, _, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    need((w, h, bpp) == (n, n, 32), "not %dx%d at 32 bpp" % (n, n))
    need(offset + size == len(data), "image size/offset")
    hsize, bw, bh, _, dbpp, comp = struct.unpack_from("<IiiHHI", data, offset)
    need((hsize, bw, bh, dbpp, comp) == (40, n, 2 * n, 32, 0), "bad DIB header")
    need(size == 40 + n * n * 4 + ((n + 31) // 32) * 4 * n, "colour rows plus AND mask")

    def alpha(x, y):  # rows are stored bottom-up
        return data[offset + 40 + ((n - 1 - y) * n + x) * 4 + 3]

    need(alpha(0, 0) == 0, "corner is not see-through")
    need(alpha(n // 2, n * 5 // 8) == 255, "face is not solid")
    return "%dx%d 32-bpp icon with AND mask" % (n, n)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    jobs = [(p, lambda p=p, a=a: check_bmp(p, *a)) for p, a in KEYED_BMPS.items()]
    jobs.append(("src/app/pictures/ImgRogo.jpg", lambda: check_jpeg("src/app/pictures/ImgRogo.jpg", 250, 30)))
    jobs.append(("src/app/pictures/ImgRogo@2x.jpg", lambda: check_jpeg("src/app/pictures/ImgRogo@2x.jpg", 500, 60)))
    jobs += [(p, lambda p=p, s=s: check_png(p, s)) for p, s in RGBA_PNGS.items()]
    jobs.append(("src/app/pictures/icon.ico", lambda: check_icon("src/app/pictures/icon.ico", 32)))
    jobs.append(("src/app/pictures/icon@2x.ico", lambda: check_icon("src/app/pictures/icon@2x.ico", 64)))
    jobs += [("data/" + n, lambda n=n, r=r: check_wav("data/" + n, *r)) for n, r in WAVS.items()]
    jobs.append(("data/tomei.cur", lambda: check_cursor("data/tomei.cur")))
    os.chdir(root)
    for rel, job in jobs:
        try:
            verdict = job()
        except (Broken, OSError, struct.error, zlib.error, wave.Error) as e:
            print("BROKEN  %s: %s" % (rel, e))
            sys.exit(1)
        print("ok  %-34s %7d bytes  %s" % (rel, os.path.getsize(rel), verdict))


if __name__ == "__main__":
    main()
