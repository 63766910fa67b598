/*
 * Checks the tables that turn key codes into characters, and the check of the system code page
 * that goes with them. The conversion of a character to its code is passed in as a function, so a
 * test can pose as a Western or a multi-byte system. BuildAsciiInputs returns its findings, while
 * InitAsciiInputs shows them in message boxes, which a fake service records here.
 */
#include "engine/typing_tables.h"

#include <gtest/gtest.h>

#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"

namespace kovira {
namespace {

// Returns the code unit unchanged, as Latin-1 does: U+00AC becomes 172.
int Latin1(char16_t ch) { return ch; }

TEST(TypingTables, KeyCharacters) {
  EXPECT_EQ(VkCharTable(32), u"  ");
  EXPECT_EQ(VkCharTable(50), u"2@");
  EXPECT_EQ(VkCharTable(220), u"\\|");
  EXPECT_EQ(VkCharTable(222), u"'\"");
  EXPECT_EQ(VkCharTable(223), u"`\u00AC");
  // 65 is the letter key A, which has no pair here; a code past 255 gives an empty string too.
  EXPECT_EQ(VkCharTable(65), u"");
  EXPECT_EQ(VkCharTable(300), u"");
  EXPECT_EQ(NumpadCharTable(96), '0');
  EXPECT_EQ(NumpadCharTable(108), 0);
  EXPECT_EQ(NumpadCharTable(111), '/');
  EXPECT_EQ(NumpadCharTable(95), 0);
  // Signs sit one place after their number: number 0 is element 1 and is empty, number 11 is
  // element 12.
  EXPECT_EQ(kVowelSigns[0 + 1], u"");
  EXPECT_EQ(kVowelSigns[11 + 1], u"\u0BCC");
}

TEST(TypingTables, SingleByteCodePageNeedsNoWarning) {
  const AsciiInputsCheck check = BuildAsciiInputs(Latin1);
  EXPECT_FALSE(check.warn);
  EXPECT_TRUE(check.table.IsPrepared(32));
  EXPECT_TRUE(check.table.IsPrepared(172));
  EXPECT_TRUE(check.table.IsPrepared('~'));
  EXPECT_FALSE(check.table.IsPrepared('a'));
}

// 250 still fits in a byte but is not 172, which is enough for the plain warning.
TEST(TypingTables, NotSignOutsideTheRangeWarns) {
  const AsciiInputsCheck check = BuildAsciiInputs([](char16_t ch) { return ch == 0x00AC ? 250 : ch; });
  EXPECT_TRUE(check.warn);
  EXPECT_FALSE(check.very_important);
}

TEST(TypingTables, MultiByteCodePageIsVeryImportant) {
  const AsciiInputsCheck check = BuildAsciiInputs([](char16_t ch) { return ch == 0x00AC ? 0x81CA : ch; });
  EXPECT_TRUE(check.very_important);
  // Key 223 holds the backquote and U+00AC; the first converts to itself, the second to a code
  // above 255.
  EXPECT_EQ(check.failed_vk, 223);
  EXPECT_EQ(check.failed_code, 0x81CA);
  EXPECT_TRUE(check.table.IsPrepared('`'));  // the records made before stay
}

TEST(TypingTables, WarningText) {
  const std::u16string normal = CodePageWarningText(false);
  EXPECT_EQ(normal.substr(0, 13), u"IMPORTANT: \r\n");
  EXPECT_NE(normal.find(u"windows-language-setting.php, read 'ALL'"), std::u16string::npos);
  const std::u16string very = CodePageWarningText(true);
  EXPECT_EQ(very.substr(0, 18), u"VERY IMPORTANT: \r\n");
}

}  // namespace
}  // namespace kovira

namespace kovira {
namespace {

TEST(TypingTables, MultiByteCodePageShowsTheReportThenTheWarning) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  InitAsciiInputs([](char16_t ch) { return ch == u'`' ? 0x8160 : ch; });
  ASSERT_EQ(boxes.shown.size(), 2u);
  // 33120 is 0x8160 in decimal.
  EXPECT_NE(boxes.shown[0].prompt.find(u"WMGis 192 33120"), std::u16string::npos);
  EXPECT_EQ(boxes.shown[1].prompt.substr(0, 15), u"VERY IMPORTANT:");
}

TEST(TypingTables, WesternCodePageShowsNothing) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  const AsciiInputTable table = InitAsciiInputs(Latin1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(table.IsPrepared(172));
}

}  // namespace
}  // namespace kovira
