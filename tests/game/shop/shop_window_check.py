#!/usr/bin/env python3
"""Helper and judge of shop_window_test.sh.

    shop_window_check.py at ASSETS NAME       window pixels "x y" (from the top left) of a control
    shop_window_check.py prefs FILE           writes the saved data the run starts from
    shop_window_check.py judge WORK ASSETS SWINGCUT

The judge reads the window run's log and saved data, and replays the input the window really
delivered headless (the run is deterministic at a fixed frame time and seed) up to moments after
the drag and after the sign click, to look at the page signs on those frames.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "..", "tools")
sys.path.insert(0, TOOLS)
from sdf2d import read_png  # noqa: E402
import ui_layout  # noqa: E402

HEIGHT = 1280
MONEY = 250
SIGN_SPACING = 46  # the shop's page signs, laid out at run time


def shop_centre(assets, path):
    with open(os.path.join(assets, "Scenes", "ShopScene.json"), encoding="utf-8") as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    return ui_layout.centre_of({"children": canvas["children"]}, path)


def position(assets, name):
    if name == "shop-button":
        with open(os.path.join(assets, "UI", "PlayUI.json"), encoding="utf-8") as f:
            return ui_layout.centre_of(json.load(f), "ShopButton")
    if name.startswith("sign"):
        x, y = shop_centre(assets, "ShopUI/Card/PageSigns0")
        return x + round((int(name[4:]) - 0.5) * SIGN_SPACING), y  # two pages of blades
    paths = {"box": "ShopUI/Card/BoxMask", "unlock": "ShopUI/Card/UnlockButton",
             "cell1": "ShopUI/Card/BoxMask/Box0/ZeroPage/Cell_1", "back": "ShopUI/TopBar/BackButton"}
    return shop_centre(assets, paths[name])


def write_prefs(path):
    entries = {"Level": {"int": 9}, "unlock_3": {"string": "true"},
               "data_center": {"string": json.dumps({"keys": ["Money"], "values": [MONEY]}, separators=(",", ":"))}}
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"entries": entries}, f)


def pixel(png, x, y):
    w, h, rows = read_png(png)
    return tuple(rows[y][x * 4 + i] for i in range(3))


def is_gold(c):
    r, g, b = c
    return r > 200 and g > 120 and b < 130


def clicks(recording):
    """(press frame, release frame) of each press in the recording, in order."""
    with open(recording, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f if line.strip()]
    out, press = [], None
    for line in lines[1:]:
        for e in line.get("events", []):
            if e.get("kind") in ("MouseDown", "TouchDown"):
                press = line["frame"]
            elif e.get("kind") in ("MouseUp", "TouchUp") and press is not None:
                out.append((press, line["frame"]))
                press = None
    return out


def replay(work, assets, exe, recording, frames, name):
    png = os.path.join(work, name + ".png")
    data = os.path.join(work, name + "-data")
    os.makedirs(data, exist_ok=True)
    write_prefs(os.path.join(data, "prefs.json"))
    cmd = [exe, "--headless", "--assets", assets, "--data-dir", data, "--seed", "1", "--fixed-dt", "0.016666667",
           "--frames", str(frames), "--screenshot", png, "--replay", recording, "--quiet"]
    subprocess.run(cmd, check=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"), capture_output=True)
    return png


def judge(work, assets, exe):
    failures = []

    def expect(ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            failures.append(what)

    with open(os.path.join(work, "run.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    shown = [line.split("ExhibitionManager: ")[1].split(" on the")[0] for line in log.splitlines()
             if "on the turntable" in line]
    worn = [line.split("the runner wears ")[1] for line in log.splitlines() if "the runner wears" in line]
    expect(len(worn) >= 1 and worn[0] == "Blade_1 and Outfit_1", "the play screen starts with blade 1: %s" % worn[:1])
    expect(shown[:1] == ["Model/Blade_1"], "the shop opens with the worn blade on the turntable: %s" % shown[:1])
    expect("Model/Blade_3" in shown, "the unlock wears blade 3, the one item on offer: %s" % shown)
    expect(shown[-1:] == ["Model/Blade_2"], "a click on blade 2's cell puts it on the turntable: %s" % shown[-1:])
    expect(len(worn) >= 2 and worn[-1] == "Blade_2 and Outfit_1", "back on the play screen the runner wears "
           "blade 2: %s" % worn[-1:])

    with open(os.path.join(work, "data", "prefs.json"), encoding="utf-8") as f:
        saved = json.load(f)["entries"]
    expect(saved.get("unlock_5") == {"string": "true"}, "blade 3 (id 5) is stored unlocked")
    expect(saved.get("chosen_blade") == {"int": 3}, "blade 2 (id 3) is the stored choice: %s" % saved.get("chosen_blade"))
    money = json.loads(saved.get("data_center", {}).get("string", "{}"))
    expect(money.get("values") == [MONEY], "the money is unchanged: %s" % money)

    presses = clicks(os.path.join(work, "input.rec"))
    expect(len(presses) == 6, "six presses reached the game (shop, drag, sign, unlock, cell, back): %d" % len(presses))
    if len(presses) == 6:
        rec = os.path.join(work, "input.rec")
        sign0 = position(assets, "sign0")
        sign1 = position(assets, "sign1")
        after_drag = replay(work, assets, exe, rec, presses[1][1] + 20, "after-drag")
        expect(is_gold(pixel(after_drag, *sign1)) and not is_gold(pixel(after_drag, *sign0)),
               "after the drag the second sign is current: %s %s" % (pixel(after_drag, *sign0), pixel(after_drag, *sign1)))
        after_sign = replay(work, assets, exe, rec, presses[2][1] + 30, "after-sign")
        expect(is_gold(pixel(after_sign, *sign0)) and not is_gold(pixel(after_sign, *sign1)),
               "a click on the first sign slides back: %s %s" % (pixel(after_sign, *sign0), pixel(after_sign, *sign1)))
    return 1 if failures else 0


def main(argv):
    if argv[1:2] == ["at"]:
        print("%d %d" % position(argv[2], argv[3]))
        return 0
    if argv[1:2] == ["prefs"]:
        write_prefs(argv[2])
        return 0
    if argv[1:2] == ["judge"]:
        return judge(argv[2], argv[3], argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
