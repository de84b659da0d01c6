#!/usr/bin/env python3
"""Draws every interface and effect sprite of the game into assets/Sprite/*.png.

Run from the repository root:  python3 tools/make_sprites.py [NAME ...]
With names, only those sprites are redrawn. Standard library only; the output is deterministic.
"""

import math
import os
import random
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
from sdf2d import (WHITE, Arc, Canvas, Circle, Ellipse, Frame, HalfPlane,  # noqa: E402
                   Polygon, RoundRect, Segment, lgrad, mix, polyline, radial, regular_star, rgb,
                   shade, smoothstep, vgrad, vgrad3, with_alpha)

OUT_DIR = kit.asset_dir("Sprite")

SPRITES = kit.Makers()
sprite = SPRITES.register


INK = rgb("#26314A")          # outline colour of icons
SHADOW = (0.04, 0.06, 0.16, 1.0)
GOLD_LIGHT = rgb("#FFF08A")
GOLD = rgb("#FFC21A")
GOLD_DEEP = rgb("#F29A00")
GOLD_LINE = rgb("#A85A00")


def big_box(w, h):
    return (-10.0, -10.0, w + 10.0, h + 10.0)


def below(y, w, h):
    """Half plane: everything below the line y (y grows downwards)."""
    return HalfPlane(0.0, y, 0.0, -1.0, big_box(w, h))


def above(y, w, h):
    return HalfPlane(0.0, y, 0.0, 1.0, big_box(w, h))


# ----------------------------------------------------------------------------------------------------
# Buttons and panels.

BUTTON_COLOURS = {
    #          top        body       lip        line
    "green": ("#8DEB55", "#3FBF2E", "#2B8C1F", "#1B5A14"),
    "orange": ("#FFCB4F", "#FF8C1A", "#C9600C", "#7E3A06"),
    "blue": ("#66D0FF", "#2A8DF2", "#1A5FBA", "#103C78"),
    "red": ("#FF8474", "#EE3D3D", "#B0242A", "#6E141A"),
    "grey": ("#E4E9EF", "#AEB6C2", "#7D8695", "#4C5462"),
}


def glossy_block(c, x0, y0, x1, y1, r, lip, colours, line_w=3.0, shadow=True, gloss=True):
    """A rounded block with an outline, a darker bottom lip, a vertical gradient and a top gloss."""
    top, body, lipc, line = (rgb(h) for h in colours)
    face = RoundRect(x0, y0, x1, y1, r)
    whole = RoundRect(x0, y0, x1, y1 + lip, r)
    if shadow:
        c.shadow(whole.grow(line_w), dy=4, blur=4, alpha=0.35, colour=SHADOW)
    c.fill(whole.grow(line_w), line)
    c.fill(whole, vgrad(y1, y1 + lip, shade(lipc, 0.08), shade(lipc, -0.12)))
    c.fill(face, vgrad3(y0, y0 + (y1 - y0) * 0.45, y1, top, mix(top, body, 0.55), body))
    if gloss:
        gh = (y1 - y0) * 0.40
        inset = max(8.0, r * 0.35)
        gl = RoundRect(x0 + inset, y0 + 5, x1 - inset, y0 + 5 + gh, min(r - 4, gh * 0.5))
        c.fill(gl, vgrad(y0 + 5, y0 + 5 + gh, (1, 1, 1, 0.42), (1, 1, 1, 0.04)))
    # thin bright rim along the upper edge of the face
    rim = face.grow(-1.5).ring(2.0) & above(y0 + r, c.w, c.h)
    c.fill(rim, (1, 1, 1, 0.45))
    return face


def make_button(colours):
    c = Canvas(360, 120)
    glossy_block(c, 8, 6, 352, 96, 38, 10, colours)
    return c


for _name, _cols in BUTTON_COLOURS.items():
    SPRITES["button_" + _name] = (lambda cols: lambda: make_button(cols))(_cols)


@sprite("round_button")
def round_button():
    c = Canvas(120, 120)
    top, body, lipc, line = (rgb(h) for h in BUTTON_COLOURS["blue"])
    cx, cy, r, lip = 60.0, 55.0, 48.0, 7.0
    face = Circle(cx, cy, r)
    whole = face | Circle(cx, cy + lip, r) | RoundRect(cx - r, cy, cx + r, cy + lip, 0)
    c.shadow(whole.grow(3), dy=4, blur=4, alpha=0.35, colour=SHADOW)
    c.fill(whole.grow(3), line)
    c.fill(whole, lipc)
    c.fill(face, vgrad3(cy - r, cy, cy + r, top, mix(top, body, 0.6), body))
    gl = Ellipse(cx, cy - r * 0.48, r * 0.66, r * 0.36)
    c.fill(gl, vgrad(cy - r * 0.84, cy - r * 0.12, (1, 1, 1, 0.45), (1, 1, 1, 0.03)))
    c.fill(face.grow(-1.5).ring(2.0) & above(cy - r * 0.2, 120, 120), (1, 1, 1, 0.4))
    return c


