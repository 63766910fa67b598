#!/usr/bin/env python3
"""Writes the converter's legacy Tamil encodings from the mapping facts in
resources/converter/facts: four rule tables per encoding, the quotes table,
the resource script and the three data files of the converter's folder; and
the Tamil data-file typing LFKs of the encodings in TYPING_LFKS.

Usage:
  make_encoding_tables.py [--root DIR]           write every output
  make_encoding_tables.py [--root DIR] --check   fail when a shipped output
                                                 differs from what the facts give,
                                                 or a spelling fails its check
  make_encoding_tables.py [--root DIR] --check-spellings FOLDER
                                                 only check the spellings of the
                                                 tables in FOLDER (an older tree's)

A fact row says which legacy characters (each byte as its Windows-1252
character) a font draws as which Unicode Tamil. The tables are applied by
sequential Replace All, each rule over the output of the ones before, so:

- legacy to Unicode: longest legacy run first (a whole two-part syllable
  before its prefix pair, a pair before its single glyphs); the rules whose
  Unicode starts with a bare vowel sign go last, because "Convert vowel signs"
  switches on everything from the first of them; glyphs read in context go
  first (a la glyph after kombu and letter, followed by a pulli or a sign's
  glyph, is la with that sign, not the au mark; a kaal followed by a pulli,
  i or ii is ra, not the end of the syllable before it);
- Unicode to legacy: longest Unicode first (a conjunct before its consonant,
  a syllable before its consonant), the quote placeholders before the bare
  vowel signs for the same reason.

What the Unicode-to-legacy tables write for a text is the spelling the font
draws as it: of every spelling the readings give it, the shortest that the
tables read back as it and that no reading of legacy text reads as something
else (so a ligature, not its letter and a stand-alone sign). The check
(spelling_faults) holds the written tables to that, as the program applies them.

An encoding ships only when its rows go both ways: every syllable it can draw
must come back unchanged from legacy, which the generator checks by running
its own tables the way the program does.

The rows come from the encoding's first reading with open-tamil's regex-escape
residue read from the JavaScript reading (<facts>.tla.tsv); RESOLVED holds the
rows that win where readings disagree, with the reason, SLIPS the rows dropped
from every reading (a row that lost its letter's glyph, or gives a pre-base
sign's glyph as a letter, or repeats the letter's glyph; au rows that repeat
the letter are found too),
READ_ONLY the glyphs read but never written; punctuation whose character a font
draws as a letter is written as its full-width form (no legacy byte holds it); a glyph reading made apart from the first (Padma's,
indic2unicode's) adds what the first leaves unread. facts/resolved.tsv
lists every row of every reading that the tables read otherwise, with the
tables' reading and the reason, for the legacy-encodings test.
"""
import argparse
import copy
import pathlib
import sys

VIRAMA = "\u0BCD"
SIGNS = ["\u0BBE", "\u0BBF", "\u0BC0", "\u0BC1", "\u0BC2", "\u0BC6", "\u0BC7", "\u0BC8", "\u0BCA", "\u0BCB", "\u0BCC"]
CONSONANTS = [chr(c) for c in [0x0B95, 0x0B99, 0x0B9A, 0x0B9E, 0x0B9F, 0x0BA3, 0x0BA4, 0x0BA8, 0x0BAA, 0x0BAE,
                               0x0BAF, 0x0BB0, 0x0BB2, 0x0BB5, 0x0BB4, 0x0BB3, 0x0BB1, 0x0BA9]]
GRANTHA = ["\u0B9C", "\u0BB7", "\u0BB8", "\u0BB9", "\u0B95\u0BCD\u0BB7"]
VOWELS = [chr(c) for c in range(0x0B85, 0x0B95) if c not in (0x0B8B, 0x0B8C, 0x0B8D, 0x0B91)] + ["\u0B83"]
SRI = "\u0BB8\u0BCD\u0BB0\u0BC0"
# The pre-base signs written before a two-part sign's consonant, as a typist may key them.
TWO_PART = {"\u0BCA": ("\u0BC6", "\u0BBE"), "\u0BCB": ("\u0BC7", "\u0BBE"), "\u0BCC": ("\u0BC6", "\u0BD7")}
PRE_BASE = ("\u0BC6", "\u0BC7", "\u0BC8")  # drawn before the letter
STRAIGHT_QUOTES = {"\u2018": "'", "\u2019": "'", "\u201C": '"', "\u201D": '"'}

# Encodings in the order of the encodings file (index 1 up): the name users
# know, the facts (the readings are <facts>.tsv and <facts>.*.tsv), the default
# font, the beginnings of its fonts' names besides the families that
# fontfaces.padma.tsv gives. Debian ships the TSCu_ and TAMu_ families.
ENCODINGS = [
    ("TSCII", "tscii", "TSCu_Paranar", "TSC, SaiIndira"),
    ("TAM", "tam", "TAMu_Kalyani", "TAM"),
    ("TAB", "tab", "TAB-Anna", "TAB"),
    ("Bamini", "bamini", "Bamini", "Bamini"),
    # Shree-Tam-0802 is a Shreelipi font (Padma's reading of it is this layout,
    # not Avid's); no font name of the Avid layout is known, so its fonts go by
    # the layout's name, and Shreelipi's beginnings leave such names out.
    ("Shreelipi", "shreelipi", "Shree-Tam-0802", "Shree-Tam, Shree Tam"),
    ("Shreelipi Avid", "shreelipiavid", "Shreelipi Avid", "Shreelipi Avid, ShreelipiAvid"),
    ("Anjal", "anjal", "Anjal", "Anjal"),
    ("Anu", "anu", "Anu", "Anu"),
    ("Boomi", "boomi", "Boomi", "Boomi"),
    ("Dinakaran", "dinakaran", "Dinakaran", "Dinakaran"),
    ("Dinamani", "dinamani", "Dinamani", "Dinamani"),
    ("Dinathanthy", "dinathanthy", "Dinathanthy", "Dinathanthy"),
    ("Indica", "indica", "Indica", "Indica"),
    ("Indoweb", "indoweb", "Indoweb", "Indoweb"),
    ("Kavipriya", "kavipriya", "Kavipriya", "Kavipriya"),
    ("Libi", "libi", "Libi", "Libi"),
    ("Murasoli", "murasoli", "Murasoli", "Murasoli"),
    ("Mylai", "mylai", "Mylai", "Mylai"),
    ("Nakkeeran", "nakkeeran", "Nakkeeran", "Nakkeeran"),
    ("Old Vikatan", "oldvikatan", "Old Vikatan", "Old Vikatan, OldVikatan"),
    ("Pallavar", "pallavar", "Pallavar", "Pallavar"),
    ("Softview", "softview", "Softview", "Softview"),
    ("Vanavil", "vanavil", "Vanavil", "Vanavil"),
    ("Webulagam", "webulagam", "Webulagam", "Webulagam"),
    ("Amudham", "amudham", "Amudham", "Amudham"),
    ("Elango Panchali", "elango-panchali", "ELANGO-TML-Panchali-Normal", "Elango"),
    ("STMZH", "stmzh", "STMZH - 062", "STMZH"),
    ("SunTommy", "suntommy", "SunTommy", "SunTommy, Sun Tommy"),
    ("Tamil Aiswarya", "aishwarya", "Tamil Aiswarya", "Tamil Aiswarya, Aishwarya, Aiswarya"),
]
UNICODE_DEFAULT_FONT = "Latha"
# The encodings whose Unicode-to-legacy plain-text conversion leaves straight
# quotes to the table (the converter's own list).
KEEPS_OWN_QUOTES = {"GeeTamil", "MylaiPlain", "Pandian", "Tamil Aiswarya", "Tamil Aiswarya Pulli"}
# fontfaces.padma.tsv names its tables by their Padma objects.
PADMA_TABLES = {"TSCII": "tscii", "TAM": "tam", "TAB": "tab", "Amudham": "amudham",
                "Elango_Tml_Panchali": "elango-panchali", "Shree_Tam_0802": "shreelipi"}

# Encodings that get a phonetic typing LFK (a Tamil data file).
TYPING_LFKS = ["TSCII", "TAM", "TAB", "Bamini", "Shreelipi"]
KEYMAP_FOLDER = "data/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls"
# The data file's letters: consonants 1 to 24 (ஶ last), vowels 1 to 12.
DATA_CONSONANTS = CONSONANTS + GRANTHA + ["\u0BB6"]
DATA_VOWELS = VOWELS[:12]
DIGITS = [chr(c) for c in range(0x0BE6, 0x0BF0)]
NUMBERS = ["\u0BF0", "\u0BF1", "\u0BF2"]  # ten, hundred, thousand
# What M followed by a to w types: a sign for a to h where the font has one;
# otherwise (and for i to w) the letters the same keys type with the signs
# option off (option h off).
SIGNS_M = [chr(c) for c in range(0x0BF3, 0x0BFB)]
LETTERS_M = ["ம", "ம்ப்", "ம்க்", "ம்ட்", "மெ", "ம்ஃப்", "ம்க்", "ம்ஹ்", "மி", "ம்ஜ்", "ம்க்", "ம்ல்", "ம்ம்",
             "ம்ன்", "மொ", "ம்ப்", "ம்ஃ", "ம்ர்", "ம்ச்", "ம்ட்", "மு", "ம்வ்", "ம்வ்"]
