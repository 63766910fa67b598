#!/usr/bin/env python3
"""The check of the Unicode-to-legacy spellings: it passes on the tables the
facts give, and finds each spelling the tables of e4b8218 wrote where the font
draws the text otherwise (put back into today's tables, one at a time)."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_encoding_tables as m  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

# (encoding, text, what e4b8218 wrote, what the fault says)
OLD_SPELLINGS = [
    ("Old Vikatan", "ள", "`[\"", "where the shorter U+005B"),
    ("TAB", "டி", "\u00EC\u00A4", "where the shorter U+00AE"),
    ("Bamini", "டி", "lp", "where the shorter U+0062"),
    ("Bamini", "சூ", "R+", "where the shorter U+0023"),
    ("Indoweb", "டி", "\u00EC\u00A8", "where the shorter U+00EF"),
    ("Tamil Aiswarya", "டி", "lp", "where the shorter U+006F"),
    ("TAM", "ஞௌ", "\u00AA\u00EB\\\u00F7", "where the shorter U+00AA U+00EB U+00F7"),
]


def with_spelling(lines, text, legacy):
    """The Unicode-to-legacy table lines with the text written as legacy."""
    return [f"{text} {legacy}" if line.split(" ")[0] == text else line for line in lines]


class SpellingCheck(unittest.TestCase):
    def test_the_tables_the_facts_give_pass(self):
        for name in ("Old Vikatan", "TAB", "Bamini", "Indoweb", "Tamil Aiswarya", "TAM", "Vanavil", "Shreelipi"):
            enc = m.shipped_encoding(ROOT, name)
            self.assertEqual(m.encoding_spelling_faults(enc, enc.table_lines()), [], name)

    def test_each_old_spelling_is_found(self):
        for name, text, old, said in OLD_SPELLINGS:
            enc = m.shipped_encoding(ROOT, name)
            lines = enc.table_lines()
            self.assertIn(f"{text} ", "\n".join(lines[2]), name)
            lines[2] = with_spelling(lines[2], text, old)
            lines[3] = with_spelling(lines[3], text, old)
            faults = m.encoding_spelling_faults(enc, lines)
            self.assertTrue(any(f.startswith(f"{name}: {text} is written") and said in f for f in faults),
                            f"{name} {text}: {faults}")

    def test_a_spelling_another_reading_reads_otherwise_is_found(self):
        # A reading of legacy text that reads Old Vikatan's la glyph as zha.
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "oldvikatan.other.tsv"
            path.write_text("# direction: legacy->Unicode\nU+005B\tU+0BB4\n", encoding="utf-8")
            enc = m.shipped_encoding(ROOT, "Old Vikatan")
            enc.readings.append(m.FactReading(pathlib.Path(folder), "oldvikatan", path))
            faults = m.encoding_spelling_faults(enc, enc.table_lines())
        self.assertIn("Old Vikatan: ள is written U+005B, which oldvikatan.other.tsv:2 reads as ழ", faults)


if __name__ == "__main__":
    unittest.main()
