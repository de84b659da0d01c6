#!/usr/bin/env python3
"""Screenshots of every play-scene screen for review, through headless replays of scripted taps.

    python3 tools/review_shots.py SWINGCUT [--out DIR] [NAME ...]

Each shot writes an input recording (taps as a finger would make them, at positions read from the
screens' layout files), replays it headless with a fixed frame time and keeps the last frame as
DIR/NAME.png (default DIR: /tmp/review). Never writes into assets/. Names: idle, running, victory,
settings, testing, toast, emoji, safe (--safe-area-top 80).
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
import ui_layout  # noqa: E402

HEIGHT = 1280


def at(layout, path):
    """Screen position (origin bottom left, as input uses) of an element's centre."""
    with open(os.path.join(ASSETS, "UI", layout + ".json"), encoding="utf-8") as f:
        node = json.load(f)
    x, y_top = ui_layout.centre_of(node, path)
    return x, HEIGHT - y_top


def taps(*items):
    """(frame, (x, y)) pairs → the recording's frame lines: press on the frame, release two later."""
    frames = {}
    for frame, (x, y) in items:
        frames.setdefault(frame, []).extend([{"kind": "MouseMove", "finger": 0, "x": x, "y": y},
                                             {"kind": "MouseDown", "finger": 0, "x": x, "y": y}])
        frames.setdefault(frame + 2, []).append({"kind": "MouseUp", "finger": 0, "x": x, "y": y})
    return frames


def shots():
    start = at("PlayUI", "StartButton")
    settings = at("PlayUI", "TopBar/SettingButton")
    bug = at("TestingPanel", "ShowPanelButton")
    toast = at("TestingPanel", "Panel/Board/Tests/Toast")
    happy = at("TestingPanel", "Panel/Board/Tests/Happy")
    backdrop = (40, 30)
    return {
        "idle": (30, {}, []),
        "running": (100, taps((30, start)), []),
        "victory": (1660, {}, ["--autoplay"]),
        "settings": (80, taps((30, settings)), []),
        "testing": (80, taps((30, bug)), []),
        "toast": (100, taps((30, bug), (60, toast), (66, backdrop)), []),
        "emoji": (110, taps((30, bug), (60, happy), (66, backdrop)), []),
        "safe": (30, {}, ["--safe-area-top", "80"]),
    }


def main(argv):
    args = argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    exe, args = args[0], args[1:]
    out = "/tmp/review"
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
        work = tempfile.mkdtemp(prefix="review-")
        try:
            rec = os.path.join(work, "input.jsonl")
            with open(rec, "w", encoding="utf-8") as f:
                f.write(json.dumps({"swingcutInput": 1, "width": 720, "height": HEIGHT}) + "\n")
                for frame in sorted(events):
                    f.write(json.dumps({"frame": frame, "events": events[frame]}) + "\n")
            png = os.path.join(out, name + ".png")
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
