#!/usr/bin/env python3
"""Every shipped InScript LFK types, key by key, what the enhanced InScript
layout of its language types in m17n-db (an independent implementation of the
standard), apart from the differences listed below with their reasons.

    inscript_standard_test.py --replay KOVIRA_REPLAY --m17n-type M17N_TYPE [--data DIR]
                              [--measure N]

Each printable key is typed alone and in the sequences that build syllables:
consonant + sign, consonant + halant (+ consonant), consonant + nukta. Our side
goes through the real engine (kovira-replay), m17n's through libm17n's input
method API (m17n-type). Exit code 0 when they agree, 1 with every difference
otherwise, 77 (skipped) when m17n-db or the m17n tool is absent. --measure N
instead prints how many of N random strings of printable keys agree.
"""
import argparse
import os
import random
import subprocess
import sys
import unicodedata

SKIPPED = 77

# LFK language: its m17n input method (the enhanced InScript edition) and the
# first code point of its Unicode block.
EDITIONS = {
    "Hindi": ("hi", "inscript2", 0x0900),
    "Sanskrit": ("sa", "inscript2", 0x0900),
    "Marathi": ("mr", "inscript2", 0x0900),
    "Konkani": ("kok", "inscript2-deva", 0x0900),
    "Bengali": ("bn", "inscript2", 0x0980),
    "Assamese": ("as", "inscript2", 0x0980),
    "Punjabi": ("pa", "inscript2-guru", 0x0A00),
    "Gujarati": ("gu", "inscript2", 0x0A80),
    "Oriya": ("or", "inscript2", 0x0B00),
    "Telugu": ("te", "inscript2", 0x0C00),
    "Kannada": ("kn", "inscript2", 0x0C80),
    "Malayalam": ("ml", "inscript2", 0x0D00),
}

# The printable keys of the keyboard (Space ends a word and is not a key here).
KEYS = [chr(c) for c in range(33, 127)]

ZWJ, ZWNJ = "\u200d", "\u200c"

# Keys the enhanced layout leaves free (m17n types the key itself): each keeps
# the letter that the first InScript edition's Devanagari layout puts there,
# carried to the script, so that no letter of the older layout is lost.
DEVANAGARI_FREE = {"?": "\u092f\u093c", "B": "ऴ", "J": "ऱ", "N": "ळ", "V": "ऩ", "Z": "ऎ", "`": "ॊ", "z": "ॆ", "~": "ऒ"}
FREE_KEYS = {
    "Hindi": DEVANAGARI_FREE,
    "Sanskrit": {**{k: v for k, v in DEVANAGARI_FREE.items() if k != "N"}, "!": "ऍ"},
    "Marathi": {k: DEVANAGARI_FREE[k] for k in "?BVZz"},
    "Konkani": {k: DEVANAGARI_FREE[k] for k in "?BVZ`z~"},
    "Bengali": {"b": "ব"},
    "Assamese": {},
    "Punjabi": {"J": "ੜ", "N": "\u0a32\u0a3c", "^": "ਤ੍ਰ"},
    "Gujarati": {},
    "Oriya": {"B": "ଵ"},
    "Telugu": {"$": "ర్", "B": "ఴ", "]": "఼"},
    "Kannada": {"B": "ೞ", "X": "ಁ"},
    # The nukta key of the other scripts types the joiner of the chillu spelling.
    "Malayalam": {"$": "ര്", "%": "ജ്ഞ", "]": ZWJ, "^": "ത്ര"},
}

# Letters the enhanced layout puts on AltGr, which never reaches a keymap: our
# ISCII sequences (halant twice the ZWNJ, halant and nukta the ZWJ, a letter
# and the nukta key the letter that has no key) type what m17n types for the
# AltGr keys named here.
DEVANAGARI_ALTGR = {"dd": "d G-2", "d]": "d G-1", "X]": "G-X", "+]": "G-+", "=]": "G-=", "F]": "G-F", "R]": "G-R",
                    "f]": "G-f", "r]": "G-r", ">]": "G->", ">>": "G-."}