# M x, M y, M z without the signs option (no preference for க்ஷ).
LETTERS_NUMBERS = ["ம்ஃஸ்", "ம்ய்", "ம்ழ்"]
OM = "\u0BD0"

# Where the readings disagree, the row that wins, ahead of the facts' own
# rows, with the reason (written to facts/resolved.tsv).
RESOLVED = {
    "tscii": [
        ("\u00B7", "\u0B83", "the source spells the aytham's byte as U+2219, which no byte reads as; TSCII has it at 0xB7"),
        ("\u00FE", "\u0B87", "0xAD is also this letter, but word processors hide a soft hyphen: 0xFE is written"),
        ("\u20AC", "\u0BE6", "TSCII 1.7 puts the Tamil zero at 0x80; the source predates it"),
    ],
    "tam": [
        ("\u0192", "\u0B99\u0BCD", "0x83 draws the velar nasal with virama in the fonts and the other readings; "
         "the quote there is a duplicate key"),
        ("\u00AA\u00F7\u00A3", "\u0BB3\u0BCA", "kombu, la and kaal is the two-part o of la, as in TAB, whose glyphs "
         "TAM shares (la alone is 0xF7)"),
        ("\u00AA\u00F2\u00A3", "\u0BAF\u0BCA", "kombu, ya and kaal are the two-part o of ya; the chain's row for ya "
         "alone there is a step of its own replacing"),
    ] + [(lg, u, "no reading has it; Debian's TAMu_Kalyani draws this sign there (compared with Lohit Tamil's "
          "glyph of it)")
         for lg, u in (("\u00D0", "\u0BF6"), ("\u00D1", "\u0BF7"), ("\u2014", "\u0BF8"), ("\u2013", "\u0BF9"))],
    "tab": [
        ("\u00C3", "\u0B95\u0BC2", "one reading has no kUU glyph at all, which no Tamil font lacks; the other puts "
         "it at 0xC3"),
        ("\u02DC", "\u0BF1", "the reading that has kUU at 0xC3 has the numeral hundred at 0x98"),
    ],
    "anjal": [(lg, u, "the JavaScript chain lets the first row of a key win and so reads these as la forms, as "
               "the TamilUtil reading does; open-tamil kept the last row, a sha form")
              for lg, u in (("\u00E5", "\u0BB3\u0BC0"), ("\u00E6", "\u0BB3\u0BC1"), ("\u00E7", "\u0BB3\u0BC2"),
                            ("\u00E8", "\u0BB3\u0BCD"))],
    "libi": [("\u00CB", "\u0BB4\u0BC2", "the chain's first row of the key: zha with uu; open-tamil's last row "
              "writes a multiplication sign")],
    "mylai": [
        ("F", "\u0B9F\u0BBF", "the chain's first row of the key, as the layout's other ta forms"),
        ("G", "\u0B9F\u0BC0", "the chain's first row of the key, as the layout's other ta forms"),
        ("h", "\u0BB9", "every ha syllable of the layout is built on h, so h alone is ha (the chain's first row "
         "says ha with u)"),
    ],
    "oldvikatan": [(lg, u, "the chain's first row of the key: ksha, the letter the layout's other rows spell; "
                    "open-tamil's last row writes k-sa")
                   for lg, u in (("d", "\u0B95\u0BCD\u0BB7"), ("\u00AB", "\u0B95\u0BCD\u0BB7\u0BBF"),
                                 ("\u00BB", "\u0B95\u0BCD\u0BB7\u0BC0"), ("\u00BA", "\u0B95\u0BCD\u0BB7\u0BCD"))]
    + [("`V\"", "\u0BAF\u0BCA", "kombu, ya and kaal are the two-part o of ya; the chain's row for ya alone there "
        "is a step of its own replacing"),
       ("`[\"", "\u0BB3\u0BCA", "` is the kombu and \" the kaal in all 22 other o rows, and la alone is [: kombu, "
        "la and kaal draw the two-part o of la (the chain's row for la sits between its loo and laa rows)")],
    "vanavil": [("\u00BA", "\u0B95\u0BCD\u0BB7\u0BCD", "the glyph carries the dot that the pulli-less ksha "
                 "ligature at 0x42 lacks: ksha with pulli, as the first reading says (the glyph reading, which reads "
                 "it as ksha, leaves 0x42 unread)")],
    "indoweb": [("\u00C2\u00F0", "\u0B95\u0BCD\u0BB7\u0BC2", "\u00F0 is the uu hook of the grantha letters "
                 "(\u00A3\u00F0 is juu); the chain's i there is a slip")],
    "bamini": [
        ("G+", "\u0BAA\u0BC2", "+ is the uu hook after pu yu vu su: the two keyboards, the JavaScript chain and "
         "ag-sanjjeev agree"),
        ("A+", "\u0BAF\u0BC2", "+ is the uu hook after pu yu vu su"),
        ("T+", "\u0BB5\u0BC2", "+ is the uu hook after pu yu vu su"),
        ("R+", "\u0B9A\u0BC2", "+ is the uu hook after pu yu vu su"),
    ] + [(lg, u, "the au mark is s after the consonant, as in the layout's other au syllables and in the second "
          "readings; the first reading's doubled consonant is a slip")
         for lg, u in (("nts", "\u0BB5\u0BCC"), ("nos", "\u0BB4\u0BCC"), ("n`s", "\u0BB9\u0BCC"))] + [

    ],
    "pallavar": [("\u00D8B\u0056", "\u0BAF\u0BCA", "kombu, ya and kaal are the two-part o of ya; the chain's row "
                   "for ya alone there is a step of its own replacing")],
    "dinakaran": [
        (";", "\u0BCD", "the pulli glyph: g; is pa with pulli in the JavaScript chain and Tamil Aiswarya"),
        ("/", ",", "the JavaScript chain's comma glyph; open-tamil's 0000 is a placeholder of the chain"),
        ("xs", "\u0B94", "x is o and s the au mark, as in the layout's au syllables: the vowel au is xs, as Tamil "
         "Aiswarya, the same layout, writes it (the readings' cs is u and the au mark)"),
    ],
}
# Rows of the readings that are slips, dropped from every reading with the
# reason: a row that lost its letter's glyph (the sign glyph alone stands for
# the syllable), that spells a letter with a pre-base sign's glyph, or that
# repeats the letter's glyph where the layout writes it once. The spelling is
# taken from the reading that has the glyph.
LETTER_TWICE = ("the letter's glyph twice, which the font draws as the letter twice: every other consonant of the "
                "layout, and Tamil Aiswarya, the same layout, write the letter once and the sign's glyph ({})")
LOST_LETTER = "the row lost the letter's glyph: the JavaScript chain spells it {}; alone, the glyph is a sign"
OM_AS_LETTERS = ("the glyphs of oo and m with pulli, which the row reads as the om sign: they are read as the word "
                 "those letters spell, and the om sign, which has no glyph of its own, is not drawn")
SLIPS = {
    "dinakaran": [(lg, LOST_LETTER.format("g" + lg + " (g is pa), as Tamil Aiswarya, the same layout, does"))
                  for lg in ("h", "p", "P", "[", "{")]
    # The letter's glyph twice where the layout writes the letter once and the
    # sign's glyph: the font draws the letter twice.
    + [(lg, LETTER_TWICE.format(f"{u} is {right}")) for lg, u, right in (
        ("ww", "\u0BB1\u0BBE", "wh"), ("bww", "\u0BB1\u0BCA", "bwh"), ("nww", "\u0BB1\u0BCB", "nwh"),
        ("QQ", "\u0BB9\u0BBE", "Qh"), ("bQQ", "\u0BB9\u0BCA", "bQh"), ("nQQ", "\u0BB9\u0BCB", "nQh"),
        ("##", "\u0BB7\u0BBE", "#h"), ("b##", "\u0BB7\u0BCA", "b#h"), ("n##", "\u0BB7\u0BCB", "n#h"),
        ("!!", "\u0BB8\u0BBE", "!h"), ("b!!", "\u0BB8\u0BCA", "b!h"), ("n!!", "\u0BB8\u0BCB", "n!h"))]
    + [("cs", "c is u and s the au mark: the glyphs draw u and la; the vowel au is o and the au mark, xs, as "
        "Tamil Aiswarya, the same layout, writes it (x is o)")],
    "murasoli": [("h", LOST_LETTER.format("gh (g is pa), as Webulagam, the same kind of layout, does"))],
    "mylai": [(lg, LOST_LETTER.format("g" + lg + " (g is nga)")) for lg in ("f", "a", "i", "I")],
    "pallavar": [("\u00D8", "0xD8 is the e-sign glyph of every e row of the layout (ya is B, as in all its ya rows)"),
                 ("\u00D8\u00E5\u00AA", "the au mark is e in the layout's other au rows; 0xAA is nna, so these "
                  "glyphs draw nena")],
    "kavipriya": [("\u00FB", "0xFB is the ai-sign glyph of every ai row of the layout; ksha is b, as the facts also "
                   "say")],
    "anu": [("{D", OM_AS_LETTERS)],
    "indica": [("{D", OM_AS_LETTERS)],
    "shreelipiavid": [("K\u00AE", OM_AS_LETTERS)],
    "aishwarya": [(lg, "ra drawn as the kaal stands before a pulli or i and ii only (h; hp hP); before the other "
                   "signs the kaal is the aa sign and ra is u, as in the layout's other rows of them")
                  for lg in ("hh", "bh", "nh", "ih", "bhh", "nhh", "bhs")],
    "indoweb": [("\u00EA\u00EA\u00E8", "ta, ta and kaal: the ee-sign glyph is 0xEE (every other oo row), so these "
                 "glyphs draw tataa, not too")],
    "tscii": [(lg, "the letter's glyph twice, drawn as ha ha: ha is 0x86 alone in the first reading, the JavaScript "
               "chain and Padma's reading, and in this reading's own other ha rows")
              for lg in ("\u2020\u2020", "\u2020\u2020\u00A1")]
    + [("\u00A6\u2021\u00C7", "the au mark is 0xAA in the layout's other au rows, in Padma's reading and in glibc's "
        "charset; 0xC7 is la, so these glyphs draw ksha with e and la")],
    "tam": [("&", "only Padma's reading puts a hyphen at 0x26; Debian's TAMu_Kalyani draws an ampersand there")],
}
DOUBLED_AU = ("spells the au mark as the letter again: the layout's au mark is the la glyph after the letter, as in "
              "its other au rows")
