#!/usr/bin/env python3
"""Counts the words of text files and prints the most common ones.

Usage: wordcount.py [-n COUNT] FILE...
"""

import argparse
import collections
import re
import sys

WORD = re.compile(r"[A-Za-z']+")


class Counter:
    """Words seen so far, case folded."""

    def __init__(self):
        self.counts = collections.Counter()
        self.files = 0

    def add_file(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    self.counts.update(w.lower() for w in WORD.findall(line))
        except OSError as e:
            print("cannot read %s: %s" % (path, e), file=sys.stderr)
            return False
        self.files += 1
        return True


def main(argv=None):
    parser = argparse.ArgumentParser(description='Count words.')
    parser.add_argument("-n", type=int, default=10, help="how many to show")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)

    counter = Counter()
    ok = all([counter.add_file(p) for p in args.files])
    for word, n in counter.counts.most_common(args.n):
        print(f"{n:6d} {word}")
    if not ok and counter.files == 0:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
