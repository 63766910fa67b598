// The readings of the settings files: choice numbers, header rows, choice
// blocks, line breaks and the hotkey keys of settings 10 to 12.
#include <gtest/gtest.h>

#include "shared/settings/settings_files.h"

namespace kovira::settings {
namespace {

// A choice line and the number its first two characters should give.
struct NumberCase {
  std::u16string_view choice;
  std::int32_t number;
};

// Two characters are the limit: "123" gives 12 and the 3 is not read. Blanks around a digit are
// passed over, so " 7 x" gives 7, but a letter or a minus sign spoils the number: "1a" and "-1 x"
// both give 0. A result of 0 can therefore mean a real "0  No" or no number at all.
TEST(ChoiceNumberTest, ReadsTheTwoLeadingCharacters) {
  const NumberCase cases[] = {
      {u"12 Twelve", 12}, {u"3 Three", 3}, {u"3  Three", 3}, {u"0  No", 0}, {u"7", 7},    {u" 7 x", 7},
      {u"Yes", 0},        {u"", 0},        {u"1a", 0},       {u"123", 12},  {u"-1 x", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoiceNumber(c.choice), c.number) << std::string(c.choice.begin(), c.choice.end());
}

TEST(FindHeaderIndexTest, FirstHeaderContainedInTheNameWinsIgnoringCase) {
  const std::vector<std::u16string> headers = {u"Close", u"Tool", u"CloseButton Click", u"", u"Top Tool"};
  EXPECT_EQ(FindHeaderIndex(u"closebutton click", headers), 2);
  EXPECT_EQ(FindHeaderIndex(u"The Top Tool", headers), 1);  // "Tool" stands before "Top Tool"
  EXPECT_EQ(FindHeaderIndex(u"Close", headers), 0);         // line 0 is no header
  // The empty header at index 3 does not match even an empty name; 0 is the answer for nothing
  // found.
  EXPECT_EQ(FindHeaderIndex(u"", headers), 0);
  EXPECT_EQ(FindHeaderIndex(u"Anything", {}), 0);
}

struct ChoicesCase {
  const char* what;
  std::vector<std::u16string> lines;
  std::vector<std::u16string> choices;
};

// A block begins after a line that, trimmed, is five backquotes and the name. A line of blanks
// ends it like an empty one, so in the second case "1  b" is left out.
TEST(ChoicesOfTest, BlocksEndAtABlankLineOrAtTheEndOfTheFile) {
  const ChoicesCase cases[] = {
      {"block ended by an empty line",
       {u"title", u"`````A", u"0  a", u"1  b", u"", u"`````B", u"0  c"},
       {u"0  a", u"1  b"}},
      {"block ended by a line of blanks", {u"t", u"  `````A  ", u"0  a", u"   ", u"1  b"}, {u"0  a"}},
      {"last block keeps its last choice", {u"t", u"`````A", u"0  a", u"1  b"}, {u"0  a", u"1  b"}},
      {"key on the last line", {u"t", u"`````A"}, {}},
      {"no block", {u"t", u"`````B", u"0  x"}, {}},
      {"line 0 is never a key", {u"`````A", u"0  a"}, {}},
      {"name compared with case", {u"t", u"`````a", u"0  a"}, {}},
      {"choices kept untrimmed", {u"t", u"`````A", u" 0  a "}, {u" 0  a "}},
  };
  for (const auto& c : cases) EXPECT_EQ(ChoicesOf(u"A", c.lines), c.choices) << c.what;
}

TEST(CountLineBreaksTest, CountsCrLfPairs) {
  EXPECT_EQ(CountLineBreaks(u""), 0);
  EXPECT_EQ(CountLineBreaks(u"a\r\nb"), 1);
  EXPECT_EQ(CountLineBreaks(u"a\r\nb\r\n"), 2);
  EXPECT_EQ(CountLineBreaks(u"a\nb\rc"), 0);
  // The pair in the middle counts; the CR before it and the LF after it do not.
  EXPECT_EQ(CountLineBreaks(u"\r\r\n\n"), 1);
}

TEST(LongestLineIndexTest, SkipsLineZeroAndTheFirstOfEqualsWins) {
  // "abc" and "xyz" both have three characters, so the earlier index 2 stays. The longer title is
  // passed over.
  EXPECT_EQ(LongestLineIndex({u"a very long title", u"ab", u"abc", u"xyz"}), 2);
  // Empty lines are not longer than the starting length, so the answer remains 0.
  EXPECT_EQ(LongestLineIndex({u"title", u"", u""}), 0);
  EXPECT_EQ(LongestLineIndex({}), 0);
}

struct HotkeyCase {
  int row;
  std::u16string_view choice;
  int vk;
};

// The row decides how the first character is read: "1" gives 44 in row 10, 20 in row 11 and 162 in
// row 12. The codes of row 12 do not run in the order of the digits, so each digit has its own
// case. Characters without a key and rows outside 10 to 12 give kNoHotkeyVk.
TEST(HotkeyVkOfChoiceTest, FirstCharacterChoosesTheKey) {
  const HotkeyCase cases[] = {
      {10, u"1  Yes", 44},
      {10, u"0  No", kNoHotkeyVk},
      {10, u"", kNoHotkeyVk},
      {11, u"1  Yes", 20},
      {11, u"2", kNoHotkeyVk},
      {12, u"1  Left Ctrl", 162},
      {12, u"2", 164},
      {12, u"3", 160},
      {12, u"4", 91},
      {12, u"5", 163},
      {12, u"6", 165},
      {12, u"7", 161},
      {12, u"8  Right Windows key", 92},
      {12, u"9", kNoHotkeyVk},
      {12, u"0  None", kNoHotkeyVk},
      {12, u"x", kNoHotkeyVk},
      {9, u"1", kNoHotkeyVk},
      {13, u"1", kNoHotkeyVk},
  };
  for (const auto& c : cases) EXPECT_EQ(HotkeyVkOfChoice(c.row, c.choice), c.vk) << c.row;
  EXPECT_EQ(HotkeySelectorOfRow(10), 1);
  EXPECT_EQ(HotkeySelectorOfRow(12), 3);
  // A row just past the hotkey rows has no selector, which is 0.
  EXPECT_EQ(HotkeySelectorOfRow(13), 0);
}

}  // namespace
}  // namespace kovira::settings