BARE_AS_PUNCTUATION = ("a sign's glyph that is also punctuation the font draws at another byte: read as the sign "
                       "after a letter, and bare as the punctuation (the sign's other glyph is read bare)")
# Glyphs that are read but never written, with the reason: the text they draw
# is written as the font's other spelling of it.
READ_ONLY = {
    "tam": [(lg, u, "a second set of quotes, seen drawn by the glyph reading; the quotes at 0x91-0x94 draw themselves")
            for lg, u in (("\u00D2", "\u201C"), ("\u00D3", "\u201D"), ("\u00D4", "\u2018"), ("\u00D5", "\u2019"))],
    "vanavil": [("`", "\u2018", "an opening quote, seen drawn by the glyph reading (the first reading's row keeps the "
                 "character as it is, which says nothing of its glyph); the quote at 0x91 draws itself")],
    "shreelipi": [(lg, u, "a ligature of the letters before the script reform; the reformed letter is written")
                  for lg, u in (("t", "\u0BA3\u0BBE"), ("\u00E0", "\u0BA9\u0BBE"), ("\u00D9", "\u0BB1\u0BBE"))],
}
# The readings made from the fonts' glyphs, independent of the converters' lists.
GLYPH_READINGS = (".padma.tsv", ".indic2unicode.tsv")
# Legacy runs that a source's chain writes as a step between two of its rows,
# not a glyph fact: their rows are dropped and the row that wrote them reads
# on through them.
CHAIN_PLACEHOLDERS = {"dinakaran": ["0000"], "bamini": ["10", "\u00E4\u00E4"]}
# open-tamil's transcriptions whose JavaScript original is not among the facts.
RESIDUE_WITHOUT_TLA = {"kavipriya"}
# Kavipriya's rows that turn every quote into an apostrophe are a clean-up of
# the source's, not glyph facts: quotes stay as they are.
QUOTE_CLEANUPS = {"kavipriya"}
# Characters a JavaScript regex escapes: open-tamil copied "\\X" for them.
REGEX_ESCAPED = set("[]^$.|?*+(){}\\/-%~=!\"'#&,:;<>@_`") | set("\u2018\u2019\u201C\u201D")
MAX_ENCODINGS = 51  # the stride of the table ids (101 + n, 152 + n, 203 + n, 254 + n)
# A zero-width non-joiner after a pulli only keeps a renderer from joining the
# letters; the text is the letters (the TAM draft table writes one after each).
ZWNJ = "\u200C"


def parse_code_points(field):
    return "".join(chr(int(cp[2:], 16)) for cp in field.split())


def code_points(text):
    return " ".join(f"U+{ord(c):04X}" for c in text)


def read_facts(path):
    """The usable rows (legacy, unicode, line number); `#!` rows are the source's losers."""
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        legacy, uni = line.split("\t")[:2]
        rows.append((parse_code_points(legacy), parse_code_points(uni), number))
    return rows


def readings_of(facts_dir, facts):
    """Every reading of an encoding: <facts>.tsv first, then <facts>.*.tsv."""
    first = facts_dir / f"{facts}.tsv"
    others = sorted(p for p in facts_dir.glob(f"{facts}.*.tsv"))
    return ([first] if first.exists() else []) + others


def unescape_residue(legacy):
    """A backslash before a character that a regex escapes was an escape."""
    out, i = [], 0
    while i < len(legacy):
        if legacy[i] == "\\" and i + 1 < len(legacy) and legacy[i + 1] in REGEX_ESCAPED:
            out.append(legacy[i + 1])
            i += 2
        else:
            out.append(legacy[i])
            i += 1
    return "".join(out)


def through_placeholders(rows, placeholders):
    """A row that writes a chain placeholder reads on as the row of the placeholder."""
    value = {lg: u for lg, u, _ in reversed(rows)}
    out = []
    for lg, u, n in rows:
        if lg in placeholders:
            continue
        while u in placeholders and u in value:
            u = value[u]
        out.append((lg, u, n))
    return out


def is_quote_cleanup(legacy, uni):
    quotes = set("'\"\u2018\u2019\u201C\u201D")
    return legacy and set(legacy) <= quotes and set(uni) <= quotes


def chain_reading(facts_dir, facts):
    """The JavaScript chain's reading of each legacy key (the first row of a key wins there)."""
    tla_path = facts_dir / f"{facts}.tla.tsv"
    tla = {}
    placeholders = CHAIN_PLACEHOLDERS.get(facts, [])
    for lg, u, _ in through_placeholders(read_facts(tla_path), placeholders) if tla_path.exists() else []:
        tla.setdefault(lg, u)
    return tla


def transcribed(facts_dir, facts):
    """Only open-tamil's transcriptions of the JavaScript chains carry escape residue."""
    return (facts_dir / f"{facts}.tla.tsv").exists() or facts in RESIDUE_WITHOUT_TLA


def without_residue(legacy, uni, tla):
    """An open-tamil row as its JavaScript original has it: a backslash before
    a character a regex escapes was an escape; so was one before any other
    character where the chain holds the row without it, with the same value."""
    plain = unescape_residue(legacy)
    if plain == legacy and "\\" in legacy:
        bare = "".join(c for i, c in enumerate(legacy) if c != "\\" or i + 1 == len(legacy) or legacy[i + 1] == "\\")
        if tla.get(bare) == uni:
            plain = bare
    return plain


def residue_fixed(legacy, uni, tla):
    """The row's legacy text without its escape residue; None when it has none
    (a backslash the chain holds too is the font's glyph)."""
    plain = without_residue(legacy, uni, tla)
    if plain != legacy and (tla.get(plain) == uni or legacy not in tla):
        return plain
    return None


def reads_legacy(path):
    """A reading of what legacy text draws, not only of what a converter writes for Unicode."""
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("# direction:"):
            return not line.startswith("# direction: ONLY Unicode->legacy")
    return True


class FactReading:
    """One reading of an encoding: its usable rows, whether it reads legacy
    text, and which of its rows are escape residue rather than glyphs."""

    def __init__(self, facts_dir, facts, path):
        self.name = path.name
        self.rows = [(lg, u.replace(ZWNJ, ""), n) for lg, u, n in read_facts(path) if usable(lg, u)]
        self.reads = reads_legacy(path)
        self.transcribed = path.name == f"{facts}.tsv" and transcribed(facts_dir, facts)
        self.tla = chain_reading(facts_dir, facts) if self.transcribed else {}

    def is_residue(self, legacy, uni):
        return self.transcribed and residue_fixed(legacy, uni, self.tla) is not None

    def without(self, slips):
        """The reading without the rows that are slips."""
        out = copy.copy(self)
        out.rows = [(lg, u, n) for lg, u, n in self.rows if unescape_residue(lg) not in slips]
        return out


def readings_by_legacy(readings, overruling):
    """What the readings of legacy text read each legacy run as: (text, reading:line)
    a list; the rows the tables overrule with a reason, and escape residue, aside."""
    out = {}
    for r in readings:
        for lg, u, n in r.rows if r.reads else []:
            if lg not in overruling and not r.is_residue(lg, u):
                out.setdefault(lg, []).append((u, f"{r.name}:{n}"))
    return out


def doubled_au_rows(rows):
    """Rows that spell a consonant's au as the letter's glyph twice (the au
    mark is the la glyph, so only la's own au repeats its glyph)."""
    spelled = {}
    for lg, u in rows:
        spelled.setdefault(u, lg)
    out = {}
    for lg, u in rows:
        letter = u[:-1]
        glyph = spelled.get(letter)
        if u.endswith("\u0BCC") and letter != "\u0BB3" and glyph and lg.endswith(glyph + glyph):
            out[lg] = DOUBLED_AU
    return out


def anjal_sha_rows(facts_dir):
    """Anjal's sha rows on 0xE5: the chain reads 0xE5 as la with ii."""
    return [(lg, "the JavaScript chain and the TamilUtil reading read 0xE5 as la with ii; a sha spelled with it "
             "is not settled by any reading, so sha is not drawn there")
            for lg, u, _ in read_facts(facts_dir / "anjal.tsv") if "\u00E5" in lg and "\u0BB7" in u]


