#!/usr/bin/env python3
"""Builds the game's procedural 3D models into assets/Model/*.gltf.

Run from the repository root:  python3 tools/make_models.py [NAME ...]
With names, only those models are rebuilt (a name is the path under assets/Model without the
extension, e.g. "Runner" or "Obstacle/Bomb_Top"). Standard library only; deterministic output.

Every model is one vertex-coloured mesh drawn with one shared material, so an obstacle costs two
draw calls. Obstacles are authored whole, facing +Z with their feet at y = 0, and cut by the plane
y = CUT_HEIGHT (the height of the blade) into a top and a bottom half; each half is re-centred on
its own bounds so that its rigid body spins about its middle. Placement data the templates need
(half centres and sizes) is kept in INFO, which tools/make_world.py reads through all_jobs().
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from meshkit import (Model, box, capsule, cone, cylinder, extrude, hexcol, lathe, limb,  # noqa: E402
                     rounded_box, shade, sphere, torus, write_gltf)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "Model")

# The blade sweeps at this height above the road (the arm pivot's height on the runner).
CUT_HEIGHT = 0.95

WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = hexcol("#1A1A24")
SKIN = hexcol("#FFCFA3")

MODELS = {}   # name -> function returning a Model
INFO = {}     # name -> placement data for the templates


def model(name):
    def register(fn):
        MODELS[name] = fn
        return fn

    return register


# ----------------------------------------------------------------------------------------------------
# The runner, its arm and the blade.


# Joints of the runner's swinging limbs (the piece models are built around them).
HIP_L, HIP_R, SHOULDER_L = (-0.12, 0.8, 0.0), (0.12, 0.8, 0.0), (-0.31, 1.32, 0.0)


def runner_pieces(shirt="#FF5A36", pants="#2B3A67", pack="#FFC93C", hair="#5A3418"):
    """The runner as {"Body", "LegL", "LegR", "ArmL"}, each in the runner's own frame."""
    shirt_c, pants_c, pack_c, hair_c = hexcol(shirt), hexcol(pants), hexcol(pack), hexcol(hair)
    pieces = {k: Model(k) for k in ("Body", "LegL", "LegR", "ArmL")}
    for s, leg in ((-1, pieces["LegL"]), (1, pieces["LegR"])):
        leg.add(limb((s * 0.12, 0.12, -0.02), (s * 0.12, 0.78, 0.0), 0.095, pants_c))
        leg.add(rounded_box((0.17, 0.11, 0.3), 0.04, WHITE).place((s * 0.12, 0.055, 0.04)))
        leg.add(rounded_box((0.18, 0.03, 0.31), 0.012, hexcol("#3D7BFF")).place((s * 0.12, 0.012, 0.04)))
    m = pieces["Body"]
    m.add(rounded_box((0.44, 0.2, 0.27), 0.08, pants_c).place((0, 0.8, 0)))
    m.add(rounded_box((0.5, 0.58, 0.3), 0.12, shirt_c).place((0, 1.12, 0)))
    # Backpack with a darker flap: what the camera sees most.
    m.add(rounded_box((0.38, 0.44, 0.17), 0.07, pack_c).place((0, 1.12, -0.21)))
    m.add(rounded_box((0.4, 0.16, 0.19), 0.06, shade(pack_c, 0.78)).place((0, 1.3, -0.215)))
    m.add(rounded_box((0.26, 0.12, 0.06), 0.03, shade(pack_c, 0.85)).place((0, 1.0, -0.3)))
    # Neck and head.
    m.add(cylinder(0.08, 0.12, SKIN, 10).place((0, 1.45, 0)))
    m.add(sphere(0.2, SKIN, 16, 10).place((0, 1.62, 0.01)))
    m.add(sphere(0.212, hair_c, 16, 10).place((0, 1.66, -0.035)))
    # A sweat band round the head, bright from behind.
    m.add(cylinder(0.214, 0.055, hexcol("#FFFFFF"), 16).place((0, 1.7, -0.02), (-8, 0, 0)))
    for s in (-1, 1):
        m.add(sphere(0.05, SKIN, 8, 6).place((s * 0.2, 1.62, 0.0)))
    # Right upper arm reaching to the arm pivot (the swinging forearm is its own model).
    m.add(limb((0.31, 1.32, 0), (0.18, 1.0, 0.18), 0.075, shirt_c))
    # Left arm hanging.
    arm = pieces["ArmL"]
    arm.add(limb((-0.31, 1.32, 0), (-0.37, 0.98, 0.06), 0.075, shirt_c))
    arm.add(limb((-0.37, 0.98, 0.06), (-0.33, 0.8, 0.16), 0.065, SKIN))
    arm.add(sphere(0.08, SKIN, 10, 6).place((-0.33, 0.76, 0.18)))
    return pieces


def runner_model(*colours):
    """The whole runner as one mesh (the shop's outfits)."""
    m = Model("Runner")
    for piece in runner_pieces(*colours).values():
        m.pieces.extend(piece.pieces)
    return m


