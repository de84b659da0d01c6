#!/usr/bin/env python3
"""Fails on an include that breaks the layering of engine/ and game/.

    python3 tools/check_includes.py [--root DIR] [--graph]

The build enforces these rules for every file it compiles in its own library (each engine and game
folder is a library that sees only the headers of what it links). What it cannot see is a header
that only a higher floor compiles: game/world/x.h including game/flow/y.h builds as long as only
game/flow's sources include x.h, because they compile it with flow's include path. This check
reads every file, compiled or not, so that slip fails here before a lower floor includes x.h.

The rules (game/README.md explains them):
  - engine/ never includes game/;
  - game/common includes only the engine and game/common;
  - game/world, game/shop and game/interface include the engine, game/common and their own folder,
    never each other and never game/flow;
  - game/flow (the top floor of the game) includes anything in game/ but game/run;
  - game/run (the executable's side) includes anything; nothing else in game/ includes game/run;
  - the files directly in game/ (install, registration) include anything in game/ but game/run.

--root checks another tree laid out the same way (the tests use a small one with faults in it).
--graph prints the folder-to-folder includes that exist, with their counts, after the check.
Exit status 1 and one line per fault ("file:line: includes X: why") when a rule is broken.
Standard-library Python 3 only.
"""
import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SUBSYSTEMS = {"world", "shop", "interface"}


def folder_of(path):
    """'engine', 'game/<folder>', 'game' (files directly in game/) or None for other trees."""
    parts = path.split("/")
    if parts[0] == "engine":
        return "engine"
    if parts[0] == "game":
        return "game/" + parts[1] if len(parts) > 2 else "game"
    return None


def fault(source, target):
    """Why `source`'s folder may not include `target`'s, or None when it may."""
    if target is None:
        return None  # outside engine/ and game/ (third-party or generated headers)
    if source == "engine":
        return "the engine knows nothing of the game" if target != "engine" else None
    if target == "engine" or target == source:
        return None
    if target == "game/run" and source != "game/run":
        return "game/run is the executable's side; nothing in the game includes it"
    if source == "game/common":
        return "game/common is the floor: it includes only the engine and itself"
    sub = source[len("game/"):] if source.startswith("game/") else None
    if sub in SUBSYSTEMS:
        if target == "game/common":
            return None
        if target == "game/flow":
            return "a subsystem reads the running level from game/common/play_session.h and raises events for game/flow"
        return "subsystems never include each other (share through game/common)"
    return None  # game/flow, game/run and the files directly in game/


def scan(root):
    faults, edges = [], collections.Counter()
    for top in ("engine", "game"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source = folder_of(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1))
                        if target is not None and target != source:
                            edges[(source, target)] += 1
                        why = fault(source, target)
                        if why:
                            faults.append(f"{rel}:{number}: includes {m.group(1)}: {why}")
    return faults, edges


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--graph", action="store_true", help="print the folder includes after the check")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.root, "game")):
        print(f"check_includes: {args.root} has no game/ folder", file=sys.stderr)
        return 2
    faults, edges = scan(args.root)
    for line in faults:
        print(line)
    if args.graph:
        for (source, target), count in sorted(edges.items()):
            if source.startswith("game") or target.startswith("game"):
                print(f"{source} -> {target}  ({count})")
    if faults:
        print(f"check_includes: {len(faults)} forbidden include(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
