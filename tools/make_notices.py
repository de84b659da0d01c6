#!/usr/bin/env python3
"""Writes THIRD_PARTY_NOTICES: the copyright and licence of every library the game is built with and
of the fonts it ships, read from the Debian packages' own copyright files
(/usr/share/doc/PACKAGE/copyright), so the texts are the real ones of the versions used.

    python3 tools/make_notices.py [--check]

For each package the main licence is taken: the "Files: *" paragraph's copyright lines and the full
text of each licence it names. A copyright file that is not in Debian's machine-readable form is
copied whole. --check writes nothing and exits 1 when the file in the tree differs. Standard library
only; the same bytes every run for the same package versions.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "THIRD_PARTY_NOTICES")

# What the game uses -> the Debian package whose copyright file covers it (the runtime library where
# there is one, else the headers the game compiles in).
COMPONENTS = [
    ("SDL2", "libsdl2-2.0-0", "window, input, audio device"),
    ("SDL2_mixer", "libsdl2-mixer-2.0-0", "sound mixing"),
    ("Bullet Physics", "libbullet3.24", "physics"),
    ("{fmt}", "libfmt9", "text formatting"),
    ("JSON for Modern C++ (nlohmann-json)", "nlohmann-json3-dev", "JSON, compiled in"),
    ("TinyGLTF", "libtinygltf2d", "glTF models"),
    ("cxxopts", "libcxxopts-dev", "command line, compiled in"),
    ("stb", "libstb0", "PNG and TrueType"),
    ("OpenGL Mathematics (GLM)", "libglm-dev", "maths, compiled in"),
    ("libepoxy", "libepoxy0", "OpenGL function loading"),
    ("libglvnd (EGL)", "libegl1", "EGL"),
    ("DejaVu fonts", "fonts-dejavu-core", "the fonts in assets/Font, shipped unmodified"),
]


def package_version(pkg):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "?"


def paragraphs(text):
    """DEP-5 paragraphs: lists of (field, value lines) in order."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields, current = [], None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t") and current is not None:
                current[1].append(line)
            elif ":" in line and not line.startswith("#"):
                name, value = line.split(":", 1)
                current = (name.strip(), [value.strip()] if value.strip() else [])
                fields.append(current)
        if fields:
            out.append(fields)
    return out


def field(par, name):
    for n, v in par:
        if n.lower() == name.lower():
            return v
    return None


def body(lines):
    """Continuation lines of a field as plain text (DEP-5: one space of indent, "." for a blank line)."""
    out = []
    for line in lines:
        s = line[1:] if line.startswith(" ") else line.lstrip("\t")
        out.append("" if s.strip() == "." else s.rstrip())
    return "\n".join(out).strip("\n")


def main_licence(text):
    pars = paragraphs(text)
    if not pars or not field(pars[0], "Format"):
        return None
    standalone = {}
    for p in pars:
        lic = field(p, "License")
        if lic and not field(p, "Files") and len(lic) > 1:
            standalone[lic[0]] = body(lic[1:])
    for p in pars:
        files = field(p, "Files")
        if files and files[0].split() and files[0].split()[0] == "*":
            lic = field(p, "License")
            copyright = field(p, "Copyright") or []
            name = lic[0] if lic else "?"
            parts = [("Copyright:\n" + "\n".join("  " + c.strip() for c in copyright if c.strip()))]
            if lic and len(lic) > 1:
                parts.append("License: %s\n\n%s" % (name, body(lic[1:])))
            else:
                names = [name] if name in standalone else [n.strip() for n in re.split(r"\s+(?:and|or)\s+", name)]
                parts.append("License: %s" % name)
                for n in names:
                    if n in standalone:
                        parts.append("--- %s ---\n\n%s" % (n, standalone[n]))
            return "\n\n".join(parts)
    return None


def notices():
    out = [
        "Third-party notices for Swing Cut",
        "",
        "Swing Cut's own code is under the MIT licence (LICENSE). It is built with, and ships, the parts",
        "below; each is under its own licence, quoted here from its Debian package's copyright file",
        "(the full file, with the licences of every file of the package, is at",
        "/usr/share/doc/PACKAGE/copyright on a Debian system). Made by tools/make_notices.py.",
        "",
    ]
    for name, pkg, use in COMPONENTS:
        path = "/usr/share/doc/%s/copyright" % pkg
        with open(path, encoding="utf-8") as f:
            text = f.read()
        out.append("=" * 100)
        out.append("%s: %s" % (name, use))
        out.append("Debian package %s %s" % (pkg, package_version(pkg)))
        out.append("=" * 100)
        out.append("")
        out.append(main_licence(text) or text.strip("\n"))
        out.append("")
    return "\n".join(out) + "\n"


def main(argv):
    if argv not in ([], ["--check"]):
        print("usage: python3 tools/make_notices.py [--check]", file=sys.stderr)
        return 2
    missing = ["/usr/share/doc/%s/copyright" % p for _, p, _ in COMPONENTS
               if not os.path.isfile("/usr/share/doc/%s/copyright" % p)]
    if missing:
        print("missing " + ", ".join(missing) + " (scripts/setup.sh installs the packages)", file=sys.stderr)
        return 1
    text = notices()
    if argv == ["--check"]:
        current = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if current != text:
            print("THIRD_PARTY_NOTICES differs from the installed packages' copyright files")
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%s: %d lines" % (os.path.relpath(OUT), text.count("\n")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
