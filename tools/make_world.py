#!/usr/bin/env python3
"""Writes the play world's authored content: materials and their textures, the player and world
templates, obstacle, gain and fruit templates, the cut effects, the level templates with their
terrain models.

Run from the repository root:  python3 tools/make_world.py
It first rebuilds the models of tools/make_models.py (whose half sizes the templates need), then
writes assets/Material/*.mat and Material/Tex/*.png, assets/Prefab/**.json, assets/Effect/*.json,
assets/Level/Level_N.json and assets/Model/Terrain_N.glb. Standard library only; deterministic.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_models  # noqa: E402
from meshkit import Model, Piece, cone, cylinder, hexcol, shade, sphere, write_glb  # noqa: E402
from sdf2d import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

CUT_HEIGHT = make_models.CUT_HEIGHT
ROAD_WIDTH = 7.0
LEVEL_COUNT = 8

# The obstacle templates in the order the level scene's `obstacles` list should hold them: level
# n meets entry (n - 1) mod 10, so levels 1 to 10 meet the ten kinds in ObstacleType order.
OBSTACLE_KINDS = [("Crate", "Null"), ("Enemy", "Enemy"), ("Match", "Match"), ("Bomb", "Bomb"),
                  ("Spider", "Spider"), ("Cockroach", "Cockroach"), ("Watermelon", "Fruits"),
                  ("MoneyBag", "Money"), ("CashStacks", "Cash"), ("Bust", "Musk")]
FRUIT_NAMES = ["Apple", "Orange", "Pear", "Lemon", "Plum"]
SKIES = [  # top, horizon, bottom; pale horizons, so that the one fog colour suits them all
    ("#3E8EF7", "#CFE8FF", "#E8F2FF"),
    ("#7A5CF0", "#F2DDF5", "#EEE8FA"),
    ("#19B5D8", "#D6F3EE", "#EAF6F8"),
    ("#FF8A5C", "#FBE7CF", "#F2EEEC"),
]
FOG = "#e6eef8ff"


def r(x, d=4):
    v = round(x, d)
    return 0.0 if v == 0 else v


def rv(v, d=4):
    return [r(c, d) for c in v]


def write_json(rel, doc):
    # The game reads level and obstacle templates when a level starts, so a run going on while this
    # tool runs must never see a half-written file: the text goes to a file beside it that then
    # replaces it in one step, and an unchanged file is left alone.
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    try:
        with open(path, encoding="utf-8", newline="\n") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    part = "%s.%d.part" % (path, os.getpid())
    with open(part, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(part, path)


def colour_text(c):
    return "#%02x%02x%02x%02x" % tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in c)


def mesh_object(name, model, material, position=(0, 0, 0), rotation=None, scale=None, extra=None, children=None,
                **keys):
    obj = {"name": name, "position": rv(position)}
    if rotation is not None:
        obj["rotation"] = rv(rotation)
    if scale is not None:
        obj["scale"] = scale if isinstance(scale, (int, float)) else rv(scale)
    obj.update(keys)
    comps = [{"type": "MeshFilter", "mesh": "Model/" + model},
             {"type": "MeshRenderer", "materials": ["Material/" + material]}]
    obj["components"] = comps + (extra or [])
    if children:
        obj["children"] = children
    return obj


# ----------------------------------------------------------------------------------------------------
# Materials and textures.


def write_textures():
    # The road: a lavender lane with white edge lines, pink kerbs and a dashed middle line.
    # u runs across the road (0 = left edge), v along it (one tile per road width).
    w, h = 64, 64
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            u = (x + 0.5) / w
            v = (y + 0.5) / h
            col = hexcol("#8C8CF5")
            if u < 0.06 or u > 0.94:
                col = hexcol("#FF5FA8") if (v < 0.5) else hexcol("#FFFFFF")
            elif u < 0.09 or u > 0.91:
                col = hexcol("#FFFFFF")
            else:
                # A soft lengthwise grain so the road's motion reads.
                g = 0.035 * math.sin(u * 53.0) + 0.02 * math.sin(v * 2 * math.pi * 2 + u * 9)
                col = tuple(min(1.0, c + g) for c in col[:3]) + (1.0,)
            row += bytes(int(round(c * 255)) for c in col[:3]) + b"\xff"
        rows.append(row)
    os.makedirs(os.path.join(ASSETS, "Material", "Tex"), exist_ok=True)
    write_png(os.path.join(ASSETS, "Material", "Tex", "road.png"), w, h, rows)
    # The speed trail: streaks that fade across the ribbon; u along the ribbon (scrolled).
    w, h = 64, 16
    rows = []
    for y in range(h):
        row = bytearray()
        across = 1 - abs((y + 0.5) / h - 0.5) * 2
        for x in range(w):
            streak = 0.5 + 0.5 * math.sin(2 * math.pi * (x / w) * 3 + math.sin(y * 1.7) * 2)
            a = max(0.0, min(1.0, across * (0.35 + 0.65 * streak)))
            row += bytes((255, 255, 255, int(round(a * 255))))
        rows.append(row)
    write_png(os.path.join(ASSETS, "Material", "Tex", "trail.png"), w, h, rows)


def write_materials():
    mats = {
        "Vertex": {"shader": "Standard", "properties": {"_Color": "#ffffff"}},
        "Terrain": {"shader": "Standard", "properties": {"_Color": "#ffffff"}},
        "Meadow": {"shader": "Standard", "properties": {"_Color": "#58b848"}},
        "Blade": {"shader": "Standard", "properties": {"_Color": "#ffffff", "_FresnelColor": "#5fd0ffff"}},
        # The shop's turntable, under the model on show.
        "Podium": {"shader": "Standard", "properties": {"_Color": "#e89a3cff", "_FresnelColor": "#ffe0a060"}},
        "Gain": {"shader": "Standard", "properties": {"_Color": "#ffffff", "_FresnelColor": "#ffffffff"}},
        "Road": {"shader": "Standard", "properties": {"_Color": "#ffffff", "_MainTex": "Material/Tex/road"}},
        "Trail": {"shader": "Standard", "renderQueue": "Transparent", "blend": "Additive", "doubleSided": True,
                  "properties": {"_Color": "#4fb8ff2a", "_MainTex": "Material/Tex/trail", "_offset_U": 0}},
    }
    for i, (top, hor, bot) in enumerate(SKIES, 1):
        mats["Sky_%d" % i] = {"shader": "Sky", "properties": {"_TopColor": top, "_HorizonColor": hor,
                                                               "_BottomColor": bot}}
    for name in FRUIT_NAMES:
        mats["Fruit_" + name] = {"shader": "Standard", "properties": {
            "_Color": make_models.FRUIT_COLOURS[name], "_FresnelColor": "#ffffff40"}}
    # Particles: unlit, tinted by the particle colour.
    particle = {"Spark": ("Sprite/spark", "Additive"), "Splat": ("Sprite/splat", "Alpha"),
                "Drop": ("Sprite/drop", "Alpha"), "Bill": ("Sprite/bill", "Alpha"),
                "Puff": ("Sprite/circle_soft", "Alpha"), "Glow": ("Sprite/glow", "Additive")}
    for name, (tex, blend) in particle.items():
        mats["Particle_" + name] = {"shader": "Unlit", "renderQueue": "Transparent", "blend": blend,
                                    "doubleSided": True, "properties": {"_Color": "#ffffff", "_MainTex": tex}}
    for name, doc in mats.items():
        write_json("Material/%s.mat" % name, doc)


# ----------------------------------------------------------------------------------------------------
# The player and the world.


def run_animator():
    """A looping run cycle on the runner's model: legs and the free arm swing, the body bobs."""
    t = 0.52  # one stride of both legs, seconds

    def swing(amplitude, phase=0.0):
        keys = []
        for k in range(5):
            a = amplitude * math.sin(2 * math.pi * (k / 4 + phase))
            keys.append([r(t * k / 4), r(a, 2)])
        return keys

    curves = [
        {"path": "Model/LegL", "property": "localEulerAngles.x", "curve": swing(34)},
        {"path": "Model/LegR", "property": "localEulerAngles.x", "curve": swing(34, 0.5)},
        {"path": "Model/ArmL", "property": "localEulerAngles.x", "curve": swing(28, 0.5)},
        {"path": "Model", "property": "localPosition.y",
         "curve": [[0, 0], [r(t / 4), 0.07], [r(t / 2), 0], [r(3 * t / 4), 0.07], [t, 0]]},
        {"path": "Model", "property": "localEulerAngles.x", "curve": [[0, 6], [r(t / 2), 8], [t, 6]]},
    ]
    return {"type": "Animator", "entryState": "Run",
            "states": [{"name": "Run", "clip": {"loop": True, "length": t, "curves": curves}}]}


