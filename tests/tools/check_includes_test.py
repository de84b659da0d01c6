#!/usr/bin/env python3
"""The layering check finds every kind of forbidden include in a small tree, and only those."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")

# path -> includes; the comment after each says whether the checker must flag it.
TREE = {
    "engine/core/log.h": ['"engine/core/math.h"'],                       # fine
    "engine/ui/button.cpp": ['"game/common/constants.h"'],               # engine -> game
    "game/common/lin.h": ['"engine/core/log.h"', '"game/common/x.h"'],   # fine
    "game/common/data.cpp": ['"game/flow/game_manager.h"'],             # common -> flow
    "game/world/player.cpp": ['"game/common/play_session.h"',            # fine
                              '"game/flow/level_scene.h"'],              # subsystem -> flow
    "game/shop/panel.cpp": ['"game/world/player.h"'],                    # subsystem -> subsystem
    "game/interface/toast.h": ['<vector>', '"fmt/format.h"'],            # fine: outside the tree
    "game/flow/game_manager.cpp": ['"game/world/player.h"',              # fine
                                   '"game/run/run_hooks.h"'],            # anything -> run
    "game/run/autopilot.cpp": ['"game/flow/game_manager.h"'],           # fine
    "game/install.cpp": ['"game/shop/panel.h"'],                         # fine
}
EXPECTED = {
    "engine/ui/button.cpp:1",
    "game/common/data.cpp:1",
    "game/world/player.cpp:2",
    "game/shop/panel.cpp:1",
    "game/flow/game_manager.cpp:2",
}


def main():
    with tempfile.TemporaryDirectory() as root:
        for path, includes in TREE.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write("".join(f"#include {i}\n" for i in includes))
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        flagged = {":".join(line.split(":")[:2]) for line in run.stdout.splitlines() if line}
        ok = True
        if run.returncode != 1:
            print(f"expected exit status 1, got {run.returncode}\n{run.stderr}")
            ok = False
        if flagged != EXPECTED:
            print("missed:", sorted(EXPECTED - flagged))
            print("flagged wrongly:", sorted(flagged - EXPECTED))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
