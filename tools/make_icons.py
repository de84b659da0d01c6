#!/usr/bin/env python3
"""Draws the application icon at the desktop's usual sizes into packaging/linux/icons/NN.png.

Run from the repository root:  python3 tools/make_icons.py [SIZE ...]
With sizes, only those are redrawn. Standard library only; the output is the same bytes every run.

The icon is the game in one picture: the first blade of the shop (drawn by make_sprites.py's own
blade painter) slicing a watermelon in two over the lavender road, with a coin from the reward. It
is designed on a 128-unit square and drawn natively at every size through a scaling canvas, so the
small sizes stay sharp instead of being shrunk from a large picture.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sdf2d import (Canvas, Circle, Ellipse, Frame, HalfPlane, Polygon, RoundRect, Shape,  # noqa: E402
                   mix, regular_star, rgb, vgrad, with_alpha)
import make_sprites  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
OUT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "packaging", "linux", "icons")
DESIGN = 128.0


class Scaled(Shape):
    """A design-unit shape seen in canvas pixels: distances scale with it, so anti-aliasing stays one
    pixel wide at every size."""

    def __init__(self, s, k, ox, oy):
        self.s, self.k, self.ox, self.oy = s, k, ox, oy

    def sd(self, x, y):
        return self.s.sd((x - self.ox) / self.k, (y - self.oy) / self.k) * self.k

    def bbox(self):
        b = self.s.bbox()
        k, ox, oy = self.k, self.ox, self.oy
        return (b[0] * k + ox, b[1] * k + oy, b[2] * k + ox, b[3] * k + oy)


class ScaledCanvas:
    """The Canvas drawing calls in design units on a canvas of any size; what make_sprites.py's
    painters call, so they draw into the icon unchanged. A design point (x, y) lands on the canvas at
    (x * k + ox, y * k + oy)."""

    def __init__(self, canvas, k, ox=0.0, oy=0.0):
        self.canvas, self.k, self.ox, self.oy = canvas, k, ox, oy

    def view(self, scale, x, y):
        """A canvas on which the design origin sits at (x, y) of this one, drawn `scale` times smaller
        or larger."""
        return ScaledCanvas(self.canvas, self.k * scale, self.ox + x * self.k, self.oy + y * self.k)

    def fill(self, shape, paint, alpha=1.0, blur=0.0):
        k, ox, oy = self.k, self.ox, self.oy
        if callable(paint):
            design_paint = paint

            def paint(x, y):
                return design_paint((x - ox) / k, (y - oy) / k)
        self.canvas.fill(Scaled(shape, k, ox, oy), paint, alpha=alpha, blur=blur * k)

    def shadow(self, shape, dx=0.0, dy=4.0, blur=6.0, alpha=0.3, colour=None):
        c = colour or (0.05, 0.07, 0.15, 1.0)
        self.fill(shape.move(dx, dy), c, alpha=alpha, blur=blur)


INK = rgb("#1C2030")
BOX = (0.0, 0.0, DESIGN, DESIGN)


def background(c):
    tile = RoundRect(6, 6, 122, 122, 26)
    c.shadow(tile, dy=2.5, blur=3, alpha=0.35)
    c.fill(tile.grow(1.5), rgb("#2A3F7A"))
    c.fill(tile, vgrad(6, 80, rgb("#7FDBFF"), rgb("#C8F0FF")))
    # Meadow and the road running to the horizon, as the run starts.
    meadow = tile & RoundRect(0, 78, 128, 128, 0)
    c.fill(meadow, vgrad(78, 122, rgb("#8EE05A"), rgb("#3E9E2A")))
    road = tile & Polygon([(56, 78), (72, 78), (112, 128), (16, 128)])
    c.fill(road.grow(2.2) & tile, rgb("#FF6FB8"))
    c.fill(road, vgrad(78, 122, rgb("#D8CCFF"), rgb("#A893F2")))
    c.fill(tile & Polygon([(63.2, 78), (64.8, 78), (67, 128), (61, 128)]), (1, 1, 1, 0.55))
    # A sheen across the top of the tile.
    c.fill(tile & Ellipse(44, 10, 70, 26), (1, 1, 1, 0.18))


def watermelon(c, cx, cy, r, cut_deg, gap):
    """A watermelon cut through its centre along the direction cut_deg (degrees, y down), the two
    halves pushed `gap` apart, each showing its red face."""
    a = math.radians(cut_deg)
    nx, ny = -math.sin(a), math.cos(a)  # normal of the cut line
    for side in (1.0, -1.0):
        ox, oy = nx * gap * side, ny * gap * side
        keep = HalfPlane(cx, cy, -nx * side, -ny * side, BOX)
        half = (Circle(cx, cy, r) & keep).move(ox, oy)
        c.shadow(half.grow(2), dy=2.5, blur=2.5, alpha=0.3)
        c.fill(half.grow(2), INK)
        c.fill(half, vgrad(cy - r, cy + r, rgb("#5FD35A"), rgb("#1F7A2A")))
        c.fill((Circle(cx, cy, r * 0.8) & keep).move(ox, oy), rgb("#F4FFE8"))
        flesh = (Circle(cx, cy, r * 0.7) & keep).move(ox, oy)
        c.fill(flesh, vgrad(cy - r, cy + r, rgb("#FF7A84"), rgb("#E8263C")))
        for t in (-0.42, 0.0, 0.42):
            sx = cx + math.cos(a) * t * r + nx * side * r * 0.3 + ox
            sy = cy + math.sin(a) * t * r + ny * side * r * 0.3 + oy
            c.fill(Ellipse(sx, sy, r * 0.055, r * 0.09).rotate(cut_deg + 90, sx, sy), INK)


def juice(c, cx, cy):
    # Thrown off the far end of the cut, where the blade has just left the fruit.
    for dx, dy, rr in ((26, -30, 3.4), (34, -24, 2.4), (22, -40, 2.2), (38, -36, 1.8), (14, -34, 1.6)):
        c.fill(Circle(cx + dx, cy + dy, rr), rgb("#FF3B54"))


def icon(size):
    c = ScaledCanvas(Canvas(size, size), size / DESIGN)
    background(c)
    # Coin high on the left: the reward at the end of the level.
    make_sprites.coin_body(c, 30, 32, 14, line_w=2.0)
    melon_x, melon_y = 68, 74
    watermelon(c, melon_x, melon_y, 28, cut_deg=-45, gap=9)
    juice(c, melon_x, melon_y)
    # The blade sweeps through the gap, tip up and to the right.
    make_sprites.draw_blade(c.view(0.9, 0, 0), 1, Frame(45.0, 28.0, 118.0))
    c.fill(regular_star(104, 22, 9, 1.8, 4), (1, 1, 1, 0.95))
    return c.canvas


def main(argv):
    try:
        sizes = [int(a) for a in argv] or list(SIZES)
    except ValueError:
        print("usage: python3 tools/make_icons.py [SIZE ...]  (sizes: %s)" % " ".join(map(str, SIZES)),
              file=sys.stderr)
        return 2
    bad = [s for s in sizes if s not in SIZES]
    if bad:
        print("unknown size(s) %s; known: %s" % (bad, " ".join(map(str, SIZES))), file=sys.stderr)
        return 2
    os.makedirs(OUT_DIR, exist_ok=True)
    for s in sizes:
        path = os.path.join(OUT_DIR, "%d.png" % s)
        icon(s).save(path)
        print("%-24s%d x %d" % (os.path.relpath(path), s, s))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
