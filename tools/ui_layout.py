#!/usr/bin/env python3
"""Prints the window position (x y, pixels from the top left) of the centre of an element of an
interface layout file, for a window of the reference size (720 x 1280, one canvas unit per pixel)
with the file's root stretched over the canvas.

    python3 tools/ui_layout.py assets/UI/PlayUI.json TopBar/SettingButton
"""

import json
import sys

SCREEN = (720.0, 1280.0)


def rect_in(parent, rt):
    """The element's rectangle (x, y, w, h; origin bottom left) inside its parent's rectangle."""
    px, py, pw, ph = parent
    amin = rt.get("anchorMin", [0.5, 0.5])
    amax = rt.get("anchorMax", [0.5, 0.5])
    pivot = rt.get("pivot", [0.5, 0.5])
    pos = rt.get("anchoredPosition", [0, 0])
    size_delta = rt.get("sizeDelta", [100, 100])
    size = [(amax[i] - amin[i]) * (pw, ph)[i] + size_delta[i] for i in range(2)]
    ref = [(px, py)[i] + (pw, ph)[i] * (amin[i] + (amax[i] - amin[i]) * pivot[i]) for i in range(2)]
    at = [ref[i] + pos[i] for i in range(2)]
    lo = [at[i] - pivot[i] * size[i] for i in range(2)]
    if "offsetMin" in rt or "offsetMax" in rt:
        omin = rt.get("offsetMin")
        omax = rt.get("offsetMax")
        a_lo = [(px, py)[i] + (pw, ph)[i] * amin[i] for i in range(2)]
        a_hi = [(px, py)[i] + (pw, ph)[i] * amax[i] for i in range(2)]
        hi = [lo[i] + size[i] for i in range(2)]
        if omin:
            lo = [a_lo[i] + omin[i] for i in range(2)]
        if omax:
            hi = [a_hi[i] + omax[i] for i in range(2)]
        size = [hi[i] - lo[i] for i in range(2)]
    return (lo[0], lo[1], size[0], size[1])


def rect_transform(node):
    for c in node.get("components", []):
        if c.get("type") == "RectTransform":
            return c
    return {}


def canvas_scale(width, height):
    """Screen pixels per canvas unit: the canvas scales with the screen, halfway between matching
    the reference width and the reference height (geometric mean of the two ratios)."""
    return ((width / SCREEN[0]) * (height / SCREEN[1])) ** 0.5


def centre_of(root, path, screen=SCREEN, unsafe_top=0):
    """Window position (x, y from the top left, in pixels of a `screen`-sized window) of the centre
    of the element at `path` below `root`; `unsafe_top` pixels are taken off the top of the root
    (a root fitted below the unsafe strip). KeyError naming the missing step."""
    scale = canvas_scale(*screen)
    canvas = (screen[0] / scale, screen[1] / scale)
    node = root
    rect = rect_in((0.0, 0.0) + canvas, {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    rect = (rect[0], rect[1], rect[2], rect[3] - unsafe_top / scale)
    for name in path.split("/"):
        children = [c for c in node.get("children", []) if c.get("name") == name]
        if not children:
            raise KeyError("no element %s under %s" % (name, node.get("name")))
        node = children[0]
        rect = rect_in(rect, rect_transform(node))
    x, y, w, h = rect
    return round((x + w / 2) * scale), round(screen[1] - (y + h / 2) * scale)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        root = json.load(f)
    try:
        x, y = centre_of(root, argv[2])
    except KeyError as e:
        print("%s: %s" % (argv[1], e.args[0]), file=sys.stderr)
        return 1
    print("%d %d" % (x, y))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
