#!/usr/bin/env python3
"""Writes the converter's TSCII rule tables (readable source form) from the
TSCII 1.7 character assignments as the C library publishes them
(/usr/share/i18n/charmaps/TSCII.gz).

A legacy font's text reaches the word processor as Windows-1252 characters, so
every TSCII byte is written as the character Windows-1252 gives it (bytes it
leaves undefined as U+0080 + n).

The rules are applied one after the other over the whole text, so the order
matters: whole syllables (prefix vowel sign, consonant, length mark) first,
then pairs, then single characters; the rules that produce or consume a bare
vowel sign come last, where "Convert vowel signs" switches them on.

Usage: make_tscii_tables.py CHARMAP.gz OUTPUT_FOLDER
"""
import gzip
import re
import sys

UNDEFINED_CP1252 = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def cp1252(byte):
    if byte < 0x80 or byte in UNDEFINED_CP1252:
        return chr(byte)
    return bytes([byte]).decode("cp1252")


def legacy(seq):
    return "".join(cp1252(b) for b in seq)


def read_charmap(path):
    assignments = []  # (unicode text, byte sequence)
    with gzip.open(path, "rt", encoding="ascii") as f:
        for line in f:
            m = re.match(r"^((?:<U[0-9A-F]{4}>)+)\s+((?:/x[0-9a-f]{2})+)", line)
            if not m:
                continue
            text = "".join(chr(int(u, 16)) for u in re.findall(r"<U([0-9A-F]{4})>", m.group(1)))
            seq = tuple(int(b, 16) for b in re.findall(r"/x([0-9a-f]{2})", m.group(2)))
            if seq[0] >= 0x80:
                assignments.append((text, seq))
    return assignments


VIRAMA = "\u0BCD"
SIGN_AA, SIGN_I, SIGN_II, SIGN_U, SIGN_UU = "\u0BBE", "\u0BBF", "\u0BC0", "\u0BC1", "\u0BC2"
SIGN_E, SIGN_EE, SIGN_AI, SIGN_O, SIGN_OO, SIGN_AU, AU_MARK = (
    "\u0BC6", "\u0BC7", "\u0BC8", "\u0BCA", "\u0BCB", "\u0BCC", "\u0BD7")
B_AA, B_I, B_II, B_U, B_UU, B_E, B_EE, B_AI, B_AU = 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xAA


def is_vowel_sign(c):
    return "\u0BBE" <= c <= "\u0BCD"


def build(assignments):
    single = {}  # unicode text -> byte sequence, as the charmap assigns
    for text, seq in assignments:
        single.setdefault(text, seq)
    consonants = [(t, s) for t, s in assignments
                  if len(s) == 1 and (("\u0B95" <= t <= "\u0BB9" and len(t) == 1) or t == "\u0B95\u0BCD\u0BB7")]

    def syllable_bytes(c, b, sign):
        """TSCII bytes of consonant c (byte sequence b) with the vowel sign."""
        if c + sign in single and len(single[c + sign]) == 1:
            return single[c + sign]  # a glyph of its own (kU, TI, k-virama...)
        return {
            SIGN_AA: b + (B_AA,), SIGN_I: b + (B_I,), SIGN_II: b + (B_II,),
            SIGN_U: b + (B_U,), SIGN_UU: b + (B_UU,),
            SIGN_E: (B_E,) + b, SIGN_EE: (B_EE,) + b, SIGN_AI: (B_AI,) + b,
            SIGN_O: (B_E,) + b + (B_AA,), SIGN_OO: (B_EE,) + b + (B_AA,), SIGN_AU: (B_EE,) + b + (B_AU,),
            VIRAMA: None,
        }[sign]

    signs = [SIGN_AA, SIGN_I, SIGN_II, SIGN_U, SIGN_UU, SIGN_E, SIGN_EE, SIGN_AI, SIGN_O, SIGN_OO, SIGN_AU, VIRAMA]

    # ---------------------------------------------------------------- to Unicode
    to_uni = {}  # legacy byte sequence -> unicode

    def add_to_uni(seq, text):
        to_uni.setdefault(seq, text)

    for c, b in consonants:
        for sign in signs:
            seq = syllable_bytes(c, b, sign)
            if seq is not None and len(seq) > 1:
                add_to_uni(seq, c + sign)
    for text, seq in assignments:
        add_to_uni(seq, text)
    main, vowel_rules = [], []
    for seq, text in to_uni.items():
        if legacy(seq) == text:
            continue  # the same character both ways (quotes, the copyright sign)
        (vowel_rules if is_vowel_sign(text[0]) else main).append((legacy(seq), text, len(seq)))
    main.sort(key=lambda r: -r[2])
    vowel_rules.sort(key=lambda r: -r[2])
    to_uni_lines = [f"{s} {t}" for s, t, _ in main + vowel_rules]

    # ---------------------------------------------------------------- from Unicode
    from_uni = {}  # unicode -> legacy byte sequence

    def add_from_uni(text, seq):
        from_uni.setdefault(text, seq)

    for c, b in consonants:
        for sign in signs:
            seq = syllable_bytes(c, b, sign)
            if seq is not None:
                add_from_uni(c + sign, seq)
        # two-part vowel signs typed as their two halves
        add_from_uni(c + SIGN_E + SIGN_AA, syllable_bytes(c, b, SIGN_O))
        add_from_uni(c + SIGN_EE + SIGN_AA, syllable_bytes(c, b, SIGN_OO))
        add_from_uni(c + SIGN_E + AU_MARK, syllable_bytes(c, b, SIGN_AU))
    for text, seq in assignments:
        if seq == (0xAD,):
            continue  # the soft-hyphen position of I; the font's own I is 0xFE
        add_from_uni(text, seq)
    main, vowel_rules = [], []
    for text, seq in from_uni.items():
        if legacy(seq) == text:
            continue
        (vowel_rules if is_vowel_sign(text[0]) else main).append((text, legacy(seq)))
    main.sort(key=lambda r: -len(r[0]))
    vowel_rules.sort(key=lambda r: -len(r[0]))
    # Straight quotes parked as placeholders by the plain-text conversion come back here.
    placeholders = [("\uFF02", '"'), ("\uFF07", "'")]
    from_uni_lines = [f"{s} {t}" for s, t in main + placeholders + vowel_rules]
    return to_uni_lines, from_uni_lines


def write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    charmap, out = sys.argv[1], sys.argv[2]
    to_uni, from_uni = build(read_charmap(charmap))
    straight = ["\u2018 '", "\u2019 '", '\u201C "', '\u201D "']
    write(f"{out}/table-101.txt", straight + to_uni)   # TSCII to Unicode, straight quotes
    write(f"{out}/table-152.txt", to_uni)              # TSCII to Unicode, curly quotes kept
    write(f"{out}/table-203.txt", from_uni)            # Unicode to TSCII (new form of ir, ri, ree)
    write(f"{out}/table-254.txt", from_uni)            # Unicode to TSCII (old form: the same letters)


if __name__ == "__main__":
    main()