# The slips found in the facts rather than listed, by encoding.
FOUND_SLIPS = {"anjal": anjal_sha_rows}


def slips_of(facts_dir, facts, rows):
    """The encoding's slips, each with its reason: those listed, those found in
    its facts, and its au rows that repeat the letter's glyph."""
    slips = dict(SLIPS.get(facts, []))
    if facts in FOUND_SLIPS:
        slips.update(FOUND_SLIPS[facts](facts_dir))
    slips.update(doubled_au_rows([(lg, u) for lg, u in rows if lg not in slips]))
    return slips


GLIBC_TSCII = ("glibc's TSCII charset writes it so; the glyphs draw this syllable, and mean nothing else, so they are "
               "read as it (the fonts' own spelling is written)")


def glibc_tscii_rows(rows):
    """TSCII as the C library's iconv writes it, where that differs from the
    fonts' spelling: au as the ee prefix, the letter and the au mark (0xAA),
    and the u and uu of a grantha letter as its pulli form and the hook
    (0xA4, 0xA5), where the fonts put the letter itself before the hook."""
    first = {}
    for lg, u in rows:
        first.setdefault(u, lg)
    out = []
    for c in CONSONANTS + GRANTHA:
        au, base = first.get(c + "\u0BCC"), first.get(c)
        if au and base and au == "\u00A6" + base + "\u00AA":
            out.append(("\u00A7" + base + "\u00AA", c + "\u0BCC", GLIBC_TSCII))
    for c in GRANTHA:
        base, dead = first.get(c), first.get(c + VIRAMA)
        for sign in ("\u0BC1", "\u0BC2"):
            whole = first.get(c + sign)
            if base and dead and whole and whole.startswith(base) and len(dead) == 1:
                out.append((dead + whole[len(base):], c + sign, GLIBC_TSCII))
    return out


# Spellings read but never written that are found from the encoding's rows
# rather than listed, by encoding.
FOUND_READ_ONLY = {"tscii": glibc_tscii_rows}


def fact_readings(facts_dir, facts):
    return [FactReading(facts_dir, facts, p) for p in readings_of(facts_dir, facts)]


def settled_rows(facts_dir, facts):
    """The rows the tables are written from: the first reading, its escape
    residue replaced from the JavaScript reading (.tla) where there is one, the
    chain placeholders read through; a Padma reading (where it is the only
    reading) composed into syllables."""
    padma = facts_dir / f"{facts}.padma.tsv"
    if padma.exists() and not (facts_dir / f"{facts}.tsv").exists():
        return PadmaReading(padma).rows()
    placeholders = CHAIN_PLACEHOLDERS.get(facts, [])
    rows = through_placeholders(read_facts(facts_dir / f"{facts}.tsv"), placeholders)
    tla = chain_reading(facts_dir, facts)
    residue = transcribed(facts_dir, facts)
    out = []
    for lg, u, _ in rows:
        plain = residue_fixed(lg, u, tla) if residue else None
        if plain is not None:
            lg, u = plain, tla.get(plain, u)
        if facts in QUOTE_CLEANUPS and is_quote_cleanup(lg, u):
            continue
        out.append((lg, u))
    have = {lg for lg, _ in out}
    out += [(lg, u) for lg, u in tla.items() if lg not in have]
    # A reading made from the font's own glyphs, apart from the first one,
    # reads what the first leaves unread (stand-alone signs, second quotes,
    # second spellings of a letter).
    # (A row that reads a character as itself says nothing the tables do not.)
    for path in readings_of(facts_dir, facts)[1:]:
        if path.name.endswith(GLYPH_READINGS):
            for lg, u, _ in read_facts(path):
                if lg not in have and lg != u and usable(lg, u):
                    out.append((lg, u))
                    have.add(lg)
    return out


class PadmaReading:
    """Padma's single glyphs, composed into the syllables the font draws: a
    pre-base sign glyph before the consonant's, a two-part sign as its prefix,
    the consonant and the aa glyph, the other signs after the consonant."""

    def __init__(self, path):
        self.glyphs = [(lg, u) for lg, u, _ in read_facts(path)]
        self.prefixes = []
        self.two_part = {}
        for line in path.read_text(encoding="utf-8").splitlines():
            if line.startswith("# prefix"):
                self.prefixes = [parse_code_points(f) for f in line.split(":", 1)[1].split("|")]
            elif line.startswith("# two-part vowel rule:"):
                cps = [chr(int(w[2:], 16)) for w in line.split() if w.startswith("U+")]
                self.two_part[cps[2]] = (cps[0], cps[1])
        # The au length mark has no glyph of its own in these readings: fonts
        # draw it as la, after the consonant, with the e-prefix before it
        # (as Amudham's own au rows and every other layout here spell it).
        has_au = any(u.endswith("\u0BCC") or u == "\u0BD7" for _, u in self.glyphs)
        la = [lg for lg, u in self.glyphs if u == "\u0BB3"]
        self.au_mark = la[0] if la and not has_au else None

    def rows(self):
        spelled = {}
        for lg, u in self.glyphs:
            spelled.setdefault(u, lg)
        out = list(self.glyphs)
        have = {u for _, u in self.glyphs}
        for c in CONSONANTS + GRANTHA:
            base = spelled.get(c)
            if base is None:
                continue
            for sign in SIGNS + [VIRAMA]:
                if c + sign in have or sign not in spelled:
                    continue
                glyph = spelled[sign]
                if glyph in self.prefixes:
                    out.append((glyph + base, c + sign))
                elif sign in self.two_part:
                    pre, post = self.two_part[sign]
                    if pre in spelled and post in spelled:
                        out.append((spelled[pre] + base + spelled[post], c + sign))
                elif sign not in ("\u0BC1", "\u0BC2"):  # the u and uu forms are the consonant's own
                    out.append((base + glyph, c + sign))
            if c + "\u0BCC" not in have and self.au_mark and "\u0BC6" in spelled:
                out.append((spelled["\u0BC6"] + base + self.au_mark, c + "\u0BCC"))
            for sign, (pre, post) in self.two_part.items():
                if c + sign not in have and pre in spelled and post in spelled:
                    out.append((spelled[pre] + base + spelled[post], c + sign))
        return list(dict.fromkeys(out))


ASCII_PUNCTUATION = [chr(c) for c in range(0x21, 0x7F) if not chr(c).isalnum()]
ASCII_LETTERS = [chr(c) for c in range(0x21, 0x7F) if chr(c).isalpha()]


def is_tamil_symbol(text):
    """The day, month, year, debit, credit, as-above, rupee and number signs."""
    return len(text) == 1 and "\u0BF3" <= text <= "\u0BFA"


def full_width(c):
    return chr(ord(c) - 0x21 + 0xFF01)


def has_legacy_byte(c):
    """Whether a legacy byte holds the character (as its Windows-1252 reading)."""
    try:
        c.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return "\u0080" <= c <= "\u009F"


def is_vowel_sign(c):
    return "\u0BBE" <= c <= "\u0BCD"


def is_tamil(text):
    return any("\u0B80" <= c <= "\u0BFF" for c in text)


def usable(legacy, uni):
    # A blank separates a rule's fields; Tamil on the legacy side is a fix-up of
    # the source's own replacing, not a font fact.
    return legacy and uni and " " not in legacy + uni and not any("\u0B80" <= c <= "\u0BFF" for c in legacy)


def readers_first(rules):
    """The rules in an order in which none reads what an earlier one wrote: a
    rule whose source holds a character that another's target writes goes
    before that other (otherwise the order stays; a cycle keeps it)."""
    left, out = list(rules), []
    while left:
        pick = next((r for r in left if not any(o is not r and set(o[0]) & set(r[1]) for o in left)), left[0])
        left.remove(pick)
        out.append(pick)
    return out


def replace_all(text, rules):
    for source, target in rules:
        text = text.replace(source, target)
    return text


def syllables():
    out = []
    for c in CONSONANTS + GRANTHA:
        out += [c, c + VIRAMA] + [c + s for s in SIGNS]
    return out + VOWELS + [SRI]


