#!/usr/bin/env python3
"""Writes the faces the game draws its texts with into assets/Font/: Debian's DejaVu Sans
(fonts-dejavu-core) cut down to the characters the game can show, with the package's licence beside
them, so the game reads its fonts from its own assets and never from the machine's font folders.

    python3 tools/make_fonts.py

"Font/Default" is DejaVu Sans and "Font/Bold" DejaVu Sans Bold, each subset by fontTools' subsetter
(pyftsubset, Debian's python3-fonttools) to CHARACTERS below: all of printable ASCII (every text the
game's code builds, digits, punctuation, "$", "+", "x3"), every character of every string in the
assets' JSON (scene texts, templates, game data), a few typographic marks, U+FFFD (what malformed
UTF-8 draws as) and the missing-glyph box. The full faces are 1.47 MB; the game draws only these.
Hinting and layout tables go: the engine rasterises outlines with stb_truetype, which reads neither.
The Chinese lines of the game are development-log lines, never drawn, and DejaVu has no Chinese.

The subset keeps the DejaVu names: the licence asks only that modified fonts carry no "Bitstream"
or "Vera" in their names, and keeps its notices, which travel in LICENSE-DejaVu.txt and in the
faces' own name table (copyright and licence entries are kept).

fontTools is a Debian package, so it lives in the system's /usr/bin/python3; run under another
interpreter (a pyenv one, for instance) this script runs itself again with that one. The same
bytes every run for the same package versions (the subsetter keeps the source's time stamps).
"""

import json
import os
import shutil
import subprocess
import sys

from kit import ASSETS_DIR, asset_dir

PACKAGE = "fonts-dejavu-core"
SOURCE_DIR = "/usr/share/fonts/truetype/dejavu"
COPYRIGHT = "/usr/share/doc/%s/copyright" % PACKAGE
SYSTEM_PYTHON = "/usr/bin/python3"

# Resource name under Font/ -> file of the package.
FACES = {
    "Default.ttf": "DejaVuSans.ttf",
    "Bold.ttf": "DejaVuSans-Bold.ttf",
}
LICENCE_NAME = "LICENSE-DejaVu.txt"

PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# Marks a text written later is likely to want; a few glyphs each.
TYPOGRAPHY = "\u00a0\u00b7\u00d7\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u00b0\u20ac\u2191\u2193\u2190\u2192"
REPLACEMENT = "\ufffd"


def json_strings(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for key, item in value.items():
            out.update(key)
            json_strings(item, out)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)


def asset_characters(root=ASSETS_DIR):
    """Every character of every string (keys too) in the JSON files under `root`."""
    chars = set()
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(".json"):
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    try:
                        json_strings(json.load(f), chars)
                    except json.JSONDecodeError as e:
                        raise SystemExit("make_fonts: %s is not JSON: %s" % (os.path.relpath(path), e))
    return chars


def characters():
    """The code points the faces keep, sorted; control characters never draw."""
    chars = set(PRINTABLE_ASCII + TYPOGRAPHY + REPLACEMENT) | asset_characters()
    return sorted(ord(c) for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)


def subset(source, destination, unicodes):
    from fontTools import subset as ftsubset  # only where the system's interpreter runs this

    options = ftsubset.Options()
    options.layout_features = []   # no kerning or ligatures: the engine lays out by advances
    options.hinting = False        # stb_truetype ignores hinting instructions
    options.notdef_outline = True  # the missing-glyph box a character outside the subset draws as
    options.glyph_names = False
    options.recalc_timestamp = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # names, copyright, licence and its address
    options.drop_tables = options.drop_tables + ["FFTM", "GDEF", "GPOS", "GSUB", "MATH"]  # unread
    font = ftsubset.load_font(source, options)
    subsetter = ftsubset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    ftsubset.save_font(font, destination, options)
    font.close()


def main(argv):
    if argv:
        print("usage: python3 tools/make_fonts.py", file=sys.stderr)
        return 2
    try:
        import fontTools  # noqa: F401
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
            return subprocess.run([SYSTEM_PYTHON, os.path.abspath(__file__)]).returncode
        print("make_fonts: fontTools is missing; install the package python3-fonttools (scripts/setup.sh does)",
              file=sys.stderr)
        return 1
    sources = [os.path.join(SOURCE_DIR, src) for src in FACES.values()] + [COPYRIGHT]
    missing = [src for src in sources if not os.path.isfile(src)]
    if missing:
        print("make_fonts: missing %s; install the package %s (scripts/setup.sh does)" % (", ".join(missing), PACKAGE),
              file=sys.stderr)
        return 1
    out_dir = asset_dir("Font")
    os.makedirs(out_dir, exist_ok=True)
    unicodes = characters()
    for dst, src in FACES.items():
        path = os.path.join(out_dir, dst)
        scratch = path + ".tmp"
        subset(os.path.join(SOURCE_DIR, src), scratch, unicodes)
        # Leave an unchanged face alone, so the generated-assets check sees what changed.
        with open(scratch, "rb") as a:
            new = a.read()
        old = open(path, "rb").read() if os.path.isfile(path) else None
        if new == old:
            os.remove(scratch)
        else:
            os.replace(scratch, path)
            print("%s <- %s, %d characters, %d bytes" % (os.path.relpath(path), src, len(unicodes), len(new)))
    licence = os.path.join(out_dir, LICENCE_NAME)
    if not (os.path.isfile(licence) and open(licence, "rb").read() == open(COPYRIGHT, "rb").read()):
        # copyfile, not copy2: no time stamps or modes from the system, so a re-run changes nothing.
        shutil.copyfile(COPYRIGHT, licence)
        print("%s <- %s" % (os.path.relpath(licence), COPYRIGHT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