@model("Runner")
def _runner():
    """The running body; its limbs are separate models, each placed round its joint."""
    return runner_pieces()["Body"]


@model("RunnerLegL")
def _leg_l():
    return runner_pieces()["LegL"].translated(tuple(-c for c in HIP_L))


@model("RunnerLegR")
def _leg_r():
    return runner_pieces()["LegR"].translated(tuple(-c for c in HIP_R))


@model("RunnerArmL")
def _arm_l():
    return runner_pieces()["ArmL"].translated(tuple(-c for c in SHOULDER_L))


ARM_PIVOT = (0.0, CUT_HEIGHT, 0.15)  # where the player template puts "ArmParent"


@model("RunnerArm")
def _runner_arm():
    return runner_arm_model()


def runner_arm_model(shirt="#FF5A36"):
    """The forearm and fist along +Z from the arm pivot; the blade holder sits at the fist."""
    m = Model("RunnerArm")
    sleeve = hexcol(shirt)
    m.add(limb((0.09, 0.02, -0.03), (0.03, 0.0, 0.2), 0.07, sleeve))
    m.add(cylinder(0.078, 0.07, WHITE, 12).place((0.025, 0.0, 0.22), (90, 0, 0)))
    glove = hexcol("#3D7BFF")
    m.add(rounded_box((0.15, 0.12, 0.12), 0.045, glove).place((0.0, 0.0, 0.3)))
    m.add(rounded_box((0.05, 0.07, 0.09), 0.02, glove).place((-0.075, 0.01, 0.29), (0, -20, 0)))
    return m


BLADE_OUTLINE = [(-0.05, 0.1), (0.05, 0.1), (0.058, 0.72), (0.0, 1.0), (-0.06, 0.78)]


def blade_model(name, steel="#E3ECF5", guard="#FFC21A", grip="#7A3E1C", outline=BLADE_OUTLINE):
    """In blade-holder units: grip behind the origin, guard at z = 0.09, the tip at z = 1."""
    m = Model(name)
    steel_c = hexcol(steel)
    # The blade lies flat (its face up), so the camera behind and above sees its whole width.
    m.add(extrude(outline, 0.014, steel_c, shade(steel_c, 0.8)).place((0, 0, 0), (90, 0, 0)))
    # A darker fuller along the middle, a hair above the face.
    fuller = [(-0.012, 0.14), (0.012, 0.14), (0.012, 0.7), (-0.012, 0.7)]
    m.add(extrude(fuller, 0.018, shade(steel_c, 0.72)).place((0, 0, 0), (90, 0, 0)))
    m.add(rounded_box((0.2, 0.035, 0.035), 0.012, hexcol(guard)).place((0, 0, 0.09)))
    m.add(cylinder(0.022, 0.15, hexcol(grip), 8).place((0, 0, 0.0), (90, 0, 0)))
    m.add(sphere(0.032, hexcol(guard), 8, 6).place((0, 0, -0.08)))
    return m


@model("Blade")
def _blade():
    return blade_model("Blade")


# Shop items: "type1" items are blades ("Model/Blade_N"), "type2" items runner outfits
# ("Model/Outfit_N"), shown on the shop's turntable.

BLADE_STYLES = [  # steel, guard, grip, outline
    ("#E3ECF5", "#FFC21A", "#7A3E1C", BLADE_OUTLINE),
    ("#FF6A6A", "#3A2A4A", "#3A2A4A", [(-0.05, 0.1), (0.05, 0.1), (0.07, 0.6), (0.0, 1.0), (-0.07, 0.6)]),
    ("#7FE0FF", "#FFFFFF", "#2B6CB0", [(-0.04, 0.1), (0.04, 0.1), (0.045, 0.85), (0.0, 1.0), (-0.045, 0.85)]),
    ("#9CFF6A", "#2E9E3A", "#1F5A22", [(-0.06, 0.1), (0.06, 0.1), (0.09, 0.7), (0.02, 1.0), (-0.03, 0.9)]),
    ("#FFD23F", "#FF4FA3", "#8A2BE2", [(-0.05, 0.1), (0.05, 0.1), (0.1, 0.8), (0.0, 1.0), (-0.1, 0.8)]),
    ("#C8A2FF", "#FFD23F", "#4B2A7A", [(-0.03, 0.1), (0.03, 0.1), (0.08, 0.5), (0.0, 1.0), (-0.08, 0.5)]),
    ("#3A3F58", "#FF3B3B", "#1A1A24", [(-0.055, 0.1), (0.055, 0.1), (0.06, 0.78), (-0.01, 1.0), (-0.06, 0.7)]),
    ("#FF9A1F", "#FFFFFF", "#E8283C", [(-0.07, 0.1), (0.07, 0.1), (0.05, 0.75), (0.0, 1.0), (-0.05, 0.75)]),
]
OUTFITS = [  # shirt, pants, backpack, hair
    ("#FF5A36", "#2B3A67", "#FFC93C", "#5A3418"),
    ("#2ED3FF", "#1F2A44", "#FF4FA3", "#1A1A24"),
    ("#7CFF4D", "#3A2A4A", "#FFD23F", "#8A4A22"),
    ("#B04DDB", "#FFFFFF", "#2ED3FF", "#FFD23F"),
    ("#FFD23F", "#E8283C", "#3D7BFF", "#3A2A4A"),
    ("#FFFFFF", "#FF4FA3", "#7CFF4D", "#C9602C"),
]


