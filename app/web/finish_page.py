#!/usr/bin/env python3
"""Finishes the page folder after the browser build has linked the game into it.

    python3 finish_page.py OUT_DIR WEB_SOURCE_DIR ICONS_DIR

- copies the page's own files (index.html, loader.js, manifest.webmanifest) and the game's icons
  (favicon.png, icon-128/256/512.png) beside the linked swingcut.js, .wasm and .data;
- writes files.json (the build's version and each file's size, for the loader's progress bar) and
  sw.js (the service worker, from sw.js.in, with the version and the file lists);
- writes a gzip copy (FILE.gz) and, where Debian's brotli tool is installed, a brotli copy
  (FILE.br) of each file worth compressing, for a server that sends them with their
  Content-Encoding (scripts/serve_web.py).

The version is a hash of every file the page serves, so any change to any of them is a new
version, and the same sources always give the same one. Standard library only.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME = ["swingcut.js", "swingcut.wasm", "swingcut.data"]
PAGE = ["index.html", "loader.js", "manifest.webmanifest"]
ICONS = {"favicon.png": "32.png", "icon-128.png": "128.png", "icon-256.png": "256.png", "icon-512.png": "512.png"}
# PNGs are compressed already; everything else shrinks.
COMPRESS = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest")


def copy_if_changed(src, dst):
    if os.path.exists(dst) and open(src, "rb").read() == open(dst, "rb").read():
        return
    shutil.copyfile(src, dst)


def write_if_changed(path, data):
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def precompress(path, brotli):
    """FILE.gz and FILE.br beside FILE, each stamped with FILE's own modification time.

    The server sends a copy only when it is not older than its file (a stale copy must never go
    out), so the stamp is what makes a fresh copy count: brotli keeps only the whole seconds of its
    input's time, and a gzip copy whose bytes did not change (the game re-linked to the same file)
    is not rewritten, so either would otherwise look older than a file just written."""
    data = open(path, "rb").read()
    stamp = os.stat(path).st_mtime_ns
    # mtime 0 and no name: the same input gives the same bytes.
    write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    os.utime(path + ".gz", ns=(stamp, stamp))
    br = path + ".br"
    if brotli:
        # Quality 11 takes seconds on the data file; a copy that still unpacks to the file's bytes
        # is kept (unpacking takes milliseconds).
        if not os.path.exists(br) or subprocess.run([brotli, "-d", "-c", br], capture_output=True).stdout != data:
            subprocess.run([brotli, "-q", "11", "-f", "-o", br, path], check=True)
        os.utime(br, ns=(stamp, stamp))
    elif os.path.exists(br):
        os.remove(br)  # a stale copy must never be served for a newer file


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    out, src, icons = argv[1:]
    for name in PAGE:
        copy_if_changed(os.path.join(src, name), os.path.join(out, name))
    for name, icon in ICONS.items():
        copy_if_changed(os.path.join(icons, icon), os.path.join(out, name))
    for name in GAME:
        if not os.path.exists(os.path.join(out, name)):
            sys.exit("finish_page: %s is missing in %s (the game did not link)" % (name, out))

    small = PAGE + list(ICONS)
    digest = hashlib.sha256()
    sizes = {}
    for name in GAME + small + ["sw.js.in"]:
        path = os.path.join(src if name == "sw.js.in" else out, name)
        data = open(path, "rb").read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
    version = digest.hexdigest()[:16]
    info = {"version": version, "files": {n: sizes[n] for n in GAME + small}}
    write_if_changed(os.path.join(out, "files.json"), (json.dumps(info, indent=1, sort_keys=True) + "\n").encode())
    sw = open(os.path.join(src, "sw.js.in"), encoding="utf-8").read()
    sw = sw.replace("@VERSION@", version).replace("@SMALL@", json.dumps(small + ["files.json"]))
    sw = sw.replace("@LARGE@", json.dumps(GAME))
    write_if_changed(os.path.join(out, "sw.js"), sw.encode())

    brotli = shutil.which("brotli")
    for name in GAME + small + ["files.json", "sw.js"]:
        if name.endswith(COMPRESS):
            precompress(os.path.join(out, name), brotli)
    print("finish_page: version %s, %d bytes for the game%s" % (
        version, sum(sizes[n] for n in GAME), "" if brotli else " (no brotli tool: gzip copies only)"))


if __name__ == "__main__":
    main(sys.argv)
