#!/usr/bin/env python3
"""Writes the XML keymaps (LFKs) of the Indic scripts from the tables beside it.

    python3 tools/keymaps/gen_keymaps.py [--check] [OUTPUT_DIR]

OUTPUT_DIR defaults to the installed keymap folder of the data tree. With
--check nothing is written: the program fails when a file there differs from
what it would write.

File format: UTF-8 with a byte-order mark, CR LF between lines, no line break
after the last line. The first and the last line frame the file and are never
read as mappings; every other line that holds "<om>" and "</om>" maps the key
sequence before the first blank to the text after it.
"""
import os
import sys
import unicodedata

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402
import inscript_tables  # noqa: E402
import phonetic_tables  # noqa: E402
import tamil_tables  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "data", "Kuvo", "Verur Erirer Ivori", "kvLFKs-txts-xmls")

ZWNJ = "\u200c"
ZWJ = "\u200d"

# Language, its Unicode block, and whether the typing engine keeps a trailing
# virama off the screen until the next key (the consonant keys of these
# scripts end in a virama that disappears when no consonant follows).
SCRIPTS = {
    "Tamil": (0x0B80, False), "Hindi": (0x0900, True), "Sanskrit": (0x0900, False),
    "Telugu": (0x0C00, False), "Kannada": (0x0C80, False), "Malayalam": (0x0D00, False),
    "Marathi": (0x0900, True), "Konkani": (0x0900, True), "Gujarati": (0x0A80, True),
    "Bengali": (0x0980, True), "Punjabi": (0x0A00, True), "Oriya": (0x0B00, True),
    "Assamese": (0x0980, True),
}
INDIC_LANGUAGES = ["Hindi", "Sanskrit", "Telugu", "Kannada", "Malayalam", "Marathi", "Konkani",
                   "Gujarati", "Bengali", "Punjabi", "Oriya", "Assamese"]

# Every key the typing engine hands to a keymap: printable ASCII and the NOT SIGN.
ALL_KEYS = [chr(c) for c in range(33, 127)] + ["\u00ac"]


def virama_of(language):
    return chr(SCRIPTS[language][0] + 0x4D)


def nfc(text):
    return unicodedata.normalize("NFC", text)


class Keymap:
    """An ordered list of mappings in sections; a key sequence is mapped once."""

    def __init__(self, name):
        self.name = name
        self.sections = []
        self.to_of = {}

    def section(self, title):
        self.sections.append((title, []))

    def add(self, keys, text, replace=False):
        text = nfc(text)
        if not keys or " " in keys or not text or " " in text:
            raise ValueError(f"{self.name}: bad mapping {keys!r} -> {text!r}")
        for ch in keys:
            if ch not in ALL_KEYS:
                raise ValueError(f"{self.name}: {keys!r} holds a key the engine never passes")
        if keys in self.to_of:
            if self.to_of[keys] == text:
                return
            if not replace:
                raise ValueError(f"{self.name}: {keys!r} mapped to {self.to_of[keys]!r} and {text!r}")
            for _, rows in self.sections:
                rows[:] = [r for r in rows if r[0] != keys]
        self.to_of[keys] = text
        self.sections[-1][1].append((keys, text))

    def has(self, keys):
        return keys in self.to_of

    def render(self):
        lines = [f'<KoviraDazi lfk="{self.name}">']
        for title, rows in self.sections:
            if not rows:
                continue
            lines.append(f"<!-- {title} -->")
            lines.extend(f"<om>{k} {t}</om>" for k, t in rows)
        lines.append("</KoviraDazi>")
        return "\ufeff" + "\r\n".join(lines)


def split_keys(keys):
    return keys.split()


def add_identity_keys(km, letters=True):
    """Maps every key not used otherwise to itself. Without letters, a letter
    that only begins longer key sequences types nothing by itself, so that it
    does not end a consonant cluster before the sequence is complete."""
    km.section("Other keys type themselves")
    for key in ALL_KEYS:
        if not km.has(key) and (letters or not key.isalpha()):
            km.add(key, key)


def add_native_digits(km, language):
    km.section("Digits")
    zero = SCRIPTS[language][0] + 0x66
    for d in range(10):
        km.add(str(d), chr(zero + d))


