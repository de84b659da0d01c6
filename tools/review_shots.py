#!/usr/bin/env python3
"""Screenshots of every play-scene screen for review, through headless replays of scripted taps.

    python3 tools/review_shots.py SWINGCUT [--out DIR] [--size WxH] [--safe-area-top PX] [NAME ...]

Each shot writes an input recording (taps as a finger would make them, at positions read from the
screens' layout files), replays it headless with a fixed frame time and keeps the last frame as
DIR/NAME.png (default DIR: /tmp/review). Never writes into assets/. Taps are aimed for the given
window size (default 720x1280) and unsafe top strip. Names: idle (level 3), running, stick (a finger
held down mid-swing), cuts, settings-run and settings-run-later (settings opened during the run, the
same view 270 frames later), finale, finale-late, victory, victory-testing (with the testers' panel
on), settings, switch-track (a tap on the sound
switch's track, off its knob), testing, toast, emoji, emoji-panel (the face over the open testing panel).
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

# Layouts fitted below the unsafe strip at the top of the screen (they carry SafeArea_All).
FITTED = {"PlayUI", "TestingPanel"}


class Screen:
    """A window size and unsafe top strip, and where an element of a layout sits on it."""

    def __init__(self, width=720, height=1280, unsafe_top=0):
        self.width, self.height, self.unsafe_top = width, height, unsafe_top

    def args(self):
        out = ["--size", "%dx%d" % (self.width, self.height)]
        return out + (["--safe-area-top", str(self.unsafe_top)] if self.unsafe_top else [])

    def at(self, layout, path):
        """Screen position (origin bottom left, as input uses) of an element's centre."""
        with open(os.path.join(ASSETS, "UI", layout + ".json"), encoding="utf-8") as f:
            node = json.load(f)
        top = self.unsafe_top if layout in FITTED else 0
        x, y_top = ui_layout.centre_of(node, path, (self.width, self.height), top)
        return x, self.height - y_top


def taps(*items):
    """(frame, (x, y)) pairs → the recording's frame lines: press on the frame, release two later."""
    frames = {}
    for frame, (x, y) in items:
        frames.setdefault(frame, []).extend([{"kind": "MouseMove", "finger": 0, "x": x, "y": y},
                                             {"kind": "MouseDown", "finger": 0, "x": x, "y": y}])
        frames.setdefault(frame + 2, []).append({"kind": "MouseUp", "finger": 0, "x": x, "y": y})
    return frames


def drag(frames, first, points):
    """A finger put down at points[0] on frame `first`, then moved one point a frame, never lifted."""
    x, y = points[0]
    frames.setdefault(first, []).extend([{"kind": "MouseMove", "finger": 0, "x": x, "y": y},
                                         {"kind": "MouseDown", "finger": 0, "x": x, "y": y}])
    for i, (x, y) in enumerate(points[1:], 1):
        frames.setdefault(first + i, []).append({"kind": "MouseMove", "finger": 0, "x": x, "y": y})
    return frames


def shots(screen, testing):
    """name -> (frames to run, recorded input, extra arguments)."""
    start = screen.at("PlayUI", "StartButton")
    settings = screen.at("PlayUI", "TopBar/SettingButton")
    bug = screen.at("TestingPanel", "ShowPanelButton")
    toast = screen.at("TestingPanel", "Panel/Board/Tests/Toast")
    happy = screen.at("TestingPanel", "Panel/Board/Tests/Happy")
    track = screen.at("SettingsPanel", "Panel/Board/SoundRow/Track")
    # The right end of the sound switch's track, clear of its knob (which rests at the left when on).
    track_end = (track[0] + round(70 * ui_layout.canvas_scale(screen.width, screen.height)), track[1])
    backdrop = (40, 30)
    # A finger on the road below the runner, swinging right and back, still down at the end.
    road = (screen.width // 2, screen.height // 4)
    swing = [(road[0] + round(dx), road[1]) for dx in [0] + [min(i * 12, 150) for i in range(1, 40)]]
    test = ["--testing"] if testing else []
    autoplay = ["--autoplay", "--level", "3"]
    return {
        "idle": (30, {}, ["--level", "3"]),
        "running": (100, taps((30, start)), []),
        "stick": (110, drag(taps((30, start)), 70, swing), []),
        "cuts": (330, {}, autoplay),
        "settings-run": (130, taps((30, start), (100, settings)), []),
        "settings-run-later": (400, taps((30, start), (100, settings)), []),
        "finale": (1262, {}, autoplay),
        "finale-late": (1330, {}, autoplay),
        "victory": (1745, {}, autoplay),
        "victory-testing": (1745, {}, autoplay + test),
        "settings": (80, taps((30, settings)), []),
        "switch-track": (100, taps((30, settings), (60, track_end)), []),
        "testing": (80, taps((30, bug)), test),
        "toast": (100, taps((30, bug), (60, toast), (66, backdrop)), test),
        "emoji": (110, taps((30, bug), (60, happy), (66, backdrop)), test),
        "emoji-panel": (80, taps((30, bug), (60, happy)), test),
    }


def main(argv):
    args = argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    exe, args = args[0], args[1:]
    out = "/tmp/review"
    screen = Screen()
    while args[:1] and args[0] in ("--out", "--size", "--safe-area-top"):
        if args[0] == "--out":
            out = args[1]
        elif args[0] == "--size":
            screen.width, screen.height = (int(v) for v in args[1].split("x"))
        else:
            screen.unsafe_top = int(args[1])
        args = args[2:]
    # Builds without a testing switch show the testing button everywhere.
    helptext = subprocess.run([exe, "--help"], capture_output=True, text=True).stdout
    table = shots(screen, "--testing" in helptext)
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
                f.write(json.dumps({"swingcutInput": 1, "width": screen.width, "height": screen.height}) + "\n")
                for frame in sorted(events):
                    f.write(json.dumps({"frame": frame, "events": events[frame]}) + "\n")
            png = os.path.join(out, name + ".png")
            cmd = [exe, "--headless", "--assets", ASSETS, "--data-dir", os.path.join(work, "data"), "--seed", "1",
                   "--frames", str(frames), "--screenshot", png, "--replay", rec] + screen.args() + extra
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