def upright(m):
    """A blade stood on its grip, tip up and face to the front, centred on its middle (turntables)."""
    for p in m.pieces:
        p.place((0, 0, 0), (-90, 0, 0))
    lo, hi = m.bounds()
    return m.translated(tuple(-(lo[k] + hi[k]) / 2 for k in range(3)))


def _shop_models():
    for i, (steel, guard, grip, outline) in enumerate(BLADE_STYLES, 1):
        MODELS["Blade_%d" % i] = (lambda st=steel, gu=guard, gr=grip, ol=outline, n=i:
                                  _named(upright(blade_model("Blade_%d" % n, st, gu, gr, ol)), "Blade_%d" % n))
    for i, colours in enumerate(OUTFITS, 1):
        MODELS["Outfit_%d" % i] = (lambda c=colours, n=i: _named(outfit_model(c), "Outfit_%d" % n))


def outfit_model(colours):
    """The whole runner with its forearm in place, as one mesh."""
    m = runner_model(*colours)
    m.pieces.extend(runner_arm_model(colours[0]).translated(ARM_PIVOT).pieces)
    return m


def _named(m, name):
    m.name = name
    return m


_shop_models()


# ----------------------------------------------------------------------------------------------------
# Obstacles, whole; cut into halves by build_obstacle.

OBSTACLES = {}


def obstacle(name):
    def register(fn):
        OBSTACLES[name] = fn
        return fn

    return register


@obstacle("Crate")
def crate():
    m = Model("Crate")
    wood, dark, inside = hexcol("#E89B45"), hexcol("#A3561E"), hexcol("#FFD9A0")
    s = 1.3
    m.add(box((s - 0.06, s - 0.06, s - 0.06), wood, inside).place((0, s / 2, 0)))
    for x in (-1, 1):
        for z in (-1, 1):
            m.add(box((0.16, s, 0.16), dark, inside).place((x * (s / 2 - 0.07), s / 2, z * (s / 2 - 0.07))))
    for y in (0.08, s - 0.08):
        m.add(box((s, 0.16, s), dark, inside).place((0, y, 0)))
    # Diagonal braces on the front and back faces.
    for z in (-1, 1):
        m.add(box((0.14, s * 1.2, 0.06), dark, inside).place((0, s / 2, z * (s / 2 - 0.0)), (0, 0, 45)))
    return m


@obstacle("Enemy")
def enemy():
    m = Model("Enemy")
    red, dark, inside = hexcol("#E8283C"), hexcol("#3A2A4A"), hexcol("#FF9C9C")
    for s in (-1, 1):
        m.add(limb((s * 0.15, 0.14, 0), (s * 0.16, 0.82, 0), 0.12, dark, inside=inside))
        m.add(rounded_box((0.2, 0.14, 0.34), 0.05, BLACK).place((s * 0.15, 0.07, 0.05)))
    m.add(rounded_box((0.62, 0.72, 0.38), 0.16, red, inside=inside).place((0, 1.18, 0)))
    m.add(box((0.64, 0.1, 0.4), BLACK, inside).place((0, 0.9, 0)))
    m.add(box((0.14, 0.12, 0.05), hexcol("#FFD21F")).place((0, 0.9, 0.2)))
    # Arms raised in a threat, fists clenched.
    for s in (-1, 1):
        m.add(limb((s * 0.34, 1.4, 0), (s * 0.62, 1.2, 0.18), 0.1, red, inside=inside))
        m.add(limb((s * 0.62, 1.2, 0.18), (s * 0.58, 1.62, 0.3), 0.09, red, inside=inside))
        m.add(sphere(0.13, hexcol("#7FD35A"), 10, 6).place((s * 0.58, 1.72, 0.32)))
    # A green goblin head with a black mask band and angry white eyes.
    m.add(sphere(0.3, hexcol("#7FD35A"), 16, 10).place((0, 1.82, 0)))
    m.add(cylinder(0.305, 0.13, BLACK, 16).place((0, 1.86, 0)))
    for s in (-1, 1):
        m.add(sphere(0.075, WHITE, 10, 6).place((s * 0.11, 1.87, 0.27)))
        m.add(sphere(0.035, BLACK, 8, 4).place((s * 0.11, 1.87, 0.335)))
        m.add(box((0.16, 0.04, 0.05), BLACK).place((s * 0.11, 1.97, 0.28), (0, 0, -s * 22)))
        m.add(cone(0.08, 0.22, hexcol("#7FD35A"), 8).place((s * 0.3, 1.9, 0), (0, 0, -s * 70)))
    m.add(box((0.18, 0.04, 0.04), hexcol("#5A2020")).place((0, 1.7, 0.28)))
    return m


