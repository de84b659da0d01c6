#!/usr/bin/env python3
"""Sprites of the settings, testing and emoji screens, and the nine-slice sidecars of every sliced
sprite, into assets/Sprite.

Run from the repository root:  python3 tools/make_screen_sprites.py [NAME ...]
With names, only those sprites are redrawn ("borders" rewrites only the sidecars). Standard library
only; the output is deterministic. Draws with the same kit and palette as make_sprites.py.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
from make_sprites import (OUT_DIR, above, below, emoji_face, icon_canvas)  # noqa: E402
from sdf2d import (Arc, Canvas, Circle, Ellipse, Polygon, RoundRect, Segment, polyline,  # noqa: E402
                   radial, regular_star, rgb, vgrad)

SPRITES = kit.Makers()
sprite = SPRITES.register


# ----------------------------------------------------------------------------------------------------
# Switch: the knob is the button that slides and shows the state; the track behind it never changes.
# The knob sits in the left cap (x = 4 in a 200 px track) when on and in the right cap (x = 110) when
# off, so the state must read from the knob alone: green with a tick, or grey with a cross.


def knob(c, light, dark, line):
    k = Circle(45, 42, 38)
    c.shadow(k, dy=3, blur=4, alpha=0.4)
    c.fill(k.grow(2), rgb(line))
    c.fill(k, vgrad(4, 80, rgb(light), rgb(dark)))
    c.fill(Ellipse(45, 24, 24, 11), vgrad(13, 35, (1, 1, 1, 0.55), (1, 1, 1, 0.0)))
    return k


@sprite("switch_knob_on")
def switch_knob_on():
    c = Canvas(90, 90)
    knob(c, "#8DEB55", "#2FB52A", "#1B5A14")
    tick = polyline([(27, 44), (40, 57), (64, 31)], 10)
    c.fill(tick.grow(3.5), rgb("#1B5A14"))
    c.fill(tick, (1, 1, 1, 1))
    return c


@sprite("switch_knob_off")
def switch_knob_off():
    c = Canvas(90, 90)
    knob(c, "#F4F6F9", "#C3CAD4", "#6B7383")
    cross = Segment(31, 28, 59, 56, 9) | Segment(59, 28, 31, 56, 9)
    c.fill(cross, rgb("#8E97A6"))
    return c


@sprite("switch_track")
def switch_track():
    w, h = 200, 90
    c = Canvas(w, h)
    body = RoundRect(3, 3, 197, 87, 42)
    c.fill(body.grow(2), rgb("#3A2A18"))
    c.fill(body, vgrad(3, 87, rgb("#B89268"), rgb("#E7CFA8")))
    c.fill(body.grow(-3).ring(6.0) & above(34, w, h), (0, 0, 0, 0.18), blur=2.5)
    c.fill(body.grow(-1).ring(1.5) & below(60, w, h), (1, 1, 1, 0.4))
    return c


# ----------------------------------------------------------------------------------------------------
# The on-screen stick. It is drawn over roads of every colour (pale lilac to deep asphalt) and over the
# runner, so both parts are outlines: a white band edged in dark on both sides reads on light and dark
# ground alike, and the open middles keep whatever is under them in sight. Faint chevrons inside the
# ring say which way to slide.

STICK_EDGE = (0.06, 0.09, 0.2, 0.75)


@sprite("stick_ring")
def stick_ring():
    c = Canvas(200, 200)
    disc = Circle(100, 100, 90)
    c.fill(disc, (0.06, 0.09, 0.2, 0.16))
    band = disc.ring(4.0)
    c.fill(band.grow(2.5), STICK_EDGE)
    c.fill(band, (1, 1, 1, 0.95))
    for sign in (-1, 1):
        tip = 100 + sign * 70
        chevron = polyline([(tip - sign * 14, 82), (tip, 100), (tip - sign * 14, 118)], 6)
        c.fill(chevron.grow(2), STICK_EDGE)
        c.fill(chevron, (1, 1, 1, 0.9))
    return c


@sprite("stick_knob")
def stick_knob():
    c = Canvas(92, 92)
    k = Circle(46, 46, 36)
    c.fill(k, (1, 1, 1, 0.22))
    band = k.ring(5.0)
    c.fill(band.grow(2.5), STICK_EDGE)
    c.fill(band, (1, 1, 1, 1))
    return c


# ----------------------------------------------------------------------------------------------------
# More faces for the emoji panel, drawn on the shared face of make_sprites.py.

BROWN = rgb("#4A2608")


@sprite("emoji_star")
def emoji_star():
    c = Canvas(128, 128)
    emoji_face(c)
    for cx in (44, 84):
        s = regular_star(cx, 56, 15, 6.5, 5)
        c.fill(s.grow(2), rgb("#B34700"))
        c.fill(s, radial(cx - 3, 52, 16, rgb("#FFF7B0"), rgb("#FF9F1A")))
    mouth = (Circle(64, 74, 26) & below(76, 128, 128)).grow(1)
    c.fill(mouth.grow(2), BROWN)
    c.fill(mouth, rgb("#8A2A14"))
    c.fill(RoundRect(46, 77, 82, 83, 3) & mouth, (1, 1, 1, 0.95))
    return c


@sprite("emoji_cool")
def emoji_cool():
    c = Canvas(128, 128)
    emoji_face(c)
    glasses = (RoundRect(26, 46, 60, 68, 10) | RoundRect(68, 46, 102, 68, 10)
               | Segment(56, 52, 72, 52, 5) | Segment(22, 50, 28, 50, 5) | Segment(100, 50, 106, 50, 5))
    c.fill(glasses.grow(1.5), rgb("#10131C"))
    c.fill(RoundRect(30, 49, 46, 55, 3), (1, 1, 1, 0.35))
    c.fill(RoundRect(72, 49, 88, 55, 3), (1, 1, 1, 0.35))
    c.fill(Arc(64, 72, 26, 25, 155, 6.5), BROWN)
    return c


@sprite("emoji_dizzy")
def emoji_dizzy():
    c = Canvas(128, 128)
    emoji_face(c)
    for cx in (44, 84):
        c.fill(Segment(cx - 9, 49, cx + 9, 67, 5.5) | Segment(cx + 9, 49, cx - 9, 67, 5.5), BROWN)
    c.fill(Ellipse(64, 94, 11, 13), BROWN)
    c.fill(Ellipse(64, 97, 7, 8), rgb("#8A2A14"))
    return c


@sprite("emoji_angry")
def emoji_angry():
    c = Canvas(128, 128)
    cx, cy, r = 64.0, 64.0, 56.0
    face = Circle(cx, cy, r)
    c.shadow(face.grow(3), dy=3, blur=4, alpha=0.3)
    c.fill(face.grow(3), rgb("#A3220F"))
    c.fill(face, radial(cx - 16, cy - 22, r * 1.6, rgb("#FFB36B"), rgb("#F2452A")))
    c.fill(Ellipse(cx - 20, cy - 34, 18, 9).rotate(-28, cx - 20, cy - 34), (1, 1, 1, 0.45))
    c.fill(Segment(30, 40, 54, 50, 6.5) | Segment(74, 50, 98, 40, 6.5), BROWN)
    c.fill(Ellipse(44, 62, 7, 8), BROWN)
    c.fill(Ellipse(84, 62, 7, 8), BROWN)
    c.fill(Arc(64, 104, 20, 218, 322, 6.5), BROWN)
    return c


# ----------------------------------------------------------------------------------------------------
# A round badge for multipliers and counts ("x3" on the triple-reward button).


@sprite("badge")
def badge():
    c = Canvas(96, 96)
    cx, cy, r, lip = 48.0, 45.0, 38.0, 5.0
    face = Circle(cx, cy, r)
    whole = face | Circle(cx, cy + lip, r)
    c.shadow(whole.grow(3), dy=3, blur=3, alpha=0.35)
    c.fill(whole.grow(3), rgb("#7E1A0E"))
    c.fill(whole, rgb("#B8321C"))
    c.fill(face, vgrad(cy - r, cy + r, rgb("#FF8A5C"), rgb("#E8402A")))
    c.fill(Ellipse(cx, cy - r * 0.5, r * 0.62, r * 0.3), vgrad(cy - r * 0.8, cy - r * 0.2, (1, 1, 1, 0.5), (1, 1, 1, 0.0)))
    return c


# ----------------------------------------------------------------------------------------------------
# Shop page signs: a dot per page of a box; the page in view is a bigger gold one.


def page_dot(fill_top, fill_bottom, line, r):
    c = Canvas(48, 48)
    dot = Circle(24, 23, r)
    c.shadow(dot, dy=2, blur=2, alpha=0.35)
    c.fill(dot.grow(2.5), rgb(line))
    c.fill(dot, vgrad(23 - r, 23 + r, rgb(fill_top), rgb(fill_bottom)))
    c.fill(Ellipse(24, 23 - r * 0.45, r * 0.55, r * 0.28), vgrad(23 - r * 0.8, 23 - r * 0.2, (1, 1, 1, 0.6), (1, 1, 1, 0.0)))
    return c


@sprite("page_dot")
def page_dot_off():
    return page_dot("#E3ECF7", "#AAB6C8", "#5D6F8C", 13)


@sprite("page_dot_on")
def page_dot_on():
    return page_dot("#FFE45C", "#F2A516", "#8A5200", 17)


# ----------------------------------------------------------------------------------------------------
# Testing panel glyphs.


@sprite("icon_bug")
def icon_bug():
    body = Ellipse(64, 72, 26, 32)
    head = Circle(64, 36, 14)
    legs = (Segment(38, 60, 20, 50, 7) | Segment(90, 60, 108, 50, 7) | Segment(38, 78, 18, 80, 7)
            | Segment(90, 78, 110, 80, 7) | Segment(40, 94, 24, 108, 7) | Segment(88, 94, 104, 108, 7)
            | Segment(56, 26, 46, 14, 6) | Segment(72, 26, 82, 14, 6))
    ink = Segment(64, 46, 64, 100, 4)
    return icon_canvas(body | head | legs, ink=ink)


# ----------------------------------------------------------------------------------------------------
# Nine-slice borders, in the sidecar form the engine reads beside each picture
# ("NAME.png.json": {"border": [left, bottom, right, top]} in texture pixels). The table is the one
# in tools/README.md (left, right, top, bottom), so the two never disagree.

BORDERS = {
    # name: (left, right, top, bottom)
    "button_green": (50, 50, 46, 62),
    "button_orange": (50, 50, 46, 62),
    "button_blue": (50, 50, 46, 62),
    "button_red": (50, 50, 46, 62),
    "button_grey": (50, 50, 46, 62),
    "panel": (64, 64, 64, 76),
    "panel_dark": (40, 40, 40, 40),
    "ribbon": (110, 110, 0, 0),
    "progress_bg": (20, 20, 0, 0),
    "progress_fill": (20, 20, 0, 0),
    "switch_bg_on": (45, 45, 0, 0),
    "switch_bg_off": (45, 45, 0, 0),
    "switch_track": (45, 45, 0, 0),
    "item_cell": (48, 48, 48, 48),
    "item_cell_selected": (48, 48, 48, 48),
    "item_cell_locked": (48, 48, 48, 48),
}


def write_borders():
    for name, (left, right, top, bottom) in sorted(BORDERS.items()):
        path = os.path.join(OUT_DIR, name + ".png.json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps({"border": [left, bottom, right, top]}) + "\n")
        print("%-26s border %s" % (name + ".png.json", [left, bottom, right, top]))


def main(argv):
    names = kit.chosen_names(argv, SPRITES, "sprite", extras=["borders"])
    if names is None:
        return 2
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in names:
        if name == "borders":
            write_borders()
            continue
        c = SPRITES[name]()
        c.save(os.path.join(OUT_DIR, name + ".png"))
        print("%-26s %4d x %-4d" % (name + ".png", c.w, c.h))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