@sprite("panel")
def panel():
    w, h = 600, 700
    c = Canvas(w, h)
    x0, y0, x1, y1, r, lip = 14.0, 10.0, 586.0, 674.0, 48.0, 12.0
    face = RoundRect(x0, y0, x1, y1, r)
    whole = RoundRect(x0, y0, x1, y1 + lip, r)
    c.shadow(whole.grow(4), dy=6, blur=7, alpha=0.32, colour=SHADOW)
    c.fill(whole.grow(4), rgb("#A8784A"))
    c.fill(whole, rgb("#E2BF8C"))
    c.fill(face, vgrad(y0, y1, rgb("#FFFDF5"), rgb("#FCEBCB")))
    # inner frame: a faint warm line that makes the panel read as a framed card
    c.fill(face.grow(-14).ring(3.0), rgb("#EBCF9F", 0.55))
    c.fill(face.grow(-1.5).ring(2.5) & above(y0 + r, w, h), (1, 1, 1, 0.9))
    return c


@sprite("panel_dark")
def panel_dark():
    w, h = 400, 100
    c = Canvas(w, h)
    body = RoundRect(2, 2, 398, 98, 36)
    c.fill(body, vgrad(2, 98, (0.07, 0.09, 0.2, 0.62), (0.03, 0.04, 0.12, 0.72)))
    c.fill(body.grow(-1.5).ring(2.0), (1, 1, 1, 0.16))
    return c


@sprite("ribbon")
def ribbon():
    """A title banner for panel headings ("Level complete", "Shop")."""
    w, h = 480, 120
    c = Canvas(w, h)
    line = rgb("#6E141A")
    tail_l = Polygon([(10, 38), (96, 38), (96, 104), (10, 104), (34, 71)]).grow(3)
    tail_r = Polygon([(470, 38), (384, 38), (384, 104), (470, 104), (446, 71)]).grow(3)
    fold_l = Polygon([(66, 88), (96, 88), (96, 104)])
    fold_r = Polygon([(414, 88), (384, 88), (384, 104)])
    band = RoundRect(66, 10, 414, 88, 12)
    whole = tail_l | tail_r | band
    c.shadow(whole.grow(3), dy=4, blur=4, alpha=0.35)
    c.fill(whole.grow(3), line)
    c.fill(tail_l | tail_r, vgrad(38, 104, rgb("#E0413F"), rgb("#A8222A")))
    c.fill(fold_l | fold_r, rgb("#6E141A"))
    c.fill(band, vgrad3(10, 40, 88, rgb("#FF8A72"), rgb("#F24A43"), rgb("#D4302F")))
    c.fill(RoundRect(80, 16, 400, 40, 10), vgrad(16, 40, (1, 1, 1, 0.4), (1, 1, 1, 0.04)))
    c.fill(band.grow(-6).ring(2) , rgb("#FFD0C4", 0.45))
    return c


@sprite("progress_bg")
def progress_bg():
    w, h = 400, 40
    c = Canvas(w, h)
    body = RoundRect(2, 2, 398, 38, 18)
    c.fill(body.grow(1), rgb("#1C2440", 0.9))
    c.fill(body.grow(-2), vgrad(4, 36, rgb("#0E1326", 0.85), rgb("#323C5E", 0.8)))
    c.fill(body.grow(-0.5).ring(1.5) & below(20, w, h), (1, 1, 1, 0.22))
    return c


@sprite("progress_fill")
def progress_fill():
    w, h = 400, 40
    c = Canvas(w, h)
    body = RoundRect(1, 1, 399, 39, 19)
    c.fill(body, vgrad3(1, 16, 39, rgb("#FFF07A"), rgb("#FFC21A"), rgb("#FF9410")))
    c.fill(RoundRect(12, 5, 388, 16, 6), vgrad(5, 16, (1, 1, 1, 0.7), (1, 1, 1, 0.1)))
    c.fill(body.grow(-0.5).ring(1.5) & below(26, w, h), rgb("#C86A00", 0.5))
    return c


@sprite("switch_bg_on")
def switch_bg_on():
    return make_switch_bg("#5FE04A", "#2FB52A", "#1E7A1A")


@sprite("switch_bg_off")
def switch_bg_off():
    return make_switch_bg("#C7CDD6", "#9AA3B1", "#5E6675")


def make_switch_bg(light, dark, line):
    w, h = 200, 90
    c = Canvas(w, h)
    body = RoundRect(3, 3, 197, 87, 42)
    c.fill(body.grow(2), rgb(line))
    c.fill(body, vgrad(3, 87, rgb(dark), rgb(light)))
    # inner shadow along the top edge: the track looks sunk in
    c.fill(body.grow(-3).ring(6.0) & above(34, w, h), (0, 0, 0, 0.14), blur=2.5)
    c.fill(body.grow(-1).ring(1.5) & below(60, w, h), (1, 1, 1, 0.35))
    return c


@sprite("switch_knob")
def switch_knob():
    c = Canvas(90, 90)
    knob = Circle(45, 42, 38)
    c.shadow(knob, dy=3, blur=4, alpha=0.4)
    c.fill(knob.grow(1.5), rgb("#8E97A6"))
    c.fill(knob, vgrad(4, 80, rgb("#FFFFFF"), rgb("#DCE2EA")))
    c.fill(Ellipse(45, 26, 24, 12), vgrad(14, 38, (1, 1, 1, 0.9), (1, 1, 1, 0.0)))
    return c


# ----------------------------------------------------------------------------------------------------
# Coins, stars, faces.