@obstacle("Match")
def match():
    m = Model("Match")
    wood, inside = hexcol("#F7D9A0"), hexcol("#E7B877")
    m.add(rounded_box((0.32, 2.0, 0.32), 0.05, wood, inside=inside).place((0, 1.0, 0)))
    m.add(sphere(0.27, hexcol("#E8283C"), 14, 10).place((0, 2.08, 0), (0, 0, 0), (1, 1.35, 1)))
    # The flame: an orange teardrop around a yellow core.
    m.add(lathe([(0, 0), (0.2, 0.12), (0.18, 0.32), (0.08, 0.55), (0, 0.7)], hexcol("#FF8A1F"), 12)
          .place((0, 2.25, 0)))
    m.add(lathe([(0, 0), (0.11, 0.1), (0.1, 0.25), (0, 0.42)], hexcol("#FFE45C"), 10).place((0, 2.3, 0.08)))
    # A little scorched base so it stands.
    m.add(cylinder(0.34, 0.08, hexcol("#6B4A2B"), 14).place((0, 0.04, 0)))
    return m


@obstacle("Bomb")
def bomb():
    m = Model("Bomb")
    shell, inside = hexcol("#2C3350"), hexcol("#FF7A1A")
    m.add(cylinder(0.42, 0.16, hexcol("#8C8FA3"), 16).place((0, 0.08, 0)))
    m.add(sphere(0.78, shell, 20, 12, inside).place((0, 0.92, 0)))
    m.add(sphere(0.2, hexcol("#7E88B8"), 10, 6).place((-0.32, 1.32, 0.55), (0, 0, 0), (1, 0.7, 0.45)))
    m.add(cylinder(0.22, 0.2, hexcol("#8C8FA3"), 12).place((0, 1.72, 0)))
    m.add(limb((0, 1.8, 0), (0.08, 1.98, 0), 0.04, hexcol("#D9B98C")))
    m.add(limb((0.08, 1.98, 0), (0.24, 2.08, 0), 0.04, hexcol("#D9B98C")))
    m.add(sphere(0.11, hexcol("#FFD21F"), 10, 6).place((0.27, 2.11, 0)))
    m.add(sphere(0.17, hexcol("#FF6A1F"), 10, 6).place((0.27, 2.11, 0), (0, 0, 0), (1, 1, 0.3)))
    return m


@obstacle("Spider")
def spider():
    m = Model("Spider")
    body, inside = hexcol("#3B2654"), hexcol("#9DE04A")
    m.add(sphere(0.62, body, 16, 10, inside).place((0, 1.1, -0.55), (0, 0, 0), (1, 0.85, 1.15)))
    m.add(sphere(0.4, shade(body, 1.15), 14, 8, inside).place((0, 1.0, 0.28)))
    # Red hourglass mark on the back and a ring of eyes at the front.
    m.add(lathe([(0, 0), (0.16, 0.05), (0.05, 0.16), (0.16, 0.27), (0, 0.32)], hexcol("#FF2A3A"), 8)
          .place((0, 1.6, -0.6), (75, 0, 0)))
    for s in (-1, 1):
        m.add(sphere(0.1, hexcol("#FF3048"), 8, 6).place((s * 0.13, 1.14, 0.62)))
        m.add(sphere(0.05, WHITE, 6, 4).place((s * 0.14, 1.17, 0.7)))
        m.add(sphere(0.06, hexcol("#FF3048"), 6, 4).place((s * 0.26, 1.22, 0.52)))
        m.add(limb((s * 0.12, 0.85, 0.6), (s * 0.1, 0.65, 0.72), 0.05, hexcol("#1C1228")))
    leg = hexcol("#2A1B3C")
    for s in (-1, 1):
        for k, z in enumerate((0.45, 0.2, -0.05, -0.3)):
            spread = 0.55 - 0.3 * k
            hip = (s * 0.3, 1.0, z)
            knee = (s * 0.78, 1.5, z + spread * 0.45)
            foot = (s * 1.08, 0.02, z + spread * 0.9)
            m.add(limb(hip, knee, 0.07, leg, 6, inside))
            m.add(limb(knee, foot, 0.06, leg, 6, inside))
    return m


