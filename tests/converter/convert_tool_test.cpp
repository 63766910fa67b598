// kovira-convert converts its input a piece at a time with each table read
// once: what it writes must be what the plain-text conversion of the whole
// text gives, and output it cannot write is an error it says.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "convert.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/utf.h"

namespace kovira::convert {
namespace {

using converter::PlainDirection;
using converter::PlainTextConversion;

std::u16string RandomText(std::mt19937& random, std::u16string_view alphabet, std::size_t min, std::size_t max) {
  std::u16string text(std::uniform_int_distribution<std::size_t>(min, max)(random), u'a');
  for (char16_t& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
  return text;
}

// One conversion, read once, applied to text after text gives what rule by
// rule Replace All gives each; it looks for a character exactly when a source
// holds it; and where it does not look for a line feed, line by line gives
// what the whole text gives. Random tables over a small alphabet make overlaps,
// rules that find what earlier ones wrote and rules that delete common; the
// sources never hold a line feed in half of them, the targets may.
TEST(PlainTextConversion, ReadOnceConvertsEachTextAsRuleByRuleAndLineByLine) {
  std::mt19937 random(55);
  for (int round = 0; round < 3000; ++round) {
    const bool lineFeedRule = round % 2 == 1;
    std::u16string tableText;
    std::vector<std::pair<std::u16string, std::u16string>> rules;
    const int count = std::uniform_int_distribution<int>(1, 10)(random);
    for (int r = 0; r < count; ++r)
      rules.emplace_back(RandomText(random, lineFeedRule ? u"abக்\n" : u"abக்", 1, 4),
                         RandomText(random, u"abக்\n", 0, 3));
    for (std::size_t r = 0; r < rules.size(); ++r)
      tableText += (r ? u"\r\n" : u"") + rules[r].first + u" " + rules[r].second;
    PlainTextConversion conversion(tableText, PlainDirection::kFromUnicode, true);
    bool looksForLineFeed = false;
    for (const auto& rule : rules) looksForLineFeed |= rule.first.find(u'\n') != std::u16string::npos;
    EXPECT_EQ(conversion.LooksFor(u'\n'), looksForLineFeed) << Utf16ToUtf8(tableText);
    EXPECT_FALSE(conversion.LooksFor(u'z'));
    for (int t = 0; t < 5; ++t) {
      const std::u16string text = RandomText(random, u"abக்\n", 0, 60);
      std::u16string expected = text;
      for (const auto& [source, target] : rules) converter::ReplaceEvery(expected, source, target);
      std::u16string whole = text;
      conversion.Apply(whole);
      ASSERT_EQ(whole, expected) << "round " << round << ": " << Utf16ToUtf8(tableText) << " on " << Utf16ToUtf8(text);
      if (looksForLineFeed) continue;
      std::u16string byLines;
      for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find(u'\n', from), text.size() - 1) + 1;
        std::u16string line = text.substr(from, end - from);
        conversion.Apply(line);
        byLines += line;
        from = end;
      }
      ASSERT_EQ(byLines, expected) << "round " << round << ": " << Utf16ToUtf8(tableText) << " on "
                                   << Utf16ToUtf8(text);
    }
  }
}

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args, const std::string& in) {
  std::istringstream input(in);
  std::ostringstream out, err;
  const int code = RunConvert(args, KOVIRA_DATA_DIR, KOVIRA_TABLES_DIR, input, out, err);
  return {code, out.str(), err.str()};
}

std::u16string Table(int id) { return ReadTable(KOVIRA_TABLES_DIR, id).value(); }

// Several reading blocks of Tamil running text with Latin words, digits,
// quotes and punctuation, lines of every length from none to longer than a
// block, CR LF and LF, and no line break at the end.
std::u16string VariedTamil() {
  std::mt19937 random(20);
  const std::u16string consonants = u"கஙசஞடணதநபமயரலவழளறனஜஷஸஹ";
  const std::u16string signs = u"\u0BBE\u0BBF\u0BC0\u0BC1\u0BC2\u0BC6\u0BC7\u0BC8\u0BCA\u0BCB\u0BCC\u0BCD";
  const std::vector<std::u16string> others = {
      u"அ",  u"ஆ",      u"இ",    u"ஈ",  u"உ", u"ஊ", u"எ", u"ஏ", u"ஐ", u"ஒ", u"ஓ", u"ஔ",      u"ஃ",      u"க்ஷ",
      u"ஸ்ரீ", u"Kovira", u"1999", u"\"", u"'", u",", u".", u"?", u"(", u")", u"-", u"\u201C", u"\u2019", u"\u0BE7"};
  std::u16string text;
  std::size_t lineLength = 0;
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  while (text.size() < 3 * kPieceBytes) {
    // A line of 150,000 characters in the middle: longer than a block.
    const std::size_t longest = text.size() > kPieceBytes && text.size() < 2 * kPieceBytes ? 150000 : 200;
    if (lineLength > pick(longest) + 1) {
      text += pick(3) == 0 ? u"\r\n" : u"\n";
      if (pick(10) == 0) text += u"\n";
      lineLength = 0;
    }
    if (pick(4) == 0) {
      text += others[pick(others.size())];
    } else {
      text += consonants[pick(consonants.size())];
      if (pick(4) != 0) text += signs[pick(signs.size())];
    }
    text += pick(5) == 0 ? u" " : u"";
    ++lineLength;
  }
  return text;
}