# ---------------------------------------------------------------- phonetic ---

def consonant_units(language, scheme):
    """The consonant key sequences of a scheme with their text (no virama)."""
    virama = virama_of(language)
    units = {}
    for keys, text in scheme["consonants"]:
        for k in split_keys(keys):
            units[k] = text
    base = dict(units)
    if scheme.get("ya_phala"):
        # A consonant followed by y takes the ya-phala.
        for k, text in base.items():
            if not k.endswith(("y", "Y")):
                units.setdefault(k + "y", text + virama + scheme["ya_phala"])
    if scheme.get("bare_consonants"):
        addak, ra = "\u0a71", "\u0a30"
        for k, text in base.items():
            if k[0].isalpha():
                units.setdefault(k[0] + k, addak + text)  # doubled: addak
            if text != ra:
                units.setdefault(k + "r", text + virama + ra)  # subjoined ra
    return units


def add_composite_units(units, language, scheme):
    """Adds the clusters the longest-match typing would otherwise lose.

    When a multi-key unit is a consonant p followed by the beginning q of a
    longer consonant key y (Malayalam nt, then h of th), the keys p + y must
    still give p's consonant joined to y's.
    """
    joiner = "" if scheme.get("bare_consonants") else virama_of(language)
    originals = dict(units)
    for x in sorted(originals):
        for cut in range(1, len(x)):
            p, q = x[:cut], x[cut:]
            if p not in originals:
                continue
            for y in sorted(originals):
                if len(y) > len(q) and y.startswith(q) and p + y not in units:
                    units[p + y] = originals[p] + joiner + originals[y]


def phonetic_keymap(language):
    scheme = phonetic_tables.PHONETIC_SCHEMES[language]
    held = SCRIPTS[language][1]
    virama = virama_of(language)
    bare = scheme.get("bare_consonants", False)
    km = Keymap(f"{language}-Unicode-PhoneticTransliteration")

    units = consonant_units(language, scheme)
    add_composite_units(units, language, scheme)
    vowel_keys = [(k, ind, sign) for keys, ind, sign in scheme["vowels"] for k in split_keys(keys)]

    km.section("Vowels")
    for k, ind, _ in vowel_keys:
        km.add(k, ind)
    km.section("Consonants: alone they end in the virama" if not bare else "Consonants")
    for k in sorted(units, key=lambda u: (len(u), u)):
        km.add(k, units[k] if bare else units[k] + virama)
    km.section("Consonants with a vowel sign")
    for k in sorted(units, key=lambda u: (len(u), u)):
        for vk, _, sign in vowel_keys:
            km.add(k + vk, units[k] + sign)

    km.section("Signs")
    for keys, text in scheme["signs"]:
        for k in split_keys(keys):
            km.add(k, text)
    if bare:
        km.add("^", virama)  # an explicit virama joins the next consonant below
    elif held:
        km.add(".h", virama + ZWNJ)  # a visible virama that does not join
        km.add(".j", virama + ZWJ)  # the half form
    else:
        km.add(".h", ZWNJ)
        km.add(".j", ZWJ)
    km.section("Danda")
    km.add("|", "\u0964")
    km.add("||", "\u0965")
    add_native_digits(km, language)
    add_identity_keys(km, letters=False)
    return km


# ---------------------------------------------------------------- InScript ---

def carry_to_script(text, language):
    """The Devanagari text in the language's block, or None when it lacks a letter."""
    base = SCRIPTS[language][0]
    out = []
    for ch in text:
        c = ord(ch)
        if 0x0900 <= c <= 0x097F and ch not in "\u0964\u0965":
            mapped = chr(c - 0x0900 + base)
            try:
                unicodedata.name(mapped)
            except ValueError:
                return None
            out.append(mapped)
        else:
            out.append(ch)
    return "".join(out)


