#!/usr/bin/env python3
"""The page's server (scripts/serve_web.py) on a folder of its own: each file goes out as the
precompressed copy the browser accepts, with that Content-Encoding and the original's type; a
refused or stale copy is never sent; nothing outside the folder is served."""
import gzip
import http.client
import os
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import serve_web  # noqa: E402  (the page's server, from the scripts folder)


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        d = cls.dir.name
        cls.wasm = b"\0asm" + bytes(range(256)) * 40
        for name, data in (("index.html", b"<!doctype html><p>page</p>" * 20), ("swingcut.wasm", cls.wasm),
                           ("plain.js", b"console.log(1);" * 50), ("stale.js", b"new();" * 50)):
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        for name in ("index.html", "swingcut.wasm", "stale.js"):
            with open(os.path.join(d, name), "rb") as f:
                data = f.read()
            with open(os.path.join(d, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data if name != "stale.js" else b"old();" * 50, mtime=0))
        # A brotli copy stands in for the real thing: the server never decodes what it sends.
        with open(os.path.join(d, "swingcut.wasm.br"), "wb") as f:
            f.write(b"BROTLI")
        old = time.time() - 100
        os.utime(os.path.join(d, "stale.js.gz"), (old, old))
        handler = lambda *a, **k: serve_web.Handler(*a, directory=d, **k)  # noqa: E731
        cls.server = serve_web.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        cls.server.verbose = False
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.dir.cleanup()

    def get(self, path, accept=None):
        c = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        c.request("GET", path, headers={"Accept-Encoding": accept} if accept is not None else {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_each_coding_the_browser_accepts(self):
        cases = [
            # (path, Accept-Encoding, coding sent, type)
            ("/swingcut.wasm", "gzip, deflate, br", "br", "application/wasm"),
            ("/swingcut.wasm", "gzip", "gzip", "application/wasm"),
            ("/swingcut.wasm", "br;q=0, gzip", "gzip", "application/wasm"),
            ("/swingcut.wasm", None, None, "application/wasm"),
            ("/", "gzip, br", "gzip", "text/html; charset=utf-8"),
            ("/plain.js", "gzip, br", None, "text/javascript; charset=utf-8"),
            ("/stale.js", "gzip", None, "text/javascript; charset=utf-8"),
        ]
        for path, accept, coding, ctype in cases:
            with self.subTest(path=path, accept=accept):
                r, body = self.get(path, accept)
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), coding)
                self.assertEqual(r.getheader("Content-Type"), ctype)
                self.assertEqual(int(r.getheader("Content-Length")), len(body))
                self.assertEqual(r.getheader("Vary"), "Accept-Encoding")
                if path == "/swingcut.wasm" and coding == "gzip":
                    self.assertEqual(gzip.decompress(body), self.wasm)
                if path == "/stale.js":
                    self.assertEqual(body, b"new();" * 50, "a copy older than its file is never sent")

    def test_the_page_is_revalidated_and_nothing_outside_is_served(self):
        r, _ = self.get("/index.html", "gzip")
        self.assertEqual(r.getheader("Cache-Control"), "no-cache")
        for path in ("/../serve_web_test.py", "/%2e%2e/%2e%2e/etc/passwd", "/missing.js"):
            with self.subTest(path=path):
                r, _ = self.get(path, "gzip")
                self.assertIn(r.status, (403, 404))


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    sys.exit(0 if result.wasSuccessful() else 1)
