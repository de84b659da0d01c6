#!/usr/bin/env python3
"""Builds the game's procedural 3D models into assets/Model/*.glb.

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
                     rounded_box, shade, sphere, strip_extrude, torus, write_glb)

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


def runner_pieces(shirt="#FF5A36", pants="#2B3A67", pack="#FFC93C", hair="#5A3418", trim=None, pattern=None,
                  shirt_dark=None):
    """The runner as {"Body", "LegL", "LegR", "ArmL"}, each in the runner's own frame; an outfit adds
    its trim in a pattern of the item pictures (sleeves, hstripes, bolt, star, vstripe, sash)."""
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
    if pattern:
        outfit_trim(m, arm, hexcol(trim), pattern, shade(hexcol(shirt_dark or shirt), 1.0))
    return pieces


def _emblem(points, colour, at, facing):
    """A flat glyph standing on the torso's front (facing 1) or the backpack's back (facing -1)."""
    piece = extrude(points, 0.02, colour)
    return piece.place(at, (0, 0 if facing > 0 else 180, 0))


STAR = [(math.cos(math.radians(90 + 36 * k)) * (0.1 if k % 2 == 0 else 0.045),
         math.sin(math.radians(90 + 36 * k)) * (0.1 if k % 2 == 0 else 0.045)) for k in range(10)]


def outfit_trim(body, arm, trim, pattern, dark):
    """The outfit's pattern: on the chest, and on the backpack's back, which the play camera sees."""
    front_z, back_z = 0.152, -0.305
    if pattern == "sleeves":
        body.add(cylinder(0.085, 0.06, trim, 12).place((0.26, 1.24, 0.04), (0, 0, 22)))
        arm.add(cylinder(0.085, 0.06, trim, 12).place((-0.33, 1.16, 0.03), (0, 0, -10)))
        body.add(torus(0.085, 0.022, trim, 16, 6).place((0, 1.42, 0)))
        body.add(box((0.36, 0.05, 0.02), trim).place((0, 1.28, back_z)))
    elif pattern == "hstripes":
        for y in (0.96, 1.1, 1.24):
            body.add(rounded_box((0.52, 0.05, 0.32), 0.03, trim).place((0, y, 0)))
            body.add(box((0.39, 0.05, 0.02), trim).place((0, y + 0.02, back_z + 0.01)))
    elif pattern == "star":
        body.add(_emblem(STAR, trim, (0, 1.14, front_z), 1))
        body.add(_emblem(STAR, trim, (0, 1.1, back_z), -1))
    elif pattern == "bolt":
        for z, s in ((front_z, 1), (back_z, -1)):
            for dx, dy, ang, h in ((0.02, 0.06, -28, 0.15), (0.0, 0.0, 90, 0.1), (-0.02, -0.06, -28, 0.15)):
                body.add(box((0.045, h, 0.02), trim).place((s * dx, 1.12 + dy, z), (0, 0, s * ang)))
    elif pattern == "vstripe":
        body.add(box((0.09, 0.56, 0.02), trim).place((0, 1.12, front_z)))
        body.add(box((0.08, 0.42, 0.02), trim).place((0, 1.12, back_z)))
    elif pattern == "sash":
        body.add(box((0.09, 0.66, 0.02), trim).place((0, 1.12, front_z), (0, 0, 38)))
        body.add(box((0.08, 0.5, 0.02), trim).place((0, 1.12, back_z), (0, 0, -38)))
    else:
        raise ValueError(pattern)


def runner_model(**looks):
    """The whole runner as one mesh (the shop's outfits)."""
    m = Model("Runner")
    for piece in runner_pieces(**looks).values():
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


def runner_arm_model(shirt="#FF5A36", cuff="#FFFFFF"):
    """The forearm and fist along +Z from the arm pivot; the blade holder sits at the fist."""
    m = Model("RunnerArm")
    sleeve = hexcol(shirt)
    m.add(limb((0.09, 0.02, -0.03), (0.03, 0.0, 0.2), 0.07, sleeve))
    m.add(cylinder(0.078, 0.07, hexcol(cuff), 12).place((0.025, 0.0, 0.22), (90, 0, 0)))
    glove = hexcol("#3D7BFF")
    m.add(rounded_box((0.15, 0.12, 0.12), 0.045, glove).place((0.0, 0.0, 0.3)))
    m.add(rounded_box((0.05, 0.07, 0.09), 0.02, glove).place((-0.075, 0.01, 0.29), (0, -20, 0)))
    return m


# Shop items: "type1" items are blades ("Model/Blade_N"), "type2" items runner outfits
# ("Model/Outfit_N" whole for the turntable, "Model/Outfit_N_Body/_LegL/_LegR/_ArmL/_Arm" as the
# runner's pieces). Shapes and colours follow the item pictures of make_sprites.py, so the cell,
# the turntable and the runner show the same thing.

from make_sprites import BLADES as BLADE_LOOKS, OUTFITS as OUTFIT_LOOKS  # noqa: E402

# A blade model stands tip up for the turntable: holder point p goes to SHOP_BLADE_SCALE * R(-90
# about X) p + (0, SHOP_BLADE_LIFT, 0). The runner's blade object undoes exactly this (make_world.py
# places it), so the turntable and the arm draw the very same mesh.
SHOP_BLADE_SCALE = 1.5
SHOP_BLADE_LIFT = 0.27

BLADE_BASE, BLADE_TIP = 0.1, 1.0  # along the holder's +Z: where the blade leaves the guard, the tip


def _rows(fn, steps):
    """Rows (along, x_left, x_right) for t = 0 … 1 in `steps` steps; fn(t) -> (x_left, x_right)."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        l, r = fn(t)
        out.append((BLADE_BASE + (BLADE_TIP - BLADE_BASE) * t, l, r))
    return out


def blade_rows(kind):
    if kind == "sword":
        return [(0.1, -0.075, 0.075), (0.8, -0.075, 0.075), (1.0, 0.0, 0.0)]
    if kind == "katana":
        def f(t):
            c = 0.12 * t * t
            w = 0.05 if t < 0.9 else 0.05 * (1 - t) / 0.1
            return c - w, c + w + 0.01 * (1 - t)
        return _rows(f, 14)
    if kind == "cleaver":
        return [(0.1, -0.07, 0.12), (0.3, -0.07, 0.12), (0.36, -0.15, 0.12), (0.93, -0.15, 0.12),
                (1.0, 0.1, 0.12)]
    if kind == "flame":
        def f(t):
            wave = math.sin(t * math.pi * 7)
            w = 0.085 * (1 - t ** 3)
            return -w - 0.035 * max(0.0, wave) * (1 - t), w + 0.035 * max(0.0, -wave) * (1 - t)
        return _rows(f, 28)
    if kind == "crystal":
        return [(0.1, -0.06, 0.06), (0.34, -0.125, 0.125), (0.6, -0.07, 0.07), (1.0, 0.0, 0.0)]
    if kind == "saw":
        rows = []
        z = 0.1
        tooth = 0
        while z < 0.86:
            rows.append((z, -0.09, 0.095 if tooth % 2 == 0 else 0.16))
            z += 0.045
            tooth += 1
        rows += [(0.9, -0.09, 0.095), (0.96, -0.05, 0.08), (1.0, 0.02, 0.05)]
        return rows
    if kind == "scimitar":
        def f(t):
            c = 0.17 * t * t
            w = 0.05 + 0.05 * math.sin(t * math.pi * 0.85)
            w *= 1 if t < 0.88 else (1 - t) / 0.12
            return c - 0.05 * (1 - t * 0.6), c + w
        return _rows(f, 14)
    raise ValueError(kind)


def blade_model(name, kind="sword", light="#E3ECF5", dark="#A9B7CC", edge="#FFFFFF", guard="#FFC21A",
                grip="#7A3E1C"):
    """In blade-holder units: grip round the origin, guard at z = 0.09, the tip at z = 1. The blade
    lies flat (its face up), so the camera behind and above the runner sees its whole width."""
    m = Model(name)
    light_c, dark_c, edge_c, guard_c, grip_c = (hexcol(c) for c in (light, dark, edge, guard, grip))
    flat = (90, 0, 0)  # the kit's XY outline onto the holder's XZ plane, face up
    if kind == "laser":
        m.add(capsule(0.05, 0.9, dark_c, 12, 4).place((0, 0, 0.55), (90, 0, 0)))
        m.add(box((0.03, 0.012, 0.82), hexcol("#FFFFFF")).place((0, 0.045, 0.55)))
        m.add(rounded_box((0.16, 0.1, 0.12), 0.03, guard_c).place((0, 0, 0.08)))
        m.add(cylinder(0.06, 0.02, hexcol("#FFFFFF"), 12).place((0, 0, 0.145), (90, 0, 0)))
    else:
        m.add(strip_extrude(blade_rows(kind), 0.022, light_c, dark_c).place((0, 0, 0), flat))
        if kind in ("sword", "crystal", "flame", "saw"):
            line = [(0.14, -0.012, 0.012), (0.74, -0.012, 0.012), (0.8, 0.0, 0.0)]
            m.add(strip_extrude(line, 0.03, edge_c if kind != "saw" else shade(light_c, 0.75)).place((0, 0, 0), flat))
        if kind == "cleaver":
            m.add(cylinder(0.03, 0.03, hexcol("#1C2030"), 10).place((-0.06, 0, 0.84)))
        if kind == "katana":
            m.add(cylinder(0.11, 0.03, guard_c, 16).place((0, 0, 0.09), (90, 0, 0)))
        else:
            m.add(rounded_box((0.36, 0.05, 0.06), 0.02, guard_c).place((0, 0, 0.09)))
    m.add(cylinder(0.032, 0.17, grip_c, 10).place((0, 0, -0.005), (90, 0, 0)))
    for k in range(3):
        m.add(cylinder(0.036, 0.018, shade(grip_c, 0.6), 10).place((0, 0, -0.06 + 0.05 * k), (90, 0, 0)))
    m.add(sphere(0.042, guard_c, 10, 6).place((0, 0, -0.1)))
    return m


@model("Blade")
def _blade():
    return blade_model("Blade")


def shop_blade(n):
    kind, light, dark, edge, guard, grip = BLADE_LOOKS[n]
    m = blade_model("Blade_%d" % n, kind, light, dark, edge, guard, grip)
    for p in m.pieces:
        p.place((0, SHOP_BLADE_LIFT, 0), (-90, 0, 0), SHOP_BLADE_SCALE)
    return m


# Outfits: (shirt, shirt shade, trim, pattern) from the pictures; pants, backpack and hair here.
OUTFIT_EXTRAS = {  # pants, backpack, hair
    1: ("#2B3A67", "#FFC93C", "#5A3418"),
    2: ("#1F2A44", "#1F6FE0", "#1A1A24"),
    3: ("#3A2A4A", "#FFE03A", "#8A4A22"),
    4: ("#3D4A8C", "#FF5A36", "#3A2A4A"),
    5: ("#2A1F4A", "#FF8AD8", "#FFD23F"),
    6: ("#22242C", "#FF8A1F", "#C9602C"),
}


def outfit_looks(n):
    shirt, shade_c, trim, pattern = OUTFIT_LOOKS[n]
    pants, pack, hair = OUTFIT_EXTRAS[n]
    return dict(shirt=shirt, pants=pants, pack=pack, hair=hair, trim=trim, pattern=pattern, shirt_dark=shade_c)


def _shop_models():
    for n in BLADE_LOOKS:
        MODELS["Blade_%d" % n] = (lambda n=n: shop_blade(n))
    for n in OUTFIT_LOOKS:
        MODELS["Outfit_%d" % n] = (lambda n=n: _named(outfit_model(outfit_looks(n)), "Outfit_%d" % n))
        for piece in ("Body", "LegL", "LegR", "ArmL", "Arm"):
            MODELS["Outfit_%d_%s" % (n, piece)] = (lambda n=n, piece=piece: outfit_piece(outfit_looks(n), piece))


def outfit_piece(looks, piece):
    """One of the runner's pieces in an outfit, placed round its joint as the runner's own are."""
    if piece == "Arm":
        return _named(runner_arm_model(looks["shirt"], looks["trim"]), "Arm")
    pieces = runner_pieces(**looks)
    joint = {"Body": (0, 0, 0), "LegL": HIP_L, "LegR": HIP_R, "ArmL": SHOULDER_L}[piece]
    return _named(pieces[piece].translated(tuple(-c for c in joint)), piece)


def outfit_model(looks):
    """The whole runner with its forearm in place, as one mesh."""
    m = runner_model(**looks)
    m.pieces.extend(runner_arm_model(looks["shirt"], looks["trim"]).translated(ARM_PIVOT).pieces)
    return m


def _named(m, name):
    m.name = name
    return m


_shop_models()


# ----------------------------------------------------------------------------------------------------
# Obstacles, whole; cut into halves by build_obstacle.


def interior(*colours):
    """A cut face's bands from the rim to the centre (see meshkit.Piece)."""
    return [hexcol(c) for c in colours]


OBSTACLES = {}


def obstacle(name):
    def register(fn):
        OBSTACLES[name] = fn
        return fn

    return register


@obstacle("Crate")
def crate():
    m = Model("Crate")
    wood, dark = hexcol("#E89B45"), hexcol("#A3561E")
    # End grain: dark bark at the rim, then growth rings.
    inside = interior("#9A4E1A", "#F2B66A", "#D68A44", "#F6C27A", "#B8702F")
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
    red, dark = hexcol("#E8283C"), hexcol("#3A2A4A")
    inside = interior("#A8142C", "#FF5A6A", "#FF8E96", "#FFC0C0")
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
    wood = hexcol("#F7D9A0")
    inside = interior("#C48E52", "#F3D29A", "#DDAF70", "#F6DCA6")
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
    shell = hexcol("#2C3350")
    # Dark metal: a bright steel rim, the thick shell, black powder and a glowing core.
    inside = interior("#8A91A8", "#3A4058", "#1B1E28", "#2A1A12", "#FF7A1A")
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
    body = hexcol("#3B2654")
    inside = interior("#24163A", "#5EA82E", "#9DE04A", "#CFF58A")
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
    brown = hexcol("#8A4A22")
    inside = interior("#4A2410", "#C9B448", "#F2E27A", "#FFF4B0")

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
    # Rind, white pith, then the flesh deepening to the heart.
    m.add(lathe(prof, stripes, 24, interior("#1E7A30", "#EEF5DC", "#FF6A78", "#FF3550", "#E01E3A"))
          .place((0, 0.8, 0)))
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
    sack = hexcol("#D9A35B")
    # Burlap at the rim, then gold coins.
    inside = interior("#8E5E2C", "#E8B447", "#FFD35C", "#FFEFA8")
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
    marble, bronze = hexcol("#F2EEE6"), hexcol("#D08A3A")
    inside = interior("#7C7C8C", "#B9B9C6", "#9A9AA8", "#C8C8D2")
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


BILL, BILL_DARK, BAND = hexcol("#5CC24A"), hexcol("#3E9A36"), hexcol("#F5F0C8")
# Cut paper: the printed edge, then pale pulp.
BILL_INSIDE = interior("#2E7A2A", "#C9F2B0", "#EAF8DA")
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

# A finale throws ~200 fruit and each breaks into up to four pieces, hundreds of them on screen at
# once, each a few dozen pixels across on a phone: eight sides keep the outline round at that size
# (smooth normals do the rest), and a finer mesh only multiplies what the slicer and the renderer
# handle per piece.
FRUIT_SIDES = 8


def stem(radius, height, colour=STEM, sides=4, top=0.7):
    """A short tapered stalk along Y, centred: its foot is left open, as it sits inside the fruit."""
    return lathe([(radius, -height / 2), (radius * top, height / 2), (0.0, height / 2)], colour, sides)


@fruit("Apple")
def apple():
    m = Model("Apple")
    prof = [(0.0, 0.06), (0.22, 0.02), (0.36, 0.2), (0.36, 0.44), (0.18, 0.6), (0.0, 0.54)]
    m.add(lathe(prof, WHITE, FRUIT_SIDES).place((0, -0.3, 0)))
    m.add(stem(0.025, 0.16).place((0.015, 0.3, 0), (0, 0, -10)))
    return m


@fruit("Orange")
def orange():
    m = Model("Orange")
    m.add(sphere(0.36, WHITE, FRUIT_SIDES, 5))
    m.add(stem(0.06, 0.04, STEM, 5, 0.8).place((0, 0.36, 0)))
    return m


@fruit("Pear")
def pear():
    m = Model("Pear")
    prof = [(0.0, 0.0), (0.22, 0.03), (0.33, 0.17), (0.29, 0.34), (0.17, 0.52), (0.11, 0.68), (0.0, 0.72)]
    m.add(lathe(prof, WHITE, FRUIT_SIDES).place((0, -0.36, 0)))
    m.add(stem(0.022, 0.16).place((0.025, 0.42, 0), (0, 0, -15)))
    return m


@fruit("Lemon")
def lemon():
    m = Model("Lemon")
    prof = [(0.0, -0.45), (0.08, -0.38), (0.26, -0.22), (0.31, 0.0), (0.26, 0.22), (0.08, 0.38), (0.0, 0.45)]
    m.add(lathe(prof, WHITE, FRUIT_SIDES).place((0, 0, 0), (0, 0, 90)))
    return m


@fruit("Plum")
def plum():
    m = Model("Plum")
    m.add(sphere(0.33, WHITE, FRUIT_SIDES, 5).place((0, 0, 0), (0, 0, 0), (1.0, 1.08, 0.92)))
    m.add(stem(0.02, 0.12).place((-0.015, 0.38, 0), (0, 0, 12)))
    return m


# Each fruit's trigger sphere (centre, radius), fitted once to its outline and kept apart from the
# mesh: the blade meets this sphere, so a change of how finely a fruit is drawn must not change
# where it is cut, nor the finale's play.
FRUIT_COLLIDERS = {"Apple": ((0.0, 0.0514, 0.0), 0.342), "Orange": ((0.0, 0.01, 0.0), 0.333),
                   "Pear": ((0.0, 0.0714, 0.0), 0.3882), "Lemon": ((0.0, 0.0, 0.0), 0.405),
                   "Plum": ((0.0, 0.0431, 0.0), 0.3595)}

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
        centre, radius = FRUIT_COLLIDERS[name]
        INFO["Fruit/" + name] = {"bounds": [r3(lo), r3(hi)], "colour": FRUIT_COLOURS[name],
                                 "collider": {"centre": list(centre), "radius": radius}}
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
        path = os.path.join(OUT_DIR, name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_glb(path, jobs[name])
        print("%-28s %6d triangles" % (name, jobs[name].triangle_count()))


if __name__ == "__main__":
    main(sys.argv[1:])
