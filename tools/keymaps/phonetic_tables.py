"""Phonetic transliteration schemes of the twelve Indic keymaps.

Each scheme lists, in the script itself:
  VOWELS      (keys, independent vowel, vowel sign): the sign follows a consonant;
              the inherent vowel has an empty sign.
  CONSONANTS  (keys, consonant or conjunct, without a final virama).
  SIGNS       (keys, text): anusvara, visarga, chandrabindu, avagraha, OM, joiners.
Keys are separated by blanks; every key sequence of a row types the same text.
"""

# Romanisation shared by the Devanagari languages (ITRANS-like, with the
# spellings people use in everyday writing: ee, oo, w, x, sh).
DEVANAGARI_VOWELS = [
    ("a", "अ", ""),
    ("aa A", "आ", "ा"),
    ("i", "इ", "ि"),
    ("ii I ee", "ई", "ी"),
    ("u", "उ", "ु"),
    ("uu U oo", "ऊ", "ू"),
    ("RRi R^i", "ऋ", "ृ"),
    ("e", "ए", "े"),
    ("ai", "ऐ", "ै"),
    ("o", "ओ", "ो"),
    ("au", "औ", "ौ"),
]
DEVANAGARI_CANDRA_VOWELS = [
    ("E", "ऍ", "ॅ"),
    ("O", "ऑ", "ॉ"),
]
DEVANAGARI_CONSONANTS = [
    ("k", "क"), ("kh", "ख"), ("g", "ग"), ("gh", "घ"), ("~N NG", "ङ"),
    ("c ch", "च"), ("chh Ch C", "छ"), ("j", "ज"), ("jh", "झ"), ("~n JN", "ञ"),
    ("T", "ट"), ("Th", "ठ"), ("D", "ड"), ("Dh", "ढ"), ("N", "ण"),
    ("t", "त"), ("th", "थ"), ("d", "द"), ("dh", "ध"), ("n", "न"),
    ("p", "प"), ("ph", "फ"), ("b", "ब"), ("bh", "भ"), ("m", "म"),
    ("y", "य"), ("r", "र"), ("l", "ल"), ("L", "ळ"), ("v w", "व"),
    ("sh", "श"), ("Sh S", "ष"), ("s", "स"), ("h", "ह"),
    ("x ksh", "क्ष"), ("GY jn", "ज्ञ"),
]
# Letters with nukta that Hindi takes from Persian, Arabic and English words.
HINDI_NUKTA_CONSONANTS = [
    ("q", "क़"), ("K", "ख़"), ("G", "ग़"), ("z", "ज़"), ("f", "फ़"),
    ("R", "ड़"), ("Rh", "ढ़"), ("Y", "य़"),
]
# Marathi and Konkani write f and z with the plain letters; R is the eyelash ra.
MARATHI_EXTRA_CONSONANTS = [
    ("f", "फ"), ("z", "झ"), ("R", "ऱ"), ("dny", "ज्ञ"),
]
DEVANAGARI_SIGNS = [
    ("M .n", "ं"), ("H", "ः"), (".N", "ँ"), (".a", "ऽ"), ("OM AUM", "ॐ"),
]

HINDI = dict(
    vowels=DEVANAGARI_VOWELS + DEVANAGARI_CANDRA_VOWELS,
    consonants=DEVANAGARI_CONSONANTS + HINDI_NUKTA_CONSONANTS,
    signs=DEVANAGARI_SIGNS,
)
MARATHI = dict(
    vowels=DEVANAGARI_VOWELS + DEVANAGARI_CANDRA_VOWELS,
    consonants=DEVANAGARI_CONSONANTS + MARATHI_EXTRA_CONSONANTS,
    signs=DEVANAGARI_SIGNS,
)
KONKANI = MARATHI
# Sanskrit: Harvard-Kyoto R and RR for the vocalic r beside the ITRANS forms.
SANSKRIT = dict(
    vowels=[v for v in DEVANAGARI_VOWELS if v[1] != "ऋ"] + [
        ("R RRi R^i", "ऋ", "ृ"),
        ("RR RRI R^I", "ॠ", "ॄ"),
        ("L^i", "ऌ", "ॢ"),
        ("L^I", "ॡ", "ॣ"),
    ],
    consonants=DEVANAGARI_CONSONANTS + [("f", "फ"), ("z", "ज")],
    signs=DEVANAGARI_SIGNS,
)