class Encoding:
    """An encoding's tables, from its settled rows and (for the choice of what
    to write) every reading of it."""

    def __init__(self, name, facts, facts_dir, rows, readings=()):
        self.name, self.facts = name, facts
        resolved = [(lg, u) for lg, u, _ in RESOLVED.get(facts, [])]
        self.read_only = [(lg, u) for lg, u, _ in READ_ONLY.get(facts, [])]
        # The slips, dropped from every reading, each with its reason.
        self.slips = slips_of(facts_dir, facts, rows)
        readings = [r.without(self.slips) for r in readings]
        # The rows that win over the readings', each with its reason.
        self.overruling = {lg for lg, _ in resolved + self.read_only} | set(self.slips)
        self.rows = resolved + [(lg, u) for lg, u in rows if usable(lg, u) and lg not in self.overruling]
        self.rows += self._composed_gaps()
        if facts in FOUND_READ_ONLY:
            self.read_only += [(lg, u) for lg, u, _ in FOUND_READ_ONLY[facts](self.rows)]
        self.readings = list(readings)
        self.read_as = readings_by_legacy(self.readings, self.overruling)
        self.glyphs = set("".join(lg for lg, _ in self.rows + self.read_only))
        self.to_uni = self._to_unicode_rules()
        self.first = {}
        for legacy, uni in self.read_only + self.rows:
            self.first.setdefault(legacy, uni)
        self.read_characters = set("".join(lg for part in self._to_unicode_rules_for(True) for lg, _ in part))
        self.from_uni = self._from_unicode_rules()
        self.to_uni = self._with_full_width_read(self.to_uni)

    def _composed_gaps(self):
        return self._gaps_from(CONSONANTS, ("\u0BBE", "\u0BC6", "\u0BC7", "\u0BC8", "\u0BCA", "\u0BCB", "\u0BCC"),
                               CONSONANTS + GRANTHA) + self._gaps_from(GRANTHA, ("\u0BC1", "\u0BC2"), GRANTHA)

    def _gaps_from(self, models, signs, targets):
        """Rows for syllables the facts leave out whose signs every font draws
        apart from the consonant (kombu before it, kaal or au mark after it;
        the u and uu hooks of the grantha consonants), spelled the way the
        font's other consonants spell them; so too with a letter's second
        glyph where no row spells the syllable with it."""
        spelled, glyphs = {}, {}
        for legacy, uni in self.rows:
            spelled.setdefault(uni, legacy)
            if legacy not in glyphs.setdefault(uni, []):
                glyphs[uni].append(legacy)
        legacy_rows = {legacy for legacy, _ in self.rows}
        gaps = []
        for sign in signs:
            shapes = {}
            for c in models:
                base, whole = spelled.get(c), spelled.get(c + sign)
                if base and whole and base in whole:
                    at = whole.index(base)
                    shape = (whole[:at], whole[at + len(base):])
                    shapes[shape] = shapes.get(shape, 0) + 1
            if not shapes:
                continue
            before, after = max(shapes, key=shapes.get)
            for c in targets:
                for base in glyphs.get(c, []):
                    whole = before + base + after
                    if (c + sign not in spelled or base != spelled[c]) and whole not in legacy_rows:
                        gaps.append((whole, c + sign))
        return gaps

    def _to_unicode_rules(self):
        first = {}
        for legacy, uni in self.read_only + self.rows:
            first.setdefault(legacy, uni)  # the row the source lets win comes first
        rules = [(lg, u) for lg, u in first.items() if lg != u]
        rules += [r for r in self._context_rules() if r[0] not in first]
        # A row that writes punctuation runs after the rows that read that
        # punctuation as a glyph, or it would turn into Tamil too.
        # Among sources of one length, those that begin with a glyph that only
        # ever leads (a pre-base sign) go first: the plain-text conversion can
        # then run a whole run of such rules in one scan of the text.
        inner = {c for lg, _ in rules for c in lg[1:]}

        def ordered(rules):
            main = sorted((r for r in rules if not is_vowel_sign(r[1][0])),
                          key=lambda r: (not is_tamil(r[1]), -len(r[0]), r[0][0] in inner))
            signs = sorted((r for r in rules if is_vowel_sign(r[1][0])), key=lambda r: (-len(r[0]), r[0][0] in inner))
            return main, signs

        main, signs = ordered(rules)
        # "Convert vowel signs" unticked leaves out every rule from the first
        # sign rule on: a letter's glyph and a sign's glyph after it (or a
        # pre-base one before it) are read as the syllable by a rule of its
        # own, so that only a bare sign's reading depends on the option.
        main, signs = ordered(rules + self._letter_and_sign_glyphs(first, main, signs))
        # A bare sign's glyph that is also punctuation the font draws at
        # another byte (Amudham's ; : %, whose semicolon, colon and per cent
        # are 0x83 0x84 0x8A) is read as a sign only after a letter: the rule
        # reading that other byte must come before the sign rules to run
        # without them, and after them its punctuation would be read as the
        # sign. The sign's other glyphs still read it bare.
        sign_glyphs = set("".join(lg for lg, _ in signs))
        drawn_elsewhere = {c for lg, u in main if not is_tamil(u) for c in u if c in sign_glyphs}
        kept = [r for r in signs if not (r[0] in drawn_elsewhere and self._has_other_glyph(r, signs, drawn_elsewhere))]
        self.bare_as_punctuation = {lg for lg, _ in signs} - {lg for lg, _ in kept}
        # Punctuation that a bare sign's glyph is read from, where the sign has
        # no other glyph, is read after the sign rules (so only with "Convert
        # vowel signs").
        sign_glyphs = set("".join(lg for lg, _ in kept))
        late = [r for r in main if not is_tamil(r[1]) and set(r[1]) & sign_glyphs]
        main = [r for r in main if r not in late]
        tamil = [r for r in main if is_tamil(r[1])]
        return tamil + readers_first([r for r in main if not is_tamil(r[1])]), kept + late

    @staticmethod
    def _has_other_glyph(rule, signs, dropped):
        return any(lg != rule[0] and u == rule[1] and lg not in dropped for lg, u in signs)

    @staticmethod
    def _letter_and_sign_glyphs(first, main, signs):
        """Each letter's glyph with a sign's glyph that the rules read as that
        syllable only together with the sign rules: the pair as a rule."""
        out = []
        for c in CONSONANTS + GRANTHA:
            for base in (lg for lg, u in first.items() if u == c):
                for glyph, sign in signs:
                    if len(sign) != 1:
                        continue
                    pair = glyph + base if sign in PRE_BASE else base + glyph
                    if pair not in first and replace_all(pair, main + signs) == c + sign != replace_all(pair, main):
                        out.append((pair, c + sign))
        return list(dict.fromkeys(out))

    def _context_rules(self):
        """Two-part syllables whose last glyph begins the next letter: the au
        mark is the la glyph and some fonts draw ra as the kaal, so kombu,
        letter and that glyph followed by a pulli or a vowel sign's glyph is
        the kombu's syllable and la or ra with that sign (an au or o never
        carries a pulli or another sign)."""
        spelled = {}
        for legacy, uni in self.rows:
            spelled.setdefault(uni, []).append(legacy)
        first = {uni: spellings[0] for uni, spellings in spelled.items()}
        self._first_reading = {}
        for legacy, uni in self.rows:
            self._first_reading.setdefault(legacy, uni)
        wholes, marks = [], {}
        # A letter the facts spell only with signs: its glyph after the kombu.
        ka, ke = first.get("\u0B95"), first.get("\u0B95\u0BC6")
        kombu = ke[:-len(ka)] if ka and ke and ke.endswith(ka) else None
        for two_part, (pre, _) in TWO_PART.items():
            for c in CONSONANTS + GRANTHA:
                base, whole = first.get(c), first.get(c + two_part)
                e = first.get(c + "\u0BC6")
                if not base and kombu and e and e.startswith(kombu):
                    base = e[len(kombu):]
                if not base or not whole or base not in whole[1:]:
                    continue
                at = whole.index(base, 1)
                prefix, mark = whole[:at], whole[at + len(base):]
                marks.setdefault(two_part, mark)
                wholes.append((whole, c + two_part, prefix + base, c + pre, mark))
        # The vowel au is the vowel o and the au mark.
        # (Some layouts draw it as the vowel u and the au mark.)
        au = first.get("\u0B94")
        for vowel in ("\u0B92", "\u0B89"):
            o = first.get(vowel)
            if o and au and au.startswith(o) and len(au) > len(o):
                wholes.append((au, "\u0B94", o, vowel, au[len(o):]))
                break
        # ra drawn as the kaal: the kaal with a pulli, i or ii after a two-part syllable.
        kaal = marks.get("\u0BCA")
        kaal_ra = [(lg, u) for lg, u in self._mark_letters(spelled, kaal) if u[0] == "\u0BB0" and u[1] != "\u0BBE"]
        # A syllable that ends in the kaal, followed by a pulli, i or ii, is
        # its glyphs before the kaal and ra drawn as the kaal.
        # (Each spelling that ends in those glyphs: a pre-base sign before them
        # is read with them.)
        befores = {lg[:-len(kaal)] for spellings in spelled.values() for lg in spellings
                   if kaal and lg.endswith(kaal) and len(lg) > len(kaal)}
        out = [(lg + ra, self._first_reading[lg] + u) for lg in self._first_reading for ra, u in kaal_ra
               if any(lg.endswith(b) for b in befores) and is_tamil(self._first_reading[lg])]
        for whole, syllable, before, first_part, mark in wholes:
            out += [(whole + lg, syllable + u) for lg, u in kaal_ra]
            out += [(before + lg, first_part + u) for lg, u in self._mark_letters(spelled, mark)]
        return list(dict.fromkeys(out))

    @staticmethod
    def _mark_letters(spelled, mark):
        """The spellings of a consonant with pulli or a sign drawn after it that
        begin with the mark's glyph and go on past it."""
        if not mark:
            return []
        out = []
        for c in CONSONANTS + GRANTHA:
            for sign in (VIRAMA, "\u0BBE", "\u0BBF", "\u0BC0"):
                out += [(lg, c + sign) for lg in spelled.get(c + sign, []) if lg.startswith(mark) and len(lg) > len(mark)]
        return out

    def to_unicode(self, text, vowel_signs=True, quotes=False):
        main, signs = self._to_unicode_rules_for(quotes)
        return replace_all(text, main + (signs if vowel_signs else []))

    def _to_unicode_rules_for(self, normal_quotes):
        main, signs = self.to_uni
        if not normal_quotes:
            return main, signs
        # The font's quotes read as straight ones; where a straight quote is
        # a glyph too, after every rule that reads it.
        # (Before the sign rules, so without "Convert vowel signs" too, but
        # where a sign's glyph is that quote.)
        free = [(c, q) for c, q in STRAIGHT_QUOTES.items() if c not in self.glyphs]
        sign_glyphs = set("".join(lg for lg, _ in signs))
        return main + [r for r in free if r[1] not in sign_glyphs], signs + [r for r in free if r[1] in sign_glyphs]

    def _spellings(self):
        """Each text's spellings in the facts, never a read-only glyph: the
        settled rows' first, then those of the other readings."""
        read_only = {lg for lg, _ in self.read_only}
        rows = self.rows + [(lg, u) for r in self.readings for lg, u, _ in r.rows if not r.is_residue(lg, u)]
        out = {}
        for legacy, uni in rows:
            if legacy != uni and legacy not in read_only:
                spellings = out.setdefault(uni, [])
                if legacy not in spellings:
                    spellings.append(legacy)
        return out

    def _read_as_other(self, legacy, uni):
        """Whether a reading of legacy text reads legacy as other text than uni
        (a row that the tables overrule with a reason aside)."""
        return any(u != uni for u, _ in self.read_as.get(legacy, []))

    def _from_unicode_rules(self):
        main, signs = self.to_uni
        chosen = {}
        # What the font draws as the text: the shortest spelling that reads
        # back as it (a ligature before the letter and a stand-alone sign),
        # which no reading reads as something else; failing that, the shortest
        # that reads back (the tables' check then names it).
        for uni, spellings in self._spellings().items():
            back = [lg for lg in spellings if replace_all(lg, main + signs) == uni]
            clean = [lg for lg in back if not self._read_as_other(lg, uni)]
            if clean or back:
                chosen[uni] = min(clean or back, key=len)
        chosen.update(self._letters_with_sign_glyph(chosen, main + signs))
        for c in CONSONANTS + GRANTHA:  # two-part signs keyed as their halves
            for sign, (pre, post) in TWO_PART.items():
                if c + sign in chosen:
                    chosen.setdefault(c + pre + post, chosen[c + sign])
        self.old_forms = self._old_forms(chosen)
        # Straight quotes are parked as placeholders by the table's first two
        # rules (searched exactly, so curly quotes are not taken for them);
        # no later rule looks for one.
        if self.parks_quotes():
            chosen = {u: lg for u, lg in chosen.items() if '"' not in u and "'" not in u}
        self.full_width = self.undrawable_punctuation(chosen)
        chosen.update(self.full_width)
        rules = list(chosen.items())
        # Punctuation that the font draws elsewhere moves first, before any
        # Tamil has been written as the characters it reads.
        main_rules = sorted((r for r in rules if not is_vowel_sign(r[0][0])),
                            key=lambda r: (is_tamil(r[0]), -len(r[0])))
        punctuation = readers_first([r for r in main_rules if not is_tamil(r[0])])
        main_rules = punctuation + [r for r in main_rules if is_tamil(r[0])]
        sign_rules = sorted((r for r in rules if is_vowel_sign(r[0][0])), key=lambda r: -len(r[0]))
        return main_rules, self.quote_placeholders(), sign_rules

    def _letters_with_sign_glyph(self, chosen, reading):
        """Syllables the font draws as the letter's glyph and the sign's (பு
        in Amudham, ஜு in Elango Panchali), written as a whole: so they are
        written without "Convert vowel signs" too, which leaves out the rules
        of the bare signs. The sign's glyph is the first of its shortest that
        reads back with the letter as the syllable."""
        spellings = self._spellings()
        out = {}
        for c in CONSONANTS + GRANTHA:
            for sign in SIGNS + [VIRAMA]:
                if c + sign in chosen or c not in chosen:
                    continue
                pairs = [g + chosen[c] if sign in PRE_BASE else chosen[c] + g for g in spellings.get(sign, [])]
                back = [lg for lg in pairs if replace_all(lg, reading) == c + sign]
                clean = [lg for lg in back if not self._read_as_other(lg, c + sign)]
                if clean or back:
                    out[c + sign] = min(clean or back, key=len)
        return out

    def undrawable_punctuation(self, chosen):
        """ASCII punctuation that no rule writes and whose character the font
        draws as something else (a letter, a sign): written as its full-width
        form (which the program reads as one of its placeholders, U+0226 on), a
        character no legacy byte holds, so that it is reported as one the
        encoding cannot draw (and stays so in a document) rather than drawn as
        a letter. Straight quotes that are parked have their own rules. So too
        a Latin letter whose byte the font draws as one of the Tamil symbols
        (TAM's s t u are the day, month and year signs)."""
        main, signs = self.to_uni
        parked = "\"'" if self.parks_quotes() else ""
        glyphs = set("".join(lg for lg, u in self.rows + self.read_only if lg != u))
        symbols = [c for c in ASCII_LETTERS if is_tamil_symbol(replace_all(c, main + signs))]
        return {c: full_width(c) for c in ASCII_PUNCTUATION + symbols
                if c not in chosen and c not in parked and (c in glyphs or replace_all(c, main + signs) != c)}

    def _with_full_width_read(self, to_uni):
        """The full-width forms the Unicode-to-legacy rules write for punctuation
        the font cannot draw read back as the punctuation (after every rule
        that reads that character as a glyph), so that a document converted
        both ways keeps it."""
        main, signs = to_uni
        sign_glyphs = set("".join(lg for lg, _ in signs))
        # They make one block at the end of the rules before the vowel signs
        # (the word processor's conversion runs a block of rules that find a
        # placeholder in any font). Punctuation whose character is a vowel
        # sign's glyph is not read back: the vowel-sign rules after the block
        # would read it as the sign. (A straight quote's full-width form is the
        # quote placeholder, which the tables turn into the font's quote where
        # it has one.)
        back = [(full, c) for c, full in self.full_width.items() if c not in "\"'" and c not in sign_glyphs]
        return main + back, signs

    def _old_forms(self, chosen):
        """ரி and ரீ as fonts drew them before the script reform, with the short
        kaal-like ra, where the font has that second spelling; the new form
        spells them with the ra of the letter itself."""
        ra = chosen.get("\u0BB0")
        old = {}
        for syllable in ("\u0BB0\u0BBF", "\u0BB0\u0BC0"):
            spellings = [lg for lg, u in self.rows if u == syllable]
            new = [lg for lg in spellings if ra and lg.startswith(ra)]
            others = [lg for lg in spellings if not (ra and lg.startswith(ra))]
            if new and others:
                chosen[syllable] = new[0]
                old[syllable] = others[0]
        return old

    def parks_quotes(self):
        return self.name not in KEEPS_OWN_QUOTES

    def parking_rules(self):
        return [('"', "\uFF02"), ("'", "\uFF07")] if self.parks_quotes() else []

    def quote_placeholders(self):
        """Straight quotes parked as placeholders come back as the font's quotes."""
        out = []
        for placeholder, choices in (("\uFF02", '"\u201C\u201D'), ("\uFF07", "'\u2018\u2019")):
            free = [c for c in choices if c not in self.glyphs]
            if free:
                out.append((placeholder, free[0]))
        return out

    def quote_characters(self):
        return [c for c in "'\"\u2018\u2019\u201C\u201D" if c not in self.glyphs]

    def from_unicode(self, text, vowel_signs=True):
        main, quotes, signs = self.from_uni
        if self.parks_quotes():
            text = text.replace('"', "\u0227").replace("'", "\u022C")
        placeholders = [(chr(ord(p) - 0xFF02 + 0x0227), t) for p, t in quotes]
        return replace_all(text, main + placeholders + (signs if vowel_signs else []))

    def drawable(self):
        """The syllables its glyphs can spell (with "Convert vowel signs")."""
        return [s for s in syllables() if not is_tamil(self.from_unicode(s))]

    def failures(self):
        """The syllables it draws that do not come back from legacy unchanged."""
        resolved = {lg for lg, _, _ in RESOLVED.get(self.facts, [])}
        rows = {}
        for legacy, uni in self.read_only + self.rows:
            rows.setdefault(legacy, uni)
        wrong = [u for lg, u in rows.items()
                 if lg not in resolved | self.bare_as_punctuation and self.to_unicode(lg) != u]
        # Punctuation the font draws (some row writes it) must come back too.
        drawn = {u for _, u in self.rows if len(u) == 1 and u in ".,;:!?()-0123456789"}
        wrong += [c for c in sorted(drawn) if c not in self.punctuation()]
        samples = self.drawable() + [" ".join(self.drawable()) + " " + self.punctuation()]
        return wrong + [s for s in samples if self.to_unicode(self.from_unicode(s), quotes=True) != s]

    def punctuation(self):
        """The punctuation and digits that come back unchanged."""
        return "".join(c for c in ".,;:!?()-0123456789'\"" if self.to_unicode(self.from_unicode(c), quotes=True) == c)

    def table_lines(self):
        main, signs = self.to_uni
        straight, straight_signs = self._to_unicode_rules_for(True)
        from_main, quotes, from_signs = self.from_uni
        to_normal = straight + straight_signs
        to_decorative = main + signs
        from_new = self.parking_rules() + from_main + quotes + from_signs
        from_old = [(u, self.old_forms.get(u, lg)) for u, lg in from_new]
        return [[f"{s} {t}" for s, t in table] for table in (to_normal, to_decorative, from_new, from_old)]