def player_template():
    blade_holder = {
        "name": "BladeHolder", "position": [0, 0, 0.3], "scale": 3,
        "children": [
            # The worn blade's own model (the turntable's, standing tip up): laid back along the holder.
            mesh_object("Blade", "Blade_1", "Blade", position=(0, 0, -make_models.SHOP_BLADE_LIFT / make_models.SHOP_BLADE_SCALE),
                        rotation=(90, 0, 0), scale=r(1 / make_models.SHOP_BLADE_SCALE, 5)),
            {"name": "Tip", "position": [0, 0, 1.0]},
            # The blade's body as a cutter of finale fruit (layer 12 meets only theirs): as long as
            # the steel, a little broader, and thicker than it is broad (a falling fruit crosses the
            # blade's height in a few hundredths of a second: the thicker the body, the longer a
            # pass has to meet it), growing with the holder, and swept about the arm's pivot at
            # every physics step (its trigger is the hull of that sweep).
            {"name": "Reach", "layer": 12, "components": [
                {"type": "MeshCollider", "isTrigger": True, "convex": True},
                {"type": "DemolitionBlade", "planeNormal": [0, 1, 0]},
                {"type": "BladeReach", "center": [0, 0, 0.55], "size": [0.2, 0.3, 0.9], "pivot": "ArmParent/Arm"},
            ]},
        ],
    }
    arm = {
        "name": "Arm",
        "components": [
            {"type": "MeshFilter"},
            {"type": "MeshCollider", "isTrigger": True, "convex": True},
            {"type": "ArmCollider", "knifeTop": "ArmParent/Arm/BladeHolder/Tip"},
            # The wedge also slices the finale fruit, along the horizontal plane of the swing.
            {"type": "DemolitionBlade", "planeNormal": [0, 1, 0]},
        ],
        "children": [blade_holder, mesh_object("Forearm", "RunnerArm", "Vertex")],
    }
    camera = {
        "name": "Camera", "tag": "MainCamera", "position": [0, 4.6, -7.2], "rotation": [16, 0, 0],
        "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 1000,
             "clearFlags": "Skybox", "backgroundColor": "#bfe3ffff"},
            {"type": "CameraManager", "target": "."},
            {"type": "CameraShake"},
            {"type": "CameraDepthMode"},
        ],
    }
    doc = {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.85, 0], "radius": 0.3, "height": 1.7},
            {"type": "PathFollower", "speed": 0, "distanceTravelled": 10, "endOfPathInstruction": "Stop"},
            {"type": "Player", "darwSpeed": 180, "target": "Target", "knife": "Knife", "trailing": "Trail",
             "animator": "ModelParent"},
            {"type": "Wardrobe", "blade": "ArmParent/Arm/BladeHolder/Blade", "body": "ModelParent/Model",
             "legL": "ModelParent/Model/LegL", "legR": "ModelParent/Model/LegR", "armL": "ModelParent/Model/ArmL",
             "forearm": "ArmParent/Arm/Forearm"},
        ],
        "children": [
            {"name": "ModelParent", "components": [run_animator()], "children": [
                mesh_object("Model", "Runner", "Vertex", children=[
                    mesh_object("LegL", "RunnerLegL", "Vertex", position=make_models.HIP_L),
                    mesh_object("LegR", "RunnerLegR", "Vertex", position=make_models.HIP_R),
                    mesh_object("ArmL", "RunnerArmL", "Vertex", position=make_models.SHOULDER_L),
                ])]},
            # Held lowered at the side until the run starts (BladeRest).
            {"name": "ArmParent", "position": list(make_models.ARM_PIVOT), "components": [{"type": "BladeRest"}],
             "children": [arm]},
            {"name": "Target", "position": [0, 0, 1]},
            {"name": "Knife", "position": [0, 10, 0]},
            mesh_object("Trail", "SpeedTrail", "Trail", extra=[{"type": "Trail_offset", "offset": -0.6}]),
            {"name": "CameraRoot", "children": [{"name": "CameraParent", "children": [camera]}]},
        ],
    }
    write_json("Prefab/Player.json", doc)


