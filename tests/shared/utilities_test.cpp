/*
 * Checks the small shared helpers for numbers, code points, data folders, the shell, rich text and
 * fonts. Number parsing is driven by tables that pair a text with the expected value and, for the
 * leading readers, with the place where reading stopped. Tests that touch the shell, files, fonts
 * or message boxes install a fake through ScopedService for their own scope and then inspect what
 * it recorded. The program folder is shared state, so the test that sets it also puts it back to
 * empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/code_points.h"
#include "shared/data_folders.h"
#include "shared/fonts.h"
#include "shared/rich_text.h"
#include "shared/shell.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

using testing::FakeFonts;
using testing::FakeMessageBox;
using testing::FakeShell;
using testing::MemoryFileSystem;

// ---- Code points -------------------------------------------------------------------

// ---- Decimal numbers ----------------------------------------------------------------

struct DecimalCase {
  std::u16string_view text;
  DecimalSign sign;
  // Counts digits without the sign: "-123456789" passes a limit of 9.
  int maxDigits;
  std::optional<std::int64_t> value;
};

TEST(ParseDecimal, WholeTextOfSignAndDigits) {
  // Eighteen digits fit in a signed 64-bit integer whatever they are, because its largest value
  // has nineteen. Leading zeros are accepted, so "007" gives 7.
  const DecimalCase cases[] = {
      {u"0", DecimalSign::kAllowed, 18, 0},
      {u"42", DecimalSign::kAllowed, 18, 42},
      {u"+7", DecimalSign::kAllowed, 18, 7},
      {u"-32768", DecimalSign::kAllowed, 18, -32768},
      {u"007", DecimalSign::kNone, 18, 7},
      {u"999999999999999999", DecimalSign::kAllowed, 18, 999999999999999999},
      {u"", DecimalSign::kAllowed, 18, std::nullopt},
      {u"-", DecimalSign::kAllowed, 18, std::nullopt},
      {u"+", DecimalSign::kAllowed, 18, std::nullopt},
      {u"-5", DecimalSign::kNone, 18, std::nullopt},
      {u"-5", DecimalSign::kMinusOnly, 18, -5},
      {u"+5", DecimalSign::kMinusOnly, 18, std::nullopt},
      {u" 5", DecimalSign::kAllowed, 18, std::nullopt},  // callers trim
      {u"5 ", DecimalSign::kAllowed, 18, std::nullopt},
      {u"1.5", DecimalSign::kAllowed, 18, std::nullopt},
      {u"12a", DecimalSign::kAllowed, 18, std::nullopt},
      {u"\uFF11", DecimalSign::kAllowed, 18, std::nullopt},  // a full-width digit is no digit
      {u"123456789", DecimalSign::kNone, 9, 123456789},
      {u"1234567890", DecimalSign::kNone, 9, std::nullopt},
      {u"-123456789", DecimalSign::kAllowed, 9, -123456789},
      {u"1234567890123456789", DecimalSign::kAllowed, 18, std::nullopt},  // more digits than fit
      {u"1234567890123456789", DecimalSign::kAllowed, 40, std::nullopt},  // at most 18, whatever asked
  };
  for (const DecimalCase& c : cases) {
    // Narrowing unit by unit serves only the failure message; a unit beyond ASCII, such as the
    // full-width digit, prints wrongly there but does not affect the comparison.
    EXPECT_EQ(ParseDecimal(c.text, c.sign, c.maxDigits), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

struct LeadingCase {
  std::string_view text;  // ASCII, read as UTF-16 and as bytes
  DecimalSign sign;
  int maxDigits;
  std::optional<std::int64_t> value;
  // Index just past what was read, and 0 when no number begins the text. It tells two failures
  // apart: "-x" gives no value and 0, while ten digits under a limit of 9 give no value and 10, so
  // a caller can step over the overlong number.
  std::size_t end;
};

TEST(ParseDecimal, LeadingSignAndDigits) {
  const LeadingCase cases[] = {
      {"12abc", DecimalSign::kAllowed, 18, 12, 2},
      {"-7 rest", DecimalSign::kAllowed, 18, -7, 2},
      {"+0", DecimalSign::kAllowed, 18, 0, 2},
      {"42", DecimalSign::kAllowed, 18, 42, 2},
      {"-7", DecimalSign::kNone, 18, std::nullopt, 0},  // the sign is not read
      {"-7", DecimalSign::kMinusOnly, 18, -7, 2},
      {"+7", DecimalSign::kMinusOnly, 18, std::nullopt, 0},
      {"-", DecimalSign::kAllowed, 18, std::nullopt, 0},
      {"-x", DecimalSign::kAllowed, 18, std::nullopt, 0},
      {"", DecimalSign::kAllowed, 18, std::nullopt, 0},
      {" 5", DecimalSign::kAllowed, 18, std::nullopt, 0},  // callers skip blanks
      {"x5", DecimalSign::kAllowed, 18, std::nullopt, 0},
      {"1.5", DecimalSign::kAllowed, 18, 1, 1},
      {"123456789 ", DecimalSign::kAllowed, 9, 123456789, 9},
      {"1234567890x", DecimalSign::kAllowed, 9, std::nullopt, 10},  // too long: read, no value
      {"-1234567890", DecimalSign::kAllowed, 9, std::nullopt, 11},
      {"12345678901234567890123", DecimalSign::kAllowed, 40, std::nullopt, 23},
  };
  for (const LeadingCase& c : cases) {
    // The texts are ASCII, so each byte becomes one UTF-16 unit and the same end index holds for
    // both overloads.
    const std::u16string wide(c.text.begin(), c.text.end());
    const LeadingDecimal<std::int64_t> fromWide = ReadLeadingDecimal(wide, c.sign, c.maxDigits);
    const LeadingDecimal<std::int64_t> fromBytes = ReadLeadingDecimal(c.text, c.sign, c.maxDigits);
    EXPECT_EQ(fromWide.value, c.value) << c.text;
    EXPECT_EQ(fromWide.end, c.end) << c.text;
    EXPECT_EQ(fromBytes.value, c.value) << c.text;
    EXPECT_EQ(fromBytes.end, c.end) << c.text;
  }
}

struct FractionCase {
  std::u16string_view text;
  DecimalExponent exponent;
  std::optional<double> value;  // the compiler's reading of the same literal is the truth
  // Index just past the number, with the sign, the point and an accepted exponent counted:
  // "25e-1x" ends at 5, before the "x".
  std::size_t end;
};

TEST(ParseDecimal, LeadingFraction) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // A point needs a digit on at least one side, so ".5" and "5." are numbers and "." is not.
  // Reading stops at the first character that cannot continue the number: "5.5.5" gives 5.5 and
  // ends at 3. An exponent too large gives infinity and one too small gives zero, and both count
  // as read to their last digit.
  const FractionCase cases[] = {
      {u"12", DecimalExponent::kNone, 12.0, 2},
      {u"0.1", DecimalExponent::kNone, 0.1, 3},
      {u"-0.3", DecimalExponent::kNone, -0.3, 4},
      {u"+2.5kb", DecimalExponent::kNone, 2.5, 4},
      {u".5", DecimalExponent::kNone, 0.5, 2},
      {u"5.", DecimalExponent::kNone, 5.0, 2},
      {u"5.5.5", DecimalExponent::kNone, 5.5, 3},
      {u"1,5", DecimalExponent::kNone, 1.0, 1},
      {u"123456789012345678901234567890", DecimalExponent::kNone, 123456789012345678901234567890.0, 30},
      {u".", DecimalExponent::kNone, std::nullopt, 0},
      {u"-.", DecimalExponent::kNone, std::nullopt, 0},
      {u"+", DecimalExponent::kNone, std::nullopt, 0},
      {u"", DecimalExponent::kNone, std::nullopt, 0},
      {u" 1", DecimalExponent::kNone, std::nullopt, 0},  // callers skip blanks
      {u"inf", DecimalExponent::kAllowed, std::nullopt, 0},
      {u"nan", DecimalExponent::kAllowed, std::nullopt, 0},
      {u"0x10", DecimalExponent::kAllowed, 0.0, 1},
      {u"-0x10", DecimalExponent::kAllowed, -0.0, 2},
      {u"1e3", DecimalExponent::kNone, 1.0, 1},
      {u"1e3", DecimalExponent::kAllowed, 1000.0, 3},
      {u"1.5E+3", DecimalExponent::kAllowed, 1500.0, 6},
      {u"25e-1x", DecimalExponent::kAllowed, 2.5, 5},
      {u"5.e2", DecimalExponent::kAllowed, 500.0, 4},
      {u"1e", DecimalExponent::kAllowed, 1.0, 1},  // an "e" without digits is left
      {u"1e+", DecimalExponent::kAllowed, 1.0, 1},
      {u"1e400", DecimalExponent::kAllowed, kInf, 5},
      {u"-1e400", DecimalExponent::kAllowed, -kInf, 6},
      {u"1e-400", DecimalExponent::kAllowed, 0.0, 6},
      {u"0e999999999999999999999", DecimalExponent::kAllowed, 0.0, 23},
      {u"1e999999999999999999999", DecimalExponent::kAllowed, kInf, 23},
  };
  for (const FractionCase& c : cases) {
    const LeadingDecimal<double> read = ReadLeadingDecimalFraction(c.text, c.exponent);
    const std::string shown(c.text.begin(), c.text.end());
    // The doubles are compared exactly, so the reader has to round to the nearest double as the
    // literal does; a result one bit off for 0.1 would fail.
    EXPECT_EQ(read.value, c.value) << shown;
    EXPECT_EQ(read.end, c.end) << shown;
    // -0.0 and 0.0 compare equal, so the sign has to be checked separately. "-0x10" reads as "-0"
    // and must keep its minus. Both sides must hold a value before they are dereferenced.
    if (read.value && c.value) {
      EXPECT_EQ(std::signbit(*read.value), std::signbit(*c.value)) << shown;
    }
  }
}

TEST(ParseDecimal, WholeTextAsFraction) {
  // Text left after the number refuses the whole: "1.2.3" gives nothing here, though a leading
  // read would take 1.2. Exponents are not accepted, so "1e3" is refused as well.
  const std::pair<std::u16string_view, std::optional<double>> cases[] = {
      {u"12.25", 12.25},
      {u"-3", -3.0},
      {u"+.5", 0.5},
      {u"7.", 7.0},
      {u"", std::nullopt},
      {u".", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u" 1", std::nullopt},
      {u"1 ", std::nullopt},
      {u"1e3", std::nullopt},
      {u"12a", std::nullopt},
      {u"\uFF11", std::nullopt},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ParseDecimalFraction(text), value) << std::string(text.begin(), text.end());
}

TEST(PaddedHex, PadsByRange) {
  // Four digits are the least width, and a longer number is written without padding: 0x10000 takes
  // five digits.
  EXPECT_EQ(ToPaddedHex(0x41), u"0041");
  EXPECT_EQ(ToPaddedHex(0xB85), u"0B85");
  EXPECT_EQ(ToPaddedHex(0), u"0000");
  EXPECT_EQ(ToPaddedHex(0xFFFF), u"FFFF");
  EXPECT_EQ(ToPaddedHex(0x10000), u"10000");
  EXPECT_EQ(ToPaddedHex(0x10FFFF), u"10FFFF");
  EXPECT_EQ(ToPaddedHex(0x1000000), u"1000000");
  EXPECT_EQ(ToPaddedHex(0x7FFFFFFF), u"7FFFFFFF");
  // A negative number is written as its 32-bit pattern, so -1 fills all eight digits.
  EXPECT_EQ(ToPaddedHex(-1), u"FFFFFFFF");
}

TEST(HexToLong, ReadsHexOrGivesMinusOne) {
  EXPECT_EQ(HexToLong(u"0B85"), 0xB85);
  EXPECT_EQ(HexToLong(u"b85"), 0xB85);
  EXPECT_EQ(HexToLong(u"1F600"), 0x1F600);
  // Eight F digits set all 32 bits, which is -1 as a signed number. That is the same result as for
  // text that is not hex, so -1 alone does not tell a caller which of the two was read.
  EXPECT_EQ(HexToLong(u"FFFFFFFF"), -1);
  EXPECT_EQ(HexToLong(u"7FFFFFFF"), 0x7FFFFFFF);
  EXPECT_EQ(HexToLong(u""), -1);
  EXPECT_EQ(HexToLong(u"0x41"), -1);
  EXPECT_EQ(HexToLong(u"G1"), -1);
  EXPECT_EQ(HexToLong(u"123456789"), -1);  // beyond 32 bits
}

TEST(Surrogates, PairAndBack) {
  // U+10000 is the first code point that needs a pair. Its offset from 0x10000 is 0, so both
  // halves are the lowest of their range.
  EXPECT_EQ(CodePointToSurrogatePair(0x10000), (std::u16string{char16_t(0xD800), char16_t(0xDC00)}));
  // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits 0x3D give D83D and its lower ten bits 0x200
  // give DE00.
  EXPECT_EQ(CodePointToText(0x1F600), u"\U0001F600");
  EXPECT_EQ(CodePointToSurrogatePair(0x10FFFF), u"\U0010FFFF");
  // 0xFFFF and 0x110000 lie just outside the range that surrogate pairs cover, and both give empty
  // text.
  EXPECT_EQ(CodePointToSurrogatePair(0xFFFF), u"");
  EXPECT_EQ(CodePointToSurrogatePair(0x110000), u"");
  EXPECT_EQ(SurrogatePairToCodePoint(0xD800, 0xDC00), 0x10000);
  EXPECT_EQ(SurrogatePairToCodePoint(0xDBFF, 0xDFFF), 0x10FFFF);
  // The order counts: a low surrogate in first place, or an ordinary unit in second place, gives
  // -1.
  EXPECT_EQ(SurrogatePairToCodePoint(0xDC00, 0xDC00), -1);
  EXPECT_EQ(SurrogatePairToCodePoint(0xD800, 0x41), -1);
}

TEST(FirstCodePoint, PairOrFirstUnit) {
  EXPECT_EQ(FirstCodePoint(u""), 0);
  EXPECT_EQ(FirstCodePoint(u"\u0B85x"), 0xB85);
  EXPECT_EQ(FirstCodePoint(u"\U0001F600"), 0x1F600);
  // A high surrogate with no low one after it is returned as it stands, and the "a" is not drawn
  // into it.
  EXPECT_EQ(FirstCodePoint(std::u16string{char16_t(0xD83D), u'a'}), 0xD83D);
  EXPECT_EQ(FirstCodePoint(std::u16string{char16_t(0xDE00)}), 0xDE00);
}

TEST(DropLastChar, DropsOneUnit) {
  EXPECT_EQ(DropLastChar(u"abc"), u"ab");
  EXPECT_EQ(DropLastChar(u""), u"");
}

TEST(RoundUp, AwayFromZero) {
  EXPECT_EQ(RoundUp(2.1), 3);
  EXPECT_EQ(RoundUp(2.0), 2);
  EXPECT_EQ(RoundUp(0.0), 0);
  // A plain ceiling would give 0 here; the magnitude is rounded up and the sign kept.
  EXPECT_EQ(RoundUp(-0.5), -1);
  EXPECT_EQ(RoundUp(-2.1), -3);
  // A result beyond 32 bits is held at the largest int.
  EXPECT_EQ(RoundUp(1e300), 2147483647);
}

TEST(Cp1252, BothWays) {
  EXPECT_EQ(Cp1252ByteToUnicode(0x80), 0x20AC);  // also as the first table call
  EXPECT_EQ(UnicodeToCp1252Byte(0x20AC), 0x80);
  // 0 says that the table has no entry. U+00E9 has the same number in both character sets and is
  // not listed, so a caller has to treat 0 as "not in the table" and not as a byte.
  EXPECT_EQ(UnicodeToCp1252Byte(0x00E9), 0);
  EXPECT_EQ(UnicodeToCp1252Byte(0x201C), 0x93);
  EXPECT_EQ(UnicodeToCp1252Byte(0x2122), 0x99);
  EXPECT_EQ(UnicodeToCp1252Byte(0), 0);
  // The first five are the positions that Windows-1252 leaves unassigned; 0x41 and 0 lie outside
  // the table's range.
  for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x41, 0}) EXPECT_EQ(Cp1252ByteToUnicode(unassigned), 0);
  // Going there and back over the table fails if two bytes share one code point, since the way
  // back could give just one of them.
  for (const Cp1252Pair& pair : kCp1252Table) {
    EXPECT_EQ(UnicodeToCp1252Byte(Cp1252ByteToUnicode(pair.byte)), pair.byte);
  }
}

// ---- Data folders -------------------------------------------------------------------

TEST(DataFolders, BuiltFromProgramFolder) {
  // The folder is given with its closing backslash, and the folders below it are appended to it
  // directly.
  SetProgramFolder(u"C:\\Program Files\\Kovira\\");
  EXPECT_EQ(BrandFolder(), u"C:\\Program Files\\Kovira\\Kuvo\\");
  EXPECT_EQ(CommonDataFolder(), u"C:\\Program Files\\Kovira\\Kuvo\\kuvoyel\\");
  EXPECT_EQ(AppDataFolder(), u"C:\\Program Files\\Kovira\\Kuvo\\Verur Erirer Ivori\\");
  EXPECT_EQ(KeymapFolder(), u"C:\\Program Files\\Kovira\\Kuvo\\Verur Erirer Ivori\\kvLFKs-txts-xmls\\");
  EXPECT_EQ(GetDataFolder(u"Techs"), u"C:\\Program Files\\Kovira\\Kuvo\\Techs\\");
  // An empty name still gets its own closing backslash, so the path ends in two.
  EXPECT_EQ(GetDataFolder(u""), u"C:\\Program Files\\Kovira\\Kuvo\\\\");
  EXPECT_EQ(GetParentFolder(GetDataFolder(u"Tamil Fonts Converter")), BrandFolder());
  // The program folder outlives the test, so it is emptied again for whatever test runs next.
  SetProgramFolder(u"");
}

TEST(DataFolders, ParentFolderEdges) {
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  // The text is kept through its next-to-last backslash. In "C:\a\b" that is the one after the
  // drive, so "a" goes as well; a folder that ends in a backslash loses just its last name.
  EXPECT_EQ(GetParentFolder(u"C:\\a\\b"), u"C:\\");
  EXPECT_EQ(GetParentFolder(u"nothing"), u"");
  EXPECT_EQ(GetParentFolder(u"C:\\"), u"");
  // Text with no backslash, and a drive root, give an empty result without a message. This is
  // checked before the next call, which does show one.
  EXPECT_TRUE(boxes.shown.empty());
  // The one backslash is the first character here. The result is empty again, but the failure is
  // reported in a box.
  EXPECT_EQ(GetParentFolder(u"\\a"), u"");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'GBFG'"), std::u16string::npos);
}

// ---- Shell ---------------------------------------------------------------------------

class Shell : public ::testing::Test {
 protected:
  // Each fake is declared before the ScopedService that installs it, so it is built first and
  // destroyed last and outlives its time as the service.
  FakeShell shell;
  ScopedService<ShellService> use_shell{shell};
  MemoryFileSystem files;
  ScopedService<FileSystem> use_files{files};
};

TEST_F(Shell, OpensWebAddressesAndDocumentFilesOnly) {
  files.Put(u"C:\\Kuvo\\License\\License.txt", {});
  // The program exists, so it can be refused below only for its kind. absent.txt is the opposite:
  // an accepted kind that is not there.
  files.Put(u"C:\\Kuvo\\tool.exe", {});
  // 42 is the fake shell's answer handed through; 0 means that the target was refused.
  EXPECT_EQ(ShellOpen(u"https://www.kovira.example/contacts"), 42);
  EXPECT_EQ(ShellOpen(u"HTTP://x.example"), 42);
  EXPECT_EQ(ShellOpen(u"C:\\Kuvo\\License\\License.txt"), 42);
  for (std::u16string_view refused :
       {u"C:\\Kuvo\\tool.exe", u"C:\\Kuvo\\absent.txt", u"License.txt", u"calc", u"file:///C:/x.txt",
        u"javascript:alert(1)", u"mailto:a@b", u"https://", u"", u"ms-settings:"}) {
    EXPECT_EQ(ShellOpen(refused), 0) << std::string(refused.begin(), refused.end());
  }
  // Three calls for three accepted targets: the refused ones did not get as far as the shell.
  ASSERT_EQ(shell.calls.size(), 3u);
  EXPECT_EQ(shell.calls[0].verb, u"Open");
  EXPECT_EQ(shell.calls[2].target, u"C:\\Kuvo\\License\\License.txt");
}

TEST_F(Shell, AnsiOpenTakesDocumentFilesWithLowerCaseVerb) {
  files.Put(u"C:\\\u0B95\\License.txt", {});
  EXPECT_EQ(ShellOpenAnsi(u"C:\\\u0B95\\License.txt"), 42);
  // This opener takes files alone; a web address that ShellOpen would accept gives 0.
  EXPECT_EQ(ShellOpenAnsi(u"https://x.example"), 0);
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].verb, u"open");
  EXPECT_EQ(shell.calls[0].target, u"C:\\\u0B95\\License.txt");  // Tamil kept
}

TEST_F(Shell, WebAddressOpenerRefusesFiles) {
  files.Put(u"C:\\a.txt", {});
  EXPECT_EQ(OpenWebAddress(u"C:\\a.txt"), 0);
  EXPECT_EQ(OpenWebAddress(u"https://a.example"), 42);
}

TEST_F(Shell, SpecialFolder) {
  shell.special_folders[kCsidlStartup] = u"C:\\Startup\\";
  EXPECT_EQ(GetSpecialFolder(kCsidlStartup), u"C:\\Startup\\");
  // A folder number the service does not know gives empty text.
  EXPECT_EQ(GetSpecialFolder(99), u"");
}

// ---- Rich text -------------------------------------------------------------------------

class FakeRichText final : public RichTextBox {
 public:
  std::u16string text;
  // -1 marks that Select has not been called.
  std::int32_t sel_start = -1, sel_length = -1;
  // Collects the formats in order, so a test can tell that nothing was applied by the count
  // staying the same.
  std::vector<RichTextFormat> applied;
  std::u16string font = u"Latha";

  std::u16string Text() const override { return text; }
  void SetText(std::u16string_view t) override { text = std::u16string(t); }
  // Gives the position without moving the selection, so the selection changes only when the code
  // under test calls Select.
  std::int32_t Find(std::u16string_view what) override {
    const auto at = text.find(what);
    return at == std::u16string::npos ? -1 : static_cast<std::int32_t>(at);
  }
  void Select(std::int32_t start, std::int32_t length) override { sel_start = start, sel_length = length; }
  void FormatSelection(const RichTextFormat& format) override { applied.push_back(format); }
  std::u16string SelectionFontName() const override { return font; }
};

TEST(RichText, FormatsFirstOccurrence) {
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  FakeRichText box;
  box.text = u"ab \u0B95 cd \u0B95";
  FormatRichText(box, u"\u0B95", u"255,0,0");
  // The letter stands at 3 and again at 8; only the first is selected and coloured.
  EXPECT_EQ(box.sel_start, 3);
  EXPECT_EQ(box.sel_length, 1);
  ASSERT_EQ(box.applied.size(), 1u);
  EXPECT_EQ(box.applied[0].kind, RichTextFormat::Kind::kColor);
  EXPECT_EQ(box.applied[0].color, 0x0000FFu);  // red as a COLORREF
  // Text that is not found leaves the selection and the formats alone and raises no message; the
  // one box counted below comes from the next call.
  FormatRichText(box, u"absent", u"b");
  EXPECT_EQ(box.applied.size(), 1u);
  EXPECT_EQ(box.sel_start, 3);
  // "cd" is found, but the style cannot be parsed, so nothing is applied and the failure is
  // reported in a box.
  FormatRichText(box, u"cd", u"nonsense");
  EXPECT_EQ(box.applied.size(), 1u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'rSxyz'"), std::u16string::npos);
}

TEST(RichText, SelectAllOrNothing) {
  FakeRichText box;
  box.text = u"12345";
  // With no search text, "all" selects the whole box and "none" collapses the selection to the
  // start. Another style, such as "b", applies nothing.
  FormatRichText(box, u"", u"all");
  EXPECT_EQ(box.sel_length, 5);
  FormatRichText(box, u"", u"none");
  EXPECT_EQ(box.sel_start, 0);
  EXPECT_EQ(box.sel_length, 0);
  FormatRichText(box, u"", u"b");
  EXPECT_TRUE(box.applied.empty());
}

TEST(RichText, ParsesStyles) {
  using Kind = RichTextFormat::Kind;
  EXPECT_EQ(ParseRichTextStyle(u"center", u"")->kind, Kind::kCentre);
  // The second argument carries the value for "fn" and "fs"; the other styles are complete in the
  // first.
  EXPECT_EQ(ParseRichTextStyle(u"fn", u"Nirmala UI")->font_name, u"Nirmala UI");
  EXPECT_EQ(ParseRichTextStyle(u"fs", u"11")->font_size, 11);
  // A half goes to the even neighbour, so 10.5 becomes 10, where rounding halves up would give 11.
  EXPECT_EQ(ParseRichTextStyle(u"fs", u"10.5")->font_size, 10);  // halves to even
  EXPECT_EQ(ParseRichTextStyle(u"fs", u"x"), std::nullopt);
  // A COLORREF holds red in the lowest byte: 300 is held at 255 and lands on top as FF, 128
  // becomes 80 in the middle, and red 0 stays at the bottom.
  EXPECT_EQ(ParseRichTextStyle(u"0,128,300", u"")->color, 0xFF8000u);  // components above 255 clamp
  EXPECT_EQ(ParseRichTextStyle(u"1,2", u""), std::nullopt);
  EXPECT_EQ(ParseRichTextStyle(u"-1,2,3", u""), std::nullopt);
  // A single number is taken as a finished COLORREF. 16711680 is 0xFF0000, which is blue in that
  // order.
  EXPECT_EQ(ParseRichTextStyle(u"16711680", u"")->color, 16711680u);
}

struct LinkCase {
  const char* name;
  std::u16string text;
  std::int32_t start, end;
  std::optional<std::u16string> link;
};
std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

class RichTextLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(RichTextLink, TakesTheAddress) {
  EXPECT_EQ(ExtractRichTextLink(GetParam().text, GetParam().start, GetParam().end), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextLink,
    ::testing::Values(LinkCase{"SchemeAtStart", u"see https://a.example/x here", 4, 23, u"https://a.example/x"},
                      LinkCase{"RangeWithoutSchemeReachesBack", u"see https://a.example/x here", 12, 23,
                               u"https://a.e"},
                      LinkCase{"SchemeInsideTakesLater", u"xx https://abcdefgh", 0, 12, u"s://abcdefgh"},
                      LinkCase{"EndsWithPlainSchemeReachesBack", u"abcdefgh http://", 8, 16, u"abcdefgh"},
                      LinkCase{"ReachBackBeforeStartFails", u"abc", 0, 3, std::nullopt},
                      LinkCase{"NegativeRangeFails", u"https://a", 5, 2, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, ClickedLinkOpensOnlyWebAddresses) {
  FakeShell shell;
  ScopedService<ShellService> use(shell);
  OpenRichTextLink(u"see https://a.example/x here", 4, 23);
  // Going back 8 from 12 gives 4, and the 8 units from there are exactly "calc.exe", which must
  // still not reach the shell.
  OpenRichTextLink(u"run calc.exe now and more", 12, 20);  // no scheme: reaches back, still no address
  OpenRichTextLink(u"xx file://C:/x.txt", 3, 18);
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, u"https://a.example/x");
}

TEST(RichText, DefaultTamilFont) {
  // The box is scratch space: its text is replaced by one Tamil letter, which is selected and set
  // to Arial before the font name is read back. Arial has no Tamil letters, so a real control can
  // report the font it substituted; the fake reports its own font whatever was applied.
  FakeRichText assist;
  assist.font = u"Nirmala UI";
  EXPECT_EQ(GetDefaultTamilFontName(assist), u"Nirmala UI");
  EXPECT_EQ(assist.text, u"\u0B85");
  EXPECT_EQ(assist.sel_length, 1);
  ASSERT_EQ(assist.applied.size(), 1u);
  EXPECT_EQ(assist.applied[0].font_name, u"Arial");
}

// ---- Fonts -------------------------------------------------------------------------------

TEST(Fonts, InstalledNameInOtherCaseIsValid) {
  FakeFonts fonts;
  fonts.installed = {u"Nirmala UI", u"Latha"};
  ScopedService<FontService> use(fonts);
  // Upper and lower case do not count in the comparison with the installed names, and an empty
  // name is not valid.
  EXPECT_TRUE(IsValidFontName(u"nirmala ui"));
  EXPECT_TRUE(IsValidFontName(u"Latha"));
  EXPECT_FALSE(IsValidFontName(u"Vijaya"));
  EXPECT_FALSE(IsValidFontName(u""));
}

}  // namespace
}  // namespace kovira
