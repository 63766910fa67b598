"""The enhanced InScript layout: one key arrangement for every Indic script.

The layout is written once in Devanagari and carried to the other scripts by
their common code-point arrangement (each Indic block repeats the Devanagari
order), so a key types the same letter in every script that has it. Keys whose
letter a script lacks keep their own character. SCRIPT_OVERRIDES lists the
keys that a script's enhanced layout places differently or adds.

Keys the enhanced layout leaves free keep the letter of the first InScript
edition, so that no letter of the older layout is lost; letters the enhanced
layout puts on AltGr (which never reaches a keymap) are typed by the ISCII
sequences below.
"""

# Unshifted and shifted character of each key, in Devanagari.
DEVANAGARI_KEYS = {
    "`": "ॊ", "~": "ऒ",
    "1": "१", "!": "ऍ", "2": "२", "@": "ॅ", "3": "३", "#": "्र", "4": "४", "$": "र्",
    "5": "५", "%": "ज्ञ", "6": "६", "^": "त्र", "7": "७", "&": "क्ष", "8": "८", "*": "श्र",
    "9": "९", "(": "(", "0": "०", ")": ")", "-": "-", "_": "ः", "=": "ृ", "+": "ऋ",
    "q": "ौ", "Q": "औ", "w": "ै", "W": "ऐ", "e": "ा", "E": "आ", "r": "ी", "R": "ई",
    "t": "ू", "T": "ऊ", "y": "ब", "Y": "भ", "u": "ह", "U": "ङ", "i": "ग", "I": "घ",
    "o": "द", "O": "ध", "p": "ज", "P": "झ", "[": "ड", "{": "ढ", "]": "़", "}": "ञ",
    "\\": "ॉ", "|": "ऑ",
    "a": "ो", "A": "ओ", "s": "े", "S": "ए", "d": "्", "D": "अ", "f": "ि", "F": "इ",
    "g": "ु", "G": "उ", "h": "प", "H": "फ", "j": "र", "J": "ऱ", "k": "क", "K": "ख",
    "l": "त", "L": "थ", ";": "च", ":": "छ", "'": "ट", '"': "ठ",
    "z": "ॆ", "Z": "ऎ", "x": "ं", "X": "ँ", "c": "म", "C": "ण", "v": "न", "V": "ऩ",
    "b": "व", "B": "ऴ", "n": "ल", "N": "ळ", "m": "स", "M": "श", ",": ",", "<": "ष",
    ".": ".", ">": "।", "/": "य", "?": "य़",
}

# Two-key sequences of the ISCII conventions that InScript follows: the virama
# typed twice is an explicit virama (ZWNJ), virama and nukta a half form (ZWJ),
# and a letter followed by the nukta key gives the letter that has no key.
DEVANAGARI_SEQUENCES = {
    "dd": "्\u200c", "d]": "्\u200d",
    "X]": "ॐ", "+]": "ॠ", "=]": "ॄ", "F]": "ऌ", "R]": "ॡ", "f]": "ॢ", "r]": "ॣ",
    ">]": "ऽ", ">>": "॥",
}

# Per script: keys that differ from the Devanagari image ("" = the key keeps
# its own character), and sequences added for letters without a key.
SCRIPT_OVERRIDES = {
    "Sanskrit": {"\\": "ॄ", "|": "ॠ"},
    "Marathi": {"!": "ॲ"},
    "Konkani": {"!": "ॲ"},
    "Bengali": {"!": "অ্যা", "z": "ʼ", "b": "ব", "/": "য়", "?": "য"},
    "Assamese": {"!": "অ্যা", "z": "ʼ", "j": "ৰ", "b": "ৱ", "/": "য়", "?": "য"},
    "Punjabi": {"x": "ੰ", "X": "ਂ", "$": "ੱ", "J": "ੜ", "%": "", "&": "", "*": "", "?": ""},
    "Gujarati": {"?": ""},
    "Oriya": {"b": "ୱ", "B": "ଵ", "/": "ୟ", "?": "ଯ"},
    "Telugu": {"?": ""},
    "Kannada": {"B": "ೞ", "?": ""},
    # Malayalam has no nukta: its key gives the joiner of the old chillu spelling.
    "Malayalam": {
        "]": "\u200d", "?": "", "q": "ൗ", "V": "ൻ", "X": "ൺ", "\\": "ർ", "*": "ൾ", ">": "ൽ",
    },
}
# Letters a script writes with a letter of its own in every key's text.
SCRIPT_LETTERS = {
    "Assamese": {"র": "ৰ"},
}
SCRIPT_SEQUENCES = {
    # Khanda ta: ta, virama and the joiner, as Unicode first spelled it.
    "Bengali": {"ld]": "ৎ"},
    "Assamese": {"ld]": "ৎ"},
    "Malayalam": {"vd]": "ൻ", "Cd]": "ൺ", "jd]": "ർ", "nd]": "ൽ", "Nd]": "ൾ", "kd]": "ൿ"},
    "Punjabi": {"X]": "ੴ"},
}
