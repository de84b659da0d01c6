#!/usr/bin/env python3
"""A long headless autoplay run and its memory: `swingcut --headless --autoplay --levels N` on a
fresh data folder, sampling the process's resident memory while it plays and noting it at the
start of each level (the stored "Level" moving on). Prints the RSS at level 10 and at the last
level, the run's exit status and the levels its report lists; fails when the run did not finish
every level or the RSS grew by more than the allowance.

    long_run_rss.py SWINGCUT [LEVELS=200] [ALLOWANCE_MB=2]
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def stored_level(data):
    try:
        with open(os.path.join(data, "prefs.json")) as f:
            return json.load(f)["entries"].get("Level", {}).get("int", 1)
    except (OSError, ValueError, KeyError):
        return None


def main():
    exe = sys.argv[1]
    levels = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    allowance_mb = float(sys.argv[3]) if len(sys.argv) > 3 else 2.0
    data = tempfile.mkdtemp(prefix="sc-long-")
    report = os.path.join(data, "report.json")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    start = time.time()
    proc = subprocess.Popen([exe, "--headless", "--autoplay", "--levels", str(levels), "--seed", "1", "--quiet",
                             "--data-dir", data, "--report", report], env=env, stderr=subprocess.PIPE, text=True)
    at_level = {}  # level -> RSS (kB) when it was first seen stored
    peak = 0
    while proc.poll() is None:
        r = rss_kb(proc.pid)
        lv = stored_level(data)
        if r is not None:
            peak = max(peak, r)
            if lv is not None and lv not in at_level:
                at_level[lv] = r
        time.sleep(0.05)
    err = proc.stderr.read()
    status = proc.returncode
    with open(report) as f:
        done = len(json.load(f)["levels"])
    first, last = at_level.get(10), at_level.get(levels)
    print(f"exit status {status}; {done} levels in the report; {time.time() - start:.0f} s")
    print(f"RSS at level 10: {first} kB; at level {levels}: {last} kB; peak {peak} kB")
    if err.strip():
        print("stderr:", err.strip()[-2000:])
    ok = status == 0 and done >= levels and first and last and (last - first) <= allowance_mb * 1024
    if first and last:
        print(f"growth from level 10 to {levels}: {(last - first) / 1024:.2f} MB (allowance {allowance_mb} MB)")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