class TypingLfk:
    """A Tamil data file: for every letter the phonetic keys type, the text
    that the font draws as it, from the Unicode-to-legacy rules (so typed text
    is what converting its Unicode gives). A letter the rules cannot spell
    takes the facts' second reading (written Unicode to legacy, the way typing
    goes); one neither spells is typed as its dead consonant and vowel, so no
    key is lost; ஶ, which no legacy font has, stays empty."""

    def __init__(self, enc, second_reading):
        self.enc = enc
        self.second = {}
        for legacy, uni, _ in second_reading:
            if usable(legacy, uni):
                self.second.setdefault(uni, legacy)
        self.unspelled = []

    def spell(self, uni):
        out = self.enc.from_unicode(uni)
        if not is_tamil(out):
            return out
        return self.second.get(uni)

    def letters(self, uni):
        """Text that must be typed: spelled as a whole or letter by letter."""
        whole = self.spell(uni)
        if whole is not None:
            return whole
        parts = [self.spell(part) for part in split_letters(uni)]
        if None in parts:
            raise ValueError(f"{self.enc.name}: no spelling for {uni}")
        return "".join(parts)

    def form(self, consonant, column):
        uni = consonant + ("" if column == 1 else SIGNS[column - 2])
        if consonant == "\u0BB6":
            return None
        glyph = self.spell(uni)
        if glyph is None:
            self.unspelled.append(uni)
            glyph = self.spell(consonant + VIRAMA) + self.spell(DATA_VOWELS[column - 1])
        return glyph

    def special_codes(self):
        """Line 34 and on: digits and punctuation typed as the font draws them.
        A character the font uses for a letter and draws nowhere is left out:
        it types nothing."""
        typed = [chr(c) for c in range(33, 127) if not chr(c).isalpha()]
        drawn = []
        for c in typed:
            out = self.enc.from_unicode(c)
            if len(out) == 1 and has_legacy_byte(out) and (out != c or c not in self.enc.glyphs):
                drawn.append((c, out))
        if drawn == [(c, c) for c in typed]:
            return ["all"]
        # Line 38 writes the digit zero as "0" followed by a "1".
        for i, (c, out) in enumerate(drawn):
            if out == "0":
                ones = [p for p in drawn if p[1] == "1"]
                if c != "0" or not ones:
                    raise ValueError(f"{self.enc.name}: {c!r} cannot be written to type 0")
                drawn.remove(ones[0])
                drawn.insert(drawn.index((c, out)) + 1, ones[0])
                break
        return ["0", "0", "0", " ".join(c for c, _ in drawn), " ".join(out for _, out in drawn), "0", "0 0 0 0"]

    def text(self):
        def tokens(glyphs):
            glyphs = list(glyphs)
            for g in glyphs:
                if g and (g[0] == "0" or " " in g):
                    raise ValueError(f"{self.enc.name}: {g!r} cannot be a data-file token")
            return " ".join(g if g else "0" for g in glyphs)

        def forms(consonants):
            return [tokens(self.form(c, col) for col in range(1, 13)) for c in consonants]

        def dead(consonants):
            return tokens(None if c == "\u0BB6" else self.spell(c + VIRAMA) for c in consonants)

        lines = [tokens([self.spell("\u0B83")]), tokens(self.spell(v) for v in DATA_VOWELS), dead(DATA_CONSONANTS[:18])]
        lines += forms(DATA_CONSONANTS[:18])
        lines += [tokens([self.spell(SRI)]), dead(DATA_CONSONANTS[18:])]
        lines += forms(DATA_CONSONANTS[18:])
        # A digit and x: the Tamil digit, or the digit as typed where the font
        # has none (zero cannot be written: it stays empty).
        lines.append(tokens(self.spell(d) or (None if i == 0 else self.enc.from_unicode(str(i)))
                            for i, d in enumerate(DIGITS)))
        lines.append(tokens(self.spell(n) or self.letters(l) for n, l in zip(NUMBERS, LETTERS_NUMBERS)))
        lines.append(tokens([(self.spell(s) if s else None) or self.letters(l)
                             for s, l in zip(SIGNS_M + [None] * 15, LETTERS_M)]))
        lines.append(tokens([self.spell(OM) or self.letters("ஓம்")]))
        lines += self.special_codes()
        return "\ufeff" + "\r\n".join(lines) + "\r\n"


