#!/usr/bin/env python3
"""Serves the browser build (build/web/) the way it is meant to be served.

    python3 scripts/serve_web.py [--bind 127.0.0.1] [--port 8080] [--directory build/web]

- A file with a precompressed copy beside it (FILE.br, FILE.gz, written by the build) is sent as
  that copy with its Content-Encoding when the browser accepts it (brotli first, then gzip), with
  the original's type and Vary: Accept-Encoding; otherwise the file itself.
- The types a browser insists on: application/wasm for WebAssembly (streamed compilation), the
  web app manifest's own type.
- index.html, sw.js and files.json are revalidated on every visit (Cache-Control: no-cache), so a
  new build is seen at once; the service worker keeps the rest offline (app/web/sw.js.in).
- Only files inside the folder are served; the address binds to this machine unless --bind says
  otherwise (0.0.0.0 for a phone on the same network).

Standard library only. Prints "serving http://HOST:PORT/" once it listens (--port 0: a free port).
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ALWAYS_FRESH = {"index.html", "sw.js", "files.json"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header allows (a q of 0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            codings.add(fields[0].lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if real != root and not real.startswith(root + os.sep):
            self.send_error(403)
            return None
        if not os.path.isfile(real):
            self.send_error(404, "not found")
            return None
        name = os.path.basename(real)
        ext = os.path.splitext(name)[1]
        wanted = accepted(self.headers.get("Accept-Encoding"))
        body, coding = real, None
        for enc, suffix in ENCODINGS:
            if enc in wanted and os.path.isfile(real + suffix) and os.path.getmtime(real + suffix) >= os.path.getmtime(real):
                body, coding = real + suffix, enc
                break
        try:
            f = open(body, "rb")
        except OSError:
            self.send_error(404, "not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if name in ALWAYS_FRESH else "max-age=0, must-revalidate")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s - %s\n" % (self.address_string(), fmt % args))


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Serves the browser build with its precompressed files.")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--directory", default=os.path.join(here, "build", "web"))
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        sys.exit("serve_web: %s has no index.html (build it first: bash scripts/web.sh)" % args.directory)
    handler = lambda *a, **k: Handler(*a, directory=args.directory, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.verbose = args.verbose
    print("serving http://%s:%d/" % (args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
