#!/usr/bin/env python3
"""A small analytics collector for tests and local use (Python standard library only).

It listens on this machine only, takes the game's batches

    {"version": "1.0.0", "install": "<id>", "dropped": 0, "events": [{"seq": 1, ...}, ...]}

stores every event it has not seen before as one JSON line ({"install", "version", then the
event's own members}), drops repeats by (install, seq), keeps the largest "dropped" total each
install has reported, and answers {"acked": <the batch's last seq>}. A batch it cannot read gets
400 and is not acknowledged.

It can be told to misbehave, so the game's retries meet what a real network does:
    --fail-rate P   answer a share P of the requests with 503, storing nothing
    --drop-rate P   store a share P of the batches and then close the connection without
                    answering (the game cannot tell whether its batch arrived)
    --delay S       wait S seconds before answering each request
    --seed N        the faults' pseudo-random order

    python3 tools/analytics_collector.py --port 8765 --out events.jsonl
    swingcut --collector http://127.0.0.1:8765/

Tests import it and use Collector directly (start, url, events, stop); `hook` is called on every
request with its number and the moment ("arrived", "stored", "answered").
"""
import argparse
import http.server
import json
import random
import socket
import sys
import threading
import time

LOOPBACK = ("127.0.0.1", "::1", "localhost")


class Faults:
    def __init__(self, fail_rate=0.0, drop_rate=0.0, delay=0.0, seed=1):
        self.fail_rate = fail_rate
        self.drop_rate = drop_rate
        self.delay = delay
        self.random = random.Random(seed)

    def next(self):
        """'fail', 'drop' or None for the next request."""
        r = self.random.random()
        if r < self.fail_rate:
            return "fail"
        if r < self.fail_rate + self.drop_rate:
            return "drop"
        return None


class Collector:
    def __init__(self, out_path=None, host="127.0.0.1", port=0, faults=None, hook=None):
        if host not in LOOPBACK:
            raise ValueError(f"the collector listens on this machine only ({', '.join(LOOPBACK)}), not {host}")
        self.out_path = out_path
        self.faults = faults or Faults()
        self.hook = hook
        self.lock = threading.Lock()
        self.events = []  # every stored event, in arrival order
        self.seen = {}  # install -> set of seq
        self.dropped = {}  # install -> largest total reported
        self.requests = 0
        self.batches_stored = 0
        self.repeats = 0
        self._out = open(out_path, "a", encoding="utf-8") if out_path else None
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        handler = self._handler()

        class Server(http.server.HTTPServer):
            address_family = family
            allow_reuse_address = True

            def handle_error(self, request, client_address):
                # A game killed or gone mid-request is what the collector is for; anything else is news.
                if not isinstance(sys.exc_info()[1], OSError):
                    super().handle_error(request, client_address)

        self.server = Server((host, port), handler)
        self.thread = None

    @property
    def url(self):
        host, port = self.server.server_address[:2]
        return f"http://[{host}]:{port}/" if ":" in host else f"http://{host}:{port}/"

    def start(self):
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        if self._out:
            self._out.close()

    def set_faults(self, faults):
        with self.lock:
            self.faults = faults

    def _store(self, batch):
        """Stores the batch's new events; returns the last seq it carried."""
        install = batch["install"]
        seen = self.seen.setdefault(install, set())
        for e in batch["events"]:
            if e["seq"] in seen:
                self.repeats += 1
                continue
            seen.add(e["seq"])
            record = {"install": install, "version": batch.get("version")}
            record.update(e)
            self.events.append(record)
            if self._out:
                self._out.write(json.dumps(record) + "\n")
        if self._out:
            self._out.flush()
        self.dropped[install] = max(self.dropped.get(install, 0), int(batch.get("dropped", 0)))
        self.batches_stored += 1
        return batch["events"][-1]["seq"]

    @staticmethod
    def _valid(batch):
        if not isinstance(batch, dict) or not isinstance(batch.get("install"), str) or not batch["install"]:
            return False
        events = batch.get("events")
        if not isinstance(events, list) or not events:
            return False
        return all(isinstance(e, dict) and isinstance(e.get("seq"), int) for e in events)

    def _handler(self):
        collector = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _cors(self):
                # The browser build posts from the page's own origin.
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "POST, OPTIONS")
                self.send_header("Access-Control-Allow-Headers", "Content-Type")

            def _answer(self, status, body):
                """False when the game went away before the answer."""
                data = json.dumps(body).encode()
                try:
                    self.send_response(status)
                    self._cors()
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    self.wfile.write(data)
                    self.wfile.flush()
                    return True
                except OSError:
                    self.close_connection = True
                    return False

            def do_OPTIONS(self):
                self.send_response(204)
                self._cors()
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length)
                with collector.lock:
                    collector.requests += 1
                    number = collector.requests
                    fault = collector.faults.next()
                    delay = collector.faults.delay
                hook = collector.hook
                if hook:
                    hook(number, "arrived")
                if delay:
                    time.sleep(delay)
                if fault == "fail":
                    self._answer(503, {"error": "told to fail"})
                    return
                try:
                    batch = json.loads(body)
                except ValueError:
                    batch = None
                if not Collector._valid(batch):
                    self._answer(400, {"error": "not a batch"})
                    return
                with collector.lock:
                    last = collector._store(batch)
                if hook:
                    hook(number, "stored")
                if fault == "drop":
                    self.close_connection = True
                    try:
                        self.connection.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
                    return
                if not self._answer(200, {"acked": last}):
                    return
                if hook:
                    hook(number, "answered")

        return Handler


def main(argv=None):
    p = argparse.ArgumentParser(description="A loopback analytics collector for Swing Cut's tests and local use.")
    p.add_argument("--host", default="127.0.0.1", help="127.0.0.1, ::1 or localhost")
    p.add_argument("--port", type=int, default=8765)
    p.add_argument("--out", default="collected.jsonl", help="the JSON lines file events are added to")
    p.add_argument("--fail-rate", type=float, default=0.0)
    p.add_argument("--drop-rate", type=float, default=0.0)
    p.add_argument("--delay", type=float, default=0.0)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args(argv)
    try:
        c = Collector(a.out, a.host, a.port, Faults(a.fail_rate, a.drop_rate, a.delay, a.seed))
    except (ValueError, OSError) as e:
        print(f"analytics_collector: {e}", file=sys.stderr)
        return 2
    print(f"analytics_collector: listening on {c.url}, storing into {a.out}", flush=True)
    try:
        c.server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        c.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
