#!/usr/bin/env python3
"""The whole screen of an Xvfb started with -fbdir (XVFB_FRAMEBUFFER=1 in xvfb_session.sh), read
from its XWD file: written as a PNG, and asked for the colour at points.

    screen_capture.py XWD_FILE [--png OUT.png] [--at X,Y ...]

Prints one line "X,Y R G B" per point (X, Y from the top left). Standard library only; reads the
24-bit TrueColor screens Xvfb makes (32 bits a pixel)."""
import argparse
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    # The header: 25 big-endian 32-bit fields, then the window's name; colour map entries follow.
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        sys.exit("%s: not an XWD image of version 7" % path)
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, line_bytes = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        sys.exit("%s: %d bits a pixel, only 32 are read here" % (path, bits_per_pixel))
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(m, shift(m)) for m in (red_mask, green_mask, blue_mask)]

    def pixel(x, y):
        (v,) = struct.unpack_from(order + "I", data, start + y * line_bytes + x * 4)
        return tuple((v & m) >> s for m, s in shifts)

    # Each channel is one byte of the 32-bit word (Xvfb's masks): picked out of a row by slicing.
    offsets = []
    for mask, bit in shifts:
        if mask != 0xFF << bit or bit % 8:
            sys.exit("%s: colour masks %x %x %x are not whole bytes" % (path, red_mask, green_mask, blue_mask))
        offsets.append(bit // 8 if order == "<" else 3 - bit // 8)
    rows = []
    for y in range(height):
        line = data[start + y * line_bytes:start + y * line_bytes + width * 4]
        row = bytearray(width * 3)
        for channel, offset in enumerate(offsets):
            row[channel::3] = line[offset::4]
        rows.append(bytes(row))
    return width, height, pixel, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("xwd")
    parser.add_argument("--png")
    parser.add_argument("--at", nargs="*", default=[])
    args = parser.parse_args()
    width, height, pixel, rows = read_xwd(args.xwd)
    if args.png:
        write_png(args.png, width, height, rows)
    for point in args.at:
        x, y = (int(v) for v in point.split(","))
        print("%d,%d %d %d %d" % ((x, y) + pixel(x, y)))


if __name__ == "__main__":
    main()