def coin_body(c, cx, cy, r, line_w=3.0):
    lip = r * 0.09
    face = Circle(cx, cy, r)
    whole = face | Circle(cx, cy + lip, r) | RoundRect(cx - r, cy, cx + r, cy + lip, 0)
    c.shadow(whole.grow(line_w), dy=r * 0.06, blur=r * 0.07, alpha=0.3)
    c.fill(whole.grow(line_w), GOLD_LINE)
    c.fill(whole, rgb("#D97F00"))
    c.fill(face, vgrad(cy - r, cy + r, GOLD_LIGHT, GOLD_DEEP))
    inner = Circle(cx, cy, r * 0.76)
    c.fill(inner.grow(r * 0.035), rgb("#E08C00"))
    c.fill(inner, vgrad(cy - r * 0.76, cy + r * 0.76, rgb("#FFB000"), rgb("#FFE46A")))
    star = regular_star(cx, cy + r * 0.02, r * 0.46, r * 0.2, 5).grow(r * 0.04)
    c.fill(star.move(0, r * 0.04), rgb("#FFF6B0", 0.9))
    c.fill(star.grow(r * 0.025), rgb("#D98200"))
    c.fill(star, vgrad(cy - r * 0.5, cy + r * 0.5, rgb("#FFD02E"), rgb("#F29200")))
    # shine: a bright arc on the upper left rim and a small sparkle
    c.fill(Arc(cx, cy, r * 0.88, 198, 252, r * 0.08), (1, 1, 1, 0.85))
    c.fill(Arc(cx, cy, r * 0.88, 262, 272, r * 0.08), (1, 1, 1, 0.7))
    return face


@sprite("coin")
def coin():
    c = Canvas(128, 128)
    coin_body(c, 64, 60, 56)
    sp = regular_star(100, 26, 15, 3.2, 4, deg0=-90)
    c.fill(Circle(100, 26, 9), (1, 1, 1, 0.5), blur=5)
    c.fill(sp, WHITE)
    return c


@sprite("star")
def star():
    c = Canvas(96, 96)
    cx, cy = 48.0, 50.0
    body = regular_star(cx, cy, 40, 18, 5).grow(3)
    c.shadow(body.grow(3), dy=3, blur=3, alpha=0.3)
    c.fill(body.grow(3), GOLD_LINE)
    c.fill(body.move(0, 3) | body, rgb("#D97F00"))
    c.fill(body, vgrad(cy - 42, cy + 36, GOLD_LIGHT, GOLD_DEEP))
    inner = regular_star(cx, cy + 1, 21, 9.5, 5).grow(1.5)
    c.fill(inner, vgrad(cy - 22, cy + 20, rgb("#FFB000"), rgb("#FFE46A")))
    c.fill(Ellipse(36, 30, 7, 4.5).rotate(-35, 36, 30), (1, 1, 1, 0.85))
    return c


def emoji_face(c):
    cx, cy, r = 64.0, 64.0, 56.0
    face = Circle(cx, cy, r)
    c.shadow(face.grow(3), dy=3, blur=4, alpha=0.3)
    c.fill(face.grow(3), rgb("#C27300"))
    c.fill(face, radial(cx - 16, cy - 22, r * 1.6, rgb("#FFF27A"), rgb("#FFA514")))
    c.fill(face.grow(-2).ring(5) & below(cy + 10, 128, 128), rgb("#E88A00", 0.35), blur=2)
    c.fill(Ellipse(cx - 20, cy - 34, 18, 9).rotate(-28, cx - 20, cy - 34), (1, 1, 1, 0.55))
    return face


@sprite("emoji_happy")
def emoji_happy():
    c = Canvas(128, 128)
    emoji_face(c)
    brown = rgb("#4A2608")
    c.fill(Arc(44, 56, 10, 195, 345, 6.5), brown)
    c.fill(Arc(84, 56, 10, 195, 345, 6.5), brown)
    mouth = (Circle(64, 70, 30) & below(72, 128, 128)).grow(1)
    c.fill(mouth.grow(2), brown)
    c.fill(mouth, rgb("#8A2A14"))
    c.fill(Circle(64, 104, 15) & mouth, rgb("#FF6B81"))
    c.fill(RoundRect(44, 73, 84, 80, 3) & mouth, (1, 1, 1, 0.95))
    c.fill(Ellipse(30, 76, 9, 5.5), rgb("#FF6B6B", 0.45), blur=1.5)
    c.fill(Ellipse(98, 76, 9, 5.5), rgb("#FF6B6B", 0.45), blur=1.5)
    return c


def droplet(cx, cy, r, tip_h):
    """A drop: a circle of radius r centred at (cx, cy) with its point tip_h above the centre."""
    beta = math.acos(min(0.999, r / tip_h))
    sx, sy = r * math.sin(beta), r * math.cos(beta)
    kite = Polygon([(cx, cy - tip_h), (cx + sx, cy - sy), (cx, cy), (cx - sx, cy - sy)])
    return Circle(cx, cy, r) | kite


@sprite("emoji_sad")
def emoji_sad():
    c = Canvas(128, 128)
    emoji_face(c)
    brown = rgb("#4A2608")
    c.fill(Ellipse(44, 60, 7, 10), brown)
    c.fill(Ellipse(84, 60, 7, 10), brown)
    c.fill(Circle(46, 56, 2.6), (1, 1, 1, 0.9))
    c.fill(Circle(86, 56, 2.6), (1, 1, 1, 0.9))
    c.fill(Segment(32, 42, 52, 36, 5.5), brown)
    c.fill(Segment(76, 36, 96, 42, 5.5), brown)
    c.fill(Arc(64, 106, 20, 218, 322, 6.5), brown)
    tear = droplet(40, 86, 7, 16)
    c.fill(tear.grow(1.5), rgb("#2C78C8"))
    c.fill(tear, vgrad(70, 93, rgb("#BFEAFF"), rgb("#48A8F0")))
    c.fill(Circle(38, 85, 2), (1, 1, 1, 0.9))
    return c


