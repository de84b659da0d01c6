"""Scaffolding shared by the asset generators (make_sprites.py, make_screen_sprites.py,
make_sounds.py): where their output goes, the table of named makers each fills with a decorator,
and the command line they all take (no names: everything; names: only those; an unknown name lists
the known ones and exits 2 without writing anything). Standard library only.
"""

import os
import sys

ASSETS_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")


def asset_dir(kind):
    """The folder of one kind of resource ("Sprite", "Sound")."""
    return os.path.join(ASSETS_DIR, kind)


class Makers(dict):
    """Asset name -> function that makes it. `register(name)` is the decorator that adds one."""

    def register(self, name):
        def add(fn):
            self[name] = fn
            return fn

        return add


def chosen_names(argv, makers, noun, extras=()):
    """The names to make, in order: argv, or every maker then `extras` (pseudo-names a tool handles
    itself). None, after saying why on stderr, when argv names something unknown."""
    known = sorted(makers) + list(extras)
    names = argv or known
    unknown = [n for n in names if n not in known]
    if unknown:
        print("unknown %s(s): %s" % (noun, ", ".join(unknown)), file=sys.stderr)
        print("known: " + ", ".join(known), file=sys.stderr)
        return None
    return names