@obstacle("Cockroach")
def cockroach():
    m = Model("Cockroach")
    brown, inside = hexcol("#8A4A22"), hexcol("#F2E27A")

    def bands(p, n, c):
        # Shell segments: darker rings along the body's length.
        return shade(c, 0.75) if math.sin(p[2] * 9.0) > 0.75 else c

    shell = sphere(1.0, brown, 18, 12, inside).place((0, 0.98, -0.1), (0, 0, 0), (0.85, 0.58, 1.25))
    m.add(shell.recolor(bands))
    m.add(sphere(0.6, hexcol("#B8692F"), 14, 8, inside).place((0, 1.32, -0.35), (0, 0, 0), (0.9, 0.3, 1.2)))
    m.add(sphere(0.36, hexcol("#5E2E12"), 14, 8, inside).place((0, 0.92, 1.18), (0, 0, 0), (1.1, 0.9, 0.8)))
    for s in (-1, 1):
        m.add(sphere(0.08, BLACK, 8, 6).place((s * 0.22, 1.02, 1.4)))
        m.add(limb((s * 0.12, 1.1, 1.36), (s * 0.45, 1.75, 1.9), 0.028, hexcol("#4A2410"), 6))
        m.add(limb((s * 0.45, 1.75, 1.9), (s * 0.75, 1.95, 2.05), 0.024, hexcol("#4A2410"), 6))
        for z in (0.55, 0.0, -0.6):
            knee = (s * 0.9, 0.9, z + 0.12)
            m.add(limb((s * 0.6, 0.75, z), knee, 0.06, hexcol("#4A2410"), 6, inside))
            m.add(limb(knee, (s * 1.05, 0.02, z + 0.25), 0.05, hexcol("#4A2410"), 6, inside))
    return m


@obstacle("Watermelon")
def watermelon():
    m = Model("Watermelon")
    dark, light, flesh = hexcol("#1E7A30"), hexcol("#63C74D"), hexcol("#FF3550")

    def stripes(p, n, ang, i):
        wave = math.sin(math.radians(ang) * 9 + p[1] * 2.5)
        return dark if wave > 0.1 else light

    prof = [(0.85 * math.sin(math.pi * i / 12), -0.78 * math.cos(math.pi * i / 12)) for i in range(13)]
    m.add(lathe(prof, stripes, 24, flesh).place((0, 0.8, 0)))
    m.add(cylinder(0.05, 0.14, hexcol("#6B4A2B"), 8).place((0, 1.62, 0), (0, 0, 12)))
    m.add(cylinder(0.36, 0.1, hexcol("#8C8FA3"), 14).place((0, 0.05, 0)))
    return m


def seven_segment(m, glyph, centre, height, colour, depth=0.06, thick=None, facing=1):
    """Adds a 7-segment glyph ('0'-'9', 'S', '+') of boxes in the XY plane, read from the +Z side
    (facing 1: the viewer's right is the model's -X) or from the -Z side (facing -1)."""
    segs = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
            "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg", "S": "afgcd"}
    h = height
    w = h * 0.55
    t = thick or h * 0.16
    cx, cy, cz = centre
    if glyph == "+":
        m.add(box((w, t, depth), colour).place((cx, cy, cz)))
        m.add(box((t, w, depth), colour).place((cx, cy, cz)))
        return
    pos = {"a": ((0, h / 2), True), "g": ((0, 0), True), "d": ((0, -h / 2), True),
           "f": ((-w / 2, h / 4), False), "b": ((w / 2, h / 4), False),
           "e": ((-w / 2, -h / 4), False), "c": ((w / 2, -h / 4), False)}
    for s in segs[glyph]:
        (x, y), horiz = pos[s]
        size = (w + t, t, depth) if horiz else (t, h / 2 + t, depth)
        m.add(box(size, colour).place((cx - facing * x, cy + y, cz)))


@obstacle("MoneyBag")
def money_bag():
    m = Model("MoneyBag")
    sack, inside = hexcol("#D9A35B"), hexcol("#FFE08A")
    prof = [(0.0, 0.02), (0.5, 0.07), (0.74, 0.35), (0.78, 0.65), (0.66, 1.0), (0.38, 1.25), (0.2, 1.36)]
    m.add(lathe(prof, sack, 20, inside))
    m.add(cylinder(0.23, 0.1, hexcol("#8A4A22"), 12).place((0, 1.38, 0)))
    m.add(lathe([(0.2, 1.42), (0.36, 1.58), (0.3, 1.7), (0, 1.66)], sack, 12, inside))
    # A gold coin on the front with a green dollar sign.
    m.add(cylinder(0.36, 0.06, hexcol("#FFC21A"), 20).place((0, 0.72, 0.74), (90, 0, 0)))
    m.add(cylinder(0.29, 0.07, hexcol("#FFDB5C"), 20).place((0, 0.72, 0.75), (90, 0, 0)))
    seven_segment(m, "S", (0, 0.72, 0.79), 0.34, hexcol("#2E9E3A"), 0.04, 0.06)
    m.add(box((0.05, 0.46, 0.04), hexcol("#2E9E3A")).place((0, 0.72, 0.8)))
    return m


