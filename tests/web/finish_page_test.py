#!/usr/bin/env python3
"""The page folder's finishing step (app/web/finish_page.py) on a folder of stand-in game files:
every precompressed copy holds its file's bytes and carries its file's time, so the page's server
(scripts/serve_web.py) sends it, after a first build, after a re-link that wrote the same bytes
again, and after a change."""
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
FINISH = os.path.join(ROOT, "app", "web", "finish_page.py")
WEB_SOURCE = os.path.join(ROOT, "app", "web")
ICONS = os.path.join(ROOT, "packaging", "linux", "icons")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import serve_web  # noqa: E402  (the page's server, from the scripts folder)
BROTLI = shutil.which("brotli")
GAME = {"swingcut.js": b"var Module;" * 300, "swingcut.wasm": b"\0asm" + bytes(range(256)) * 60,
        "swingcut.data": bytes(range(200)) * 400}


class FinishPage(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = self.dir.name
        for name, data in GAME.items():
            self.write(name, data, 1_000_000_000)
        handler = lambda *a, **k: serve_web.Handler(*a, directory=self.out, **k)  # noqa: E731
        self.server = serve_web.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.verbose = False
        threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.dir.cleanup()

    def write(self, name, data, seconds):
        path = os.path.join(self.out, name)
        with open(path, "wb") as f:
            f.write(data)
        # Times with a fraction of a second, as a linker leaves them.
        stamp = seconds * 1_000_000_000 + 123_456_789
        os.utime(path, ns=(stamp, stamp))

    def finish(self):
        subprocess.run([sys.executable, FINISH, self.out, WEB_SOURCE, ICONS], check=True, capture_output=True)

    def served(self, name, accept):
        """The Content-Encoding the page's server sends `name` with."""
        c = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        c.request("GET", "/" + name, headers={"Accept-Encoding": accept})
        r = c.getresponse()
        r.read()
        c.close()
        return r.getheader("Content-Encoding")

    def assert_copies_fresh(self, contents):
        for name, data in contents.items():
            path = os.path.join(self.out, name)
            stamp = os.stat(path).st_mtime_ns
            with open(path + ".gz", "rb") as f:
                self.assertEqual(gzip.decompress(f.read()), data, name + ".gz holds its file")
            self.assertEqual(os.stat(path + ".gz").st_mtime_ns, stamp, name + ".gz carries its file's time")
            if BROTLI:
                unpacked = subprocess.run([BROTLI, "-d", "-c", path + ".br"], capture_output=True, check=True).stdout
                self.assertEqual(unpacked, data, name + ".br holds its file")
                self.assertEqual(os.stat(path + ".br").st_mtime_ns, stamp, name + ".br carries its file's time")
            self.assertEqual(self.served(name, "gzip"), "gzip", name + ": the server sends the gzip copy")
            if BROTLI:
                self.assertEqual(self.served(name, "gzip, br"), "br", name + ": the server sends the brotli copy")

    def test_copies_stay_fresh_through_builds(self):
        relinked = {"swingcut.data": GAME["swingcut.data"]}
        changed = {"swingcut.js": b"var Module = {};" * 300}
        cases = [
            # (what the build did, the files it wrote, seconds after the first build)
            ("first build", {}, 0),
            ("re-linked to the same bytes", relinked, 5),
            ("a changed script", changed, 9),
        ]
        contents = dict(GAME)
        for what, files, later in cases:
            with self.subTest(build=what):
                for name, data in files.items():
                    self.write(name, data, 1_000_000_000 + later)
                contents.update(files)
                self.finish()
                self.assert_copies_fresh(contents)

    def test_a_change_is_a_new_version(self):
        self.finish()
        with open(os.path.join(self.out, "sw.js"), encoding="utf-8") as f:
            first = f.read()
        self.write("swingcut.wasm", GAME["swingcut.wasm"] + b"\1", 1_000_000_010)
        self.finish()
        with open(os.path.join(self.out, "sw.js"), encoding="utf-8") as f:
            second = f.read()
        self.assertNotEqual(first, second, "the service worker names a new version, so players get the new build")


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    sys.exit(0 if result.wasSuccessful() else 1)
