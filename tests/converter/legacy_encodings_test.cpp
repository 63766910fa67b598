// Every shipped legacy encoding through the same plain-text conversion the
// program runs: the fact rows it was written from, a corpus of everything it
// can draw both ways, TSCII against the C library's charset, and the tool.
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/utf.h"

namespace kovira::convert {
namespace {

using converter::PlainDirection;

const std::string kFacts = std::string(KOVIRA_TABLES_DIR) + "/facts";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, at);) parts.push_back(part);
  return parts;
}

std::u16string CodePoints(const std::string& field) {
  std::u16string text;
  for (const std::string& cp : Split(field, ' '))
    if (cp.size() > 2) text.push_back(static_cast<char16_t>(std::stoi(cp.substr(2), nullptr, 16)));
  return text;
}

struct FactRow {
  std::u16string legacy, unicode;
  int line;
};

struct Shipped {
  int index;
  std::string name, facts;
};

std::vector<Shipped> ShippedEncodings() {
  std::vector<Shipped> out;
  int index = 1;
  for (const std::string& line : Split(ReadAll(kFacts + "/shipped.tsv"), '\n')) {
    const auto fields = Split(line, '\t');
    out.push_back({index++, fields.at(0), fields.at(1)});
  }
  return out;
}

std::vector<FactRow> FactRows(const std::string& file) {
  std::vector<FactRow> rows;
  int number = 0;
  for (const std::string& line : Split(ReadAll(kFacts + "/" + file), '\n')) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto fields = Split(line, '\t');
    rows.push_back({CodePoints(fields.at(0)), CodePoints(fields.at(1)), number});
  }
  return rows;
}

bool IsTamil(char16_t c) { return c >= 0x0B80 && c <= 0x0BFF; }
bool HasTamil(std::u16string_view text) {
  for (const char16_t c : text)
    if (IsTamil(c)) return true;
  return false;
}

std::u16string Table(int id) { return ReadTable(KOVIRA_TABLES_DIR, id).value(); }

std::u16string ToUnicode(const Shipped& e, std::u16string legacy) {
  return converter::ConvertPlainText(std::move(legacy), Table(converter::ToUnicodeTableId(e.index, true)),
                                     PlainDirection::kToUnicode, true);
}

std::u16string FromUnicode(const Shipped& e, std::u16string text) {
  const auto table =
      converter::WithQuotePlaceholderRules(Table(converter::FromUnicodeTableId(e.index, true)), Utf8ToUtf16(e.name));
  return converter::ConvertPlainText(std::move(text), table, PlainDirection::kFromUnicode, true);
}

// The 18 consonants and the grantha ones, each bare, with the virama and with
// every vowel sign; the vowels, the aytham and ஸ்ரீ.
std::vector<std::u16string> Syllables() {
  const std::u16string consonants = u"கஙசஞடணதநபமயரலவழளறன";
  std::vector<std::u16string> bases;
  for (const char16_t c : consonants) bases.emplace_back(1, c);
  for (const char16_t c : std::u16string(u"ஜஷஸஹ")) bases.emplace_back(1, c);
  bases.push_back(u"க்ஷ");
  std::vector<std::u16string> out;
  for (const auto& base : bases) {
    out.push_back(base);
    out.push_back(base + u"\u0BCD");
    for (const char16_t sign : std::u16string(u"\u0BBE\u0BBF\u0BC0\u0BC1\u0BC2\u0BC6\u0BC7\u0BC8\u0BCA\u0BCB\u0BCC"))
      out.push_back(base + sign);
  }
  for (const char16_t v : std::u16string(u"அஆஇஈஉஊஎஏஐஒஓஔஃ")) out.emplace_back(1, v);
  out.push_back(u"ஸ்ரீ");
  return out;
}

// What the encoding's glyphs can spell: nothing Tamil is left in legacy.
std::vector<std::u16string> Drawable(const Shipped& e) {
  std::vector<std::u16string> out;
  for (const auto& s : Syllables())
    if (!HasTamil(FromUnicode(e, s))) out.push_back(s);
  return out;
}