def world_template():
    doc = {
        "name": "World",
        "children": [
            {"name": "Light", "rotation": [48, -35, 0],
             "components": [{"type": "Light", "color": "#fff4e0ff", "intensity": 0.85}]},
            {"name": "Environment", "components": [
                {"type": "RenderSettings", "ambientLight": "#8a96b4ff", "fog": True, "fogColor": FOG,
                 "fogStartDistance": 70, "fogEndDistance": 260}]},
            # Flattened, so that the few degrees of sky the camera sees above the horizon span
            # most of the gradient instead of its pale middle.
            mesh_object("Sky", "SkyDome", "Sky_1", scale=[600, 80, 600]),
            {"name": "Ground"},
            # Grass to the horizon below every level's terrain, for wherever the terrain ends.
            {"name": "Meadow", "position": [0, -4, 0], "scale": [300, 1, 300],
             "components": [{"type": "MeshFilter", "mesh": "Builtin/Plane"},
                            {"type": "MeshRenderer", "materials": ["Material/Meadow"]}]},
            {"name": "Effects", "components": [{
                "type": "EffectManager", "cash": "Effect/Cash", "knife": "Effect/Knife",
                "cockroach": "Effect/Cockroach", "cucumber": "Effect/Cucumber", "muskHead": "Effect/MuskHead",
                "exps": ["Effect/Knife", "Effect/Cockroach", "Effect/Cucumber", "Effect/MuskHead"]}]},
        ],
    }
    write_json("Prefab/World.json", doc)


# ----------------------------------------------------------------------------------------------------
# Obstacles, gains, fruit.


def half_object(name, half, mass=0.7):
    size = [max(0.05, s * 0.9) for s in half["size"]]
    model = half["model"]
    return mesh_object(name, model, "Vertex", position=half["centre"], extra=[
        {"type": "Rigidbody", "mass": mass, "isKinematic": True},
        {"type": "BoxCollider", "size": rv(size)},
    ])


def obstacle_templates():
    info = make_models.INFO
    for name, kind in OBSTACLE_KINDS:
        data = info["Obstacle/" + name]
        lo, hi = data["bounds"]
        centre = [(lo[k] + hi[k]) / 2 for k in range(3)]
        size = [hi[k] - lo[k] for k in range(3)]
        comps = [
            {"type": "Obstacle", "obstacleType": kind},
            {"type": "BoxCollider", "center": rv(centre), "size": rv(size)},
        ]
        if kind == "Enemy":
            comps.append({"type": "CheckView", "angle": 70, "distance": 5})
        if kind == "Bomb":
            comps.append({"type": "BombBurst", "burst": "Effect/BombBurst", "height": CUT_HEIGHT})
        if kind == "Cash":
            pairs = data["pairs"]
            children = [
                {"name": "Top", "children": [half_object("Piece_%d" % i, p[0], 0.5) for i, p in enumerate(pairs)]},
                {"name": "Bottom", "children": [half_object("Piece_%d" % i, p[1], 0.5) for i, p in enumerate(pairs)]},
            ]
        else:
            top, bottom = data["halves"]
            children = [half_object("Top", top), half_object("Bottom", bottom)]
        write_json("Prefab/Obstacle/%s.json" % name, {
            "name": name, "tag": "obstacle", "layer": 9, "components": comps, "children": children})


def gain_templates():
    for amount in (1, 2, 3):
        write_json("Prefab/Gain_%d.json" % amount, {
            "name": "Gain_%d" % amount, "tag": "gain",
            "components": [
                {"type": "Gain", "amount": amount},
                {"type": "SphereCollider", "isTrigger": True, "center": [0, CUT_HEIGHT + 0.1, 0], "radius": 0.6},
                {"type": "MeshFilter", "mesh": "Model/Gain_%d" % amount},
                {"type": "MeshRenderer", "materials": ["Material/Gain"]},
            ]})


def fruit_templates():
    for name in FRUIT_NAMES:
        collider = make_models.INFO["Fruit/" + name]["collider"]
        centre, radius = collider["centre"], collider["radius"]
        write_json("Prefab/Fruit/%s.json" % name, {
            "name": name,
            "components": [
                {"type": "MeshFilter", "mesh": "Model/Fruit/" + name},
                {"type": "MeshRenderer", "materials": ["Material/Fruit_" + name]},
                # A trigger: thirteen fruit are launched at once from one short segment and often
                # overlap, so solid spheres would knock each other about (and pile up by the
                # hundred); the blade's wedge still meets it and slices it.
                {"type": "SphereCollider", "isTrigger": True, "center": rv(centre), "radius": r(radius)},
                # Its own spin and air drag, so a wave fans out instead of rising as one row.
                {"type": "FruitTumble"},
            ]})


# ----------------------------------------------------------------------------------------------------
# Cut effects: particle templates, one root per kind with a system per look. Each plays when its
# pooled copy is activated at the contact point and is over well within the three seconds a copy
# is in use.


def fade(*keys):
    """A colour-over-lifetime gradient from (time, colour) pairs."""
    return {"keys": [{"time": t, "color": c} for t, c in keys]}


def system(name, material, burst, lifetime, speed, size, colour, gravity=0.0, shape=None, rotation=None,
           fade_keys=None, size_curve=None, order=0, euler=None, seed=1, duration=0.5):
    ps = {"type": "ParticleSystem", "duration": duration, "looping": False, "playOnAwake": True,
          "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
          "gravityModifier": gravity, "rateOverTime": 0, "simulationSpace": "World",
          "useAutoRandomSeed": False, "randomSeed": seed,
          "bursts": [{"time": 0, "minCount": burst[0], "maxCount": burst[1]}],
          "shape": shape or {"type": "Sphere", "radius": 0.1}}
    if rotation is not None:
        ps["startRotation"] = rotation
    if fade_keys:
        ps["colorOverLifetime"] = fade(*fade_keys)
    if size_curve:
        ps["sizeOverLifetime"] = size_curve
    obj = {"name": name, "components": [ps, {"type": "ParticleSystemRenderer",
                                              "material": "Material/Particle_" + material, "sortingOrder": order}]}
    if euler:
        obj["rotation"] = euler
    return obj


UP = [-90, 0, 0]  # turns a cone's +Z axis to point up