@obstacle("Bust")
def bust():
    m = Model("Bust")
    marble, bronze, inside = hexcol("#F2EEE6"), hexcol("#D08A3A"), hexcol("#9A9AA8")
    m.add(box((0.9, 0.14, 0.9), marble, inside).place((0, 0.07, 0)))
    m.add(cylinder(0.34, 0.72, shade(marble, 0.93), 16, inside).place((0, 0.5, 0)))
    m.add(box((0.8, 0.1, 0.8), marble, inside).place((0, 0.9, 0)))
    # The bronze bust: chest, shoulders, neck, head with swept hair and a proud nose.
    m.add(lathe([(0.3, 0.95), (0.42, 1.05), (0.5, 1.3), (0.44, 1.42), (0.2, 1.5)], bronze, 16, inside))
    m.add(rounded_box((1.0, 0.26, 0.44), 0.12, bronze, inside=inside).place((0, 1.36, 0)))
    m.add(cylinder(0.12, 0.2, shade(bronze, 0.9), 12, inside).place((0, 1.55, 0)))
    m.add(sphere(0.25, bronze, 16, 10, inside).place((0, 1.8, 0.02), (0, 0, 0), (0.92, 1.1, 1.0)))
    m.add(sphere(0.25, shade(bronze, 0.7), 16, 10, inside).place((0, 1.9, -0.05), (0, 0, 0), (0.95, 0.75, 1.0)))
    m.add(box((0.06, 0.12, 0.1), shade(bronze, 0.9)).place((0, 1.79, 0.27), (-15, 0, 0)))
    for s in (-1, 1):
        m.add(sphere(0.035, shade(bronze, 0.5), 6, 4).place((s * 0.09, 1.86, 0.23)))
        m.add(sphere(0.06, bronze, 6, 4).place((s * 0.24, 1.8, 0.0)))
    m.add(box((0.14, 0.025, 0.04), shade(bronze, 0.55)).place((0, 1.7, 0.24)))
    # A gold plate on the pedestal.
    m.add(box((0.36, 0.14, 0.04), hexcol("#FFC21A")).place((0, 0.6, 0.34)))
    return m


BILL, BILL_DARK, BAND, BILL_INSIDE = hexcol("#5CC24A"), hexcol("#3E9A36"), hexcol("#F5F0C8"), hexcol("#C9F2B0")
CASH_STACKS = [(-0.78, 0.0, -8), (0.0, 0.1, 5), (0.78, -0.05, -3)]


def cash_stack(seed, count=10):
    m = Model("CashStack")
    rng = random.Random(seed)
    y = 0.0
    for i in range(count):
        hgt = 0.17
        dx, dz, rot = rng.uniform(-0.04, 0.04), rng.uniform(-0.04, 0.04), rng.uniform(-7, 7)
        col = BILL if i % 2 == 0 else BILL_DARK
        m.add(box((0.62, hgt - 0.01, 0.32), col, BILL_INSIDE).place((dx, y + hgt / 2, dz), (0, rot, 0)))
        m.add(box((0.14, hgt, 0.34), BAND, BILL_INSIDE).place((dx, y + hgt / 2, dz), (0, rot, 0)))
        y += hgt
    return m


@model("Gain_1")
def _gain1():
    return gain_model(1)


@model("Gain_2")
def _gain2():
    return gain_model(2)


@model("Gain_3")
def _gain3():
    return gain_model(3)


GAIN_COLOURS = {1: "#2ED3FF", 2: "#7CFF4D", 3: "#FFD21F"}