def split_letters(uni):
    """Tamil text as letters: a consonant with its sign or virama, or a vowel."""
    out = []
    for c in uni:
        if out and is_vowel_sign(c):
            out[-1] += c
        else:
            out.append(c)
    return out


def font_families(facts_dir):
    """The font families fontfaces.padma.tsv gives per facts name."""
    families = {}
    for line in (facts_dir / "fontfaces.padma.tsv").read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        face, table = line.split("\t")[:2]
        if table in PADMA_TABLES:
            families.setdefault(PADMA_TABLES[table], []).append(face)
    return families


def name_patterns(patterns, families):
    """The beginnings of the encoding's font names: its own, then each family
    that none of them begins already (compared as the font list does, ignoring case)."""
    out = [p.strip() for p in patterns.split(",")]
    for face in families:
        if not any(face.lower().startswith(p.lower()) for p in out):
            out.append(face)
    # The font list counts a font once per beginning it matches: no beginning
    # may begin another.
    for a in out:
        assert not any(b != a and b.lower().startswith(a.lower()) for b in out), patterns
    return ", ".join(out)


class WrittenTables:
    """An encoding's written tables (their "source target" lines), applied as
    the program's plain-text conversion applies them: rule by rule, every rule."""

    def __init__(self, to_unicode, from_unicode):
        def rules(lines):
            return [tuple(line.split(" ")[:2]) for line in lines]
        self.reading, self.writing = rules(to_unicode), rules(from_unicode)

    def read(self, legacy):
        return replace_all(legacy, self.reading)

    def write(self, text):
        return replace_all(text, self.writing)


def spelling_faults(name, tables, readings, overruling, read_only):
    """What the check of the Unicode-to-legacy spellings finds: for each
    syllable the font draws, the spelling written must read back as it, no
    spelling of it in the facts that is shorter may read back as it (a
    ligature is written, not its letter and a stand-alone sign), and no reading
    of legacy text may read the spelling as something else (a row the tables
    overrule with a reason aside)."""
    spellings = {}
    for r in readings:
        for lg, u, n in r.rows:
            if lg not in read_only and not r.is_residue(lg, u):
                spellings.setdefault(u, []).append((lg, f"{r.name}:{n}"))
    read_as = readings_by_legacy(readings, overruling)
    faults = []
    for syllable in syllables():
        written = tables.write(syllable)
        if is_tamil(written):
            continue  # the font has no glyphs for it
        said = f"{name}: {syllable} is written {code_points(written)}"
        back = tables.read(written)
        if back != syllable:
            faults.append(f"{said}, which reads back as {back}")
        shorter = [(lg, where) for lg, where in spellings.get(syllable, [])
                   if len(lg) < len(written) and tables.read(lg) == syllable]
        if shorter:
            faults.append(f"{said}, where the shorter {code_points(shorter[0][0])} ({shorter[0][1]}) reads back as it")
        other = [(u, where) for u, where in read_as.get(written, []) if u != syllable]
        if other:
            faults.append(f"{said}, which {other[0][1]} reads as {other[0][0]}")
    return faults


def encoding_spelling_faults(enc, lines):
    """The check run on an encoding's tables: its legacy-to-Unicode table with
    straight quotes, and each of its two Unicode-to-legacy tables."""
    read_only = {lg for lg, _ in enc.read_only}
    faults = []
    for from_unicode in (lines[2], lines[3]):
        tables = WrittenTables(lines[0], from_unicode)
        faults += spelling_faults(enc.name, tables, enc.readings, enc.overruling, read_only)
    return list(dict.fromkeys(faults))


def tables_in(folder):
    """The tables of a resources folder (a shipped tree's, maybe an older one):
    (name, facts, the four tables' lines) for each encoding of its shipped.tsv."""
    facts_of = {name: facts for name, facts, _, _ in ENCODINGS}
    out = []
    for n, line in enumerate((folder / "facts/shipped.tsv").read_text(encoding="utf-8").splitlines(), 1):
        name = line.split("\t")[0]
        lines = [(folder / f"table-{base + n}.txt").read_text(encoding="utf-8").split("\n")
                 for base in (100, 151, 202, 253)]
        out.append((name, facts_of[name], lines))
    return out


class Disagreement:
    """A row of a reading that the tables read otherwise, with the reason."""

    def __init__(self, reading, legacy, said, taken, reason):
        self.reading, self.legacy, self.said, self.taken, self.reason = reading, legacy, said, taken, reason

    def line(self):
        return "\t".join([self.reading, code_points(self.legacy), code_points(self.said), code_points(self.taken),
                          self.reason])


def reading_covers(enc, legacy, uni):
    """A row the tables claim: legacy glyphs only (no Tamil, no blank), every
    one of them read by some rule."""
    return usable(legacy, uni) and set(legacy) <= enc.read_characters


