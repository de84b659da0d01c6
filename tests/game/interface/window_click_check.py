#!/usr/bin/env python3
"""Judges the two window runs of window_click_test.sh from their reports and last frames.

    window_click_check.py WORK_DIR ASSETS_DIR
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


def is_button_green(c):
    r, g, b = c
    return g > r + 40 and g > b + 40


def is_cream(c):
    r, g, b = c
    return r > 225 and g > 205 and b > 160 and r >= b


def blade_masses(image):
    """Near-white pixels (the blade) in a band just above the runner's head: left of, in line with
    and right of the runner. A straight arm holds the blade upright in line with the runner; a turned
    one lays it across to one side."""
    w, h, rows = image
    left = mid = right = 0
    for y in range(470, min(h, 670), 2):
        row = rows[y]
        for x in range(160, min(w, 560), 2):
            if row[x * 4] > 240 and row[x * 4 + 1] > 240 and row[x * 4 + 2] > 240:
                if x < 320:
                    left += 1
                elif x < 400:
                    mid += 1
                else:
                    right += 1
    return left, mid, right


def centre(assets, path):
    out = subprocess.check_output([sys.executable, os.path.join(HERE, "..", "..", "..", "tools", "ui_layout.py"),
                                   os.path.join(assets, "UI", "PlayUI.json"), path], text=True)
    x, y = out.split()
    return int(x), int(y)


def main(argv):
    work, assets = argv[1], argv[2]
    failures = []
    sx, sy = centre(assets, "StartButton")
    # a patch on the button's face left of its label
    start_patch = (sx - 100, sy + 20, sx + 100, sy + 32)  # the face below the label

    started = starts(os.path.join(work, "start.json"))
    if len(started) != 1:
        failures.append("the click on the start button sent %d start events, expected 1" % len(started))
    start_frame = read_png(os.path.join(work, "start.png"))
    if is_button_green(mean_rgb(start_frame, *start_patch)):
        failures.append("after the click on start, the start button is still on screen")
    left, mid, right = blade_masses(start_frame)
    if mid < 100 or max(left, right) * 3 > mid:
        failures.append("the arm turned after the click on start (blade pixels left %d, middle %d, right %d)"
                        % (left, mid, right))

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
