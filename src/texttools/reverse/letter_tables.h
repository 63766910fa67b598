#pragma once
// The tables the reverse transliterator reads Tamil letters with, and the Latin
// sounds it writes for them. Rows of consonants count from 1 (க) to 24 (ஶ);
// letter columns from 1 (the inherent vowel) to 12 (the sign ௌ); vowel
// indexes from 0 (the aytham ஃ) to 12 (ஔ). The sound of column v is the sound
// of vowel index v.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "texttools/reverse_lookup_table.h"

namespace kovira::reverse {

inline constexpr int kConsonantRows = 24;
inline constexpr int kLetterColumns = 12;
inline constexpr int kVowelCount = 13;
inline constexpr char16_t kVirama = 0x0BCD;
inline constexpr char16_t kZeroWidthNonJoiner = 0x200C;

struct LetterTables {
  std::u16string sriLigature;                                     // ஸ்ரீ
  std::array<std::u16string, kVowelCount> vowels;                 // [0] ஃ, [1..12] அ..ஔ
  std::array<std::u16string, kConsonantRows + 1> pureConsonants;  // [1..24] with the virama
  // [row][column], row 1..24, column 1..12.
  std::array<std::array<std::u16string, kLetterColumns + 1>, kConsonantRows + 1> letterMatrix;
  std::array<std::u16string, kConsonantRows + 1> consonantSounds;  // [1..24]
  std::array<std::u16string, kVowelCount> vowelSounds;
};

// The letters (setAllCharsUnicode) and their sounds (rtspeech).
LetterTables BuildLetterTables();

// The English word of a Tamil sign U+0BF3 to U+0BFA; empty for anything else.
std::u16string_view SignWord(char16_t sign);

// A character is Tamil when it is in the Tamil block U+0B80 to U+0BFF.
constexpr bool IsTamilChar(char16_t c) { return c >= 0x0B80 && c <= 0x0BFF; }

// க ச ட த ப: the consonants that are written with one of two sounds.
constexpr bool IsDualSounding(int row) { return row == 1 || row == 3 || row == 5 || row == 7 || row == 9; }

// Tab, line feed, carriage return, the blank, digits and ASCII punctuation:
// the characters after which a letter counts as the end of a word.
constexpr bool IsNonLetterChar(char16_t c) {
  return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// The sounds of the dual-sounding consonants after each letter (resource
// "MIRLAN" 102): the key is a letter's text, the value five blocks of thirteen
// sound letters, one block per consonant (க ச ட த ப); in a block, letter 1 is
// for the consonant with virama and letter v+1 for the consonant in column v.
// Stored as the reverse-lookup table is: "<letter> <sound letters>" lines.
using SoundKeyTable = ReverseLookupTable;

// The sound that the sound letters give for the dual-sounding consonant of row
// (1, 3, 5, 7 or 9) in column (0 for the consonant with virama): "c" is "ch",
// and for த and ப "t" is "th" and "d" is "dh". Empty when the letters are too
// short.
std::u16string SoundFromLetters(std::u16string_view soundLetters, int row, int column);

}  // namespace kovira::reverse