NO_OM = {k: v for k, v in DEVANAGARI_ALTGR.items() if k != "X]"}
ALTGR_SEQUENCES = {
    "Hindi": DEVANAGARI_ALTGR,
    "Sanskrit": {k: v for k, v in DEVANAGARI_ALTGR.items() if k not in ("+]", "=]")},
    "Marathi": DEVANAGARI_ALTGR,
    "Konkani": DEVANAGARI_ALTGR,
    "Bengali": {**NO_OM, "ld]": "G-l"},
    "Assamese": {**NO_OM, "ld]": "G-l"},
    "Punjabi": {"dd": "d G-2", "d]": "d G-1", "X]": "G-X", ">>": "G-."},
    "Gujarati": DEVANAGARI_ALTGR,
    "Oriya": NO_OM,
    # m17n's Telugu file swaps vocalic LL and its sign on AltGr+R and AltGr+r;
    # we keep the order of every other script (Shift the letter, no Shift the sign).
    "Telugu": {**{k: v for k, v in NO_OM.items() if k not in ("R]", "r]")}, "R]": "G-r", "r]": "G-R"},
    "Kannada": NO_OM,
    "Malayalam": {**NO_OM, "nd]": "G-n", "Nd]": "G-N"},
}

# ISCII sequences for letters that also have a key, or no key in the standard.
OTHER_SEQUENCES = {
    "Sanskrit": {"+]": "ॠ", "=]": "ॄ"},
    # The chillus in the ISCII spelling: consonant, halant, joiner.
    "Malayalam": {"vd]": "ൻ", "Cd]": "ൺ", "jd]": "ർ", "kd]": "ൿ"},
}

# Where m17n-db's file contradicts the standard it implements.
MISTAKES_OF_M17N = {
    "Assamese": {
        "*": ("শ্ৰ", "m17n types the Bengali ra in this conjunct; its own description and the Assamese alphabet have ৰ"),
        "^": ("ত্ৰ", "m17n types the Bengali ra in this conjunct; its own description and the Assamese alphabet have ৰ"),
    },
}


def offset(ch, base):
    return ord(ch) - base if len(ch) == 1 else -1


def virama(base):
    return chr(base + 0x4D)


def excused(language, keys, ours, theirs):
    """The reason a difference is intended, or None."""
    base = EDITIONS[language][2]
    normal = unicodedata.normalize("NFC", theirs)
    if normal.endswith(virama(base)) and ours == normal[:-1]:
        return "the engine holds a word-final virama back until the next key shows whether a conjunct follows"
    if theirs != normal and ours == normal:
        return "our keymaps write nukta letters in Unicode normal form (NFC)"
    if theirs == keys and FREE_KEYS[language].get(keys) == ours:
        return "the enhanced layout leaves the key free; it keeps the first edition's letter"
    if OTHER_SEQUENCES.get(language, {}).get(keys) == ours:
        return "an ISCII sequence for a letter that also has a key or has none in the standard"
    if MISTAKES_OF_M17N.get(language, {}).get(keys, (None,))[0] == ours:
        return MISTAKES_OF_M17N[language][keys][1]
    return None


def run_lines(command, arguments):
    result = subprocess.run(command + arguments, capture_output=True, text=True, encoding="utf-8")
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: exit code {result.returncode}: {result.stderr.strip()}")
    lines = result.stdout.split("\n")
    return lines[: len(arguments)]


class Sides:
    def __init__(self, args):
        self.replay = [args.replay] + (["--data", args.data] if args.data else []) + ["--"]
        self.m17n = [args.m17n_type]

    def ours(self, language, strings):
        return run_lines(self.replay + [f"{language}-Unicode-InScript"], strings)

    def theirs(self, language, strings):
        lang, name, _ = EDITIONS[language]
        return run_lines(self.m17n + [lang, name], strings)


