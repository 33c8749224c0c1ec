#!/usr/bin/env python3
"""Plays headless bot matches over many seeds and checks that no slot is favoured.

usage: tools/winners_by_slot.py [binary] [matches] [jobs]

Prints the winners by slot 0-7, the chi-squared statistic against equal chances (critical value
18.475 for 7 degrees of freedom at 1 %), how many eliminations were decided among golfers with
equal round points, how many matches had two golfers of one name, and the courses played.
Exits 1 when the chi-squared test fails or a match did not end.
"""
import collections
import concurrent.futures
import json
import subprocess
import sys

CRITICAL_1_PERCENT_DF7 = 18.475


def play(binary, seed):
    out = subprocess.run([binary, "--headless", "--match", "--seed", str(seed)],
                         capture_output=True, text=True, timeout=300)
    if out.returncode != 0:
        return seed, None
    return seed, [json.loads(line) for line in out.stdout.splitlines()]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/swingshot"
    matches = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    winners = collections.Counter()
    courses = collections.Counter()
    tied_cuts = eliminations = same_names = failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for seed, lines in pool.map(lambda s: play(binary, s), range(1, matches + 1)):
            if lines is None:
                failed += 1
                continue
            summary = lines[-1]
            winners[summary["winnerGolfer"]] += 1
            courses[summary.get("course", "?")] += 1
            names = [p["name"] for p in summary["places"]]
            same_names += len(set(names)) != len(names)
            ranking = None
            for line in lines:
                if line["type"] == "round":
                    ranking = {r["golfer"]: r["points"] for r in line["ranking"]}
                    kept = None
                elif line["type"] == "elimination":
                    eliminations += 1
                    points = ranking[line["golfer"]]
                    # A tie decided the cut when some golfer who stayed had the same round points.
                    eliminated_this_round = {l["golfer"] for l in lines if l["type"] == "elimination"
                                             and l["round"] == line["round"]}
                    stayed = [g for g in ranking if g not in eliminated_this_round]
                    tied_cuts += any(ranking[g] == points for g in stayed)
    played = sum(winners.values())
    expected = played / 8
    chi2 = sum((winners[s] - expected) ** 2 / expected for s in range(8))
    print("matches", played, "failed", failed)
    print("winners by slot 0-7:", [winners[s] for s in range(8)])
    print("chi-squared %.2f (critical %.3f at 1%%): %s" % (chi2, CRITICAL_1_PERCENT_DF7,
                                                          "pass" if chi2 < CRITICAL_1_PERCENT_DF7 else "FAIL"))
    print("eliminations decided by a tie of round points: %d of %d" % (tied_cuts, eliminations))
    print("matches with two golfers of one name:", same_names)
    print("courses:", dict(courses))
    return 0 if failed == 0 and chi2 < CRITICAL_1_PERCENT_DF7 else 1


if __name__ == "__main__":
    sys.exit(main())