# ----------------------------------------------------------------------------------------------------
# Icons: white glyphs with a dark outline and a soft drop shadow; they read on any button colour.


def icon_canvas(glyph, ink=None, size=128, outline=6.0, fill=None):
    c = Canvas(size, size)
    b = glyph.bbox()
    c.shadow(glyph.grow(outline), dy=4, blur=3, alpha=0.35)
    c.fill(glyph.grow(outline), INK)
    c.fill(glyph, fill or vgrad(b[1], b[3], rgb("#FFFFFF"), rgb("#D9E3F0")))
    if ink is not None:
        c.fill(ink, INK)
    return c


@sprite("icon_settings")
def icon_settings():
    cx = cy = 64.0
    teeth = None
    for i in range(8):
        t = Polygon([(cx - 5.5, cy - 45), (cx + 5.5, cy - 45), (cx + 8, cy - 26), (cx - 8, cy - 26)])
        t = t.grow(3).rotate(i * 45 + 22.5, cx, cy)
        teeth = t if teeth is None else teeth | t
    gear = (Circle(cx, cy, 32) | teeth) - Circle(cx, cy, 13)
    return icon_canvas(gear)


@sprite("icon_shop")
def icon_shop():
    body = Polygon([(32, 50), (96, 50), (102, 106), (26, 106)]).grow(6)
    handle = Arc(64, 50, 19, 180, 360, 9)
    ink = Circle(46, 58, 4.5) | Circle(82, 58, 4.5)
    return icon_canvas(body | handle, ink=ink)


@sprite("icon_close")
def icon_close():
    return icon_canvas(Segment(34, 34, 94, 94, 22) | Segment(94, 34, 34, 94, 22))


@sprite("icon_sound")
def icon_sound():
    spk = Polygon([(22, 52), (40, 52), (62, 32), (62, 96), (40, 76), (22, 76)]).grow(5)
    waves = Arc(66, 64, 20, -42, 42, 8) | Arc(66, 64, 38, -46, 46, 8)
    return icon_canvas(spk | waves)


@sprite("icon_haptics")
def icon_haptics():
    phone = RoundRect(44, 20, 84, 108, 10)
    left = polyline([(31, 38), (22, 51), (31, 64), (22, 77), (31, 90)], 6.5)
    right = polyline([(97, 38), (106, 51), (97, 64), (106, 77), (97, 90)], 6.5)
    ink = RoundRect(51, 31, 77, 88, 3) | Circle(64, 98, 4)
    return icon_canvas(phone | left | right, ink=ink)


@sprite("icon_chart")
def icon_chart():
    bars = RoundRect(24, 72, 46, 106, 5) | RoundRect(53, 50, 75, 106, 5) | RoundRect(82, 26, 104, 106, 5)
    return icon_canvas(bars)


@sprite("icon_play")
def icon_play():
    return icon_canvas(Polygon([(48, 34), (94, 64), (48, 94)]).grow(9))


@sprite("icon_lock")
def icon_lock():
    shackle = Arc(64, 52, 20, 180, 360, 11) | Segment(44, 52, 44, 66, 11) | Segment(84, 52, 84, 66, 11)
    body = RoundRect(30, 60, 98, 110, 12)
    hole = Circle(64, 80, 7.5) | Polygon([(61, 82), (67, 82), (69.5, 98), (58.5, 98)]).grow(1)
    return icon_canvas(shackle | body, ink=hole)


@sprite("icon_check")
def icon_check():
    return icon_canvas(polyline([(30, 66), (54, 90), (100, 40)], 19))


@sprite("icon_plus")
def icon_plus():
    return icon_canvas(Segment(64, 28, 64, 100, 20) | Segment(28, 64, 100, 64, 20))


@sprite("icon_minus")
def icon_minus():
    return icon_canvas(Segment(28, 64, 100, 64, 20))


@sprite("icon_retry")
def icon_retry():
    cx, cy, r = 64.0, 66.0, 33.0
    a0, a1 = -38.0, 232.0
    arc = Arc(cx, cy, r, a0, a1, 15)
    t = math.radians(a0)
    ex, ey = cx + r * math.cos(t), cy + r * math.sin(t)
    dx, dy = math.sin(t), -math.cos(t)         # direction of travel at the start of the arc
    nx, ny = math.cos(t), math.sin(t)           # outward normal
    tip = (ex + dx * 19, ey + dy * 19)
    head = Polygon([tip, (ex + nx * 19 - dx * 2, ey + ny * 19 - dy * 2),
                    (ex - nx * 19 - dx * 2, ey - ny * 19 - dy * 2)]).grow(2.5)
    return icon_canvas(arc | head)


