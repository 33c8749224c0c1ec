#!/usr/bin/env python3
"""Sets every numeric field of every content file under assets/ to hostile values, one at a time,
and plays a headless bot match on each altered copy (SWINGSHOT_ASSETS points the game at it).

usage: tools/content_mutations.py [binary] [assets-dir] [jobs] [--quick]

A field stands for all its array elements (keys[3].t is tried as keys[0].t) and each of those
fields gets 1e39, -1e39, 2147483648, 1e-40, 0 and -1. Each run must either play the match to its
summary line or be refused within a second with a message naming the file and the field.
Prints a line per unsound run and a summary; exits 1 when any run was unsound.
--quick tries only the files outside assets/animations.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

VALUES = [1e39, -1e39, 2147483648, 1e-40, 0, -1]
TIMEOUT = 120


def numeric_fields(node, path=()):
    """Yields (path, label) for each number; array indices are collapsed to their first element."""
    if isinstance(node, bool):
        return
    if isinstance(node, (int, float)):
        yield path
    elif isinstance(node, dict):
        for k, v in node.items():
            yield from numeric_fields(v, path + (k,))
    elif isinstance(node, list):
        seen = set()
        for i, v in enumerate(node):
            for p in numeric_fields(v, path + (i,)):
                shape = tuple("*" if isinstance(x, int) else x for x in p)
                if shape not in seen:
                    seen.add(shape)
                    yield p


def set_at(node, path, value):
    for p in path[:-1]:
        node = node[p]
    node[path[-1]] = value


def field_names(path):
    """The keys a message must name: the last key of the path."""
    return [x for x in path if isinstance(x, str)][-1:]


def run_one(binary, assets, rel, doc, path, value):
    work = tempfile.mkdtemp(prefix="swingshot-mut-")
    try:
        shutil.copytree(assets, work, dirs_exist_ok=True)
        mutated = json.loads(json.dumps(doc))
        set_at(mutated, path, value)
        with open(os.path.join(work, rel), "w") as f:
            f.write(json.dumps(mutated))
        env = dict(os.environ, SWINGSHOT_ASSETS=work)
        start = time.monotonic()
        try:
            out = subprocess.run([binary, "--headless", "--match", "--seed", "1"], env=env,
                                 capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return rel, path, value, "hang", TIMEOUT, ""
        took = time.monotonic() - start
        last = out.stdout.strip().splitlines()[-1:] or [""]
        if out.returncode == 0 and last[0].startswith('{"type":"summary"'):
            return rel, path, value, "played", took, ""
        err = out.stderr.strip().splitlines()[-1:] or [""]
        if out.returncode < 0:
            return rel, path, value, "crash", took, err[0]
        named = os.path.basename(rel) in err[0] and all(n in err[0] for n in field_names(path))
        if named and took < 1.0:
            return rel, path, value, "refused", took, err[0]
        return rel, path, value, "refused-badly" if not named else "refused-slowly", took, err[0]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    quick = "--quick" in sys.argv
    binary = args[0] if len(args) > 0 else "build/swingshot"
    assets = args[1] if len(args) > 1 else "assets"
    jobs = int(args[2]) if len(args) > 2 else 4
    work = []
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            rel = os.path.relpath(os.path.join(root, name), assets)
            if quick and rel.startswith("animations"):
                continue
            with open(os.path.join(root, name)) as f:
                doc = json.load(f)
            for path in numeric_fields(doc):
                for value in VALUES:
                    work.append((rel, doc, path, value))
    counts = {}
    slowest_refusal = 0.0
    unsound = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(run_one, binary, assets, *w) for w in work]
        for f in concurrent.futures.as_completed(futures):
            rel, path, value, outcome, took, err = f.result()
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome == "refused":
                slowest_refusal = max(slowest_refusal, took)
            if outcome not in ("played", "refused"):
                unsound += 1
                label = ".".join(str(p) for p in path)
                print("%s %s = %r: %s after %.1f s: %s" % (rel, label, value, outcome, took, err))
    print("runs", len(work), counts, "slowest refusal %.2f s" % slowest_refusal)
    return 1 if unsound else 0


if __name__ == "__main__":
    sys.exit(main())