def inscript_keymap(language):
    km = Keymap(f"{language}-Unicode-InScript")
    overrides = inscript_tables.SCRIPT_OVERRIDES.get(language, {})
    letters = inscript_tables.SCRIPT_LETTERS.get(language, {})

    def carried(deva):
        text = carry_to_script(deva, language)
        return text and "".join(letters.get(ch, ch) for ch in text)

    km.section("Keys")
    for key, deva in inscript_tables.DEVANAGARI_KEYS.items():
        text = overrides.get(key, carried(deva))
        if text:
            km.add(key, text)
    km.section("Sequences for letters without a key")
    for keys, deva in inscript_tables.DEVANAGARI_SEQUENCES.items():
        text = carried(deva)
        if text and all(km.has(k) for k in keys) and nfc(text) != km.to_of.get(keys[0]):
            km.add(keys, text)
    for keys, text in inscript_tables.SCRIPT_SEQUENCES.get(language, {}).items():
        km.add(keys, text)
    add_identity_keys(km)
    return km


# ------------------------------------------------------------------- Tamil ---

def tamil99_keymap():
    t = tamil_tables
    km = Keymap("Tamil-Unicode-TamilNet99")
    pulli = "்"
    km.section("Vowels")
    for k, ind, _ in t.TAMIL99_VOWELS:
        km.add(k, ind)
    units = {k: text for k, text in t.TAMIL99_CONSONANTS}
    clusters = {}
    for k, text in t.TAMIL99_CONSONANTS:
        clusters[k + k] = text + pulli + text  # a doubled consonant: the first takes the pulli
    for nasal, plosive in t.TAMIL99_NASAL_PAIRS:
        clusters[nasal + plosive] = units[nasal] + pulli + units[plosive]
    km.section("Consonants")
    for k, text in units.items():
        km.add(k, text)
    km.section("A doubled consonant and a nasal before its plosive take the pulli")
    for k, text in clusters.items():
        km.add(k, text)
    km.section("Consonant, then vowel: the vowel sign")
    for k, text in list(units.items()) + list(clusters.items()):
        for vk, _, sign in t.TAMIL99_VOWELS:
            km.add(k + vk, text + sign)
    km.section("Other keys")
    for k, text in t.TAMIL99_OTHER_KEYS.items():
        km.add(k, text)
    add_tamil_digits(km)
    add_identity_keys(km)
    return km


def add_tamil_digits(km):
    km.section("Tamil digits: backquote and the digit")
    for d in range(10):
        km.add("`" + str(d), chr(0x0BE6 + d))


def typewriter_keymap(visual_order):
    t = tamil_tables
    name = "Tamil-Unicode-TypeWriterOld" if visual_order else "Tamil-Unicode-TypeWriterNew"
    km = Keymap(name)
    km.section("Keys")
    for k, text in t.TYPEWRITER_KEYS.items():
        km.add(k, text)
    aa, la = "ா", "ள"
    if visual_order:
        km.section("A left-hand sign typed before the consonant goes after it")
        for sk, sign in t.TYPEWRITER_PREFIX_SIGNS.items():
            for ck in t.TYPEWRITER_CONSONANT_KEYS:
                cons = t.TYPEWRITER_KEYS[ck]
                km.add(sk + ck, cons + sign)
                if sign in ("ெ", "ே"):
                    km.add(sk + ck + "h", cons + sign + aa)  # o and oo
                if sign == "ெ":
                    km.add(sk + ck + "s", cons + "ௌ")  # au: e, consonant, the length mark
    else:
        km.section("Two-part vowel signs typed after the consonant")
        km.add("bh", "ொ")
        km.add("nh", "ோ")
        km.add("bs", "ௌ")
    km.section("Vowels typed in two parts")
    km.add("xs", "ஔ")
    add_tamil_digits(km)
    add_identity_keys(km)
    return km


# -------------------------------------------------------------------- main ---

def all_keymaps():
    maps = []
    for language in INDIC_LANGUAGES:
        maps.append(phonetic_keymap(language))
        maps.append(inscript_keymap(language))
    maps.append(tamil99_keymap())
    maps.append(typewriter_keymap(visual_order=True))
    maps.append(typewriter_keymap(visual_order=False))
    return maps


def main(argv):
    outputs = ((f"KoviraDazi-{km.name}.xml", km.render().encode("utf-8")) for km in all_keymaps())
    return generated_files.write_or_check(argv, DEFAULT_OUT, outputs, "tools/keymaps/gen_keymaps.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