EFFECTS = {
    # Knife sparks: a white flash and hot sparks flying off the blade.
    "Knife": [
        system("Flash", "Glow", (1, 1), 0.16, 0, 1.6, "#fff8d0ff",
               fade_keys=[(0, "#ffffffff"), (1, "#ffffff00")], size_curve=[[0, 0.4], [1, 1.2]], order=0, seed=11),
        system("Sparks", "Spark", (26, 34), [0.25, 0.5], [6, 11], [0.1, 0.2], ["#ffffffff", "#ffd23fff"],
               gravity=1.2, fade_keys=[(0, "#ffffffff"), (0.6, "#ffb02eff"), (1, "#ff6a1f00")],
               size_curve=[[0, 1], [1, 0.3]], order=1, seed=12),
    ],
    # A cockroach (or spider) splat: yellow-green goo blobs and drops.
    "Cockroach": [
        system("Splat", "Splat", (8, 12), [0.5, 0.8], [1.5, 3.5], [0.45, 0.8], ["#c6e03aff", "#93b52aff"],
               gravity=0.6, rotation=[0, 360], fade_keys=[(0, "#ffffffff"), (0.7, "#ffffffff"), (1, "#ffffff00")],
               size_curve=[[0, 0.6], [0.3, 1.1], [1, 1.0]], order=0, seed=21),
        system("Drops", "Drop", (18, 26), [0.4, 0.8], [4, 8], [0.12, 0.24], ["#d8ef5aff", "#7f9c1fff"],
               gravity=1.8, fade_keys=[(0, "#ffffffff"), (1, "#ffffff20")], order=1, seed=22),
    ],
    # Cucumber juice: green drops with a pale mist.
    "Cucumber": [
        system("Mist", "Puff", (6, 9), [0.45, 0.7], [0.8, 1.8], [0.7, 1.1], ["#d8ffb0c0", "#a8f07ac0"],
               fade_keys=[(0, "#ffffffc0"), (1, "#ffffff00")], size_curve=[[0, 0.5], [1, 1.4]], order=0, seed=31),
        system("Juice", "Drop", (28, 36), [0.45, 0.85], [4, 9], [0.12, 0.26], ["#8ee65aff", "#e0ff9aff"],
               gravity=1.6, fade_keys=[(0, "#ffffffff"), (1, "#ffffff40")], order=1, seed=32),
        system("Seeds", "Splat", (6, 10), [0.5, 0.8], [3, 6], [0.12, 0.2], ["#f6ffd8ff", "#c8f29aff"],
               gravity=1.4, rotation=[0, 360], order=2, seed=33),
    ],
    # Flying bills with a glint of coins, fluttering down slowly.
    "Cash": [
        system("Bills", "Bill", (16, 22), [1.3, 2.0], [3.0, 5.5], [0.3, 0.45], ["#ffffffff", "#e8ffe0ff"],
               gravity=0.3, rotation=[0, 360], shape={"type": "Cone", "radius": 0.3, "angle": 55}, euler=UP,
               fade_keys=[(0, "#ffffffff"), (0.8, "#ffffffff"), (1, "#ffffff00")], order=0, seed=41, duration=1),
        system("Glints", "Spark", (10, 14), [0.3, 0.6], [3, 6], [0.12, 0.22], ["#fff2a0ff", "#ffc21aff"],
               gravity=0.8, fade_keys=[(0, "#ffffffff"), (1, "#ffc21a00")], order=1, seed=42),
    ],
    # A cut bomb goes off, on top of its knife sparks: a blinding flash, a fireball that swells
    # well past the bomb's size (at 720 x 1280 a crate's halves with smoke was what the small one
    # read as), embers and a smoke cloud that rolls up and thins out. The smoke draws first: over
    # the fire it hid the explosion behind a grey cloud. It is gone within a second, before the
    # camera, following the runner, reaches the spot: longer, it filled the screen as a grey fog
    # cut off by the road.
    "BombBurst": [
        system("Flash", "Glow", (1, 1), 0.3, 0, 7.0, "#fff6d8ff",
               fade_keys=[(0, "#ffffffff"), (1, "#ffffff00")], size_curve=[[0, 0.5], [0.3, 1.0], [1, 1.3]],
               order=1, seed=61),
        system("Fire", "Glow", (16, 20), [0.35, 0.6], [3.0, 6.0], [2.0, 3.4], ["#ffd040ff", "#ff6a1fff"],
               fade_keys=[(0, "#ffffffff"), (0.5, "#ff8a2eff"), (1, "#ff3a1000")], size_curve=[[0, 0.6], [1, 1.5]],
               order=2, seed=62),
        system("Smoke", "Puff", (18, 24), [0.7, 1.1], [1.5, 3.2], [1.6, 2.6], ["#4a4a54c8", "#6a6a74c8"],
               gravity=-0.25, rotation=[0, 360], fade_keys=[(0, "#ffffff00"), (0.3, "#ffffffc8"), (1, "#ffffff00")],
               size_curve=[[0, 0.5], [1, 1.6]], order=0, seed=63, duration=0.2),
        system("Embers", "Spark", (50, 70), [0.4, 0.8], [9, 16], [0.14, 0.28], ["#ffffffff", "#ffb02eff"],
               gravity=1.4, fade_keys=[(0, "#ffffffff"), (0.5, "#ffb02eff"), (1, "#ff4a1000")],
               size_curve=[[0, 1], [1, 0.3]], order=3, seed=64),
    ],
    # A puff of stone dust and chips for the bust.
    "MuskHead": [
        system("Puff", "Puff", (12, 16), [0.6, 1.0], [1.2, 2.8], [0.7, 1.2], ["#f4efe6e0", "#c9c1b4e0"],
               gravity=-0.05, fade_keys=[(0, "#ffffffe0"), (1, "#ffffff00")], size_curve=[[0, 0.5], [1, 1.7]],
               order=0, seed=51),
        system("Chips", "Splat", (10, 14), [0.5, 0.9], [3, 6], [0.1, 0.2], ["#e8e2d6ff", "#b0a898ff"],
               gravity=1.6, rotation=[0, 360], order=1, seed=52),
    ],
}


def effect_templates():
    for name, systems in EFFECTS.items():
        write_json("Effect/%s.json" % name, {"name": name, "children": systems})


# ----------------------------------------------------------------------------------------------------
# Roads: a heading turtle over segments, heights from smooth bumps, resampled every few units.