def disagreements(enc, facts_dir):
    """Every covered row of every reading of the encoding that its tables
    convert to other text than the row says, with the reason the tables'
    reading was taken; and how many rows of each reading were converted."""
    explicit = dict(enc.slips)
    explicit.update({lg: reason for lg, _, reason in RESOLVED.get(enc.facts, []) + READ_ONLY.get(enc.facts, [])})
    explicit.update({lg: BARE_AS_PUNCTUATION for lg in enc.bare_as_punctuation})
    placeholders = CHAIN_PLACEHOLDERS.get(enc.facts, [])
    tla = chain_reading(facts_dir, enc.facts)
    out, counts = [], {}
    for path in readings_of(facts_dir, enc.facts):
        rows = read_facts(path)
        by_legacy = {}
        for lg, u, _ in rows:
            by_legacy.setdefault(lg, set()).add(u)
        converted = 0
        for lg, u, _ in rows:
            if not reading_covers(enc, lg, u):
                continue
            converted += 1
            taken = enc.to_unicode(lg, quotes=True)
            if taken == u:
                continue
            fixed = residue_fixed(lg, u, tla)
            if u.replace(ZWNJ, "") == taken:
                reason = ("the reading puts a zero-width non-joiner after the pulli, which only keeps a renderer from "
                          "joining the letters; the tables read the letters")
            elif STRAIGHT_QUOTES.get(u) == taken:
                reason = "read as a straight quote, as the table with straight quotes reads every quote"
            elif lg in explicit:
                reason = explicit[lg]
            elif (fixed is not None and path.name == f"{enc.facts}.tsv" and fixed in enc.first
                  and transcribed(facts_dir, enc.facts)):
                reason = f"escape residue: the backslash was a regex escape, the glyphs are {code_points(fixed)}"
            elif lg in placeholders or u in placeholders:
                reason = "a placeholder of the source's replacement chain, not a glyph"
            elif enc.facts in QUOTE_CLEANUPS and is_quote_cleanup(unescape_residue(lg), u):
                reason = "a quote clean-up of the source, not a glyph fact: quotes are kept as they are"
            elif "\\" in lg:
                reason = "escape residue of the reading's own regex text"
            elif path.name.endswith((".ekalappai.tsv", ".jqueryime.tsv")):
                reason = "a keyboard row: one key's glyph, which the tables read with the letter it joins"
            elif len(by_legacy[lg]) > 1:
                reason = "the reading writes several letters with these glyphs; they read back as one"
            else:
                agree = [p.name for p in readings_of(facts_dir, enc.facts)
                         if any(r[0] == lg and r[1] == taken for r in read_facts(p))]
                reason = ("the readings " + ", ".join(agree) + " give it" if agree else
                          "no other reading spells it so; the tables read its glyphs one by one")
            out.append(Disagreement(path.name, lg, u, taken, reason))
        counts[path.name] = converted
    return out, counts


def build(root):
    facts_dir = root / "resources/converter/facts"
    families = font_families(facts_dir)
    shipped, skipped, encodings = [], [], {}
    for name, facts, font, patterns in ENCODINGS:
        enc = Encoding(name, facts, facts_dir, settled_rows(facts_dir, facts), fact_readings(facts_dir, facts))
        encodings[name] = enc
        bad = enc.failures()
        # Rare syllables (ஙு, ஞூ, grantha with u) may lack a glyph; most must not.
        if bad or len(enc.drawable()) < 0.95 * len(syllables()):
            skipped.append((name, bad))
        else:
            shipped.append((enc, font, name_patterns(patterns, families.get(facts, []))))
    assert len(shipped) <= MAX_ENCODINGS
    files = {}
    conv = "resources/converter"
    rc = ["// The font converter's rule tables (\"CUSTOM\": legacy to Unicode 101 + n with",
          "// straight quotes, 152 + n with curly ones; Unicode to legacy 203 + n and",
          "// 254 + n) and its quotes table (\"MIRLAN\" 101), scrambled at build time from",
          "// the readable tables beside this file. n is the encoding's line in",
          "// KoviraDazi-TamilFontEncodings.txt. Written by tools/converter/make_encoding_tables.py."]
    ids = []
    for n, (enc, _, _) in enumerate(shipped, 1):
        for base, lines in zip((100, 151, 202, 253), enc.table_lines()):
            files[f"{conv}/table-{base + n}.txt"] = "\n".join(lines)
            ids.append(base + n)
    for i in sorted(ids):
        rc.append(f'{i} CUSTOM "table-{i}.bin"')
    rc.append('101 MIRLAN "quotes-101.bin"')
    files[f"{conv}/converter_tables.rc"] = "\n".join(rc) + "\n"
    files[f"{conv}/table_ids.cmake"] = (
        "# Written by tools/converter/make_encoding_tables.py: the converter's table ids.\n"
        f"set(KOVIRA_CONVERTER_TABLE_IDS {' '.join(map(str, sorted(ids)))})\n")
    files[f"{conv}/facts/shipped.tsv"] = "".join(
        f"{e.name}\t{e.facts}\t{' '.join(p.name for p in readings_of(facts_dir, e.facts))}\n" for e, _, _ in shipped)
    resolved = ["# reading\tlegacy\tthe reading's Unicode\tthe tables' Unicode\treason"]
    for enc, _, _ in shipped:
        resolved += [d.line() for d in disagreements(enc, facts_dir)[0]]
    files[f"{conv}/facts/resolved.tsv"] = "\n".join(resolved) + "\n"
    sep = "     "
    quotes = ["Unicode" + sep] + [sep.join([enc.name] + enc.quote_characters()) + ("" if enc.quote_characters() else sep)
                                  for enc, _, _ in shipped]
    files[f"{conv}/quotes-101.txt"] = "\n".join(quotes)
    folder = "data/Kuvo/Tamil Fonts Converter"
    crlf = "\r\n"
    files[f"{folder}/KoviraDazi-TamilFontEncodings.txt"] = crlf.join(["Unicode"] + [e.name for e, _, _ in shipped])
    files[f"{folder}/KoviraDazi-TamilFontEncodings-DefaultFontToBeUsed.txt"] = crlf.join(
        [UNICODE_DEFAULT_FONT] + [f for _, f, _ in shipped])
    files[f"{folder}/KoviraDazi-NonUniSearchPatterns.txt"] = crlf.join(["Unicode"] + [p for _, _, p in shipped])
    readme = root / "resources/converter/facts/README.md"
    names = ", ".join(e.name for e, _, _ in shipped)
    files["resources/converter/facts/README.md"] = "".join(
        f"- Shipped: {len(shipped)} encodings ({names}); `shipped.tsv` lists them in the order of the encodings file.\n"
        if line.startswith("- Shipped: ") else line
        for line in readme.read_text(encoding="utf-8").splitlines(keepends=True))
    for name in TYPING_LFKS:
        enc = encodings[name]
        second = facts_dir / f"{enc.facts}.tamilutil.tsv"
        lfk = TypingLfk(enc, read_facts(second) if second.exists() else [])
        files[f"{KEYMAP_FOLDER}/KoviraDazi-Tamil-{name}-PhoneticTransliteration.txt"] = lfk.text()
    return files, shipped, skipped


def shipped_encoding(root, name):
    """The encoding of that name, as the tables are written from the facts."""
    facts_dir = root / "resources/converter/facts"
    facts = next(f for n, f, _, _ in ENCODINGS if n == name)
    return Encoding(name, facts, facts_dir, settled_rows(facts_dir, facts), fact_readings(facts_dir, facts))


def check_spellings(root, folder):
    """The spelling check on the tables of a resources folder, against today's facts."""
    faults = []
    for name, _, lines in tables_in(folder):
        faults += encoding_spelling_faults(shipped_encoding(root, name), lines)
    return faults


def unused_tables(root, files):
    """Committed table files that no shipped encoding uses."""
    conv = root / "resources/converter"
    return sorted(str(p.relative_to(root)) for p in conv.glob("table-*.txt") if str(p.relative_to(root)) not in files)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[2])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--check-spellings", type=pathlib.Path, metavar="DIR",
                        help="only check the Unicode-to-legacy spellings of the tables in DIR (a resources/converter "
                             "folder, an older one too) against the facts")
    args = parser.parse_args()
    if args.check_spellings:
        faults = check_spellings(args.root, args.check_spellings)
        print(*faults, sep="\n", file=sys.stderr)
        return 1 if faults else 0
    files, shipped, skipped = build(args.root)
    faults = [f for enc, _, _ in shipped for f in encoding_spelling_faults(enc, enc.table_lines())]
    stale = []
    for rel in unused_tables(args.root, files):
        if args.check:
            stale.append(f"{rel} (no encoding uses it)")
        else:
            (args.root / rel).unlink()
    for rel, text in files.items():
        path = args.root / rel
        data = text.encode("utf-8")
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(rel)
        else:
            path.write_bytes(data)
    for name, bad in skipped:
        print(f"left out {name}: {len(bad)} rows or syllables do not come back, e.g. {' '.join(bad[:5])}", file=sys.stderr)
    if faults:
        print("Unicode-to-legacy spellings the fonts do not draw so:", *faults, sep="\n  ", file=sys.stderr)
    if stale:
        print("out of date with the facts (run tools/converter/make_encoding_tables.py):", *stale, sep="\n  ",
              file=sys.stderr)
        return 1
    if faults:
        return 1
    if not args.check:
        print(f"{len(shipped)} encodings: {', '.join(e.name for e, _, _ in shipped)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
