/*
 * Builds the Tamil letters from their Unicode code points and pairs them with Latin sounds, in
 * tables that keep the header's row and column numbers. BuildLetterTables returns the filled set
 * by value; SignWord and SoundFromLetters are separate lookups that keep no state.
 */
#include "texttools/reverse/letter_tables.h"

namespace kovira::reverse {
namespace {

// Rows 1 to 24; row 23 (க்ஷ) is written out in BuildLetterTables.
constexpr std::array<char16_t, kConsonantRows> kConsonants = {
    0x0B95, 0x0B99, 0x0B9A, 0x0B9E, 0x0B9F, 0x0BA3, 0x0BA4, 0x0BA8, 0x0BAA, 0x0BAE, 0x0BAF, 0x0BB0,
    0x0BB2, 0x0BB5, 0x0BB4, 0x0BB3, 0x0BB1, 0x0BA9, 0x0B9C, 0x0BB7, 0x0BB8, 0x0BB9, 0,      0x0BB6};

// Case matters here: "l" and "L", "r" and "R" are different consonants. Rows 8 and 18 share "n".
constexpr std::array<std::u16string_view, kConsonantRows> kConsonantSounds = {
    u"k", u"ng", u"ch", u"gn", u"t", u"N", u"dh", u"n",  u"p", u"m", u"y",   u"r",
    u"l", u"v",  u"zh", u"L",  u"R", u"n", u"j",  u"sh", u"S", u"h", u"ksh", u"Ss"};

constexpr std::array<std::u16string_view, kVowelCount> kVowelSounds = {u"q", u"a", u"aa", u"i", u"ee", u"u", u"oo",
                                                                       u"e", u"E", u"ai", u"o", u"O",  u"ow"};

// Columns 2 to 12: the precomposed vowel signs U+0BBE to U+0BCC without
// U+0BC3 to U+0BC5 and U+0BC9.
constexpr std::array<char16_t, kLetterColumns - 1> kVowelSigns = {0x0BBE, 0x0BBF, 0x0BC0, 0x0BC1, 0x0BC2, 0x0BC6,
                                                                  0x0BC7, 0x0BC8, 0x0BCA, 0x0BCB, 0x0BCC};

constexpr std::array<std::u16string_view, 8> kSignWords = {u"day",    u"month",    u"year",  u"debit",
                                                           u"credit", u"as above", u"rupee", u"number"};

constexpr char16_t kFirstSign = 0x0BF3;

}  // namespace

LetterTables BuildLetterTables() {
  LetterTables t;
  t.sriLigature = u"\u0BB8\u0BCD\u0BB0\u0BC0";
  t.vowels[0] = u"\u0B83";
  for (int i = 1; i <= 12; ++i) {
    // The vowels lie in three stretches with gaps between them: 1 to 6 give U+0B85 to U+0B8A, 7 to
    // 9 give U+0B8E to U+0B90, and 10 to 12 give U+0B92 to U+0B94.
    const int code = i <= 6 ? 2948 + i : i <= 9 ? 2951 + i : 2952 + i;
    t.vowels[i] = std::u16string(1, static_cast<char16_t>(code));
  }
  for (int r = 1; r <= kConsonantRows; ++r) {
    t.pureConsonants[r] =
        r == 23 ? std::u16string(u"\u0B95\u0BCD\u0BB7\u0BCD") : std::u16string{kConsonants[r - 1], kVirama};
    // Cutting off the final virama leaves the letter with its inherent vowel. This must come
    // before the next loop, which adds the vowel signs to column 1: க், then க, then கா.
    t.letterMatrix[r][1] = t.pureConsonants[r].substr(0, t.pureConsonants[r].size() - 1);
    for (int v = 2; v <= kLetterColumns; ++v) t.letterMatrix[r][v] = t.letterMatrix[r][1] + kVowelSigns[v - 2];
    t.consonantSounds[r] = kConsonantSounds[r - 1];
  }
  for (int i = 0; i < kVowelCount; ++i) t.vowelSounds[i] = kVowelSounds[i];
  return t;
}

std::u16string_view SignWord(char16_t sign) {
  if (sign < kFirstSign || sign >= kFirstSign + kSignWords.size()) return {};
  return kSignWords[sign - kFirstSign];
}

std::u16string SoundFromLetters(std::u16string_view soundLetters, int row, int column) {
  // Odd rows 1 to 9 halve to blocks 0 to 4, and the position counts from 1: row 7, column 2 gives
  // 39 + 3 = 42.
  const std::size_t position = 13 * static_cast<std::size_t>(row / 2) + (column == 0 ? 1 : column + 1);
  if (position > soundLetters.size()) return {};
  const char16_t letter = soundLetters[position - 1];
  if (letter == u'c') return u"ch";
  // Row 5 (ட) fails this test and keeps the plain "t" or "d".
  if (row >= 6 && letter == u't') return u"th";
  if (row >= 6 && letter == u'd') return u"dh";
  return std::u16string(1, letter);
}

}  // namespace kovira::reverse
