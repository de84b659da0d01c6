#!/usr/bin/env python3
"""Renders the generated models onto one review image (a tiny software rasteriser), for looking at
them without the engine.

Run from the repository root:  python3 tools/model_sheet.py [--out FILE] [--cell PX] [NAME ...]
NAME is a path under assets/Model without the extension ("Runner", "Obstacle/Bomb_Top"); without
names every model is drawn. Writes /tmp/models.png by default (never into assets/).
Standard library only.
"""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sdf2d import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODEL_DIR = os.path.join(ROOT, "assets", "Model")


def read_glb(path):
    with open(path, "rb") as f:
        blob = f.read()
    json_len = struct.unpack_from("<I", blob, 12)[0]
    doc = json.loads(blob[20:20 + json_len])
    bin_at = 20 + json_len
    data = blob[bin_at + 8:bin_at + 8 + struct.unpack_from("<I", blob, bin_at)[0]]
    prim = doc["meshes"][0]["primitives"][0]

    def acc(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        comps = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[a["type"]]
        fmt = {5126: "f", 5120: "b", 5121: "B", 5123: "H", 5125: "I"}[a["componentType"]]
        size = struct.calcsize(fmt)
        stride = v.get("byteStride", comps * size)
        scale = {"b": 127.0, "B": 255.0, "H": 65535.0}.get(fmt, 1.0) if a.get("normalized") else 1.0
        out = []
        for k in range(a["count"]):
            off = v["byteOffset"] + k * stride
            out.append(tuple(max(x / scale, -1.0) if scale != 1.0 else x
                             for x in struct.unpack_from("<%d%s" % (comps, fmt), data, off)))
        return out

    attrs = prim["attributes"]
    pos = acc(attrs["POSITION"])
    nrm = acc(attrs["NORMAL"])
    col = acc(attrs["COLOR_0"]) if "COLOR_0" in attrs else [(1, 1, 1, 1)] * len(pos)
    idx = [i[0] for i in acc(prim["indices"])]
    # As the engine loads it: Z negated, two corners of every triangle swapped.
    pos = [(p[0], p[1], -p[2]) for p in pos]
    nrm = [(n[0], n[1], -n[2]) for n in nrm]
    idx = [idx[i + k] for i in range(0, len(idx), 3) for k in (0, 2, 1)]
    return pos, nrm, col, idx


def render(path, size, yaw=35.0, pitch=20.0):
    pos, nrm, col, idx = read_glb(path)
    lo = [min(p[k] for p in pos) for k in range(3)]
    hi = [max(p[k] for p in pos) for k in range(3)]
    centre = [(lo[k] + hi[k]) / 2 for k in range(3)]
    radius = max(math.dist(p, centre) for p in pos) or 1.0
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))

    def view(p):
        x, y, z = p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]
        # Camera in front (+Z side), turned by yaw about Y, looking down by pitch.
        x, z = x * cy - z * sy, x * sy + z * cy
        y, z = y * cp - z * sp, y * sp + z * cp
        # Left-handed like the engine: a camera on the +Z side looking back sees +X on its left.
        return -x, y, z

    def rot_n(n):
        x, y, z = n
        x, z = x * cy - z * sy, x * sy + z * cy
        y, z = y * cp - z * sp, y * sp + z * cp
        return -x, y, z

    scale = size * 0.45 / radius
    vs = [view(p) for p in pos]
    ns = [rot_n(n) for n in nrm]
    light = (0.4, 0.7, 0.6)
    ln = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ln for c in light)
    zbuf = [-1e9] * (size * size)
    img = [(0.93, 0.95, 1.0)] * (size * size)
    for t in range(0, len(idx), 3):
        a, b, c = idx[t], idx[t + 1], idx[t + 2]
        pa, pb, pc = vs[a], vs[b], vs[c]
        sa = (size / 2 + pa[0] * scale, size / 2 - pa[1] * scale)
        sb = (size / 2 + pb[0] * scale, size / 2 - pb[1] * scale)
        sc = (size / 2 + pc[0] * scale, size / 2 - pc[1] * scale)
        area = (sb[0] - sa[0]) * (sc[1] - sa[1]) - (sb[1] - sa[1]) * (sc[0] - sa[0])
        if area <= 0:  # back face
            continue
        x0, x1 = max(int(min(sa[0], sb[0], sc[0])), 0), min(int(max(sa[0], sb[0], sc[0])) + 1, size - 1)
        y0, y1 = max(int(min(sa[1], sb[1], sc[1])), 0), min(int(max(sa[1], sb[1], sc[1])) + 1, size - 1)
        for yy in range(y0, y1 + 1):
            for xx in range(x0, x1 + 1):
                px, py = xx + 0.5, yy + 0.5
                w0 = ((sb[0] - px) * (sc[1] - py) - (sb[1] - py) * (sc[0] - px)) / area
                w1 = ((sc[0] - px) * (sa[1] - py) - (sc[1] - py) * (sa[0] - px)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * pa[2] + w1 * pb[2] + w2 * pc[2]
                k = yy * size + xx
                if z <= zbuf[k]:
                    continue
                zbuf[k] = z
                n = [w0 * ns[a][i] + w1 * ns[b][i] + w2 * ns[c][i] for i in range(3)]
                nl = math.sqrt(sum(v * v for v in n)) or 1.0
                d = max(0.0, sum(n[i] / nl * light[i] for i in range(3)))
                rim = (1 - abs(n[2] / nl)) ** 3 * 0.25
                shade_ = 0.45 + 0.6 * d + rim
                colr = [w0 * col[a][i] + w1 * col[b][i] + w2 * col[c][i] for i in range(3)]
                img[k] = tuple(min(1.0, v * shade_) for v in colr)
    return img


def main(argv):
    out = "/tmp/models.png"
    cell = 160
    names = []
    it = iter(argv)
    for a in it:
        if a == "--out":
            out = next(it)
        elif a == "--cell":
            cell = int(next(it))
        else:
            names.append(a)
    if not names:
        for d, _, files in sorted(os.walk(MODEL_DIR)):
            for f in sorted(files):
                if f.endswith(".glb"):
                    names.append(os.path.relpath(os.path.join(d, f), MODEL_DIR)[:-4])
    cols = min(6, len(names))
    rows = (len(names) + cols - 1) // cols
    w, h = cols * cell, rows * cell
    sheet = [bytearray(w * 4) for _ in range(h)]
    for i, name in enumerate(names):
        img = render(os.path.join(MODEL_DIR, name + ".glb"), cell)
        ox, oy = (i % cols) * cell, (i // cols) * cell
        for y in range(cell):
            row = sheet[oy + y]
            for x in range(cell):
                r, g, b = img[y * cell + x]
                row[(ox + x) * 4:(ox + x) * 4 + 4] = bytes((int(r * 255), int(g * 255), int(b * 255), 255))
        print(name)
    write_png(out, w, h, sheet)
    print("wrote", out)


if __name__ == "__main__":
    main(sys.argv[1:])
