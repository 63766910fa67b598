#!/usr/bin/env python3
"""What ctest reports for a test program that skips, fails or passes.

Runs the planted test program (planted/, built and registered as every test program of
its tree) through ctest once for each outcome planted in it, and checks what ctest
counts: a skip as not run (skipped), a failure as failed, a pass as passed. A test
program ends a run with a skip in it with its own exit code (tests/testing/test_main.cpp)
where ctest sees the program as one test; were that lost, a skip would pass unseen.

With --window-in-front (a Windows tree, run in the test run's Wine session): a test that
needs a window in front and gets none fails where the session promises one, and skips
where nothing promises one.

Usage: outcomes_check.py CTEST PLANTED-TREE [--window-in-front]
"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PROGRAM = "kovira_planted_outcome_tests"
PLANTED_CASE = "PlantedOutcome.EndsAsPlanted"
PASSING_CASE = "PlantedOutcome.Passes"
# ctest's JUnit statuses.
PASSED, SKIPPED, FAILED = "run", "notrun", "fail"
STATUS_WORDS = {PASSED: "passed", SKIPPED: "skipped (not run)", FAILED: "failed"}


def ctest_results(ctest, tree, outcome, env):
    """Test name -> ctest's status for one run of the planted tree."""
    env = dict(env, KOVIRA_PLANTED_OUTCOME=outcome)
    with tempfile.TemporaryDirectory() as folder:
        junit = os.path.join(folder, "results.xml")
        # ctest's own exit code only says whether something failed: the statuses tell.
        run = subprocess.run([ctest, "--test-dir", tree, "--output-junit", junit, "--output-on-failure"],
                             env=env, capture_output=True, text=True, check=False)
        if not os.path.exists(junit):
            raise SystemExit("ctest wrote no results for outcome '%s':\n%s%s" % (outcome, run.stdout, run.stderr))
        cases = ElementTree.parse(junit).getroot().iter("testcase")
        return {case.get("name"): status_of(case) for case in cases}, run.stdout


def status_of(case):
    """ctest's status of a test; a test not run for another reason than a skip (its program
    was not found, say) is not counted as skipped."""
    status = case.get("status")
    if status == SKIPPED:
        skipped = case.find("skipped")
        reason = skipped.get("message", "") if skipped is not None else ""
        if not reason.startswith("SKIP_"):  # SKIP_RETURN_CODE=77, SKIP_REGULAR_EXPRESSION_MATCHED
            return "not run: " + (reason or "no reason given")
    return status


def test_names(ctest, tree):
    listing = subprocess.run([ctest, "--test-dir", tree, "--show-only=json-v1"], capture_output=True, text=True,
                             check=True).stdout
    return [test["name"] for test in json.loads(listing)["tests"]]


def expectations(names, planted_status):
    """What each registered test should end as when the planted case ends as planted_status."""
    if PLANTED_CASE in names and PASSING_CASE in names:
        # A test per case: the passing case passes beside the planted one.
        return {PLANTED_CASE: planted_status, PASSING_CASE: PASSED}
    programs = [name for name in names if name.endswith(PROGRAM)]
    if len(programs) != 1 or len(names) != 1:
        raise SystemExit("the planted tree registers neither its two cases nor its program alone: %s" % names)
    # The program is one test: its outcome is the planted case's.
    return {programs[0]: planted_status}


def main():
    args = sys.argv[1:]
    window_in_front = "--window-in-front" in args
    args = [arg for arg in args if arg != "--window-in-front"]
    if len(args) != 2:
        raise SystemExit(__doc__)
    ctest, tree = args
    names = test_names(ctest, tree)
    if not names:
        raise SystemExit("the planted tree %s registers no test" % tree)
    session = dict(os.environ)
    nothing_promised = {key: value for key, value in session.items() if key != "KOVIRA_WINDOW_IN_FRONT"}
    runs = [("pass", session, PASSED, "a test program whose tests pass"),
            ("skip", session, SKIPPED, "a test program with a skipped test"),
            ("fail", session, FAILED, "a test program with a failed test")]
    if window_in_front:
        promise = session.get("KOVIRA_WINDOW_IN_FRONT", "unset")
        runs += [("no-window-in-front", session, FAILED,
                  "a test that needs a window in front and gets none, in the test run's Wine session, which "
                  "promises one (KOVIRA_WINDOW_IN_FRONT: %s)" % promise),
                 ("no-window-in-front", nothing_promised, SKIPPED,
                  "a test that needs a window in front and gets none, where nothing promises one")]
    wrong = []
    for outcome, env, planted_status, what in runs:
        got, output = ctest_results(ctest, tree, outcome, env)
        for name, status in expectations(names, planted_status).items():
            seen = got.get(name)
            line = "%s: %s %s" % (what, name, STATUS_WORDS.get(seen, "did not run (%s)" % seen))
            print(line)
            if seen != status:
                wrong.append("%s; it should have %s" % (line, STATUS_WORDS[status].split(" ")[0]))
                print(output)
    if wrong:
        print("\nctest counted these wrongly:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print("ctest counted %d planted outcomes as it should" % len(runs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
