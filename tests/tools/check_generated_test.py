#!/usr/bin/env python3
"""The generated-assets check passes a tree its generators reproduce and names each kind of fault."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_generated.py")

# A generator in the layout of tools/: writes next to itself into ../assets.
TOOL = """import os, sys
out = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
for name, text in {files!r}.items():
    os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
    open(os.path.join(out, name), "w").write(text)
sys.exit({status})
"""


def check(committed, tools):
    with tempfile.TemporaryDirectory() as root:
        for name, text in committed.items():
            os.makedirs(os.path.dirname(os.path.join(root, "assets", name)), exist_ok=True)
            open(os.path.join(root, "assets", name), "w").write(text)
        os.makedirs(os.path.join(root, "tools"))
        for name, (files, status) in tools.items():
            open(os.path.join(root, "tools", name), "w").write(TOOL.format(files=files, status=status))
        before = {n: open(os.path.join(root, "assets", n)).read() for n in committed}
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        after = {n: open(os.path.join(root, "assets", n)).read() for n in committed}
        assert before == after, "the check wrote into the tree it checks"
        return run.returncode, run.stdout


def main():
    ok = True
    committed = {"Sprite/a.png": "A", "Sound/b.wav": "B", "UI/hand.json": "by hand"}
    cases = [
        ("reproduced", {"make_a.py": ({"Sprite/a.png": "A"}, 0), "make_b.py": ({"Sound/b.wav": "B"}, 0),
                        "helper.py": ({"UI/hand.json": "overwritten"}, 0)}, 0, []),
        ("changed", {"make_a.py": ({"Sprite/a.png": "A2"}, 0)}, 1, ["assets/Sprite/a.png: differs"]),
        ("missing", {"make_a.py": ({"Sprite/new.png": "N"}, 0)}, 1, ["assets/Sprite/new.png: written by"]),
        ("failing", {"make_a.py": ({}, 3)}, 1, ["tools/make_a.py: exits with 3"]),
    ]
    for name, tools, status, expected in cases:
        got_status, out = check(committed, tools)
        lines = out.splitlines()
        if got_status != status or len(lines) != len(expected) or any(
                not any(line.startswith(e) for line in lines) for e in expected):
            print(f"{name}: status {got_status}, output:\n{out}")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