// Running text; Latin words, digits and punctuation only where the font does
// not draw Tamil at those characters.
std::u16string Sentences(const Shipped& e, const std::vector<FactRow>& rows) {
  std::set<char16_t> glyphs;
  for (const auto& row : rows) glyphs.insert(row.legacy.begin(), row.legacy.end());
  auto keep = [&](std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text)
      if (c == u' ' || !glyphs.count(c)) out.push_back(c);
    return out;
  };
  return u"தமிழ் ஒரு செம்மொழி" + keep(u". ") + u"வணக்கம்" + keep(u", ") + u"நண்பர்களே" + keep(u"! \"") + u"கோவிரா" +
         keep(u"\" 'Kovira' Unicode font 1999; (") + u"ஸ்ரீ க்ஷேத்திரம்" + keep(u")?");
}

class LegacyEncoding : public ::testing::TestWithParam<Shipped> {};

TEST_P(LegacyEncoding, EveryFactRowConvertsToItsUnicode) {
  const Shipped& e = GetParam();
  std::set<std::u16string> seen;
  std::vector<FactRow> rows;
  // Where the readings disagree the generator's resolution wins.
  for (const std::string& line : Split(ReadAll(kFacts + "/resolved.tsv"), '\n')) {
    const auto fields = Split(line, '\t');
    if (fields.at(0) == e.facts) rows.push_back({CodePoints(fields.at(1)), CodePoints(fields.at(2)), 0});
  }
  for (auto& row : FactRows(e.facts)) rows.push_back(row);
  for (const auto& row : rows) {
    if (!seen.insert(row.legacy).second) continue;  // a later duplicate never applies
    if (row.legacy.find(u' ') != std::u16string::npos || HasTamil(row.legacy)) continue;
    EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, row.legacy)), Utf16ToUtf8(row.unicode)) << e.facts << ":" << row.line;
  }
}

TEST_P(LegacyEncoding, CorpusComesBackFromLegacyUnchanged) {
  const Shipped& e = GetParam();
  const auto drawable = Drawable(e);
  EXPECT_GE(drawable.size(), Syllables().size() * 95 / 100) << e.name << " draws too few syllables";
  std::u16string corpus;
  for (const auto& s : drawable) {
    EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, FromUnicode(e, s))), Utf16ToUtf8(s)) << e.name;
    corpus += s + u" ";
  }
  corpus += Sentences(e, FactRows(e.facts));
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, FromUnicode(e, corpus))), Utf16ToUtf8(corpus)) << e.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LegacyEncoding, ::testing::ValuesIn(ShippedEncodings()), [](const auto& info) {
  std::string name;
  for (const char c : info.param.name)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

TEST(LegacyEncodings, TheEncodingsFileListsTheShippedOnesInTableOrder) {
  const auto encodings = ReadEncodings(KOVIRA_DATA_DIR "/Tamil Fonts Converter/..").value();
  const auto shipped = ShippedEncodings();
  ASSERT_EQ(encodings.size(), shipped.size() + 1);
  EXPECT_EQ(encodings[0], u"Unicode");
  for (const auto& e : shipped) EXPECT_EQ(Utf16ToUtf8(encodings.at(e.index)), e.name);
  EXPECT_LE(shipped.size(), 51u);
}

// ---- TSCII against the C library's charset

std::string Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no charset)";
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = const_cast<char*>(in.data());
  std::size_t inLeft = in.size(), outLeft = out.size();
  char* outp = out.data();
  std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  // TSCII is stateful: a consonant waits for the sign that may follow it.
  if (done != static_cast<std::size_t>(-1)) done = iconv(cd, nullptr, nullptr, &outp, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "(iconv failed)";
  out.resize(out.size() - outLeft);
  return out;
}

