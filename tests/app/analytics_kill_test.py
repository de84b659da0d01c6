#!/usr/bin/env python3
"""Analytics delivery under kills and a bad network: nothing lost, nothing twice, in order.

One player's data folder plays level after level as `swingcut --headless --autoplay` against the
loopback collector (tools/analytics_collector.py), which fails a third of the requests and stores
some batches without answering (a dropped connection). Each run is killed with SIGKILL at a
moment picked by the seeded random numbers from the run's own progress: the n-th request the
collector sees, as it arrives, once its batch is stored, or once it is answered (while the game
retires the batch). Then the game starts again on the same folder. No clock is read and nothing
sleeps: every moment is a request.

At the end a healthy network delivers what is left, and the collector must hold every event the
install ever wrote exactly once, in order: sequence numbers 1, 2, 3 ... with nothing missing (the
few launch events of the last run may still wait in the outbox, and then they are exactly the
numbers after the collector's), and a start and a completion for every level the player passed.

    analytics_kill_test.py SWINGCUT REPO [--kills N] [--seed N]
"""
import argparse
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("swingcut")
    p.add_argument("repo")
    p.add_argument("--kills", type=int, default=8)
    p.add_argument("--seed", type=int, default=26)
    p.add_argument("--fixed-dt", default="0.05")
    a = p.parse_args()
    sys.path.insert(0, os.path.join(a.repo, "tools"))
    from analytics_collector import Collector, Faults

    rng = random.Random(a.seed)
    data = tempfile.mkdtemp(prefix="swingcut-analytics-kill-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            failures.append(what)
        return ok

    # The kill plan of the run under way: the request number and the moment; the game's process.
    plan = {"proc": None, "at": None, "moment": None, "killed": False}
    plan_lock = threading.Lock()

    def hook(number, moment):
        with plan_lock:
            if plan["proc"] and not plan["killed"] and number >= plan["at"] and moment == plan["moment"]:
                plan["proc"].send_signal(signal.SIGKILL)
                plan["killed"] = True

    collector = Collector(faults=Faults(fail_rate=1 / 3, drop_rate=0.15, seed=a.seed), hook=hook).start()

    def run(extra, kill_at=None, moment=None):
        args = [a.swingcut, "--headless", "--fixed-dt", a.fixed_dt, "--data-dir", data, "--collector",
                collector.url, "--quiet"] + extra
        with plan_lock:
            proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            plan.update(proc=proc, at=(collector.requests + kill_at) if kill_at else None, moment=moment,
                        killed=False)
            if kill_at is None:
                plan["proc"] = None
        _, err = proc.communicate()
        with plan_lock:
            killed = plan["killed"]
            plan["proc"] = None
        return proc.returncode, killed, err.decode(errors="replace")

    moments = {"arrived": 0, "stored": 0, "answered": 0}
    landed = 0
    finished = 0  # runs that won their level and quit
    for k in range(a.kills):
        moment = rng.choice(sorted(moments))
        at = rng.randint(1, 7)
        code, killed, err = run(["--autoplay", "--levels", "1", "--seed", str(k + 1)], at, moment)
        if killed:
            landed += 1
            moments[moment] += 1
            check(code == -signal.SIGKILL, f"run {k + 1} killed at request +{at}, {moment}")
        else:
            # The level was won before the collector saw that many requests.
            finished += check(code == 0, f"run {k + 1} ended on its own (exit {code}) {err[-500:]}")
    check(landed >= a.kills // 2, f"{landed} of {a.kills} runs were killed ({moments})")

    # One more level without a kill on the same bad network, then a healthy one for what is left.
    code, _, err = run(["--autoplay", "--levels", "1", "--seed", "99"])
    check(code == 0, f"a last level is played to its end (exit {code}) {err[-500:]}")
    collector.set_faults(Faults())
    for _ in range(3):
        code, _, err = run(["--frames", "600"])
        check(code == 0, f"an idle run delivers what is left (exit {code}) {err[-500:]}")
        waiting = outbox_events(data)
        if not any(e.get("type") == "progression" for e in waiting):
            break

    prefs = json.load(open(os.path.join(data, "prefs.json")))["entries"]
    install = prefs["install_id"]["string"]
    level = prefs["Level"]["int"]
    got = collector.events
    installs = sorted({e["install"] for e in got})
    check(installs == [install], f"one install sends everything ({installs})")
    seqs = [e["seq"] for e in got]
    check(seqs == sorted(set(seqs)), "each event arrived once, in order")
    waiting = outbox_events(data)
    rest = [e["seq"] for e in waiting]
    top = max(seqs + rest)
    check(seqs == list(range(1, len(seqs) + 1)), f"the collector has 1 ... {len(seqs)} without a gap")
    check(rest == list(range(len(seqs) + 1, top + 1)), f"what still waits is exactly what follows ({rest})")
    check(not any(e.get("type") == "progression" for e in waiting), "no level's event is left behind")
    check(collector.repeats > 0, f"batches were sent again and the collector dropped {collector.repeats} repeats")
    check(collector.dropped.get(install, 0) == 0, "nothing was dropped for room")

    # Every level passed has its start and its completion, in the order played.
    progression = [e for e in got if e.get("type") == "progression"]
    completed = [int(e["progression"]) for e in progression if e["status"] == "complete"]
    # Each run that quit on its own won one level, the last one too; a killed run may have won one.
    check(2 + finished <= level <= 2 + a.kills, f"the player reached level {level} ({finished} runs won theirs)")
    check(sorted(set(completed)) == list(range(1, level)), f"a completion for every level 1 ... {level - 1} ({completed})")
    check(completed == sorted(completed), "levels completed in order")
    last_start = None
    ok = True
    for e in progression:
        if e["status"] == "start":
            last_start = e["progression"]
        elif e["status"] == "complete":
            ok = ok and last_start == e["progression"]
    check(ok, "every completion follows the start of its own level")
    print(f"{len(seqs)} events from {collector.requests} requests ({collector.batches_stored} stored, "
          f"{collector.repeats} repeats dropped), {a.kills} runs, level {level}", flush=True)

    collector.stop()
    if not failures:
        for f in glob.glob(os.path.join(data, "*")):
            os.remove(f)
        os.rmdir(data)
    else:
        print(f"data folder kept: {data}")
    return 1 if failures else 0


def outbox_events(folder):
    """The events still waiting in the outboxes, in sequence order."""
    out = []
    for path in glob.glob(os.path.join(folder, "analytics_*.jsonl")):
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            if line:
                j = json.loads(line)
                if "seq" in j:
                    out.append(j)
    return sorted(out, key=lambda e: e["seq"])


if __name__ == "__main__":
    sys.exit(main())
