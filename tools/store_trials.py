#!/usr/bin/env python3
"""The preferences store's hostile trials, at full size, against the built game.

usage: tools/store_trials.py [build-dir]

1. kill -9 during ReportResult, 300 times (the profile test with SWINGSHOT_KILL_TRIALS=300):
   no torn match record.
2. Two writers, 300 increments each (the store and profile tests): +600.
3. A lock held by another process for 6 s: at start (exclusive: nobody can even read) and from
   just after the start (a writer's lock): the match ends, nothing is renamed, the player is told.
4. A read-only store (as an unprivileged user) and a full disk (a file-size limit): the same.
Prints one line per trial; exits 1 when one fails.
"""
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
GAME = os.path.join(BUILD, "swingshot")
failures = 0


def report(name, ok, detail):
    global failures
    failures += 0 if ok else 1
    print("%-44s %s  %s" % (name, "ok  " if ok else "FAIL", detail))


def gtest(binary, filter_, env=None):
    out = subprocess.run([os.path.join(BUILD, "tests", binary), "--gtest_filter=" + filter_],
                         capture_output=True, text=True, env=dict(os.environ, **(env or {})))
    lines = [l for l in out.stdout.splitlines() if l.startswith("kill trials")]
    return out.returncode == 0, lines[0] if lines else out.stdout.strip().splitlines()[-1]


def seeded_dir():
    d = tempfile.mkdtemp(prefix="swingshot-trial-")
    os.chmod(d, 0o755)
    subprocess.run([GAME, "--headless", "--match", "--seed", "2", "--data-dir", d], capture_output=True, check=True)
    return d


def games_played(d):
    db = sqlite3.connect(os.path.join(d, "prefs.sqlite"))
    row = db.execute("SELECT value FROM prefs WHERE key='gamesPlayed'").fetchone()
    db.close()
    return row[0] if row else 0


def match(d, prefix=(), env=None):
    start = time.monotonic()
    out = subprocess.run(list(prefix) + [GAME, "--headless", "--match", "--seed", "3", "--data-dir", d],
                         capture_output=True, text=True, env=env, timeout=300)
    took = time.monotonic() - start
    ended = out.stdout.strip().splitlines()[-1:] != [] and out.stdout.strip().splitlines()[-1].startswith('{"type":"summary"')
    told = "progress cannot be saved" in out.stderr
    renamed = bool(glob.glob(os.path.join(d, "*.corrupt-*")))
    return out.returncode, ended, told, renamed, took


def hold_lock(d, exclusive, seconds, ready):
    db = sqlite3.connect(os.path.join(d, "prefs.sqlite"), isolation_level=None, timeout=30)
    if exclusive:
        db.execute("PRAGMA locking_mode=EXCLUSIVE")
        db.execute("BEGIN EXCLUSIVE")
    else:
        db.execute("BEGIN IMMEDIATE")
    db.execute("CREATE TABLE IF NOT EXISTS held(x)")
    ready.set()
    time.sleep(seconds)
    db.execute("ROLLBACK")
    db.close()


def lock_trial(name, exclusive, delay):
    d = seeded_dir()
    before = games_played(d)
    ready = threading.Event()
    if exclusive:
        holder = threading.Thread(target=hold_lock, args=(d, True, 6, ready))
        holder.start()
        ready.wait()
        result = match(d)
    else:
        # Taken while the game runs: it has opened the store already.
        proc_result = {}
        def run():
            proc_result["r"] = match(d)
        game = threading.Thread(target=run)
        game.start()
        time.sleep(delay)
        holder = threading.Thread(target=hold_lock, args=(d, False, 6, ready))
        holder.start()
        game.join()
        result = proc_result["r"]
    holder.join()
    code, ended, told, renamed, took = result
    after = games_played(d)
    report(name, code == 0 and ended and told and not renamed,
           "exit %d, match ended %s, told %s, renamed %s, %.1f s; games %d -> %d" %
           (code, ended, told, renamed, took, before, after))
    shutil.rmtree(d, ignore_errors=True)


def main():
    ok, line = gtest("game_tests", "ProfileSurvivesKill.KillDuringReportResult*", {"SWINGSHOT_KILL_TRIALS": "300"})
    report("kill -9 during ReportResult", ok, line)
    ok, line = gtest("engine_tests", "StoreTransaction.TwoWritersLoseNoIncrement")
    report("two store writers, 300 increments each", ok, "+600 expected; " + line)
    ok, line = gtest("game_tests", "ProfileStoreTrouble.TwoCopiesAddingCoinsLoseNothing")
    report("two profiles, 300 coins each", ok, "610 expected; " + line)
    lock_trial("exclusive lock for 6 s at start", True, 0)
    lock_trial("writer's lock for 6 s from just after start", False, 0.05)

    # The folder stays writable (a read-only folder is refused at the command line, exit 2); the
    # store file itself is read-only for the unprivileged user the game runs as.
    d = seeded_dir()
    os.chmod(d, 0o777)
    for f in glob.glob(os.path.join(d, "prefs.sqlite*")):
        os.chmod(f, 0o444)
    code, ended, told, renamed, took = match(d, prefix=["setpriv", "--reuid=nobody", "--regid=nogroup",
                                                          "--clear-groups"])
    report("read-only store", code == 0 and ended and told and not renamed,
           "exit %d, match ended %s, told %s, renamed %s" % (code, ended, told, renamed))
    shutil.rmtree(d, ignore_errors=True)

    d = seeded_dir()
    size_kb = max(os.path.getsize(p) for p in glob.glob(os.path.join(d, "*")) if os.path.isfile(p)) // 1024 + 1
    code, ended, told, renamed, took = match(d, prefix=["bash", "-c", "ulimit -f %d; exec \"$0\" \"$@\"" % size_kb])
    report("full disk (file-size limit %d KiB)" % size_kb, code == 0 and ended and told and not renamed,
           "exit %d, match ended %s, told %s, renamed %s" % (code, ended, told, renamed))
    shutil.rmtree(d, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