def gain_model(amount):
    """A gem at the blade's height with '+N' above it, origin on the road."""
    m = Model("Gain_%d" % amount)
    col = hexcol(GAIN_COLOURS[amount])
    s = 1.0 + 0.15 * (amount - 1)

    def facets(p, n, ang, i):
        return shade(col, 1.35) if int(ang // 45) % 2 == 0 else col

    gem = lathe([(0, -0.38 * s), (0.3 * s, 0.0), (0.22 * s, 0.14 * s), (0, 0.2 * s)], facets, 8)
    m.add(gem.place((0, CUT_HEIGHT, 0)))
    glyph = str(amount)
    # The label "+N" on a plate, once on each face, so the spinning gain reads from either side.
    ly = CUT_HEIGHT + 0.78 * s
    m.add(rounded_box((0.95, 0.66, 0.06), 0.1, shade(col, 0.75)).place((0, ly, 0)))
    for facing in (1, -1):
        z = facing * 0.06
        seven_segment(m, "+", (facing * 0.22, ly, z), 0.5, WHITE, 0.07, 0.085, facing)
        seven_segment(m, glyph, (-facing * 0.2, ly, z), 0.46, WHITE, 0.07, 0.1, facing)
    m.add(torus(0.42 * s, 0.035, shade(col, 1.2), 20, 6).place((0, CUT_HEIGHT, 0), (70, 0, 0)))
    m.add(cylinder(0.45, 0.03, shade(col, 0.7), 16).place((0, 0.02, 0)))
    return m


# ----------------------------------------------------------------------------------------------------
# Finale fruit (whole: one mesh, drawn with the fruit's own coloured material; the vertex colours
# only darken the stem and shade the skin).

FRUITS = {}


def fruit(name):
    def register(fn):
        FRUITS[name] = fn
        return fn

    return register


STEM = (0.35, 0.3, 0.25, 1.0)


@fruit("Apple")
def apple():
    m = Model("Apple")
    prof = [(0.0, 0.06), (0.2, 0.02), (0.33, 0.14), (0.38, 0.33), (0.33, 0.52), (0.18, 0.6), (0.0, 0.54)]
    m.add(lathe(prof, WHITE, 10).place((0, -0.3, 0)))
    m.add(cylinder(0.025, 0.16, STEM, 5).place((0.015, 0.3, 0), (0, 0, -10)))
    return m


@fruit("Orange")
def orange():
    m = Model("Orange")
    m.add(sphere(0.36, WHITE, 10, 6))
    m.add(cylinder(0.06, 0.04, STEM, 6).place((0, 0.36, 0)))
    return m


@fruit("Pear")
def pear():
    m = Model("Pear")
    prof = [(0.0, 0.0), (0.22, 0.03), (0.33, 0.16), (0.3, 0.32), (0.2, 0.45), (0.15, 0.6), (0.1, 0.7), (0.0, 0.72)]
    m.add(lathe(prof, WHITE, 10).place((0, -0.36, 0)))
    m.add(cylinder(0.022, 0.16, STEM, 5).place((0.025, 0.42, 0), (0, 0, -15)))
    return m


@fruit("Lemon")
def lemon():
    m = Model("Lemon")
    prof = [(0.0, -0.45), (0.08, -0.38), (0.26, -0.22), (0.31, 0.0), (0.26, 0.22), (0.08, 0.38), (0.0, 0.45)]
    m.add(lathe(prof, WHITE, 10).place((0, 0, 0), (0, 0, 90)))
    return m


@fruit("Plum")
def plum():
    m = Model("Plum")
    m.add(sphere(0.33, WHITE, 10, 6).place((0, 0, 0), (0, 0, 0), (1.0, 1.08, 0.92)))
    m.add(cylinder(0.02, 0.12, STEM, 5).place((-0.015, 0.38, 0), (0, 0, 12)))
    return m


FRUIT_COLOURS = {"Apple": "#F0283C", "Orange": "#FF9A1F", "Pear": "#A8DC3A", "Lemon": "#FFE43A",
                 "Plum": "#B04DDB"}


# ----------------------------------------------------------------------------------------------------
# Set pieces: the finish arch, the finale stage, the sky dome, the speed trail.


@model("Finish")
def _finish():
    """An arch over a road 7 units wide with a chequered band on the road; origin at the road's middle."""
    m = Model("Finish")
    w = 7.0
    for s in (-1, 1):
        m.add(cylinder(0.22, 3.6, hexcol("#FF4FA3"), 12).place((s * (w / 2 + 0.3), 1.8, 0)))
        m.add(sphere(0.32, hexcol("#FFD21F"), 12, 8).place((s * (w / 2 + 0.3), 3.7, 0)))
    m.add(rounded_box((w + 1.2, 0.7, 0.25), 0.1, hexcol("#FF4FA3")).place((0, 3.3, 0)))
    for i in range(14):
        for j in range(2):
            c = WHITE if (i + j) % 2 == 0 else BLACK
            m.add(box((w / 14, 0.025, 0.5), c).place((-w / 2 + w / 14 * (i + 0.5), 0.012, (j - 0.5) * 0.5)))
            m.add(box((w / 14 * 0.98, 0.24, 0.02), c).place((-w / 2 + w / 14 * (i + 0.5), 3.3 + (j - 0.5) * 0.24, -0.14)))
    return m


# Height of the stage's mirror plane above the road: the middle of its ring tops. The stage's models
# are built around it, so the stage object stands at this height and its origin is the surface a
# planar reflection mirrors.
STAGE_TOP = 0.06


@model("Stage")
def _stage():
    """The finale's round stage: rings of candy colours, its top just under the road's surface."""
    m = Model("Stage")
    rings = [(6.2, "#FF4FA3", 0.36), (5.6, "#FFD23F", 0.38), (4.4, "#FF7A59", 0.39), (3.2, "#FFD23F", 0.4),
             (2.0, "#5FD0FF", 0.41), (0.9, "#FFFFFF", 0.42)]
    for radius, colour, height in rings:
        # Tops from 0.03 (the outer ring) to 0.09 above the road, so the stage covers the road's end;
        # within 0.03 of the mirror plane, far below what the eye tells apart in a reflection.
        m.add(cylinder(radius, height, hexcol(colour), 40 if radius > 3 else 24).place(
            (0, height / 2 - 0.33 - STAGE_TOP, 0)))
    return m


@model("StageCollider")
def _stage_collider():
    """A low 20-sided prism over the stage's outer ring, for a cheap convex collider."""
    m = Model("StageCollider")
    m.add(cylinder(6.2, 0.4, WHITE, 20).place((0, 0.09 - 0.2 - STAGE_TOP, 0)))
    return m


@model("SkyDome")
def _sky():
    """A unit sphere seen from inside (triangles and normals turned inwards)."""
    m = Model("SkyDome")
    piece = sphere(1.0, WHITE, 24, 12)
    piece.tris = [(a, c, b) for a, b, c in piece.tris]
    piece.verts = [(p, (-n[0], -n[1], -n[2]), uv, c) for p, n, uv, c in piece.verts]
    m.add(piece)
    return m


@model("SpeedTrail")
def _trail():
    """A flat ribbon from the runner's heels 3 units back; u runs along it (scrolled by the trail)."""
    from meshkit import Piece
    m = Model("SpeedTrail")
    piece = Piece()
    n = 12
    for i in range(n + 1):
        t = i / n
        half = 0.32 * (1 - t * 0.7)
        z = -0.15 - 3.0 * t
        a = piece.vert((-half, 0.03, z), (0, 1, 0), (t * 3.0, 0), (1, 1, 1, 1 - t))
        b = piece.vert((half, 0.03, z), (0, 1, 0), (t * 3.0, 1), (1, 1, 1, 1 - t))
        if i:
            piece.tri(a - 2, a, b)
            piece.tri(a - 2, b, b - 2)
    m.add(piece)
    return m


# ----------------------------------------------------------------------------------------------------
# Building the obstacle halves and the file list.


def half_info(m):
    lo, hi = m.bounds()
    centre = tuple((lo[k] + hi[k]) / 2 for k in range(3))
    size = tuple(hi[k] - lo[k] for k in range(3))
    return centre, size


def r3(v):
    return [round(c, 4) for c in v]


def build_obstacles(jobs):
    for name, fn in OBSTACLES.items():
        whole = fn()
        lo, hi = whole.bounds()
        top, bottom = whole.split(CUT_HEIGHT)
        info = {"bounds": [r3(lo), r3(hi)], "halves": []}
        for tag, half in (("Top", top), ("Bottom", bottom)):
            centre, size = half_info(half)
            mesh = half.translated(tuple(-c for c in centre))
            mesh.name = "%s_%s" % (name, tag)
            path = "Obstacle/%s_%s" % (name, tag)
            jobs[path] = mesh
            info["halves"].append({"model": path, "centre": r3(centre), "size": r3(size),
                                   "triangles": mesh.triangle_count()})
        INFO["Obstacle/" + name] = info
    # Cash: three stacks, each cut into an upper and a lower piece (a pair).
    lo_all, hi_all = [9, 9, 9], [-9, -9, -9]
    pieces = []
    for i, (x, z, rot) in enumerate(CASH_STACKS):
        stack = cash_stack(100 + i, 9 + i % 2)
        for p in stack.pieces:
            p.place((x, 0, z), (0, rot, 0))
        lo, hi = stack.bounds()
        lo_all = [min(lo_all[k], lo[k]) for k in range(3)]
        hi_all = [max(hi_all[k], hi[k]) for k in range(3)]
        top, bottom = stack.split(CUT_HEIGHT)
        pair = []
        for tag, half in (("Top", top), ("Bottom", bottom)):
            centre, size = half_info(half)
            mesh = half.translated(tuple(-c for c in centre))
            path = "Obstacle/Cash_%s_%d" % (tag, i)
            mesh.name = "Cash_%s_%d" % (tag, i)
            jobs[path] = mesh
            pair.append({"model": path, "centre": r3(centre), "size": r3(size), "triangles": mesh.triangle_count()})
        pieces.append(pair)
    INFO["Obstacle/CashStacks"] = {"bounds": [r3(lo_all), r3(hi_all)], "pairs": pieces}


def all_jobs():
    jobs = {}
    for name, fn in MODELS.items():
        jobs[name] = fn()
    build_obstacles(jobs)
    for name, fn in FRUITS.items():
        m = fn()
        lo, hi = m.bounds()
        INFO["Fruit/" + name] = {"bounds": [r3(lo), r3(hi)], "colour": FRUIT_COLOURS[name]}
        jobs["Fruit/" + name] = m
    for name in ("Gain_1", "Gain_2", "Gain_3", "Finish", "Runner", "Blade"):
        lo, hi = jobs[name].bounds()
        INFO[name] = {"bounds": [r3(lo), r3(hi)]}
    INFO["cutHeight"] = CUT_HEIGHT
    return jobs


def main(argv):
    jobs = all_jobs()
    wanted = argv or sorted(jobs)
    for name in wanted:
        if name not in jobs:
            sys.exit("unknown model %s (known: %s)" % (name, ", ".join(sorted(jobs))))
        path = os.path.join(OUT_DIR, name + ".gltf")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_gltf(path, jobs[name])
        print("%-28s %6d triangles" % (name, jobs[name].triangle_count()))


if __name__ == "__main__":
    main(sys.argv[1:])