@sprite("icon_hand")
def icon_hand():
    cx, cy = 64.0, 64.0
    parts = [
        Segment(54, 26, 54, 72, 22),            # index finger, pointing up
        Segment(70, 60, 70, 74, 19),            # folded middle finger
        Segment(84, 64, 84, 78, 17),            # folded ring finger
        Segment(97, 70, 97, 82, 14),            # folded little finger
        RoundRect(44, 66, 104, 112, 20),        # palm
        Segment(32, 76, 47, 94, 19),            # thumb
        Polygon([(54, 100), (100, 100), (96, 114), (58, 114)]).grow(2),   # wrist
    ]
    hand = parts[0]
    for p in parts[1:]:
        hand = hand | p
    def place(shape):
        return shape.rotate(-12, cx, cy + 30).move(2, -6)

    hand = place(hand)
    creases = place(Segment(62, 70, 62, 80, 3.2) | Segment(77, 73, 77, 82, 3.2)
                    | Segment(90, 77, 90, 85, 3.2))
    cuff = place(RoundRect(54, 106, 102, 122, 4))
    c = icon_canvas(hand, size=128, outline=5.5)
    c.fill(creases, INK)
    c.fill(cuff.grow(4), INK)
    c.fill(cuff, vgrad(96, 118, rgb("#58B6FF"), rgb("#2A7FE0")))
    nail = place(Ellipse(54, 23, 5.5, 4.2))
    c.fill(nail, rgb("#FFD9DE", 0.9))
    return c


# ----------------------------------------------------------------------------------------------------
# Effects (white so that a particle or image colour can tint them).


def white_falloff(size, alpha_at):
    """A white square sprite whose alpha is alpha_at(distance from the centre in pixels)."""
    c = Canvas(size, size)
    centre = size / 2

    def f(x, y):
        return (1.0, 1.0, 1.0, alpha_at(math.hypot(x - centre, y - centre)))

    c.fill_alpha(f)
    return c


@sprite("glow")
def glow():
    return white_falloff(128, lambda d: 0.0 if d / 64.0 >= 1.0 else (1.0 - d / 64.0) ** 2.2)


@sprite("circle_soft")
def circle_soft():
    return white_falloff(64, lambda d: math.exp(-(d / 13.0) ** 2) * (1.0 - smoothstep(26.0, 32.0, d)))


@sprite("spark")
def spark():
    c = Canvas(64, 64)
    c.fill(Circle(32, 32, 10), (1, 1, 1, 0.55), blur=9)
    c.fill(regular_star(32, 32, 30, 4.5, 4), WHITE)
    c.fill(regular_star(32, 32, 14, 3.0, 4, deg0=-45), (1, 1, 1, 0.8))
    return c


@sprite("splat")
def splat():
    c = Canvas(64, 64)
    rnd = random.Random(20240611)
    blob = Circle(32, 32, 17)
    for i in range(11):
        a = 2 * math.pi * i / 11 + rnd.uniform(-0.2, 0.2)
        d = rnd.uniform(10, 17)
        blob = blob | Circle(32 + d * math.cos(a), 32 + d * math.sin(a), rnd.uniform(6, 10))
    for i in range(5):
        a = 2 * math.pi * (i + 0.5) / 5 + rnd.uniform(-0.3, 0.3)
        d0, d1 = 18, rnd.uniform(23, 26)
        blob = blob | Segment(32 + d0 * math.cos(a), 32 + d0 * math.sin(a),
                              32 + d1 * math.cos(a), 32 + d1 * math.sin(a), 5.5)
    for i in range(4):
        a = 2 * math.pi * (i + 0.1) / 4 + rnd.uniform(-0.3, 0.3)
        d = rnd.uniform(27, 29)
        blob = blob | Circle(32 + d * math.cos(a), 32 + d * math.sin(a), rnd.uniform(2.2, 3.2))
    c.fill(blob, WHITE)
    return c


@sprite("drop")
def drop():
    c = Canvas(64, 64)
    d = droplet(32, 40, 17, 34)
    c.fill(d, vgrad(6, 57, (1, 1, 1, 1), (0.84, 0.84, 0.84, 1)))
    c.fill(Ellipse(25, 40, 4.5, 7.5).rotate(20, 25, 40), (1, 1, 1, 1))
    c.fill((Circle(32, 40, 17).grow(-1.5).ring(2.5)) & below(44, 64, 64), (0.72, 0.72, 0.72, 0.7))
    return c


@sprite("leaf")
def leaf():
    c = Canvas(64, 64)
    shape = (Circle(32 - 17, 32, 30) & Circle(32 + 17, 32, 30)).rotate(45, 32, 32)
    c.fill(shape.grow(1.5), rgb("#1F6B1C"))
    c.fill(shape, lgrad(14, 14, 50, 50, rgb("#9BEA52"), rgb("#2E9E2A")))
    c.fill(Segment(18, 46, 46, 18, 2.2), rgb("#D8FFB0", 0.85))
    for t in (0.35, 0.6):
        px, py = 18 + 28 * t, 46 - 28 * t
        c.fill(Segment(px, py, px + 8, py + 2, 1.6), rgb("#D8FFB0", 0.7))
        c.fill(Segment(px, py, px - 2, py - 8, 1.6), rgb("#D8FFB0", 0.7))
    c.fill(Segment(10, 54, 18, 46, 2.5), rgb("#1F6B1C"))
    return c


@sprite("bill")
def bill():
    w, h = 64, 32
    c = Canvas(w, h)
    note = RoundRect(2, 3, 62, 29, 3)
    c.fill(note.grow(1.2), rgb("#1E6B2A"))
    c.fill(note, vgrad(3, 29, rgb("#8FE27A"), rgb("#3FAE4A")))
    c.fill(RoundRect(5.5, 6.5, 58.5, 25.5, 2).ring(1.3), rgb("#E6FFD8", 0.75))
    c.fill(Ellipse(32, 16, 8.5, 7.5), rgb("#2F8F3C"))
    c.fill(Ellipse(32, 16, 6.5, 5.5), rgb("#B8F0A4"))
    ss = Arc(32, 13.6, 2.4, 90, 320, 1.6) | Arc(32, 18.4, 2.4, 270, 500, 1.6)
    c.fill(ss | Segment(32, 9.5, 32, 22.5, 1.1), rgb("#1E6B2A"))
    for x in (12, 52):
        c.fill(Circle(x, 16, 3.2), rgb("#2F8F3C", 0.8))
    return c


