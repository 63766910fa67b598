#!/usr/bin/env python3
"""kovira-convert beside the C library's iconv program, both ways between UTF-8 and TSCII.

    convert_vs_iconv.py KOVIRA_CONVERT [--megabytes N] [--pairs N] [--keep DIR]

Both run as whole processes on the same files, read from standard input and
written to a file, start-up included: kovira-convert --from Unicode --to TSCII
beside iconv -f UTF-8 -t TSCII, and back. The input is Tamil text made here
(about 20 MB of UTF-8 by default: every consonant with every vowel sign,
grantha letters, vowels, Latin words, digits, quotes and punctuation, lines of
varied length); its TSCII is iconv's. Each direction runs in pairs, the order
within a pair alternating; the medians of the wall times and their ratio are
printed. The two differ on a few syllables (the pre-base signs of the grantha
letters): the speed is compared, not the output. A benchmark, not a test: it
passes or fails nothing.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CONSONANTS = "கஙசஞடணதநபமயரலவழளறனஜஷஸஹ"
VOWELS = "அஆஇஈஉஊஎஏஐஒஓஔ"
SIGNS = ["", "\u0BBE", "\u0BBF", "\u0BC0", "\u0BC1", "\u0BC2", "\u0BC6", "\u0BC7", "\u0BC8", "\u0BCA", "\u0BCB",
         "\u0BCC", "\u0BCD", "\u0BCD"]
LATIN = ["Kovira", "TSCII", "iconv", "the", "and"]


def syllable(rng):
    r = rng.random()
    if r < 0.12:
        return rng.choice(VOWELS)
    if r < 0.14:
        return "க்ஷ" + rng.choice(SIGNS)
    if r < 0.145:
        return "ஸ்ரீ"
    s = rng.choice(CONSONANTS) + rng.choice(SIGNS)
    return s


def tamil_text(megabytes):
    rng = random.Random(55)
    parts, size = [], 0
    previous = ""
    while size < megabytes * 1_000_000:
        r = rng.random()
        if r < 0.03:
            word = rng.choice(LATIN)
        elif r < 0.05:
            word = str(rng.randint(0, 2000))
        else:
            word = ""
            for _ in range(rng.randint(1, 5)):
                s = syllable(rng)
                # glibc's TSCII takes ஸ்ர for the start of ஸ்ரீ and stops at any other
                # letter after it.
                if (word or previous).endswith("ஸ\u0BCD") and s.startswith("ர"):
                    s = "க" + s[1:]
                word += s
        p = rng.random()
        if p < 0.06:
            word += rng.choice(",.;?!:")
        elif p < 0.08:
            word = '"' + word + '"'
        elif p < 0.09:
            word = "'" + word + "'"
        piece = word + ("\n" if rng.random() < 0.08 else " ")
        previous = word
        parts.append(piece)
        size += len(piece.encode())
    return "".join(parts).encode()


def timed(command, source, target):
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def side_by_side(ours, theirs, source, folder, pairs):
    times = {"ours": [], "theirs": []}
    for pair in range(pairs):
        order = [("ours", ours), ("theirs", theirs)]
        if pair % 2:
            order.reverse()
        for who, command in order:
            times[who].append(timed(command, source, os.path.join(folder, who + ".out")))
    return statistics.median(times["ours"]), statistics.median(times["theirs"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kovira_convert")
    parser.add_argument("--megabytes", type=float, default=20)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--keep", help="a folder to keep the input and output files in")
    args = parser.parse_args()
    if not shutil.which("iconv"):
        sys.exit("convert_vs_iconv: no iconv program")
    folder = args.keep or tempfile.mkdtemp(prefix="kovira-convert-vs-iconv-")
    os.makedirs(folder, exist_ok=True)
    try:
        utf8 = os.path.join(folder, "tamil.txt")
        tscii = os.path.join(folder, "tamil.tscii")
        with open(utf8, "wb") as f:
            f.write(tamil_text(args.megabytes))
        timed(["iconv", "-f", "UTF-8", "-t", "TSCII"], utf8, tscii)
        directions = [
            ("Unicode to TSCII", [args.kovira_convert, "--from", "Unicode", "--to", "TSCII"],
             ["iconv", "-f", "UTF-8", "-t", "TSCII"], utf8),
            ("TSCII to Unicode", [args.kovira_convert, "--from", "TSCII", "--to", "Unicode"],
             ["iconv", "-f", "TSCII", "-t", "UTF-8"], tscii),
        ]
        print(f"kovira-convert beside iconv: {os.path.getsize(utf8) / 1e6:.1f} MB of UTF-8, "
              f"{os.path.getsize(tscii) / 1e6:.1f} MB of TSCII; whole processes, median wall time of "
              f"{args.pairs} pairs; load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        print(f"{'':18} {'kovira-convert':>14} {'iconv':>8} {'ratio':>6}")
        for name, ours, theirs, source in directions:
            mine, other = side_by_side(ours, theirs, source, folder, args.pairs)
            print(f"{name:18} {mine:12.3f} s {other:6.3f} s {mine / other:6.2f}")
    finally:
        if not args.keep:
            shutil.rmtree(folder)


if __name__ == "__main__":
    main()