def smooth_bump(t):
    """0 at |t| >= 1, 1 at 0, smooth in between."""
    t = abs(t)
    return 0.0 if t >= 1 else 0.5 + 0.5 * math.cos(math.pi * t)


class Road:
    def __init__(self, segments, hills, step=0.5):
        """segments: (length, turn degrees) pieces, each a constant-curvature arc; hills: (centre
        distance, half width, height) bumps (negative height: a dip)."""
        self.samples = []  # (distance, x, y, z, yaw degrees)
        x = z = 0.0
        yaw = 0.0
        d = 0.0
        self.samples.append((0.0, 0.0, 0.0, 0.0, 0.0))
        for seg_len, turn in segments:
            n = max(1, int(round(seg_len / step)))
            ds = seg_len / n
            dyaw = turn / n
            for _ in range(n):
                yaw_mid = yaw + dyaw / 2
                x += math.sin(math.radians(yaw_mid)) * ds
                z += math.cos(math.radians(yaw_mid)) * ds
                yaw += dyaw
                d += ds
                self.samples.append((d, x, 0.0, z, yaw))
        self.length = d
        self.hills = hills
        self.samples = [(s[0], s[1], self.height(s[0]), s[3], s[4]) for s in self.samples]

    def height(self, d):
        return sum(h * smooth_bump((d - c) / w) for c, w, h in self.hills)

    def at(self, d):
        """(x, y, z, yaw) at distance d, interpolated between samples."""
        d = max(0.0, min(self.length, d))
        lo, hi = 0, len(self.samples) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.samples[mid][0] <= d:
                lo = mid
            else:
                hi = mid
        a, b = self.samples[lo], self.samples[hi]
        t = 0.0 if b[0] == a[0] else (d - a[0]) / (b[0] - a[0])
        return (a[1] + (b[1] - a[1]) * t, self.height(d), a[3] + (b[3] - a[3]) * t, a[4] + (b[4] - a[4]) * t)

    def place(self, d, lateral, lift=0.0):
        """World point `lateral` units to the right of the road's middle at distance d."""
        x, y, z, yaw = self.at(d)
        rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        return (x + rx * lateral, y + lift, z + rz * lateral), yaw

    def control_points(self, spacing=4.0):
        n = max(2, int(round(self.length / spacing)))
        pts = []
        for i in range(n + 1):
            x, y, z, _ = self.at(self.length * i / n)
            pts.append(rv((x, y, z), 3))
        return pts


# Eight roads: flat S-bend, hill and long curve, zigzag, U-turn, rolling hills, climbing spiral,
# chicane over a crest, a long winding valley.
LEVELS = {
    1: dict(segments=[(40, 0), (45, 35), (45, -60), (35, 25), (45, 0)], hills=[], obstacles=18, seed=1,
            mirror_road=True),
    2: dict(segments=[(35, 0), (70, -70), (40, 20), (50, 50), (45, 0)], hills=[(110, 35, 4.0)], obstacles=22, seed=2),
    3: dict(segments=[(30, 0), (30, 45), (30, -90), (30, 90), (30, -45), (30, 0), (45, 0)],
            hills=[(70, 25, 2.5), (150, 25, 3.0)], obstacles=26, seed=3),
    4: dict(segments=[(40, 0), (30, 10), (80, 170), (40, 0), (30, -20), (45, 0)], hills=[(200, 30, -2.0)],
            obstacles=28, seed=4),
    5: dict(segments=[(40, 0), (50, 35), (50, -60), (50, 30), (45, 0)],
            hills=[(60, 21, 2.2), (105, 21, 2.6), (150, 21, 2.2), (195, 21, 2.6)], obstacles=30, seed=5),
    6: dict(segments=[(35, 0), (60, 90), (60, 90), (40, -40), (45, 0)], hills=[(90, 60, 5.0), (160, 25, -1.5)],
            obstacles=32, seed=6),
    7: dict(segments=[(35, 0), (25, -50), (25, 100), (25, -100), (25, 50), (40, 30), (30, -30), (45, 0)],
            hills=[(120, 36, 4.5)], obstacles=35, seed=7),
    8: dict(segments=[(35, 0), (50, 60), (45, -100), (50, 80), (40, -40), (35, 0), (45, 0)],
            hills=[(60, 30, -2.0), (130, 30, 3.5), (200, 30, -1.5), (250, 20, 2.0)], obstacles=38, seed=8),
}

# Distances from the road's end: the finish trigger, the finale, the last obstacle.
FINISH_FROM_END = 32.0

# Planar reflections (the engine's PlanarReflection). A mirror needs a flat surface, so only the
# finale's stage and the road of a level without hills reflect. Both reflect every layer: the
# runner, its blade, the obstacles, gains and flying fruit stand on them, the trees beside the road
# rise above it, and the terrain that would lie under the surface is cut away by the mirror's clip
# plane anyway. The engine draws them on a GPU only (its Auto mode): on a software renderer they
# cost far more than the frame can spare (bench_game_reflection measures it).
STAGE_REFLECTION = {"type": "PlanarReflection", "textureScale": 0.5, "strength": 0.35, "blur": False,
                    "blurStrength": 1, "cullingMask": -1, "clipOffset": 0.04}
ROAD_REFLECTION = {"type": "PlanarReflection", "textureScale": 0.4, "strength": 0.45, "blur": False,
                   "blurStrength": 1, "cullingMask": -1, "clipOffset": 0.02}
END_FROM_END = 16.0
LAST_OBSTACLE_FROM_END = 44.0
FIRST_OBSTACLE = 28.0

# Obstacle patterns: lateral offsets (units right of the middle) in one row.
PATTERNS = [[-1.8], [1.8], [0.0], [-2.2, 2.2], [-1.2, 1.2], [-2.4, 0.0, 2.4], [-0.9], [0.9], [-2.5], [2.5]]


