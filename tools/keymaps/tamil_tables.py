"""The Tamil keyboard layouts: Tamil99 (TamilNet99) and the typewriter."""

# Tamil99: vowels on the left hand, consonants on the right.
TAMIL99_VOWELS = [  # key, independent vowel, vowel sign
    ("a", "அ", ""), ("q", "ஆ", "ா"), ("s", "இ", "ி"), ("w", "ஈ", "ீ"),
    ("d", "உ", "ு"), ("e", "ஊ", "ூ"), ("g", "எ", "ெ"), ("t", "ஏ", "ே"),
    ("r", "ஐ", "ை"), ("c", "ஒ", "ொ"), ("x", "ஓ", "ோ"), ("z", "ஔ", "ௌ"),
]
TAMIL99_CONSONANTS = [
    ("h", "க"), ("b", "ங"), ("[", "ச"), ("]", "ஞ"), ("o", "ட"), ("p", "ண"),
    ("l", "த"), (";", "ந"), ("j", "ப"), ("k", "ம"), ("'", "ய"), ("m", "ர"),
    ("n", "ல"), ("v", "வ"), ("/", "ழ"), ("y", "ள"), ("u", "ற"), ("i", "ன"),
    ("E", "ஜ"), ("W", "ஷ"), ("Q", "ஸ"), ("R", "ஹ"), ("T", "க்ஷ"), ("U", "ஶ"),
]
# A nasal typed before its own plosive takes the pulli by itself.
TAMIL99_NASAL_PAIRS = [("b", "h"), ("]", "["), ("p", "o"), (";", "l"), ("k", "j"), ("i", "u")]
TAMIL99_OTHER_KEYS = {
    "f": "்", "F": "ஃ", "Y": "ஸ்ரீ", "O": "[", "P": "]", "K": '"', "L": ":", ":": ";",
    '"': "'", "M": "/",
    "A": "௹", "S": "௺", "D": "௸", "Z": "௳", "X": "௴", "C": "௵", "V": "௶", "B": "௷",
}

# The Tamil typewriter layout. Its e, ee and ai signs stand on the left of the
# consonant and are typed before it; o, oo and au are typed as e or ee, the
# consonant, and aa (or the au length mark, which is the key of La).
TYPEWRITER_KEYS = {
    "q": "ஞ", "w": "ற", "e": "ந", "r": "ச", "t": "வ", "y": "ல", "u": "ர", "i": "ை",
    "o": "ொ", "p": "ி", "[": "ு",
    "a": "ய", "s": "ள", "d": "ன", "f": "க", "g": "ப", "h": "ா", "j": "த", "k": "ம",
    "l": "ட", ";": "்", "'": "ங",
    "z": "ண", "x": "ஒ", "c": "உ", "v": "எ", "b": "ெ", "n": "ே", "m": "அ", ",": "இ",
    "Q": "ஸ", "W": "ஷ", "E": "ஜ", "R": "ஹ", "T": "க்ஷ", "Y": "ஸ்ரீ", "U": "ஶ",
    "I": "ஐ", "O": "ோ", "P": "ீ", "{": "ூ", "H": "ழ", ":": "ஃ",
    "X": "ஓ", "C": "ஊ", "V": "ஏ", "N": "ௌ", "M": "ஆ", "<": "ஈ",
}
TYPEWRITER_PREFIX_SIGNS = {"b": "ெ", "n": "ே", "i": "ை"}
TYPEWRITER_SIGNS_AFTER = {"o": "ொ", "p": "ி", "[": "ு", "h": "ா", ";": "்", "O": "ோ", "P": "ீ", "{": "ூ", "N": "ௌ"}
TYPEWRITER_CONSONANT_KEYS = "qwertyuasdfgjklz'QWERTUH"
