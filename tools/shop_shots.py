#!/usr/bin/env python3
"""Screenshots of the shop and of the worn items for review, through headless replays of scripted taps.

    python3 tools/shop_shots.py SWINGCUT [--out DIR] [NAME ...]

Like review_shots.py: each shot writes an input recording (taps at positions read from the shop's
layout), replays it headless with a fixed frame time from the play scene and keeps the last frame
as DIR/NAME.png (default DIR: /tmp/shop-review). Never writes into assets/. Names:
  blades, outfits, page2, unlocked  the shop (level 9: two blades on offer), its outfit tab, its
                                    second page of blades, after the unlock button
  cells                             blade 2 owned besides blade 1: a selected, an owned, an offered
                                    and locked cells side by side
  worn                              back on the play screen wearing the unlocked blade and outfit
  filling, reached                  the victory view of level 2, the unlock plane filling, then reached
  tall, large                       the shop at 720 x 1560 with --safe-area-top 80, and at 1080 x 1920
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, HERE)
import review_shots  # noqa: E402
import ui_layout  # noqa: E402

HEIGHT = 1280
# Saved data a shot starts from (the store's own file format).
PREFS = {"cells": {"unlock_3": {"string": "true"}}}


def shop_at(path):
    """Screen position (origin bottom left) of an element of the shop's interface, "ShopUI/…"."""
    with open(os.path.join(ASSETS, "Scenes", "ShopScene.json"), encoding="utf-8") as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    x, y_top = ui_layout.centre_of({"children": canvas["children"]}, path)
    return x, HEIGHT - y_top


def sign(index, count):
    """The page signs are laid out at run time, 46 apart and centred on their row."""
    x, y = shop_at("ShopUI/Card/PageSigns0")
    return x + round((index - (count - 1) / 2) * 46), y


def shots():
    shop = review_shots.at("PlayUI", "ShopButton")
    tab2 = shop_at("ShopUI/Card/Tabs/Tab1")
    unlock = shop_at("ShopUI/Card/UnlockButton")
    back = shop_at("ShopUI/TopBar/BackButton")
    play = ["--level", "9"]
    return {
        "blades": (90, review_shots.taps((20, shop)), play),
        "cells": (90, review_shots.taps((20, shop)), play),
        "outfits": (110, review_shots.taps((20, shop), (60, tab2)), play),
        "page2": (110, review_shots.taps((20, shop), (60, sign(1, 2))), play),
        "unlocked": (110, review_shots.taps((20, shop), (60, unlock)), play),
        "worn": (200, review_shots.taps((20, shop), (60, unlock), (90, tab2), (120, unlock), (150, back)), play),
        # The autopilot's own input up to just before it takes the reward, replayed without it, so
        # the victory view stays up for the whole fill.
        "filling": (1845, "autoplay:1830", ["--level", "2"]),
        "reached": (1900, "autoplay:1830", ["--level", "2"]),
        # Started in the shop: the recorded taps are in 720 x 1280 pixels.
        "tall": (60, {}, play + ["--scene", "ShopScene", "--size", "720x1560", "--safe-area-top", "80"]),
        "large": (60, {}, play + ["--scene", "ShopScene", "--size", "1080x1920"]),
    }


def main(argv):
    args = argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    exe, args = args[0], args[1:]
    out = "/tmp/shop-review"
    if args[:1] == ["--out"]:
        out, args = args[1], args[2:]
    table = shots()
    names = args or list(table)
    unknown = [n for n in names if n not in table]
    if unknown:
        print("unknown shot(s): %s (known: %s)" % (", ".join(unknown), ", ".join(table)), file=sys.stderr)
        return 2
    os.makedirs(out, exist_ok=True)
    status = 0
    for name in names:
        frames, events, extra = table[name]
        work = tempfile.mkdtemp(prefix="shop-review-")
        try:
            rec = os.path.join(work, "input.jsonl")
            if isinstance(events, str):
                record_frames = events.split(":")[1]
                subprocess.run([exe, "--headless", "--assets", ASSETS, "--data-dir", os.path.join(work, "rec"), "--seed",
                                "1", "--autoplay", "--frames", record_frames, "--record", rec, "--quiet"] + extra,
                               capture_output=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"), check=True)
                events = None
            with open(rec, "a" if events is None else "w", encoding="utf-8") as f:
                if events is None:
                    events = {}
                else:
                    f.write(json.dumps({"swingcutInput": 1, "width": 720, "height": HEIGHT}) + "\n")
                for frame in sorted(events):
                    f.write(json.dumps({"frame": frame, "events": events[frame]}) + "\n")
            png = os.path.join(out, name + ".png")
            if name in PREFS:
                os.makedirs(os.path.join(work, "data"), exist_ok=True)
                with open(os.path.join(work, "data", "prefs.json"), "w", encoding="utf-8") as f:
                    json.dump({"entries": PREFS[name]}, f)
            cmd = [exe, "--headless", "--assets", ASSETS, "--data-dir", os.path.join(work, "data"), "--seed", "1",
                   "--frames", str(frames), "--screenshot", png, "--replay", rec] + extra
            env = dict(os.environ, SDL_AUDIODRIVER="dummy")
            r = subprocess.run(cmd, capture_output=True, text=True, env=env)
            errors = [line for line in r.stderr.splitlines() if "[error]" in line]
            print("%-9s %s%s" % (name, png if r.returncode == 0 else "FAILED (%d)" % r.returncode,
                                 "  " + errors[0] if errors else ""))
            status |= r.returncode != 0
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if status else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