@sprite("safe_strip")
def safe_strip():
    c = Canvas(4, 4)
    c.fill(RoundRect(-2, -2, 6, 6, 0), WHITE)
    return c


@sprite("white")
def white():
    c = Canvas(8, 8)
    c.fill(RoundRect(-2, -2, 10, 10, 0), WHITE)
    return c


# ----------------------------------------------------------------------------------------------------
# Shop and unlock cards.


@sprite("unlock_plane_bg")
def unlock_plane_bg():
    w, h = 300, 360
    c = Canvas(w, h)
    x0, y0, x1, y1, r = 10.0, 8.0, 290.0, 340.0, 34.0
    face = RoundRect(x0, y0, x1, y1, r)
    whole = RoundRect(x0, y0, x1, y1 + 10, r)
    c.shadow(whole.grow(4), dy=5, blur=5, alpha=0.35)
    c.fill(whole.grow(4), rgb("#2A1C66"))
    c.fill(whole, rgb("#3F2A9A"))
    c.fill(face, vgrad(y0, y1, rgb("#9A7BFF"), rgb("#5B3FD9")))
    cx, cy = 150.0, 158.0
    for i in range(14):
        a0 = math.radians(i * 360 / 14)
        a1 = math.radians(i * 360 / 14 + 360 / 28)
        ray = Polygon([(cx, cy), (cx + 400 * math.cos(a0), cy + 400 * math.sin(a0)),
                       (cx + 400 * math.cos(a1), cy + 400 * math.sin(a1))])
        c.fill(ray & face.grow(-8), (1, 1, 1, 0.08))
    c.fill(Circle(cx, cy, 100), (1, 1, 1, 0.32), blur=60)
    band = RoundRect(x0 + 14, 270, x1 - 14, y1 - 14, 18)
    c.fill(band, rgb("#2A1C66", 0.45))
    c.fill(face.grow(-8).ring(3), (1, 1, 1, 0.28))
    c.fill(face.grow(-1.5).ring(2.5) & above(y0 + r, w, h), (1, 1, 1, 0.45))
    return c


def make_cell(body_top, body_bottom, lip, line, well, ring=None):
    w = h = 200
    c = Canvas(w, h)
    x0, y0, x1, y1, r = 10.0, 8.0, 190.0, 182.0, 30.0
    face = RoundRect(x0, y0, x1, y1, r)
    whole = RoundRect(x0, y0, x1, y1 + 8, r)
    if ring is not None:
        c.fill(whole.grow(7), with_alpha(ring, 0.55), blur=4)
    c.shadow(whole.grow(3), dy=3, blur=3, alpha=0.3)
    c.fill(whole.grow(3), line)
    c.fill(whole, lip)
    c.fill(face, vgrad(y0, y1, body_top, body_bottom))
    inner = RoundRect(x0 + 12, y0 + 12, x1 - 12, y1 - 12, r - 10)
    c.fill(inner, well)
    c.fill(inner.ring(1.5) & above(y0 + 60, w, h), (0, 0, 0, 0.08))
    c.fill(face.grow(-1.5).ring(2.5) & above(y0 + r, w, h), (1, 1, 1, 0.7))
    if ring is not None:
        c.fill(face.grow(-3).ring(7), ring)
        c.fill(face.grow(-5.5).ring(2) & above(y0 + 40, w, h), (1, 1, 1, 0.6))
    return c


@sprite("item_cell")
def item_cell():
    return make_cell(rgb("#FFFFFF"), rgb("#E3ECF7"), rgb("#A9B9D0"), rgb("#5D6F8C"),
                     vgrad(20, 170, rgb("#D5E2F2"), rgb("#EAF1FA")))


@sprite("item_cell_selected")
def item_cell_selected():
    return make_cell(rgb("#FBFFF2"), rgb("#DDF7C6"), rgb("#7FC25A"), rgb("#2F7A1E"),
                     vgrad(20, 170, rgb("#C9F0AE"), rgb("#E8FBD9")), ring=rgb("#FFD21F"))


@sprite("item_cell_locked")
def item_cell_locked():
    return make_cell(rgb("#C9D0DA"), rgb("#AAB3C0"), rgb("#7B8595"), rgb("#4A5261"),
                     vgrad(20, 170, rgb("#9AA4B2"), rgb("#B4BCC8")))


# ----------------------------------------------------------------------------------------------------
# Blade icons: drawn along a local axis (tip towards -y), then turned 45 degrees towards the top right.

