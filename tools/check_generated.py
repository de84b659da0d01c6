#!/usr/bin/env python3
"""Fails when regenerating the generated assets would change the tree.

    python3 tools/check_generated.py [--root DIR] [--list]

Every content generator is a tools/make_*.py that writes into assets/ next to it (tools/README.md).
This copies tools/ and assets/ into a scratch folder, runs each generator there with no arguments
(all of its output), and compares every file they wrote with the committed one: a generated file
that differs, or one the tree lacks, is a fault ("assets/Sprite/coin.png: differs from what
tools/make_sprites.py writes"). A generator that fails is a fault too. The tree itself is never
written. A new generator is checked as soon as it is named make_*.py.

--list prints, per generator, the files it writes into an empty assets folder (what
assets/README.md calls generated; a generator leaves an unchanged file alone, so the check's own
pass cannot tell all of them).
--root checks another tree laid out the same way. Standard-library Python 3 only.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def snapshot(folder):
    """relative path -> modification time in ns, for every file under `folder`."""
    out = {}
    for dirpath, _, filenames in os.walk(folder):
        for name in filenames:
            full = os.path.join(dirpath, name)
            out[os.path.relpath(full, folder).replace(os.sep, "/")] = os.stat(full).st_mtime_ns
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--list", action="store_true", help="print the files each generator writes")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    tools = sorted(n for n in os.listdir(os.path.join(root, "tools")) if n.startswith("make_") and n.endswith(".py"))
    if not tools:
        print(f"check_generated: no tools/make_*.py under {root}", file=sys.stderr)
        return 2
    faults = []
    with tempfile.TemporaryDirectory(prefix="check_generated_") as scratch:
        # copy2 keeps the modification times, so a file a generator writes shows by its new time.
        shutil.copytree(os.path.join(root, "tools"), os.path.join(scratch, "tools"), copy_function=shutil.copy2)
        shutil.copytree(os.path.join(root, "assets"), os.path.join(scratch, "assets"), copy_function=shutil.copy2)
        assets = os.path.join(scratch, "assets")
        written_by = {}
        for tool in tools:
            before = snapshot(assets)
            run = subprocess.run([sys.executable, os.path.join("tools", tool)], cwd=scratch, capture_output=True, text=True)
            if run.returncode != 0:
                faults.append(f"tools/{tool}: exits with {run.returncode}: {run.stderr.strip()[-500:]}")
                continue
            after = snapshot(assets)
            for rel, mtime in after.items():
                if before.get(rel) != mtime:
                    written_by.setdefault(rel, tool)
        for rel, tool in sorted(written_by.items()):
            committed = os.path.join(root, "assets", rel)
            if not os.path.exists(committed):
                faults.append(f"assets/{rel}: written by tools/{tool} but not in the tree")
            elif not filecmp.cmp(committed, os.path.join(assets, rel), shallow=False):
                faults.append(f"assets/{rel}: differs from what tools/{tool} writes")
    if args.list:
        for tool in tools:
            with tempfile.TemporaryDirectory(prefix="list_generated_") as scratch:
                shutil.copytree(os.path.join(root, "tools"), os.path.join(scratch, "tools"))
                os.makedirs(os.path.join(scratch, "assets"))
                run = subprocess.run([sys.executable, os.path.join("tools", tool)], cwd=scratch, capture_output=True)
                files = sorted(snapshot(os.path.join(scratch, "assets")))
                note = "" if run.returncode == 0 else f" (exits with {run.returncode} without the committed assets)"
                print(f"tools/{tool}: {len(files)} files{note}")
                for rel in files:
                    print(f"  assets/{rel}")
    for line in faults:
        print(line)
    if faults:
        print(f"check_generated: {len(faults)} fault(s); rerun the generator and commit its output", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