GUJARATI = dict(
    vowels=[
        ("a", "અ", ""), ("aa A", "આ", "ા"), ("i", "ઇ", "િ"), ("ii I ee", "ઈ", "ી"),
        ("u", "ઉ", "ુ"), ("uu U oo", "ઊ", "ૂ"), ("Ru RRi", "ઋ", "ૃ"),
        ("e", "એ", "ે"), ("ai", "ઐ", "ૈ"), ("o", "ઓ", "ો"), ("au", "ઔ", "ૌ"),
        ("E", "ઍ", "ૅ"), ("O", "ઑ", "ૉ"),
    ],
    consonants=[
        ("k", "ક"), ("kh", "ખ"), ("g", "ગ"), ("gh", "ઘ"), ("~N NG", "ઙ"),
        ("c ch", "ચ"), ("chh Ch C", "છ"), ("j", "જ"), ("jh z", "ઝ"), ("~n JN", "ઞ"),
        ("T", "ટ"), ("Th", "ઠ"), ("D", "ડ"), ("Dh", "ઢ"), ("N", "ણ"),
        ("t", "ત"), ("th", "થ"), ("d", "દ"), ("dh", "ધ"), ("n", "ન"),
        ("p", "પ"), ("ph f", "ફ"), ("b", "બ"), ("bh", "ભ"), ("m", "મ"),
        ("y", "ય"), ("r", "ર"), ("l", "લ"), ("L", "ળ"), ("v w", "વ"),
        ("sh", "શ"), ("Sh S", "ષ"), ("s", "સ"), ("h", "હ"),
        ("x ksh", "ક્ષ"), ("GY jn", "જ્ઞ"),
    ],
    signs=[("M .n", "ં"), ("H", "ઃ"), (".N", "ઁ"), (".a", "ઽ"), ("OM AUM", "ૐ")],
)

# Bengali and Assamese as their speakers romanise them: o is the inherent
# vowel, a is the long aa, y is the antastha ya and a consonant followed by y
# takes the ya-phala. OI and OU are capitals, so that boi and bou stay two
# syllables.
BENGALI = dict(
    vowels=[
        ("o", "অ", ""), ("a A", "আ", "া"), ("i", "ই", "ি"), ("I ii ee", "ঈ", "ী"),
        ("u", "উ", "ু"), ("U uu", "ঊ", "ূ"), ("rri RRi", "ঋ", "ৃ"),
        ("e", "এ", "ে"), ("OI", "ঐ", "ৈ"), ("O", "ও", "ো"), ("OU", "ঔ", "ৌ"),
    ],
    consonants=[
        ("k", "ক"), ("kh", "খ"), ("g", "গ"), ("gh", "ঘ"), ("Ng", "ঙ"),
        ("c ch", "চ"), ("chh C", "ছ"), ("j", "জ"), ("jh", "ঝ"), ("NG", "ঞ"),
        ("T", "ট"), ("Th", "ঠ"), ("D", "ড"), ("Dh", "ঢ"), ("N", "ণ"),
        ("t", "ত"), ("th", "থ"), ("d", "দ"), ("dh", "ধ"), ("n", "ন"),
        ("p", "প"), ("ph f", "ফ"), ("b w", "ব"), ("bh v", "ভ"), ("m", "ম"),
        ("z Z", "য"), ("y Y", "য়"), ("r", "র"), ("l", "ল"),
        ("sh S", "শ"), ("Sh", "ষ"), ("s", "স"), ("h", "হ"),
        ("R", "ড়"), ("Rh", "ঢ়"),
        ("x kkh ksh", "ক্ষ"), ("GY jn", "জ্ঞ"),
    ],
    signs=[("ng M", "ং"), ("H", "ঃ"), ("^ .N", "ঁ"), (".a", "ঽ"), ("t_", "ৎ"), ("OM", "ওঁ")],
    ya_phala="য",
)
ASSAMESE = dict(
    vowels=BENGALI["vowels"],
    consonants=[c for c in BENGALI["consonants"] if c[1] not in ("র", "ব", "স")] + [
        ("r", "ৰ"), ("b", "ব"), ("w", "ৱ"), ("s x", "স"),
    ],
    signs=BENGALI["signs"],
    ya_phala="য",
)