BLADES = {
    # kind, blade light, blade dark, edge, guard, grip
    1: ("sword", "#F4F8FF", "#A9B7CC", "#FFFFFF", "#F2B51B", "#7A4A24"),
    2: ("katana", "#EEF4FA", "#9AAABF", "#FFFFFF", "#2B2B33", "#D63A3A"),
    3: ("cleaver", "#FFE98A", "#E0A316", "#FFF7CC", "#6B3B1E", "#3A2A22"),
    4: ("flame", "#FFB347", "#E8380D", "#FFE07A", "#3A3A44", "#6B2A1A"),
    5: ("crystal", "#C8F6FF", "#3BB6E8", "#FFFFFF", "#5A7BD6", "#2A3F7A"),
    6: ("saw", "#B8F27A", "#3E9E2A", "#E8FFC8", "#2C2C2C", "#5A5A5A"),
    7: ("laser", "#FFFFFF", "#FF4FD8", "#FFFFFF", "#B8C2D0", "#2A2E38"),
    8: ("scimitar", "#C9A4FF", "#5A2FA8", "#EBDCFF", "#F2C01B", "#2A1A40"),
}


def blade_outline(kind):
    """Local polygon points of the blade (the guard sits at y = 0, the tip near y = -86)."""
    if kind == "sword":
        return [(-8, 0), (-8, -66), (0, -84), (8, -66), (8, 0)]
    if kind == "katana":
        spine = [(-5 + 12 * t * t, -86 * t) for t in (i / 10 for i in range(10))]
        edge = [(6 + 12 * t * t, -86 * t) for t in (i / 10 for i in range(9))]
        return spine + [(10, -91), (14.5, -82), (15.5, -75)] + edge[::-1]
    if kind == "cleaver":
        return [(-7, 0), (-7, -24), (-15, -30), (-15, -78), (12, -84), (12, 0)]
    if kind == "flame":
        pts = [(-8, 0)]
        for i in range(1, 8):
            y = -10 * i
            pts.append((-8 - (4 if i % 2 else -1), y))
        pts.append((0, -88))
        for i in range(7, 0, -1):
            y = -10 * i - 5
            pts.append((8 + (4 if i % 2 else -1), y))
        pts.append((8, 0))
        return pts
    if kind == "crystal":
        return [(-6, 0), (-12, -26), (-7, -52), (0, -88), (7, -52), (12, -26), (6, 0)]
    if kind == "saw":
        pts = [(-9, 0), (-9, -74), (-4, -82), (4, -86), (10, -80)]
        y = -74
        while y < -4:
            pts.append((10, y))
            pts.append((16, y + 4))
            y += 9
        pts.append((10, 0))
        return pts
    if kind == "laser":
        return None
    if kind == "scimitar":
        spine = [(-5 + 17 * t * t, -88 * t) for t in (i / 10 for i in range(11))]
        edge = [(6 + 11 * t * t + 7 * math.sin(t * math.pi * 0.9), -70 * t)
                for t in (i / 10 for i in range(11))]
        return spine + [(18.5, -79)] + edge[::-1]
    raise ValueError(kind)


def make_blade(n):
    c = Canvas(128, 128)
    draw_blade(c, n, Frame(45.0, 46.0, 84.0))
    return c


def draw_blade(c, n, fr):
    """Blade n onto canvas c, placed by the frame fr (the guard at its origin, the tip at local y = -86);
    the application icon draws it too."""
    kind, light, dark, edge, guard, grip = BLADES[n]
    light, dark, edge, guard, grip = (rgb(h) for h in (light, dark, edge, guard, grip))
    P = fr.place
    if kind == "laser":
        blade = P(Segment(0, -4, 0, -80, 12))
    else:
        blade = P(Polygon(blade_outline(kind)).grow(1.2))
    guard_s = P(RoundRect(-20, -3, 20, 6, 4)) if kind not in ("laser", "katana") else \
        P(Ellipse(0, 1, 15, 6)) if kind == "katana" else P(RoundRect(-10, -6, 10, 6, 3))
    grip_s = P(RoundRect(-5, 4, 5, 30, 3))
    pommel = P(Circle(0, 33, 6))
    whole = blade | guard_s | grip_s | pommel
    c.shadow(whole.grow(4), dy=4, blur=3, alpha=0.35)
    c.fill(whole.grow(4), rgb("#1C2030"))
    if kind == "laser":
        c.fill(P(Segment(0, -4, 0, -80, 26)), with_alpha(dark, 0.55), blur=8)
        c.fill(blade, dark)
        c.fill(P(Segment(0, -6, 0, -78, 6)), WHITE)
    else:
        def bevel(lx, ly):
            tt = max(0.0, min(1.0, ly / -86.0))
            axis = 12 * tt * tt + 0.5 if kind == "katana" else \
                14 * tt * tt + 3 * math.sin(tt * math.pi) if kind == "scimitar" else 0.0
            t = smoothstep(-1.0, 1.0, lx - axis)
            return mix(light, dark, t)

        c.fill(blade, fr.paint(bevel))
        if kind in ("sword", "crystal"):
            c.fill(P(Segment(0, -6, 0, -66, 2.2)), with_alpha(edge, 0.9))
        if kind == "cleaver":
            c.fill(P(Circle(4, -70, 3.2)), rgb("#1C2030"))
        if kind == "flame":
            c.fill(P(Polygon([(-3, -4), (0, -60), (3, -4)])), with_alpha(edge, 0.85))
        if kind == "saw":
            c.fill(P(Segment(-3, -8, -3, -66, 3)), with_alpha(edge, 0.8))
    c.fill(grip_s, fr.paint(lambda lx, ly: mix(shade(grip, 0.25), shade(grip, -0.25),
                                                smoothstep(-4, 4, lx))))
    for k in range(3):
        c.fill(P(Segment(-4.5, 9 + 7 * k, 4.5, 12 + 7 * k, 1.6)), shade(grip, -0.45))
    c.fill(guard_s, fr.paint(lambda lx, ly: mix(shade(guard, 0.35), shade(guard, -0.2),
                                                 smoothstep(-5, 6, ly))))
    c.fill(pommel, fr.paint(lambda lx, ly: mix(shade(guard, 0.35), shade(guard, -0.2),
                                                smoothstep(27, 39, ly))))
    # a glint near the tip
    gx, gy = fr._t.to_world(-2, -70) if kind != "laser" else fr._t.to_world(0, -74)
    c.fill(regular_star(gx, gy, 9, 1.8, 4), (1, 1, 1, 0.95))


