#!/usr/bin/env python3
"""Every character the game can draw is in both shipped faces' character maps.

The faces in assets/Font are subsets (tools/make_fonts.py); a text that uses a character the
subset dropped would draw the missing-glyph box. Checked here: every string (keys too) of every
JSON file under assets/ (scene texts, templates, game data) and every string literal of game/ and
app/ outside development-log lines, assertions and loader failures, which go to the log and never
to the screen. The character maps are read with the standard library alone (formats 4 and 12, the
ones stb_truetype reads), so this does not trust the subsetter that wrote them.
"""
import json
import os
import re
import struct
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FACES = ["Default.ttf", "Bold.ttf"]
# Calls whose strings go to the development log, never to the screen.
LOG_ONLY = re.compile(r"\b(Log\w*|assert|static_assert|Fail|fprintf|perror)\s*\(")
STRING = re.compile(r'(?<![A-Za-z0-9_])(?:u8)?"((?:[^"\\\n]|\\.)*)"')
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def cmap(path):
    """The code points a TrueType face maps to a glyph other than the missing one."""
    data = open(path, "rb").read()
    num_tables = struct.unpack_from(">H", data, 4)[0]
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = (offset, length)
    base = tables[b"cmap"][0]
    _, count = struct.unpack_from(">HH", data, base)
    points = set()
    for i in range(count):
        platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
        if not (platform == 0 or (platform == 3 and encoding in (1, 10))):
            continue
        sub = base + offset
        fmt = struct.unpack_from(">H", data, sub)[0]
        if fmt == 4:
            segs = struct.unpack_from(">H", data, sub + 6)[0] // 2
            ends = struct.unpack_from(">%dH" % segs, data, sub + 14)
            starts = struct.unpack_from(">%dH" % segs, data, sub + 16 + 2 * segs)
            deltas = struct.unpack_from(">%dh" % segs, data, sub + 16 + 4 * segs)
            range_at = sub + 16 + 6 * segs
            ranges = struct.unpack_from(">%dH" % segs, data, range_at)
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        glyph = (c + deltas[s]) & 0xFFFF
                    else:
                        at = range_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                        glyph = struct.unpack_from(">H", data, at)[0]
                        glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                    if glyph:
                        points.add(c)
        elif fmt == 12:
            groups = struct.unpack_from(">I", data, sub + 12)[0]
            for g in range(groups):
                start, end, glyph = struct.unpack_from(">III", data, sub + 16 + 12 * g)
                points.update(c for c in range(start, end + 1) if glyph + c - start)
    return points


def json_characters(value, where, out):
    if isinstance(value, str):
        for c in value:
            out.setdefault(c, where)
    elif isinstance(value, dict):
        for key, item in value.items():
            json_characters(key, where, out)
            json_characters(item, where, out)
    elif isinstance(value, list):
        for item in value:
            json_characters(item, where, out)


def source_characters(text, where, out):
    """Characters of the string literals of C++ source `text` that may reach the screen."""
    text = COMMENTS.sub(" ", text)
    for statement in re.split(r"[;{}]", text):
        if LOG_ONLY.search(statement):
            continue
        for literal in STRING.finditer(statement):
            body = re.sub(r"\\(x[0-9A-Fa-f]+|[0-7]{1,3}|.)", "", literal.group(1))
            for c in body:
                out.setdefault(c, where)


def shown_characters(root):
    """character -> first file it appears in; control characters never draw."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, "assets")):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(".json"):
                path = os.path.join(dirpath, name)
                json_characters(json.load(open(path, encoding="utf-8")), os.path.relpath(path, root), out)
    for folder in ("game", "app"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(dirpath, name)
                    source_characters(open(path, encoding="utf-8").read(), os.path.relpath(path, root), out)
    return {c: w for c, w in out.items() if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0}


class FontCoverage(unittest.TestCase):
    def test_the_reader_tells_kept_characters_from_dropped_ones(self):
        # Guards the check itself: a reader that reported everything (or nothing) would pass or
        # fail the coverage test for the wrong reason.
        for face in FACES:
            points = cmap(os.path.join(ROOT, "assets", "Font", face))
            self.assertIn(ord("A"), points, face)
            self.assertIn(ord("7"), points, face)
            self.assertNotIn(ord("\u4e2d"), points, face)  # DejaVu has no Chinese
            self.assertNotIn(0x0416, points, face)  # Cyrillic, in the full face, not in the subset

    def test_log_lines_are_not_counted_and_drawn_strings_are(self):
        out = {}
        source_characters('engine::LogInfo("\u8ffd\u51fb");\n'
                          '// "\u00e9" in a comment\n'
                          'label->SetText("Caf\u00e9 " + std::to_string(n));\n'
                          'ctx.Fail("a \u2026 b");', "fixture.cpp", out)
        self.assertEqual(set(out), set("Caf\u00e9 "))

    def test_every_character_the_game_can_show_is_in_both_faces(self):
        shown = shown_characters(ROOT)
        self.assertIn("V", shown)  # "VICTORY!": the scenes were read
        for face in FACES:
            points = cmap(os.path.join(ROOT, "assets", "Font", face))
            missing = sorted((c, w) for c, w in shown.items() if ord(c) not in points)
            self.assertEqual(missing, [], "%s lacks characters the game shows (U+%s, first in %s); add them to "
                             "tools/make_fonts.py and rerun it" % (face, missing and "%04X" % ord(missing[0][0]),
                                                                   missing and missing[0][1]))


if __name__ == "__main__":
    unittest.main()