ORIYA = dict(
    vowels=[
        ("a", "ଅ", ""), ("aa A", "ଆ", "ା"), ("i", "ଇ", "ି"), ("ii I ee", "ଈ", "ୀ"),
        ("u", "ଉ", "ୁ"), ("uu U oo", "ଊ", "ୂ"), ("RRi R^i", "ଋ", "ୃ"),
        ("e", "ଏ", "େ"), ("ai", "ଐ", "ୈ"), ("o", "ଓ", "ୋ"), ("au", "ଔ", "ୌ"),
    ],
    consonants=[
        ("k", "କ"), ("kh", "ଖ"), ("g", "ଗ"), ("gh", "ଘ"), ("~N NG", "ଙ"),
        ("c ch", "ଚ"), ("chh Ch C", "ଛ"), ("j", "ଜ"), ("jh", "ଝ"), ("~n JN", "ଞ"),
        ("T", "ଟ"), ("Th", "ଠ"), ("D", "ଡ"), ("Dh", "ଢ"), ("N", "ଣ"),
        ("t", "ତ"), ("th", "ଥ"), ("d", "ଦ"), ("dh", "ଧ"), ("n", "ନ"),
        ("p", "ପ"), ("ph f", "ଫ"), ("b", "ବ"), ("bh", "ଭ"), ("m", "ମ"),
        ("Y", "ଯ"), ("y", "ୟ"), ("r", "ର"), ("l", "ଲ"), ("L", "ଳ"), ("v w", "ୱ"),
        ("sh S", "ଶ"), ("Sh", "ଷ"), ("s", "ସ"), ("h", "ହ"),
        ("R", "ଡ଼"), ("Rh", "ଢ଼"),
        ("x ksh", "କ୍ଷ"), ("GY jn", "ଜ୍ଞ"),
    ],
    signs=[("M .n", "ଂ"), ("H", "ଃ"), ("^ .N", "ଁ"), (".a", "ଽ"), ("OM", "ଓଁ")],
    ya_phala="ଯ",
)

# Gurmukhi writes consonant clusters without a virama: consonants are typed
# bare, a doubled consonant takes the addak and a consonant followed by r
# takes the subjoined ra.
PUNJABI = dict(
    vowels=[
        ("a", "ਅ", ""), ("aa A", "ਆ", "ਾ"), ("i", "ਇ", "ਿ"), ("ii I ee", "ਈ", "ੀ"),
        ("u", "ਉ", "ੁ"), ("uu U oo", "ਊ", "ੂ"),
        ("e", "ਏ", "ੇ"), ("ai", "ਐ", "ੈ"), ("o", "ਓ", "ੋ"), ("au", "ਔ", "ੌ"),
    ],
    consonants=[
        ("k", "ਕ"), ("kh", "ਖ"), ("g", "ਗ"), ("gh", "ਘ"), ("~N NG", "ਙ"),
        ("c ch", "ਚ"), ("chh Ch C", "ਛ"), ("j", "ਜ"), ("jh", "ਝ"), ("~n JN", "ਞ"),
        ("T", "ਟ"), ("Th", "ਠ"), ("D", "ਡ"), ("Dh", "ਢ"), ("N", "ਣ"),
        ("t", "ਤ"), ("th", "ਥ"), ("d", "ਦ"), ("dh", "ਧ"), ("n", "ਨ"),
        ("p", "ਪ"), ("ph", "ਫ"), ("b", "ਬ"), ("bh", "ਭ"), ("m", "ਮ"),
        ("y", "ਯ"), ("r", "ਰ"), ("l", "ਲ"), ("L", "ਲ਼"), ("v w", "ਵ"),
        ("R", "ੜ"), ("sh S", "ਸ਼"), ("s", "ਸ"), ("h", "ਹ"),
        ("K", "ਖ਼"), ("G", "ਗ਼"), ("z", "ਜ਼"), ("f", "ਫ਼"),
    ],
    signs=[("M", "ੰ"), (".n .N", "ਂ"), ("H", "ਃ"), ("OM", "ੴ")],
    bare_consonants=True,
)