for _n in BLADES:
    SPRITES["Blade_%d" % _n] = (lambda n: lambda: make_blade(n))(_n)


# ----------------------------------------------------------------------------------------------------
# Outfit icons: little runner shirts.

SHIRT_POINTS = [
    (46, 20), (52, 27), (58, 31), (64, 32), (70, 31), (76, 27), (82, 20),
    (102, 27), (118, 50), (103, 62), (95, 52), (95, 110), (33, 110), (33, 52),
    (25, 62), (10, 50), (26, 27),
]

OUTFITS = {
    # body light, body dark, trim, pattern
    1: ("#FF6A5C", "#D92E2E", "#FFFFFF", "sleeves"),
    2: ("#5CB8FF", "#1F6FE0", "#FFFFFF", "hstripes"),
    3: ("#7BE35A", "#2E9E2A", "#FFE03A", "bolt"),
    4: ("#FFE45C", "#F2A516", "#FF5A36", "star"),
    5: ("#C08BFF", "#7A3FE0", "#FF8AD8", "vstripe"),
    6: ("#4A4E5C", "#22242C", "#FF8A1F", "sash"),
}


def make_outfit(n):
    light, dark, trim, pattern = OUTFITS[n]
    light, dark, trim = rgb(light), rgb(dark), rgb(trim)
    c = Canvas(128, 128)
    shirt = Polygon(SHIRT_POINTS).grow(3)
    c.shadow(shirt.grow(4), dy=4, blur=3, alpha=0.35)
    c.fill(shirt.grow(4), rgb("#1C2030"))
    c.fill(shirt, vgrad(18, 113, light, dark))
    c.fill(shirt, lambda x, y: (0, 0, 0, 0.14 * smoothstep(12, 40, abs(x - 64))))
    if pattern == "sleeves":
        c.fill(shirt & Polygon([(114, 44), (122, 52), (105, 66), (98, 58)]), trim)
        c.fill(shirt & Polygon([(14, 44), (6, 52), (23, 66), (30, 58)]), trim)
        c.fill(shirt & RoundRect(20, 98, 108, 104, 0), with_alpha(trim, 0.9))
    elif pattern == "hstripes":
        for y in (46, 66, 86):
            c.fill(shirt & RoundRect(0, y, 128, y + 9, 0), with_alpha(trim, 0.95))
    elif pattern == "bolt":
        bolt = Polygon([(70, 40), (50, 74), (63, 74), (56, 100), (80, 62), (67, 62), (74, 40)]).grow(1.5)
        c.fill(bolt.grow(2.5), rgb("#1C2030", 0.85))
        c.fill(bolt, trim)
    elif pattern == "star":
        st = regular_star(64, 70, 20, 9, 5).grow(1.5)
        c.fill(st.grow(2.5), rgb("#1C2030", 0.8))
        c.fill(st, trim)
    elif pattern == "vstripe":
        c.fill(shirt & RoundRect(57, 0, 71, 128, 0), trim)
        c.fill(shirt & RoundRect(49, 0, 52, 128, 0), with_alpha(trim, 0.8))
        c.fill(shirt & RoundRect(76, 0, 79, 128, 0), with_alpha(trim, 0.8))
    elif pattern == "sash":
        sash = Polygon([(82, 20), (96, 30), (42, 112), (28, 104)])
        c.fill(shirt & sash, trim)
        c.fill(shirt & Polygon([(114, 44), (122, 52), (105, 66), (98, 58)]), trim)
        c.fill(shirt & Polygon([(14, 44), (6, 52), (23, 66), (30, 58)]), trim)
    # collar and shading of the sides
    collar = Arc(64, 14, 18, 22, 158, 5.5)
    c.fill(collar, trim if pattern != "vstripe" else rgb("#FFFFFF"))
    c.fill(shirt.grow(-1.5).ring(2.5) & above(40, 128, 128), (1, 1, 1, 0.45))
    return c


for _n in OUTFITS:
    SPRITES["Outfit_%d" % _n] = (lambda n: lambda: make_outfit(n))(_n)


# ----------------------------------------------------------------------------------------------------


def build(name):
    c = SPRITES[name]()
    path = os.path.join(OUT_DIR, name + ".png")
    c.save(path)
    return name, c.w, c.h


def main(argv):
    names = kit.chosen_names(argv, SPRITES, "sprite")
    if names is None:
        return 2
    os.makedirs(OUT_DIR, exist_ok=True)
    workers = min(len(names), os.cpu_count() or 1)
    if workers > 1:
        with ProcessPoolExecutor(max_workers=workers) as ex:
            results = list(ex.map(build, names))
    else:
        results = [build(n) for n in names]
    for name, w, h in results:
        print("%-22s %4d x %-4d" % (name + ".png", w, h))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