def level_layout(road, count, rng):
    """(obstacle places, gains): places as (distance, lateral); gains as (distance, lateral, amount)."""
    start, stop = FIRST_OBSTACLE, road.length - LAST_OBSTACLE_FROM_END
    places = []
    rows = []
    d = start
    # Rows spaced evenly, each filled from a pattern, until the count is reached.
    spacing = (stop - start) / max(1, count * 0.62)
    while d <= stop and len(places) < count:
        pat = rng.choice(PATTERNS)
        pat = pat[:count - len(places)]
        rows.append(d)
        for lat in pat:
            places.append((d, lat + rng.uniform(-0.25, 0.25)))
        d += spacing * rng.uniform(0.8, 1.2)
    while len(places) < count:  # top up with singles between rows
        d = rng.uniform(start, stop)
        if all(abs(d - rd) > 3.0 for rd in rows):
            rows.append(d)
            places.append((d, rng.choice([-2.0, -1.0, 1.0, 2.0])))
    places.sort()
    gains = []
    gap_rows = sorted(rows)
    for i in range(len(gap_rows) - 1):
        if gap_rows[i + 1] - gap_rows[i] < 6.0 or i % 2:
            continue
        gd = (gap_rows[i] + gap_rows[i + 1]) / 2
        amount = 1 + (i // 2) % 3
        gains.append((gd, rng.choice([-2.0, -1.0, 0.0, 1.0, 2.0]), amount))
    return places, gains


# ----------------------------------------------------------------------------------------------------
# Terrain: a vertex-coloured ground grid that meets the road and rolls away from it, with trees.


def noise(x, z, seed):
    return (math.sin(x * 0.045 + seed) * math.cos(z * 0.05 - seed * 0.7) * 1.6
            + math.sin((x + z) * 0.11 + seed * 2.1) * 0.45 + math.cos(x * 0.17 - z * 0.13 + seed) * 0.25)


# The terrain is cut into chunks, each its own object, so the renderer's frustum test drops the ones
# behind or beside the camera (one uncut mesh was always drawn whole). A chunk holds the ground of
# TERRAIN_STRETCH units of road on one side of it; the renderer draws meshes that large on their
# own (it merges only small pieces on the CPU), so a chunk may have few vertices.
TERRAIN_STRETCH = 30.0
# The ground under the road is cut away along this line: the road (7 wide, its top 0.45 above the
# ground there, with 0.6-deep sides) hides everything within 3.5 units of its middle, and the road
# mesh follows the control points' curve, not these samples, so the cut stays 0.4 inside its edge.
UNDER_ROAD = ROAD_WIDTH / 2 - 0.4
# Blocks of 2 x 2 cells whose every corner is this far from the road are drawn as one 12-unit
# square: there the ground is only the smooth noise (the road's influence ends at 35 units), no
# tree stands (they stay within 60, crowns within ~62 plus a cell's reach) and fog covers the rest.
COARSE_FROM_ROAD = 70.0


# Trees and bushes are shared models, one object each (scaled by its size), instead of copies baked
# into the ground: one instanced draw per kind and colour, culled one by one, and a tenth of the
# bytes. Each kind's colours are the variants a level picks from.
PINE_LEAVES = ["#2E9E46", "#3DBA52", "#1F8A3C"]
ROUND_LEAVES = ["#58C94A", "#7AD957", "#3FAE4A"]
FLOWERS = ["#FF6FA8", "#FFD23F", "#FFFFFF", "#B98CFF"]


def tree_models():
    """name under Model/Tree -> Model, each standing on its origin at size 1."""
    out = {}
    for n, c in enumerate(PINE_LEAVES):
        m = Model("Pine_%d" % (n + 1))
        leaf = hexcol(c)
        m.add(cylinder(0.25, 1.6, hexcol("#8A5A2B"), 6).place((0, 0.8, 0)))
        m.add(cone(1.5, 2.8, leaf, 8).place((0, 2.6, 0)))
        m.add(cone(1.1, 2.2, shade(leaf, 1.15), 8).place((0, 3.8, 0)))
        out[m.name] = m
    for n, c in enumerate(ROUND_LEAVES):
        m = Model("Round_%d" % (n + 1))
        m.add(cylinder(0.22, 1.4, hexcol("#8A5A2B"), 6).place((0, 0.7, 0)))
        m.add(sphere(1.3, hexcol(c), 8, 5).place((0, 2.3, 0)))
        out[m.name] = m
    for n, c in enumerate(FLOWERS):
        m = Model("Bush_%d" % (n + 1))
        flower = hexcol(c)
        m.add(sphere(0.8, hexcol("#4DBB45"), 8, 4).place((0, 0.3, 0), (0, 0, 0), (1, 0.6, 1)))
        m.add(sphere(0.18, flower, 6, 3).place((0.3, 0.72, 0.2)))
        m.add(sphere(0.16, flower, 6, 3).place((-0.35, 0.65, -0.1)))
        out[m.name] = m
    return out


def terrain_chunks(road, level, rng):
    """The level's ground as a list of Models (the chunks, in order of road and side), each with
    `trees`: the (model, position, size) of the trees standing on it."""
    samples = road.samples[::6] + [road.samples[-1]]
    xs = [s[1] for s in samples]
    zs = [s[3] for s in samples]
    margin = 80.0
    cell = 6.0
    x0, x1 = min(xs) - margin, max(xs) + margin
    z0, z1 = min(zs) - margin, max(zs) + margin
    nx, nz = int((x1 - x0) / cell) + 1, int((z1 - z0) / cell) + 1
    grass_a, grass_b, sand = hexcol("#6CCB4A"), hexcol("#4FAE3E"), hexcol("#F4E2A6")

    def nearest_sample(x, z):
        best, at = 1e18, samples[0]
        for s in samples:
            dd = (s[1] - x) ** 2 + (s[3] - z) ** 2
            if dd < best:
                best, at = dd, s
        return math.sqrt(best), at

    def nearest(x, z):
        dist, s = nearest_sample(x, z)
        return dist, s[2]

    def road_frame(x, z):
        """(distance along the road, lateral offset to the right, offset along the road) from the
        nearest sample."""
        _, s = nearest_sample(x, z)
        yaw = math.radians(s[4])
        dx, dz = x - s[1], z - s[3]
        return s[0], dx * math.cos(yaw) - dz * math.sin(yaw), dx * math.sin(yaw) + dz * math.cos(yaw)

    heights = {}
    for i in range(nz + 1):
        for j in range(nx + 1):
            x, z = x0 + j * cell, z0 + i * cell
            dist, ry = nearest(x, z)
            w = max(0.0, min(1.0, (dist - 7.0) / 28.0))
            w = w * w * (3 - 2 * w)
            far = noise(x, z, level) - 0.6
            y = (ry - 0.45) * (1 - w) + far * w
            heights[(i, j)] = (x, y, z, dist)
    vertex = {}
    for i in range(nz + 1):
        for j in range(nx + 1):
            x, y, z, dist = heights[(i, j)]
            hl = heights[(i, max(j - 1, 0))][1]
            hr = heights[(i, min(j + 1, nx))][1]
            hd = heights[(max(i - 1, 0), j)][1]
            hu = heights[(min(i + 1, nz), j)][1]
            n = (hl - hr, 2 * cell, hd - hu)
            ln = math.sqrt(sum(c * c for c in n))
            n = tuple(c / ln for c in n)
            t = 0.5 + 0.5 * math.sin(x * 0.09 + level) * math.cos(z * 0.07)
            col = tuple(grass_a[k] * t + grass_b[k] * (1 - t) for k in range(3)) + (1.0,)
            if dist < 10.0:
                s = max(0.0, min(1.0, (10.0 - dist) / 3.0))
                col = tuple(col[k] * (1 - s) + sand[k] * s for k in range(3)) + (1.0,)
            vertex[(i, j)] = [(x, y, z), n, (j / nx, i / nz), col]

    # Coarse blocks; the middles of their edges are moved onto the edge's straight line, so a fine
    # neighbour's extra vertex lies on the coarse square's side and leaves no crack.
    coarse = set()
    for bi in range(nz // 2):
        for bj in range(nx // 2):
            corners = [(2 * bi + a, 2 * bj + b) for a in range(3) for b in range(3)]
            if all(heights[c][3] > COARSE_FROM_ROAD for c in corners):
                coarse.add((bi, bj))
    for bi, bj in coarse:
        i, j = 2 * bi, 2 * bj
        for mid, a, b in (((i, j + 1), (i, j), (i, j + 2)), ((i + 2, j + 1), (i + 2, j), (i + 2, j + 2)),
                          ((i + 1, j), (i, j), (i + 2, j)), ((i + 1, j + 2), (i, j + 2), (i + 2, j + 2))):
            pa, pb = vertex[a][0], vertex[b][0]
            vertex[mid][0] = tuple((pa[k] + pb[k]) / 2 for k in range(3))

    frames = {key: road_frame(v[0][0], v[0][2]) for key, v in vertex.items()
              if heights[key][3] < UNDER_ROAD + 2 * cell}

    def lerp_vertex(a, b, t):
        va, vb = vertex[a], vertex[b]
        out = []
        for k in range(4):
            out.append(tuple(va[k][c] + (vb[k][c] - va[k][c]) * t for c in range(len(va[k]))))
        ln = math.sqrt(sum(c * c for c in out[1]))
        out[1] = tuple(c / ln for c in out[1])
        return out

    def clip(tri, side):
        """The part of triangle `tri` (grid keys) where side * lateral >= UNDER_ROAD, as a polygon of
        (key, attributes); cut points are keyed by their edge and side, so neighbours share them."""
        f = [side * frames[k][1] - UNDER_ROAD for k in tri]
        poly = []
        for n in range(3):
            a, b = tri[n], tri[(n + 1) % 3]
            fa, fb = f[n], f[(n + 1) % 3]
            if fa >= 0:
                poly.append((("g",) + a, vertex[a]))
            if (fa >= 0) != (fb >= 0):
                t = fa / (fa - fb)
                lo, hi = (a, b) if a < b else (b, a)
                tt = t if a < b else 1 - t
                poly.append((("c", lo, hi, side), lerp_vertex(lo, hi, tt)))
        return poly

    def cut_under_road(tri):
        """Polygons of `tri` left after cutting away the ground under the road."""
        whole = [[(("g",) + k, vertex[k]) for k in tri]]
        if not all(k in frames for k in tri):
            return whole
        along = [frames[k][0] for k in tri]
        # Only where each corner's nearest sample is its foot on the road, and the three feet are on
        # one stretch of it (not beyond the road's ends, not across a bend onto another part).
        if max(along) - min(along) > 20.0 or any(abs(frames[k][2]) > 4.0 for k in tri):
            return whole
        return [p for p in (clip(tri, 1), clip(tri, -1)) if len(p) >= 3]

    def chunk_key(x, z):
        d, lateral, _ = road_frame(x, z)
        return (min(int(d // TERRAIN_STRETCH), int(road.length // TERRAIN_STRETCH)), 0 if lateral < 0 else 1)

    polys = {}  # chunk key -> polygons

    def add_square(ia, ja, step):
        a, b, c, d = (ia, ja), (ia, ja + step), (ia + step, ja + step), (ia + step, ja)
        x, _, z = vertex[a][0]
        key = chunk_key(x + step * cell / 2, z + step * cell / 2)
        for tri in ((a, c, b), (a, d, c)):
            polys.setdefault(key, []).extend(cut_under_road(tri))

    for i in range(nz):
        for j in range(nx):
            if (i // 2, j // 2) in coarse:
                if i % 2 == 0 and j % 2 == 0:
                    add_square(i, j, 2)
            else:
                add_square(i, j, 1)

    def ground(x, z):
        jf, if_ = (x - x0) / cell, (z - z0) / cell
        j, i = min(max(int(jf), 0), nx - 1), min(max(int(if_), 0), nz - 1)
        fx, fz = jf - j, if_ - i
        h00, h10 = heights[(i, j)][1], heights[(i, j + 1)][1]
        h01, h11 = heights[(i + 1, j)][1], heights[(i + 1, j + 1)][1]
        return (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz

    # Trees and bushes beside the road, never on it: (model under Model/Tree, position, size).
    trees = {}  # chunk key -> trees
    placed = 0
    tries = 0
    while placed < 70 and tries < 2000:
        tries += 1
        x, z = rng.uniform(x0 + 20, x1 - 20), rng.uniform(z0 + 20, z1 - 20)
        dist, _ = nearest(x, z)
        if dist < 11.0 or dist > 60.0:
            continue
        y = ground(x, z)
        kind = rng.random()
        size = rng.uniform(0.8, 1.4)
        if kind < 0.55:
            name = "Pine_%d" % (PINE_LEAVES.index(rng.choice(PINE_LEAVES)) + 1)
        elif kind < 0.85:
            name = "Round_%d" % (ROUND_LEAVES.index(rng.choice(ROUND_LEAVES)) + 1)
        else:
            name = "Bush_%d" % (FLOWERS.index(rng.choice(FLOWERS)) + 1)
        trees.setdefault(chunk_key(x, z), []).append((name, (x, y, z), size))
        placed += 1

    def build(keys):
        m = Model("Terrain")
        piece = Piece()
        index = {}
        for key in keys:
            for poly in polys.get(key, []):
                ids = []
                for vkey, attr in poly:
                    if vkey not in index:
                        index[vkey] = piece.vert(*attr)
                    ids.append(index[vkey])
                for k in range(1, len(ids) - 1):
                    piece.tri(ids[0], ids[k], ids[k + 1])
        if piece.tris:
            m.add(piece)
        m.trees = [t for key in keys for t in trees.get(key, [])]
        return m

    return [build([key]) for key in sorted(set(polys) | set(trees), key=lambda k: (k[1], k[0]))]


# ----------------------------------------------------------------------------------------------------
# Level templates.


def level_template(level, plan):
    rng = random.Random(1000 + plan["seed"])
    road = Road(plan["segments"], plan["hills"])
    places, gains = level_layout(road, plan["obstacles"], rng)
    place_objs = []
    for i, (d, lat) in enumerate(places):
        (x, y, z), yaw = road.place(d, lat)
        place_objs.append({"name": "Place_%02d" % i, "position": rv((x, y, z)),
                           "rotation": [0, r(yaw + 180 + rng.uniform(-15, 15), 2), 0]})
    gain_objs = []
    for i, (d, lat, amount) in enumerate(gains):
        (x, y, z), yaw = road.place(d, lat)
        gain_objs.append({"template": "Prefab/Gain_%d" % amount, "name": "Gain_%02d" % i,
                          "position": rv((x, y, z)), "rotation": [0, r(yaw, 2), 0]})
    (fx, fy, fz), fyaw = road.place(road.length - FINISH_FROM_END, 0.0)
    finish = mesh_object("Finish", "Finish", "Vertex", position=(fx, fy, fz), rotation=(0, fyaw, 0),
                         tag="game_settlement", extra=[
                             {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0],
                              "size": [ROAD_WIDTH + 2, 4, 1.0]}])
    (ex, ey, ez), eyaw = road.place(road.length - END_FROM_END, 0.0)
    end = {
        "name": "End", "position": rv((ex, ey, ez)), "rotation": [0, r(eyaw, 2), 0],
        "components": [{"type": "End", "createPoint1": "End/CreatePoint1", "createPoint2": "End/CreatePoint2",
                        "fruits": ["Prefab/Fruit/" + n for n in FRUIT_NAMES]}],
        "children": [
            {"name": "CutPoint", "position": [0, 0, 0]},
            # Slightly askew across the road, so a wave leaves in a slanted line at several depths;
            # near enough that the blade as it starts (3.3 units from the pivot) reaches most of the
            # fruit coming down, and narrow enough that a plain sweep's arc covers the wave.
            {"name": "CreatePoint1", "position": [-3.5, 2.2, 2.6]},
            {"name": "CreatePoint2", "position": [3.5, 2.2, 3.4]},
            # Solid, so fruit landing beside the road rests on it: an exact cylinder over the outer
            # ring, top at the ring's top, the cheapest shape for the pile of fruit pieces there.
            mesh_object("Stage", "Stage", "Vertex", position=(0, make_models.STAGE_TOP, 3.0),
                        extra=[{"type": "CylinderCollider", "center": [0, r(0.09 - 0.2 - make_models.STAGE_TOP, 3), 0],
                                "radius": 6.2, "height": 0.4},
                               dict(STAGE_REFLECTION)]),
        ],
    }
    chunks = terrain_chunks(road, level, random.Random(2000 + plan["seed"]))
    folder = os.path.join(ASSETS, "Model", "Terrain_%d" % level)
    os.makedirs(folder, exist_ok=True)
    names = ["Chunk_%02d" % n for n in range(len(chunks))]
    for name, chunk in zip(names, chunks):
        write_glb(os.path.join(folder, name + ".glb"), chunk)
    # Left over from an earlier layout: the uncut model, chunks beyond the current count.
    for stale in [os.path.join(ASSETS, "Model", "Terrain_%d.glb" % level)] + [
            os.path.join(folder, f) for f in os.listdir(folder) if f[:-4] not in names]:
        if os.path.exists(stale):
            os.remove(stale)
    doc = {
        "name": "Level_%d" % level,
        "children": [
            {"name": "plane", "children": [{
                "name": "PathCreate",
                "components": [
                    {"type": "PathCreator", "points": road.control_points()},
                    {"type": "RoadMeshCreator", "roadWidth": ROAD_WIDTH, "thickness": 0.6, "textureTiling": 1,
                     "material": "Material/Road"},
                ] + ([dict(ROAD_REFLECTION)] if plan.get("mirror_road") else [])}]},
            {"name": "Terrain", "children": [
                mesh_object(name, "Terrain_%d/%s" % (level, name), "Terrain", children=[
                    {"template": "Prefab/Tree/" + tree, "position": rv(at, 2), "scale": r(size, 3)}
                    for tree, at, size in chunk.trees] or None)
                for name, chunk in zip(names, chunks)]},
            {"name": "Obstacle", "children": place_objs},
            {"name": "Gains", "children": gain_objs},
            finish,
            end,
        ],
    }
    write_json("Level/Level_%d.json" % level, doc)
    return road, places, gains, [c.triangle_count() for c in chunks]


def main():
    jobs = make_models.all_jobs()
    for name, m in sorted(jobs.items()):
        path = os.path.join(ASSETS, "Model", name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_glb(path, m)
    write_textures()
    write_materials()
    player_template()
    world_template()
    obstacle_templates()
    gain_templates()
    fruit_templates()
    effect_templates()
    for name, m in sorted(tree_models().items()):
        os.makedirs(os.path.join(ASSETS, "Model", "Tree"), exist_ok=True)
        write_glb(os.path.join(ASSETS, "Model", "Tree", name + ".glb"), m)
        write_json("Prefab/Tree/%s.json" % name, mesh_object(name, "Tree/" + name, "Terrain"))
    for level, plan in sorted(LEVELS.items()):
        road, places, gains, tris = level_template(level, plan)
        print("Level_%d: road %.0f units, %d obstacle places, %d gains (%s), ground %d triangles in %d chunks" % (
            level, road.length, len(places), len(gains), "".join(str(g[2]) for g in gains), sum(tris), len(tris)))


if __name__ == "__main__":
    main()
