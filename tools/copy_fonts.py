#!/usr/bin/env python3
"""Copies the faces the game draws its texts with from Debian's fonts-dejavu-core into
assets/Font/, with the package's licence beside them, so the game reads its fonts from its own
assets and never from the machine's font folders.

    python3 tools/copy_fonts.py [--check]

"Font/Default" is DejaVu Sans and "Font/Bold" DejaVu Sans Bold, byte for byte (the fonts are not
modified, which their licence requires of copies that keep the DejaVu names inside the files).
--check writes nothing and exits 1 when assets/Font/ differs from the installed package.
Standard library only; the same bytes every run for the same package version.
"""

import filecmp
import os
import shutil
import subprocess
import sys

from kit import asset_dir

PACKAGE = "fonts-dejavu-core"
SOURCE_DIR = "/usr/share/fonts/truetype/dejavu"
COPYRIGHT = "/usr/share/doc/%s/copyright" % PACKAGE

# Resource name under Font/ -> file of the package.
FACES = {
    "Default.ttf": "DejaVuSans.ttf",
    "Bold.ttf": "DejaVuSans-Bold.ttf",
}
LICENCE_NAME = "LICENSE-DejaVu.txt"


def package_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE],
                             capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None


def copies():
    """(source, destination) pairs, the licence last."""
    out_dir = asset_dir("Font")
    pairs = [(os.path.join(SOURCE_DIR, src), os.path.join(out_dir, dst)) for dst, src in FACES.items()]
    pairs.append((COPYRIGHT, os.path.join(out_dir, LICENCE_NAME)))
    return pairs


def main(argv):
    check = argv == ["--check"]
    if argv and not check:
        print("usage: python3 tools/copy_fonts.py [--check]", file=sys.stderr)
        return 2
    missing = [src for src, _ in copies() if not os.path.isfile(src)]
    if missing:
        print("missing %s; install the package %s (scripts/setup.sh does)" % (", ".join(missing), PACKAGE),
              file=sys.stderr)
        return 1
    differs = [dst for src, dst in copies() if not (os.path.isfile(dst) and filecmp.cmp(src, dst, shallow=False))]
    if check:
        for dst in differs:
            print("%s differs from %s %s" % (os.path.relpath(dst), PACKAGE, package_version() or "?"))
        return 1 if differs else 0
    os.makedirs(asset_dir("Font"), exist_ok=True)
    for src, dst in copies():
        # copyfile, not copy2: no time stamps or modes from the system, so a re-run changes nothing.
        shutil.copyfile(src, dst)
        print("%s <- %s" % (os.path.relpath(dst), src))
    print("from %s %s" % (PACKAGE, package_version() or "(version unknown)"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
