#!/usr/bin/env python3
"""Judges the two window runs of window_click_test.sh from their reports and last frames.

    window_click_check.py WORK_DIR ASSETS_DIR SWINGCUT
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from sdf2d import read_png  # noqa: E402


def starts(report_path):
    """The progression start events of a run's report."""
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    out = []
    for e in report.get("events", []):
        if e.get("service") != "progression":
            continue
        values = [str(v).lower() for k, v in e.items() if k != "service"]
        if any(v == "start" or v.endswith("start") for v in values):
            out.append(e)
    return out


def mean_rgb(image, x0, y0, x1, y1):
    """Mean colour of the window rectangle x0..x1, y0..y1 (pixels from the top left)."""
    w, h, rows = image
    total = [0, 0, 0]
    n = 0
    for y in range(max(0, y0), min(h, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(w, x1)):
            for i in range(3):
                total[i] += row[x * 4 + i]
            n += 1
    return [t / max(n, 1) for t in total]


def is_cream(c):
    r, g, b = c
    return r > 225 and g > 205 and b > 160 and r >= b


def ideal_tap(recording, out):
    """Writes `out`: the recording's first press and release as an ideal tap (press and release at
    the press position, on the same frames), without anything else the window delivered."""
    with open(recording, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f if line.strip()]
    press = release = None
    for line in lines[1:]:
        for e in line.get("events", []):
            if press is None and e.get("kind") in ("MouseDown", "TouchDown"):
                press = (line["frame"], e)
            elif press is not None and release is None and e.get("kind") in ("MouseUp", "TouchUp"):
                release = (line["frame"], e)
    if press is None or release is None:
        return False
    down = dict(press[1])
    up = dict(release[1], x=down["x"], y=down["y"])
    move = {"kind": "MouseMove", "finger": down.get("finger", 0), "x": down["x"], "y": down["y"]}
    with open(out, "w", encoding="utf-8") as f:
        f.write(json.dumps(lines[0]) + "\n")
        f.write(json.dumps({"frame": press[0], "events": [move, down]}) + "\n")
        f.write(json.dumps({"frame": release[0], "events": [up]}) + "\n")
    return True


def replay(exe, assets, recording, png, data):
    cmd = [exe, "--headless", "--assets", assets, "--data-dir", data, "--seed", "1", "--frames", "240",
           "--replay", recording, "--screenshot", png]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    return subprocess.run(cmd, capture_output=True, text=True, env=env).returncode == 0


def differing_pixels(a, b, threshold=40):
    wa, ha, ra = a
    wb, hb, rb = b
    if (wa, ha) != (wb, hb):
        return wa * ha
    n = 0
    for y in range(ha):
        row_a, row_b = ra[y], rb[y]
        for i in range(0, wa * 4, 4):
            if max(abs(row_a[i + k] - row_b[i + k]) for k in range(3)) > threshold:
                n += 1
    return n


def main(argv):
    work, assets, exe = argv[1], argv[2], argv[3]
    failures = []

    started = starts(os.path.join(work, "start.json"))
    if len(started) != 1:
        failures.append("the click on the start button sent %d start events, expected 1" % len(started))
    real_png = os.path.join(work, "start-real.png")
    ideal_png = os.path.join(work, "start-ideal.png")
    ideal_rec = os.path.join(work, "start-ideal.rec")
    if not ideal_tap(os.path.join(work, "start.rec"), ideal_rec):
        failures.append("the window recorded no press and release")
    elif not (replay(exe, assets, os.path.join(work, "start.rec"), real_png, os.path.join(work, "replay-real"))
              and replay(exe, assets, ideal_rec, ideal_png, os.path.join(work, "replay-ideal"))):
        failures.append("a headless replay of the start click failed")
    else:
        n = differing_pixels(read_png(real_png), read_png(ideal_png))
        if n > 200:
            failures.append("the real click did more than an ideal tap: %d pixels differ after it (did the arm turn?)" % n)

    if starts(os.path.join(work, "settings.json")):
        failures.append("the click on the settings button started the run")
    settings_frame = read_png(os.path.join(work, "settings.png"))
    # the settings board is a cream card in the middle of the screen, over a dimmed game
    board = mean_rgb(settings_frame, 100, 800, 140, 840)
    if not is_cream(board):
        failures.append("the settings panel is not shown after the click on settings (colour %s)" % board)

    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("window clicks: start starts the run, settings opens the panel")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