# Telugu, Kannada and Malayalam have short and long e and o: e/E and o/O.
TELUGU = dict(
    vowels=[
        ("a", "అ", ""), ("aa A", "ఆ", "ా"), ("i", "ఇ", "ి"), ("ii I ee", "ఈ", "ీ"),
        ("u", "ఉ", "ు"), ("uu U oo", "ఊ", "ూ"), ("Ru RRi", "ఋ", "ృ"), ("RU RRI", "ౠ", "ౄ"),
        ("L^i", "ఌ", "ౢ"), ("L^I", "ౡ", "ౣ"),
        ("e", "ఎ", "ె"), ("E", "ఏ", "ే"), ("ai", "ఐ", "ై"),
        ("o", "ఒ", "ొ"), ("O", "ఓ", "ో"), ("au ou", "ఔ", "ౌ"),
    ],
    consonants=[
        ("k", "క"), ("kh", "ఖ"), ("g", "గ"), ("gh", "ఘ"), ("~N NG", "ఙ"),
        ("c ch", "చ"), ("chh Ch C", "ఛ"), ("j", "జ"), ("jh", "ఝ"), ("~n JN", "ఞ"),
        ("T", "ట"), ("Th", "ఠ"), ("D", "డ"), ("Dh", "ఢ"), ("N", "ణ"),
        ("t", "త"), ("th", "థ"), ("d", "ద"), ("dh", "ధ"), ("n", "న"),
        ("p", "ప"), ("ph f", "ఫ"), ("b", "బ"), ("bh", "భ"), ("m", "మ"),
        ("y", "య"), ("r", "ర"), ("~r", "ఱ"), ("l", "ల"), ("L", "ళ"), ("v w", "వ"),
        ("sh S", "శ"), ("Sh", "ష"), ("s", "స"), ("h", "హ"),
        ("x ksh", "క్ష"), ("GY jn", "జ్ఞ"),
    ],
    signs=[("M", "ం"), ("H", "ః"), (".N", "ఁ"), (".a", "ఽ"), ("OM", "ఓం")],
)
KANNADA = dict(
    vowels=[
        ("a", "ಅ", ""), ("aa A", "ಆ", "ಾ"), ("i", "ಇ", "ಿ"), ("ii I ee", "ಈ", "ೀ"),
        ("u", "ಉ", "ು"), ("uu U oo", "ಊ", "ೂ"), ("Ru RRi", "ಋ", "ೃ"), ("RU RRI", "ೠ", "ೄ"),
        ("L^i", "ಌ", "ೢ"), ("L^I", "ೡ", "ೣ"),
        ("e", "ಎ", "ೆ"), ("E", "ಏ", "ೇ"), ("ai", "ಐ", "ೈ"),
        ("o", "ಒ", "ೊ"), ("O", "ಓ", "ೋ"), ("au ou", "ಔ", "ೌ"),
    ],
    consonants=[
        ("k", "ಕ"), ("kh", "ಖ"), ("g", "ಗ"), ("gh", "ಘ"), ("~N NG", "ಙ"),
        ("c ch", "ಚ"), ("chh Ch C", "ಛ"), ("j", "ಜ"), ("jh", "ಝ"), ("~n JN", "ಞ"),
        ("T", "ಟ"), ("Th", "ಠ"), ("D", "ಡ"), ("Dh", "ಢ"), ("N", "ಣ"),
        ("t", "ತ"), ("th", "ಥ"), ("d", "ದ"), ("dh", "ಧ"), ("n", "ನ"),
        ("p", "ಪ"), ("ph", "ಫ"), ("b", "ಬ"), ("bh", "ಭ"), ("m", "ಮ"),
        ("y", "ಯ"), ("r", "ರ"), ("~r", "ಱ"), ("l", "ಲ"), ("L", "ಳ"), ("~L", "ೞ"),
        ("v w", "ವ"), ("sh S", "ಶ"), ("Sh", "ಷ"), ("s", "ಸ"), ("h", "ಹ"),
        ("x ksh", "ಕ್ಷ"), ("GY jn", "ಜ್ಞ"), ("f", "ಫ಼"), ("z", "ಜ಼"),
    ],
    signs=[("M", "ಂ"), ("H", "ಃ"), (".N", "ಁ"), (".a", "ಽ"), ("OM", "ಓಂ")],
)
# Malayalam as Malayalis write it in Latin letters: t is the retroflex and th
# the dental t, zh the retroflex l, R the alveolar r, nt the cluster of ente;
# a trailing _ turns n, N, r, l, L and k into their chillu.
MALAYALAM = dict(
    vowels=[
        ("a", "അ", ""), ("aa A", "ആ", "ാ"), ("i", "ഇ", "ി"), ("ii I ee", "ഈ", "ീ"),
        ("u", "ഉ", "ു"), ("uu U oo", "ഊ", "ൂ"), ("R^i", "ഋ", "ൃ"), ("R^I", "ൠ", "ൄ"),
        ("L^i", "ഌ", "ൢ"), ("L^I", "ൡ", "ൣ"),
        ("e", "എ", "െ"), ("E", "ഏ", "േ"), ("ai", "ഐ", "ൈ"),
        ("o", "ഒ", "ൊ"), ("O", "ഓ", "ോ"), ("au ou", "ഔ", "ൗ"),
    ],
    consonants=[
        ("k c", "ക"), ("kh", "ഖ"), ("g", "ഗ"), ("gh", "ഘ"), ("ng", "ങ"),
        ("ch", "ച"), ("chh Ch", "ഛ"), ("j", "ജ"), ("jh", "ഝ"), ("nj", "ഞ"),
        ("t T", "ട"), ("Th", "ഠ"), ("D", "ഡ"), ("Dh", "ഢ"), ("N", "ണ"),
        ("th", "ത"), ("thh", "ഥ"), ("d", "ദ"), ("dh", "ധ"), ("n", "ന"),
        ("p", "പ"), ("ph f", "ഫ"), ("b", "ബ"), ("bh", "ഭ"), ("m", "മ"),
        ("y", "യ"), ("r", "ര"), ("R", "റ"), ("l", "ല"), ("L", "ള"), ("zh", "ഴ"),
        ("v w", "വ"), ("S z", "ശ"), ("sh", "ഷ"), ("s", "സ"), ("h", "ഹ"),
        ("x ksh", "ക്ഷ"), ("GY", "ജ്ഞ"), ("nt", "ന്റ"),
    ],
    signs=[
        ("M m_", "ം"), ("H", "ഃ"), (".N", "ഁ"), (".a", "ഽ"), ("OM", "ഓം"),
        ("n_", "ൻ"), ("N_", "ൺ"), ("r_", "ർ"), ("l_", "ൽ"), ("L_", "ൾ"), ("k_", "ൿ"),
    ],
)

PHONETIC_SCHEMES = {
    "Hindi": HINDI, "Sanskrit": SANSKRIT, "Telugu": TELUGU, "Kannada": KANNADA,
    "Malayalam": MALAYALAM, "Marathi": MARATHI, "Konkani": KONKANI, "Gujarati": GUJARATI,
    "Bengali": BENGALI, "Punjabi": PUNJABI, "Oriya": ORIYA, "Assamese": ASSAMESE,
}