// The C library decodes the two-part signs as their halves.
std::u16string Composed(std::u16string text) {
  converter::ReplaceEvery(text, u"\u0BC6\u0BBE", u"\u0BCA");
  converter::ReplaceEvery(text, u"\u0BC7\u0BBE", u"\u0BCB");
  converter::ReplaceEvery(text, u"\u0BC6\u0BD7", u"\u0BCC");
  return text;
}

// The C library writes no prefix sign in front of the grantha consonants, and
// writes ௌ with the long prefix sign; fonts draw both the other way round.
bool KnownDifferenceFromIconv(std::u16string_view syllable) {
  const char16_t sign = syllable.back();
  const bool grantha = syllable.find_first_of(u"ஜஷஸஹ") != std::u16string_view::npos;
  if (sign == u'\u0BCC') return true;
  return grantha &&
         (sign == u'\u0BC6' || sign == u'\u0BC7' || sign == u'\u0BC8' || sign == u'\u0BCA' || sign == u'\u0BCB');
}

TEST(Tscii, AgreesWithTheCLibraryExceptTheKnownSyllables) {
  const Shipped tscii = ShippedEncodings().at(0);
  ASSERT_EQ(tscii.name, "TSCII");
  int compared = 0;
  for (const auto& s : Drawable(tscii)) {
    if (KnownDifferenceFromIconv(s)) continue;
    const std::string ours = TextToLegacyBytes(FromUnicode(tscii, s));
    EXPECT_EQ(ours, Iconv("TSCII", "UTF-8", Utf16ToUtf8(s))) << Utf16ToUtf8(s);
    EXPECT_EQ(Utf16ToUtf8(s), Utf16ToUtf8(Composed(Utf8ToUtf16(Iconv("UTF-8", "TSCII", ours))))) << Utf16ToUtf8(s);
    ++compared;
  }
  EXPECT_GT(compared, 250);
}

TEST(Tscii, GranthaWithAPrefixSignIsInVisualOrder) {
  const Shipped tscii = ShippedEncodings().at(0);
  EXPECT_EQ(TextToLegacyBytes(FromUnicode(tscii, u"ஜெ")), "\xA6\x83");
  EXPECT_EQ(TextToLegacyBytes(FromUnicode(tscii, u"ஷோ")), "\xA7\x84\xA1");
  EXPECT_EQ(TextToLegacyBytes(FromUnicode(tscii, u"ஸௌ")), "\xA6\x85\xAA");
}

// ---- the tool

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun RunTool(std::vector<std::string> args, const std::string& in) {
  std::istringstream input(in);
  std::ostringstream out, err;
  const int code = RunConvert(args, KOVIRA_DATA_DIR, KOVIRA_TABLES_DIR, input, out, err);
  return {code, out.str(), err.str()};
}

TEST(KoviraConvert, ConvertsBothWaysWithEncodingNamesInAnyCase) {
  const Shipped tscii = ShippedEncodings().at(0);
  const auto legacy = RunTool({"--from", "Unicode", "--to", "tscii", "--vowel-signs"}, "வணக்கம் ஜெ");
  EXPECT_EQ(legacy.code, 0) << legacy.err;
  EXPECT_EQ(legacy.out, TextToLegacyBytes(FromUnicode(tscii, u"வணக்கம் ஜெ")));
  const auto back = RunTool({"--from", "TSCII", "--to", "UNICODE", "--vowel-signs"}, legacy.out);
  EXPECT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(back.out, "வணக்கம் ஜெ");
}

TEST(KoviraConvert, RejectsUnknownEncodingsAndBadInputWithExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string in, message;
  } cases[] = {
      {{"--from", "Klingon", "--to", "Unicode"}, "x", "unknown encoding \"Klingon\""},
      {{"--from", "Unicode", "--to", "TAM"}, "\xFF\xFE", "not well-formed UTF-8"},
      {{"--from", "Unicode"}, "", "usage"},
      {{"--data", "/nonexistent", "--from", "TSCII", "--to", "Unicode"}, "", "cannot read the encodings file"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool(c.args, c.in);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
}  // namespace kovira::convert