def syllable_sequences(language, singles):
    """The keys alone and the sequences that build syllables, found from what
    each key types in m17n."""
    base = EDITIONS[language][2]
    consonants = [k for k, t in singles.items()
                  if len(t) == 1 and unicodedata.category(t) == "Lo" and 0x15 <= offset(t, base) <= 0x3A
                  or len(t) == 1 and 0x58 <= offset(t, base) <= 0x5F or t in "\u09f0\u09f1\u0b71"]
    signs = [k for k, t in singles.items()
             if len(t) == 1 and unicodedata.category(t) in ("Mn", "Mc") and offset(t, base) not in (0x3C, 0x4D)]
    halants = [k for k, t in singles.items() if t == virama(base)]
    nuktas = [k for k, t in singles.items() if t == chr(base + 0x3C)]
    sequences = list(KEYS)
    for c in consonants:
        sequences += [c + s for s in signs]
        sequences += [c + n for n in nuktas]
        for h in halants:
            sequences.append(c + h)
            sequences += [c + h + c2 for c2 in consonants]
    return sequences


def compare(sides, language):
    singles = dict(zip(KEYS, sides.theirs(language, KEYS)))
    sequences = syllable_sequences(language, singles) + list(OTHER_SEQUENCES.get(language, {}))
    ours = sides.ours(language, sequences)
    theirs = sides.theirs(language, sequences)
    faults, reasons = [], {}
    for keys, o, t in zip(sequences, ours, theirs):
        if o == t:
            continue
        reason = excused(language, keys, o, t)
        if reason:
            reasons[reason] = reasons.get(reason, 0) + 1
        else:
            faults.append(f"{language}: keys {keys!r}: we type {o!r} ({names(o)}), m17n {t!r} ({names(t)})")
    altgr_keys = list(ALTGR_SEQUENCES[language])
    altgr = run_lines(sides.m17n + [EDITIONS[language][0], EDITIONS[language][1], "--named"],
                      [ALTGR_SEQUENCES[language][k] for k in altgr_keys])
    for keys, o, t in zip(altgr_keys, sides.ours(language, altgr_keys), altgr):
        if o != unicodedata.normalize("NFC", t) or not t:
            faults.append(f"{language}: keys {keys!r}: we type {o!r}, m17n {t!r} for {ALTGR_SEQUENCES[language][keys]}")
    reasons["letters on AltGr typed by ISCII sequences"] = len(altgr_keys)
    for key, text in FREE_KEYS[language].items():
        if singles[key] != key:
            faults.append(f"{language}: key {key!r} is listed as free but the standard types {singles[key]!r}")
    return len(sequences), faults, reasons


def names(text):
    return ", ".join(unicodedata.name(ch, f"U+{ord(ch):04X}") for ch in text)


def measure(sides, count):
    rng = random.Random(28)
    for language in EDITIONS:
        strings = ["".join(rng.choice(KEYS) for _ in range(rng.randint(1, 8))) for _ in range(count)]
        ours, theirs = sides.ours(language, strings), sides.theirs(language, strings)
        same = sum(o == t for o, t in zip(ours, theirs))
        bound = [(k, o, t) for k, o, t in zip(strings, ours, theirs) if not set(k) & set(FREE_KEYS[language])]
        fair = sum(o == t or excused(language, k, o, t) is not None for k, o, t in bound)
        print(f"{language}: {same}/{count} ({100.0 * same / count:.1f}%) random strings agree; without free keys "
              f"{fair}/{len(bound)} ({100.0 * fair / max(len(bound), 1):.1f}%) agree or differ as listed")


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--m17n-type", required=True)
    parser.add_argument("--data")
    parser.add_argument("--measure", type=int)
    args = parser.parse_args(argv)
    if not os.path.exists(args.m17n_type):
        print("SKIPPED: libm17n-dev was not found when this tree was configured "
              "(apt-get install m17n-db libm17n-dev), so the InScript LFKs are not compared with m17n-db")
        return SKIPPED
    sides = Sides(args)
    probe = subprocess.run(sides.m17n + ["hi", "inscript2", "k"], capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"SKIPPED: m17n-db's input methods are absent ({probe.stderr.strip()}); "
              "apt-get install m17n-db to compare the InScript LFKs with it")
        return SKIPPED
    if args.measure:
        measure(sides, args.measure)
        return 0
    all_faults = []
    for language in EDITIONS:
        count, faults, reasons = compare(sides, language)
        all_faults += faults
        listed = "; ".join(f"{n} x {r}" for r, n in reasons.items()) or "none"
        print(f"{language}: {count} key sequences, {len(faults)} unexpected differences; intended: {listed}")
    for fault in all_faults:
        print(fault)
    return 1 if all_faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
