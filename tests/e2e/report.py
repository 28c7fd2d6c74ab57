#!/usr/bin/env python3
"""Reads the state report the program writes under THALORIN_TEST_REPORT.

    report.py FILE EXPR              prints EXPR evaluated with `r` = the report
    report.py --wait S FILE EXPR     waits up to S seconds for EXPR to be true
                                     (the program rewrites the file before every
                                     frame); exit 1 on time-out

EXPR is a Python expression, e.g. 'r["values"]["num waves"] == 20'. A missing
or half-written file reads as no report yet: EXPR sees r = {} and a lookup
that fails counts as false. JSON's true, false and null may stand in EXPR, so
a value printed by this script can be pasted back into an expression.
"""
import json
import sys
import time


def evaluate(path, expression):
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
    except (OSError, ValueError):
        report = {}
    try:
        return eval(expression, {
            "r": report, "len": len, "abs": abs, "max": max, "min": min,
            "true": True, "false": False, "null": None,
        })
    except (KeyError, IndexError, TypeError):
        return None


def main(argv):
    if len(argv) == 3:
        print(json.dumps(evaluate(argv[1], argv[2])))
        return 0
    if len(argv) == 5 and argv[1] == "--wait":
        deadline = time.monotonic() + float(argv[2])
        while True:
            value = evaluate(argv[3], argv[4])
            if value:
                return 0
            if time.monotonic() > deadline:
                return 1
            time.sleep(0.05)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
