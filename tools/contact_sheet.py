#!/usr/bin/env python3
"""Puts every sprite of assets/Sprite on one review image (default /tmp/contact.png).

Run from the repository root:  python3 tools/contact_sheet.py [--out FILE] [--cell PX] [--zoom N] [NAME ...]
Sprites larger than a cell are scaled down (box filter); each sits on a checker of two blues, so
white, dark and translucent sprites all show. Not an asset: the sheet is for looking, not shipping.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sdf2d import read_png, write_png  # noqa: E402

SPRITE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "Sprite")


def scaled(w, h, rows, factor):
    """Box-filtered downscale by `factor` (>= 1) of straight-alpha RGBA, averaging premultiplied."""
    if factor <= 1.0:
        return w, h, [[tuple(r[x * 4:x * 4 + 4]) for x in range(w)] for r in rows]
    nw, nh = max(1, int(w / factor)), max(1, int(h / factor))
    out = []
    for y in range(nh):
        sy0, sy1 = int(y * factor), max(int(y * factor) + 1, int((y + 1) * factor))
        line = []
        for x in range(nw):
            sx0, sx1 = int(x * factor), max(int(x * factor) + 1, int((x + 1) * factor))
            r = g = b = a = 0.0
            n = 0
            for yy in range(sy0, min(sy1, h)):
                row = rows[yy]
                for xx in range(sx0, min(sx1, w)):
                    pa = row[xx * 4 + 3]
                    r += row[xx * 4] * pa
                    g += row[xx * 4 + 1] * pa
                    b += row[xx * 4 + 2] * pa
                    a += pa
                    n += 1
            if a > 0:
                line.append((int(r / a), int(g / a), int(b / a), int(a / n)))
            else:
                line.append((0, 0, 0, 0))
        out.append(line)
    return nw, nh, out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/contact.png")
    ap.add_argument("--cell", type=int, default=160)
    ap.add_argument("--cols", type=int, default=8)
    ap.add_argument("--zoom", type=int, default=1, help="nearest-neighbour enlargement of the sheet")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args(argv)
    names = args.names or sorted(f[:-4] for f in os.listdir(SPRITE_DIR) if f.endswith(".png"))
    cell, pad, cols = args.cell, 8, min(args.cols, len(names))
    rows_n = math.ceil(len(names) / cols)
    W, H = cols * (cell + pad) + pad, rows_n * (cell + pad) + pad
    canvas = [bytearray(W * 4) for _ in range(H)]
    for y in range(H):
        row = canvas[y]
        for x in range(W):
            light = ((x // 16) + (y // 16)) % 2 == 0
            row[x * 4:x * 4 + 4] = bytes((96, 124, 178, 255) if light else (70, 92, 140, 255))
    for k, name in enumerate(names):
        w, h, rows = read_png(os.path.join(SPRITE_DIR, name + ".png"))
        factor = max(w / cell, h / cell, 1.0)
        sw, sh, px = scaled(w, h, rows, factor)
        ox = pad + (k % cols) * (cell + pad) + (cell - sw) // 2
        oy = pad + (k // cols) * (cell + pad) + (cell - sh) // 2
        for y in range(sh):
            dst = canvas[oy + y]
            for x in range(sw):
                r, g, b, a = px[y][x]
                if a == 0:
                    continue
                i = (ox + x) * 4
                t = a / 255.0
                dst[i] = int(r * t + dst[i] * (1 - t) + 0.5)
                dst[i + 1] = int(g * t + dst[i + 1] * (1 - t) + 0.5)
                dst[i + 2] = int(b * t + dst[i + 2] * (1 - t) + 0.5)
    if args.zoom > 1:
        z = args.zoom
        big = []
        for r in canvas:
            line = bytearray()
            for x in range(W):
                line += bytes(r[x * 4:x * 4 + 4]) * z
            big.extend([bytes(line)] * z)
        canvas, W, H = big, W * z, H * z
    write_png(args.out, W, H, [bytes(r) for r in canvas])
    print("%s: %d sprites, %d x %d" % (args.out, len(names), W, H))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
