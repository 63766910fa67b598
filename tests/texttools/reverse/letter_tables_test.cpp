// The letter tables, the sound letters' positions and the non-letter test.
#include <gtest/gtest.h>

#include "reverse_test_support.h"
#include "texttools/reverse/letter_tables.h"

namespace kovira::reverse {
namespace {

// Rows and columns count from 1. Column 1 is the bare consonant and the later columns append a
// vowel sign. Row 23 is a cluster of three code units, so an entry's length must not be taken as
// fixed.
TEST(LetterTables, MatrixEntriesAreConsonantAndSign) {
  const LetterTables t = BuildLetterTables();
  EXPECT_EQ(t.letterMatrix[1][1], u"\u0B95");
  EXPECT_EQ(t.letterMatrix[1][2], u"\u0B95\u0BBE");
  EXPECT_EQ(t.letterMatrix[1][7], u"\u0B95\u0BC6");
  EXPECT_EQ(t.letterMatrix[1][12], u"\u0B95\u0BCC");
  EXPECT_EQ(t.letterMatrix[23][1], u"\u0B95\u0BCD\u0BB7");
  EXPECT_EQ(t.pureConsonants[23], u"\u0B95\u0BCD\u0BB7\u0BCD");
  EXPECT_EQ(t.pureConsonants[24], u"\u0BB6\u0BCD");
  EXPECT_EQ(t.sriLigature, u"\u0BB8\u0BCD\u0BB0\u0BC0");
}

// Unicode leaves gaps after 0x0B83, 0x0B8A and 0x0B90, so a vowel's index is not its distance from
// the first code. Consonants 8 and 18 share the sound "n", so a sound does not identify its
// letter.
TEST(LetterTables, VowelsSkipTheUnassignedCodes) {
  const LetterTables t = BuildLetterTables();
  const char16_t expected[] = {0x0B83, 0x0B85, 0x0B86, 0x0B87, 0x0B88, 0x0B89, 0x0B8A,
                               0x0B8E, 0x0B8F, 0x0B90, 0x0B92, 0x0B93, 0x0B94};
  for (int i = 0; i < kVowelCount; ++i) EXPECT_EQ(t.vowels[i], std::u16string(1, expected[i])) << i;
  EXPECT_EQ(t.vowelSounds[0], u"q");
  EXPECT_EQ(t.vowelSounds[12], u"ow");
  EXPECT_EQ(t.consonantSounds[8], u"n");
  EXPECT_EQ(t.consonantSounds[18], u"n");
}

// 0x0BF2 and 0x0BFB lie just outside the run of signs that have words, and a sign without a word
// gives an empty text.
TEST(LetterTables, SignWords) {
  const std::pair<char16_t, std::u16string_view> cases[] = {
      {0x0BF3, u"day"}, {0x0BF8, u"as above"}, {0x0BF9, u"rupee"}, {0x0BFA, u"number"}, {0x0BF2, u""}, {0x0BFB, u""}};
  for (const auto& [sign, word] : cases) EXPECT_EQ(SignWord(sign), word) << int(sign);
}

// The values sit on both sides of each range's edge, such as 64 and 65 or 126 and 127. 0x8000 and
// 0xFFFF would turn negative if they were compared as signed 16-bit numbers.
TEST(LetterTables, NonLetterCharacters) {
  for (char16_t c : {9, 10, 13, 32, 48, 64, 91, 95, 96, 123, 126}) EXPECT_TRUE(IsNonLetterChar(c)) << int(c);
  for (char16_t c : {0, 8, 11, 65, 90, 97, 122, 127, 2965, 0x8000, 0xFFFF}) EXPECT_FALSE(IsNonLetterChar(c)) << int(c);
}

TEST(SoundLetters, PositionsAndSpelling) {
  // Five blocks: each letter tells its block and position apart.
  std::u16string letters;
  // Each block is 13 letters long: an x at position 0, then twelve copies of the block's own
  // letter. Rows 1, 3, 5, 7 and 9 pick blocks 0 to 4, so row 9 with sign 12 reads index 13 x 4 +
  // 12 = 64, the last one.
  for (int b = 0; b < 5; ++b) letters += u"x" + std::u16string(12, u"kctdp"[b]);
  letters[13 * 3 + 5] = u't';  // த with ு: position 13 x 3 + 5 + 1
  letters[13 * 3 + 6] = u'd';
  EXPECT_EQ(SoundFromLetters(letters, 7, 5), u"th");
  EXPECT_EQ(SoundFromLetters(letters, 7, 6), u"dh");
  EXPECT_EQ(SoundFromLetters(letters, 1, 0), u"x");   // க் at position 1
  EXPECT_EQ(SoundFromLetters(letters, 3, 1), u"ch");  // "c" is "ch"
  EXPECT_EQ(SoundFromLetters(letters, 5, 1), u"t");   // ட keeps "t"
  EXPECT_EQ(SoundFromLetters(letters, 9, 12), u"p");
  EXPECT_EQ(SoundFromLetters(u"kkk", 9, 12), u"");  // too short
}

// 65 is five blocks of 13, the least length at which every row and sign finds its letter.
TEST(SoundTable, ProgramTableHasEveryPrecedingLetterWithFullBlocks) {
  const LetterTables t = BuildLetterTables();
  SoundKeyTable sounds;
  ASSERT_EQ(sounds.Load(testing::ProgramSoundTableText()), std::nullopt);
  for (const auto& letter : testing::EveryPrecedingLetter(t)) {
    const std::u16string* value = sounds.Find(letter);
    ASSERT_NE(value, nullptr);
    EXPECT_GE(value->size(), 65u);
  }
}

// The result is the zero-based index of the line that stopped the load. Lines before it stay in
// the table and later ones are not read. A repeated letter stops the load just as a missing value
// does.
TEST(SoundTable, MalformedLineStopsTheLoad) {
  SoundKeyTable sounds;
  EXPECT_EQ(sounds.Load(u"\u0B85 kkk\r\n\u0B86\r\n\u0B87 ppp"), std::optional<std::size_t>(1));
  EXPECT_NE(sounds.Find(u"\u0B85"), nullptr);
  EXPECT_EQ(sounds.Find(u"\u0B87"), nullptr);
  SoundKeyTable twice;
  EXPECT_EQ(twice.Load(u"\u0B85 kkk\r\n\u0B85 ggg"), std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace kovira::reverse