// Every legacy byte, on lines of any length.
std::string EveryLegacyByte() {
  std::mt19937 random(21);
  std::string bytes;
  while (bytes.size() < 3 * kPieceBytes) {
    const auto byte = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
    bytes += byte == '\r' ? '\n' : byte;
  }
  return bytes;
}

// Through every shipped table, both ways: the piece-by-piece conversion gives
// what the plain-text conversion of the whole text gives. Legacy to Unicode
// converts the encoding's own text (the Tamil text written in it), whose
// syllables a piece cut in the wrong place would split, and then every byte.
TEST(KoviraConvert, ConvertsALargeTextAsTheWholeTextConverts) {
  const std::vector<std::u16string> encodings = ReadEncodings(KOVIRA_DATA_DIR).value();
  const std::u16string tamil = VariedTamil();
  const std::string everyByte = EveryLegacyByte();
  ASSERT_GT(encodings.size(), 20u);
  for (std::size_t index = 1; index < encodings.size(); ++index) {
    const std::string name = Utf16ToUtf8(encodings[index]);
    const auto i = static_cast<std::int32_t>(index);
    const std::u16string toLegacyTable =
        converter::WithQuotePlaceholderRules(Table(converter::FromUnicodeTableId(i, true)), encodings[index]);
    const auto toLegacy = RunTool({"--from", "Unicode", "--to", name, "--substitute"}, Utf16ToUtf8(tamil));
    EXPECT_EQ(toLegacy.code, 0) << name << ": " << toLegacy.err;
    const auto substitute = SubstituteFor(Table(converter::ToUnicodeTableId(i, true)), toLegacyTable);
    ASSERT_TRUE(substitute) << name;
    std::u16string marked = tamil;  // its Latin letters among them where the font draws Tamil there
    DrawnOtherwise(Table(converter::ToUnicodeTableId(i, false)), toLegacyTable).Mark(marked);
    std::string written;
    AppendLegacyBytes(converter::ConvertPlainText(marked, toLegacyTable, PlainDirection::kFromUnicode, false), written,
                      substitute->bytes);
    EXPECT_TRUE(toLegacy.out == written) << name;
    const std::string legacy = written + everyByte;
    const auto toUnicode = RunTool({"--from", name, "--to", "Unicode", "--vowel-signs"}, legacy);
    EXPECT_EQ(toUnicode.code, 0) << name << ": " << toUnicode.err;
    EXPECT_TRUE(toUnicode.out == Utf16ToUtf8(converter::ConvertPlainText(LegacyBytesToText(legacy),
                                                                         Table(converter::ToUnicodeTableId(i, true)),
                                                                         PlainDirection::kToUnicode, true)))
        << name;
  }
}

// The first character the target cannot draw is placed by its line in the
// whole input, though it comes in a later piece.
TEST(KoviraConvert, PlacesAnUndrawableCharacterInALaterPieceByItsLineInTheInput) {
  std::string text;
  int lines = 0;
  while (text.size() < 2 * kPieceBytes) {
    text += "வணக்கம் நண்பர்களே\n";
    ++lines;
  }
  text += "ab\u0915\n";
  const auto run = RunTool({"--from", "Unicode", "--to", "TSCII"}, text);
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("the first at line " + std::to_string(lines + 1) + ", column 3 (U+0915"), std::string::npos)
      << run.err;
}

// A file that takes nothing: every write fails, as on a full disk.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(KoviraConvert, SaysWhenItsOutputCannotBeWritten) {
  const std::string tamil = Utf16ToUtf8(VariedTamil());
  const std::string tscii = RunTool({"--from", "Unicode", "--to", "TSCII", "--substitute"}, tamil).out;
  struct Case {
    std::vector<std::string> args;
    std::string in;
  };
  const std::vector<Case> cases = {
      {{"--help"}, ""},
      {{"--list"}, ""},
      {{"--from", "Unicode", "--to", "TSCII", "--substitute"}, tamil},
      {{"--from", "TSCII", "--to", "Unicode"}, tscii},  // written as it is made
      {{"--from", "TSCII", "--to", "Unicode"}, "x"},
      {{"--from", "TSCII", "--to", "TAM", "--substitute"}, tscii},
  };
  for (const Case& c : cases) {
    std::istringstream input(c.in);
    FullDisk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    EXPECT_EQ(RunConvert(c.args, KOVIRA_DATA_DIR, KOVIRA_TABLES_DIR, input, out, err), 2) << c.args[0];
    EXPECT_EQ(err.str().rfind("kovira-convert: cannot write the output", 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
  }
}

}  // namespace
}  // namespace kovira::convert
