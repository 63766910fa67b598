// Every shipped legacy encoding through the same plain-text conversion the
// program runs: the fact rows it was written from, a corpus of everything it
// can draw both ways, TSCII against the C library's charset, and the tool.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "legacy_facts.h"
#include "replay.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/utf.h"

namespace kovira::convert {
namespace {

using converter::PlainDirection;
using namespace testing;

// What the encoding's glyphs can spell: nothing Tamil is left in legacy.
std::vector<std::u16string> Drawable(const Shipped& e) {
  std::vector<std::u16string> out;
  const auto syllables = Syllables();
  const auto legacy = FromUnicodeEach(e, syllables);
  for (std::size_t i = 0; i < syllables.size(); ++i)
    if (!HasTamil(legacy[i])) out.push_back(syllables[i]);
  return out;
}

// The characters the legacy-to-Unicode table reads: a row made only of them
// is one the table claims to cover.
std::set<char16_t> ReadCharacters(const Shipped& e) {
  std::set<char16_t> read;
  for (const std::string& line : Split(Utf16ToUtf8(Table(converter::ToUnicodeTableId(e.index, true))), '\n')) {
    const std::u16string rule = Utf8ToUtf16(line);
    read.insert(rule.begin(), rule.begin() + static_cast<std::ptrdiff_t>(rule.find(u' ')));
  }
  return read;
}

// Running text; Latin words, digits and punctuation only where the font does
// not draw Tamil at those characters (none its tables read).
std::u16string Sentences(const Shipped& e) {
  const std::set<char16_t> glyphs = ReadCharacters(e);
  auto keep = [&](std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text)
      if (c == u' ' || !glyphs.count(c)) out.push_back(c);
    return out;
  };
  return u"தமிழ் ஒரு செம்மொழி" + keep(u". ") + u"வணக்கம்" + keep(u", ") + u"நண்பர்களே" + keep(u"! \"") + u"கோவிரா" +
         keep(u"\" 'Kovira' Unicode font 1999; (") + u"ஸ்ரீ க்ஷேத்திரம்" + keep(u")?");
}

std::string LegacyHex(std::u16string_view text) {
  std::string hex;
  for (const unsigned char b : TextToLegacyBytes(text)) {
    static const char* digits = "0123456789ABCDEF";
    hex += {digits[b >> 4], digits[b & 15], ' '};
  }
  return hex;
}

class LegacyEncoding : public ::testing::TestWithParam<Shipped> {};

// A row of a reading that the tables read otherwise, with the resolution taken.
struct Resolution {
  std::u16string taken;
  std::string reason;
};

std::map<std::pair<std::string, std::u16string>, Resolution> Resolutions() {
  std::map<std::pair<std::string, std::u16string>, Resolution> out;
  for (const std::string& line : Split(ReadAll(kFacts + "/resolved.tsv"), '\n')) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = Split(line, '\t');
    out[{fields.at(0), CodePoints(fields.at(1))}] = {CodePoints(fields.at(3)), fields.at(4)};
  }
  return out;
}

bool Covered(const FactRow& row, const std::set<char16_t>& read) {
  if (row.legacy.empty() || row.unicode.empty() || HasTamil(row.legacy)) return false;
  if ((row.legacy + row.unicode).find(u' ') != std::u16string::npos) return false;
  return std::all_of(row.legacy.begin(), row.legacy.end(), [&](char16_t c) { return read.count(c) > 0; });
}

// Every reading of the encoding, not only the one its tables were settled
// from: each row the tables cover converts to its Unicode, or the readings
// disagree there and the row is listed with the resolution taken.
TEST_P(LegacyEncoding, EveryRowOfEveryReadingConvertsOrIsResolved) {
  const Shipped& e = GetParam();
  const auto resolutions = Resolutions();
  const auto read = ReadCharacters(e);
  std::ostringstream listing;
  for (const std::string& reading : e.readings) {
    int converted = 0, resolved = 0;
    std::vector<FactRow> rows;
    for (const auto& row : FactRows(reading))
      if (Covered(row, read)) rows.push_back(row);
    std::vector<std::u16string> legacy;
    for (const auto& row : rows) legacy.push_back(row.legacy);
    const auto unicode = ToUnicodeEach(e, legacy);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const FactRow& row = rows[i];
      ++converted;
      const std::u16string& got = unicode[i];
      if (got == row.unicode) continue;
      const auto resolution = resolutions.find({reading, row.legacy});
      if (resolution == resolutions.end()) {
        ADD_FAILURE() << reading << ":" << row.line << " reads as " << Utf16ToUtf8(got) << ", not "
                      << Utf16ToUtf8(row.unicode) << ", and no resolution lists it";
        continue;
      }
      EXPECT_EQ(Utf16ToUtf8(got), Utf16ToUtf8(resolution->second.taken)) << reading << ":" << row.line;
      ++resolved;
      listing << "  " << reading << ":" << row.line << " " << Utf16ToUtf8(row.legacy) << " says "
              << Utf16ToUtf8(row.unicode) << ", taken " << Utf16ToUtf8(got) << ": " << resolution->second.reason
              << "\n";
    }
    listing << e.name << " " << reading << ": " << converted << " rows converted, " << resolved
            << " resolved otherwise\n";
    if (reading == e.readings.front()) {
      EXPECT_GT(converted, 50) << reading;
    }
  }
  std::cout << listing.str();
}

// Spellings of the layouts, read (and, where the encoding writes the text so,
// written): Dinakaran's ா ொ ோ of ற ஹ ஸ ஷ are the letter once and the sign's
// glyphs, and its ஔ is ஒ and the au mark (its ww and cs draw றற and உள);
// TAM's symbols; TSCII's stand-alone au mark and hooks, and its ௌ as the C
// library writes it (ே + letter + the au mark).
TEST(LegacyEncodings, ReadAndWriteTheLayoutsSpellings) {
  struct Case {
    std::string encoding, legacy, unicode;
    bool written;
  } cases[] = {
      {"Dinakaran", "wh Qh !h xs bwh nwh bQh n!h", "றா ஹா ஸா ஔ றொ றோ ஹொ ஸோ", true},
      {"Dinakaran", "khwhf/ Mwhk;", "மாறாக, ஆறாம்", true},
      {"Dinakaran", "#h b#h n#h", "ஷா ஷொ ஷோ", false},
      {"Dinakaran", "ww QQ cs", "றற ஹஹ உள", false},
      {"Dinakaran", "wp wh;", "றி றர்", true},
      {"TAM", "stu\xAD", "௳௴௵௺", true},
      {"TSCII", "\xA6\xB8\xAA", "கௌ", true},
      {"TSCII", "\xA7\xB8\xAA \x8A\xA4 \x8B\xA5", "கௌ ஸு ஹூ", false},
      {"TSCII", "\xAA \xA4 \xA5", "ௗ ு ூ", true},
  };
  for (const Case& c : cases) {
    const Shipped& e = ShippedNamed(c.encoding);
    EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, LegacyBytesToText(c.legacy))), c.unicode) << c.encoding << " " << c.legacy;
    if (c.written) {
      EXPECT_EQ(LegacyHex(FromUnicode(e, Utf8ToUtf16(c.unicode))), LegacyHex(LegacyBytesToText(c.legacy)))
          << c.encoding << " " << c.unicode;
    }
  }
}

// printf '[' | kovira-convert --from Boomi --to Unicode: the font draws ள there.
TEST(LegacyEncodings, RegexEscapeResidueIsGone) {
  const auto shipped = ShippedEncodings();
  auto find = [&](const std::string& name) {
    return *std::find_if(shipped.begin(), shipped.end(), [&](const Shipped& e) { return e.name == name; });
  };
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(find("Boomi"), u"[")), "ள");
  EXPECT_EQ(TextToLegacyBytes(FromUnicode(find("Boomi"), u"ள")), "[");
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(find("Bamini"), u"G+")), "பூ");
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(find("Dinakaran"), u"/")), ",");
}

TEST_P(LegacyEncoding, CorpusComesBackFromLegacyUnchanged) {
  const Shipped& e = GetParam();
  const auto drawable = Drawable(e);
  EXPECT_GE(drawable.size(), Syllables().size() * 95 / 100) << e.name << " draws too few syllables";
  std::u16string corpus;
  const auto back = ToUnicodeEach(e, FromUnicodeEach(e, drawable));
  for (std::size_t i = 0; i < drawable.size(); ++i) {
    EXPECT_EQ(Utf16ToUtf8(back[i]), Utf16ToUtf8(drawable[i])) << e.name;
    corpus += drawable[i] + u" ";
  }
  corpus += Sentences(e);
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, FromUnicode(e, corpus))), Utf16ToUtf8(corpus)) << e.name;
}

// The plain-text conversion's shared scans give what the rules give one by
// one, for all four tables of the encoding, on everything it can draw, its
// legacy text and its fact rows.
TEST_P(LegacyEncoding, SharedScansGiveWhatRuleByRuleReplacementGives) {
  const Shipped& e = GetParam();
  std::u16string unicode;
  for (const auto& s : Syllables()) unicode += s + u" ";
  unicode += Sentences(e);
  std::u16string legacy = FromUnicode(e, unicode);
  for (const auto& row : FactRows(e.readings.front())) legacy += row.legacy + u" ";
  const std::pair<int, PlainDirection> tables[] = {
      {converter::ToUnicodeTableId(e.index, true), PlainDirection::kToUnicode},
      {converter::ToUnicodeTableId(e.index, false), PlainDirection::kToUnicode},
      {converter::FromUnicodeTableId(e.index, true), PlainDirection::kFromUnicode},
      {converter::FromUnicodeTableId(e.index, false), PlainDirection::kFromUnicode}};
  for (const auto& [id, direction] : tables) {
    const std::u16string tableText = direction == PlainDirection::kFromUnicode
                                         ? converter::WithQuotePlaceholderRules(Table(id), Utf8ToUtf16(e.name))
                                         : Table(id);
    const std::u16string& text = direction == PlainDirection::kFromUnicode ? unicode : legacy;
    const converter::ParsedTable table = converter::ParseTable(tableText);
    std::u16string expected = text;
    for (std::size_t i = 0; i < table.sources.size(); ++i)
      converter::ReplaceEvery(expected, table.sources[i], table.targets[i]);
    EXPECT_EQ(Utf16ToUtf8(converter::ConvertPlainText(text, tableText, direction, true)), Utf16ToUtf8(expected))
        << "table " << id;
  }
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

// ---- the typing LFKs

struct TypingLfk {
  std::string encoding;  // its name in the encodings file
  std::string facts;     // the facts it was written from
};

const TypingLfk kTypingLfks[] = {
    {"TSCII", "tscii"}, {"TAM", "tam"}, {"TAB", "tab"}, {"Bamini", "bamini"}, {"Shreelipi", "shreelipi"}};

void PrintTo(const TypingLfk& lfk, std::ostream* os) { *os << lfk.encoding; }

struct TypedWord {
  std::string keys;
  std::u16string tamil;
};

// Every letter the phonetic keys type: each consonant dead and with every
// vowel, the vowels, the aytham and ஸ்ரீ; then running text.
std::vector<TypedWord> TypingCorpus() {
  const std::pair<const char*, std::u16string> consonants[] = {
      {"k", u"க"}, {"nG", u"ங"},  {"s", u"ச"}, {"nj", u"ஞ"}, {"t", u"ட"}, {"N", u"ண"}, {"th", u"த"}, {"n", u"ந"},
      {"p", u"ப"}, {"m", u"ம"},   {"y", u"ய"}, {"r", u"ர"},  {"l", u"ல"}, {"v", u"வ"}, {"z", u"ழ"},  {"L", u"ள"},
      {"R", u"ற"}, {"an", u"அன"}, {"J", u"ஜ"}, {"sh", u"ஷ"}, {"S", u"ஸ"}, {"H", u"ஹ"}, {"X", u"க்ஷ"}};
  const std::pair<const char*, std::u16string> vowels[] = {
      {"a", u""},       {"A", u"\u0BBE"}, {"i", u"\u0BBF"},  {"I", u"\u0BC0"}, {"u", u"\u0BC1"}, {"U", u"\u0BC2"},
      {"e", u"\u0BC6"}, {"E", u"\u0BC7"}, {"ai", u"\u0BC8"}, {"o", u"\u0BCA"}, {"O", u"\u0BCB"}, {"au", u"\u0BCC"}};
  const std::u16string letters = u"அஆஇஈஉஊஎஏஐஒஓஔ";
  std::vector<TypedWord> out;
  for (const auto& [keys, consonant] : consonants) {
    out.push_back({keys, consonant + u"\u0BCD"});
    for (const auto& [vowel, sign] : vowels) out.push_back({std::string(keys) + vowel, consonant + sign});
  }
  for (std::size_t i = 0; i < std::size(vowels); ++i) out.push_back({vowels[i].first, letters.substr(i, 1)});
  out.push_back({"q", u"ஃ"});
  out.push_back({"sri", u"ஸ்ரீ"});
  const TypedWord words[] = {{"vaNakkam ", u"வணக்கம் "},
                             {"thamizh oru semmozhi", u"தமிழ் ஒரு செம்மொழி"},
                             {"naNparkaLE kOvirA", u"நண்பர்களே கோவிரா"},
                             {"kshEththiram", u"க்ஷேத்திரம்"}};
  for (const auto& w : words) out.push_back(w);
  return out;
}

// What the LFK types for each key string, each a fresh word.
std::vector<std::u16string> TypeThrough(const std::string& lfk, const std::vector<TypedWord>& words) {
  std::vector<std::string> args = {"--data", KOVIRA_DATA_DIR, "--", lfk};
  for (const auto& w : words) args.push_back(w.keys);
  std::ostringstream out, err;
  EXPECT_EQ(RunReplay(args, KOVIRA_DATA_DIR, out, err), 0) << err.str();
  std::vector<std::u16string> typed;
  for (const std::string& line : Split(out.str(), '\n')) typed.push_back(Utf8ToUtf16(line));
  typed.resize(words.size());
  return typed;
}

class TypingLfkOfEncoding : public ::testing::TestWithParam<TypingLfk> {};

// A conversion encoding: the Unicode-to-legacy table gives the bytes, for
// everything it can draw. Bamini, which is none, is held to the spellings of
// its facts, letter by letter (the first reading: the second one spells ஷூ
// and ஹு against its own pattern for the grantha hooks).
TEST_P(TypingLfkOfEncoding, TypesWhatTheUnicodeToLegacyRulesGive) {
  const TypingLfk& lfk = GetParam();
  const auto corpus = TypingCorpus();
  const auto typed = TypeThrough("Tamil-" + lfk.encoding + "-PhoneticTransliteration", corpus);
  const auto shipped = ShippedEncodings();
  const auto encoding =
      std::find_if(shipped.begin(), shipped.end(), [&](const auto& e) { return e.name == lfk.encoding; });
  std::set<std::pair<std::u16string, std::u16string>> spellings;  // (Unicode, legacy)
  for (const auto& row : FactRows(lfk.facts + ".tsv")) spellings.insert({row.unicode, row.legacy});
  int compared = 0;
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    const std::string trace = corpus[i].keys + " (" + Utf16ToUtf8(corpus[i].tamil) + ")";
    if (encoding != shipped.end()) {
      const std::u16string expected = FromUnicode(*encoding, corpus[i].tamil);
      if (HasTamil(expected)) continue;  // not drawable
      EXPECT_EQ(LegacyHex(typed[i]), LegacyHex(expected)) << trace;
    } else {
      if (corpus[i].tamil.find(u' ') != std::u16string::npos) continue;
      const std::u16string& tamil = corpus[i].tamil;
      const bool spelled =
          std::any_of(spellings.begin(), spellings.end(), [&](const auto& s) { return s.first == tamil; });
      if (!spelled) continue;
      EXPECT_TRUE(spellings.count({tamil, typed[i]})) << trace << " typed " << LegacyHex(typed[i]);
    }
    ++compared;
  }
  EXPECT_GT(compared, 250) << lfk.encoding;
}

INSTANTIATE_TEST_SUITE_P(Typing, TypingLfkOfEncoding, ::testing::ValuesIn(kTypingLfks),
                         [](const auto& info) { return info.param.encoding; });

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
// writes ௌ with the long prefix sign; fonts draw both the other way round. It
// writes ஸு, ஸூ, ஹு and ஹூ with the dead consonant before the hook, where the
// fonts (and the facts' second reading) put the consonant itself.
bool KnownDifferenceFromIconv(std::u16string_view syllable) {
  const char16_t sign = syllable.back();
  const bool grantha = syllable.find_first_of(u"ஜஷஸஹ") != std::u16string_view::npos;
  if (sign == u'\u0BCC') return true;
  if ((syllable.front() == u'ஸ' || syllable.front() == u'ஹ') && (sign == u'\u0BC1' || sign == u'\u0BC2')) return true;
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

// The C library writes a grantha letter's pre-base sign after the letter, as
// in logical order; the fonts draw that as the letter and the sign's glyphs
// standing alone, which is how it is read: a two-part sign comes back as its
// two halves (the C library's au as the ee prefix and the au mark).
std::optional<std::u16string> GranthaSignsAsDrawn(std::u16string_view syllable) {
  const bool grantha = syllable.find_first_of(u"ஜஷஸஹ") != std::u16string_view::npos;
  if (!grantha) return std::nullopt;
  const std::u16string letter(syllable.substr(0, syllable.size() - 1));
  switch (syllable.back()) {
    case u'\u0BCA':
      return letter + u"\u0BC6\u0BBE";
    case u'\u0BCB':
      return letter + u"\u0BC7\u0BBE";
    case u'\u0BCC':
      return letter + u"\u0BC7\u0BD7";
    default:
      return std::nullopt;
  }
}

// Text the C library wrote reads back: every syllable (ௌ as ே + letter + the
// au mark, ஸு ஹு and their ூ as the pulli form and the hook) and a word; the
// grantha letters with a two-part sign as the glyphs are drawn.
TEST(Tscii, ReadsEverySyllableAsTheCLibraryWritesIt) {
  const Shipped tscii = ShippedNamed("TSCII");
  std::vector<std::u16string> texts = Syllables();
  texts.push_back(u"கௌரவம் ஸுகம்");
  std::vector<std::u16string> written;
  for (const auto& text : texts) written.push_back(LegacyBytesToText(Iconv("TSCII", "UTF-8", Utf16ToUtf8(text))));
  const auto back = ToUnicodeEach(tscii, written);
  int asDrawn = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto drawn = GranthaSignsAsDrawn(texts[i]);
    asDrawn += drawn.has_value();
    EXPECT_EQ(Utf16ToUtf8(back[i]), Utf16ToUtf8(drawn.value_or(texts[i]))) << LegacyHex(written[i]);
  }
  EXPECT_EQ(texts.size(), 314u);
  EXPECT_EQ(asDrawn, 15);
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

TEST(KoviraConvert, HelpAndListAnswerOnStandardOutput) {
  const auto help = RunTool({"--help"}, "");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: kovira-convert"), std::string::npos);
  EXPECT_NE(help.out.find("--list"), std::string::npos);
  EXPECT_NE(help.out.find("a Latin letter, digit or sign whose byte its font draws as something else"),
            std::string::npos)
      << help.out;
  const auto list = RunTool({"--list"}, "");
  EXPECT_EQ(list.code, 0) << list.err;
  std::string expected;
  const auto encodings = ReadEncodings(KOVIRA_DATA_DIR).value();
  for (const auto& name : encodings) expected += Utf16ToUtf8(name) + "\n";
  EXPECT_EQ(list.out, expected);
  EXPECT_NE(list.out.find("\nBamini\n"), std::string::npos);
}

TEST(KoviraConvert, TakesUtf8ForUnicodeAndReadsAByteOrderMark) {
  const Shipped tscii = ShippedEncodings().at(0);
  const std::string expected = TextToLegacyBytes(FromUnicode(tscii, u"தமிழ்"));
  const auto plain = RunTool({"--from", "UTF-8", "--to", "TSCII"}, "தமிழ்");
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.out, expected);
  const auto marked = RunTool({"--from", "utf-8", "--to", "TSCII"}, "\xEF\xBB\xBFதமிழ்");
  EXPECT_EQ(marked.code, 0) << marked.err;
  EXPECT_EQ(marked.out, expected);
  const auto back = RunTool({"--from", "TSCII", "--to", "UTF-8"}, expected);
  EXPECT_EQ(back.out, "தமிழ்");
}

TEST(KoviraConvert, EmptyInputGivesEmptyOutput) {
  for (const auto& [from, to] : {std::pair{"Unicode", "Bamini"}, std::pair{"Bamini", "Unicode"}}) {
    const auto run = RunTool({"--from", from, "--to", to}, "");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(KoviraConvert, UnreadableTablesAreAnErrorWithExitTwo) {
  std::istringstream input("x");
  std::ostringstream out, err;
  const int code =
      RunConvert({"--from", "TSCII", "--to", "Unicode"}, KOVIRA_DATA_DIR, "/nonexistent-tables", input, out, err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.str().find("cannot read the table"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

// A letter the font has no glyphs for, another script, a character beyond the
// BMP: counted, the first one's place said, nothing written, exit 1; with
// --substitute each is the encoding's substitute and the run succeeds.
TEST(KoviraConvert, CharactersTheTargetCannotDrawAreReported) {
  struct Case {
    std::vector<std::string> args;
    std::string in, message;
    long count;
    char substitute = '?';
  } cases[] = {
      {{"--from", "Unicode", "--to", "Bamini"},
       "வணக்கம்\nஙு x 中\n",
       "kovira-convert: 3 characters that Bamini cannot draw; the first at line 2, column 2 (U+0BC1 ு); nothing "
       "written (--substitute writes \"?\" for them)\n",
       3},
      // Latin letters whose bytes the font draws as Tamil letters (Bamini's a is ய).
      {{"--from", "Unicode", "--to", "Bamini"},
       "Tamil Nadu",
       "9 characters that Bamini cannot draw; the first at line 1, column 1 (U+0054 T)",
       9},
      {{"--from", "utf-8", "--to", "tam"},
       "அ\xF0\x9F\x99\x82 ஶ",
       "2 characters that TAM cannot draw; the first at line 1, column 2 (U+1F642 🙂)",
       2},
      {{"--from", "Unicode", "--to", "TSCII"},
       "ok க ि",
       "1 character that TSCII cannot draw; the first at line 1, column 6 (U+093F ि)",
       1},
      // Punctuation whose byte the font draws as a letter (Tamil Aiswarya's , ! ? are இ ஸ டூ,
      // Kavipriya's - is லி); Tamil Aiswarya draws " at 0x94.
      {{"--from", "Unicode", "--to", "Tamil Aiswarya"},
       "சரி, \"ஆம்\"! ஏன்?",
       "3 characters that Tamil Aiswarya cannot draw; the first at line 1, column 4 (U+002C ,); nothing written "
       "(--substitute writes \"*\" for them)",
       3,
       '*'},
      {{"--from", "Unicode", "--to", "Kavipriya"}, "1-2", "at line 1, column 2 (U+002D -)", 1},
      // TAM draws Tamil letters at the Latin letters' bytes (the day, month
      // and year signs at s t u), its digits as digits.
      {{"--from", "Unicode", "--to", "TAM"},
       "12 stu",
       "3 characters that TAM cannot draw; the first at line 1, "
       "column 4 (U+0073 s)",
       3},
      // A Latin letter the tool reads from legacy text is one more to report.
      {{"--from", "TSCII", "--to", "Bamini"},
       "x1",
       "1 character that Bamini cannot draw; the first at line 1, column 1",
       1},
  };
  for (const auto& c : cases) {
    const auto run = RunTool(c.args, c.in);
    EXPECT_EQ(run.code, 1) << c.in;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << c.in;
    auto args = c.args;
    args.push_back("--substitute");
    const auto quiet = RunTool(args, c.in);
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), c.substitute), c.count) << c.in;
  }
  // Everything drawable converts as before, exit 0.
  const auto fine = RunTool({"--from", "Unicode", "--to", "Bamini"}, "உள்ளது வளம் டிசம்பர் படித்தான்");
  EXPECT_EQ(fine.code, 0) << fine.err;
  EXPECT_EQ(fine.out, "cs;sJ tsk; brk;gH gbj;jhd;");
}

// The Latin letters and digits whose bytes a reading of the encoding gives as
// a Tamil glyph or part of one: taken from the mapping facts, not from the
// tables the tool reads.
std::u16string TamilGlyphLettersAndDigits(const Shipped& e) {
  std::set<char16_t> glyphs;
  for (const std::string& reading : e.readings)
    for (const FactRow& row : FactRows(reading))
      if (HasTamil(row.unicode))
        for (const char16_t c : row.legacy)
          if (c < 0x80 && std::isalnum(c)) glyphs.insert(c);
  return {glyphs.begin(), glyphs.end()};
}

// Every Latin letter and digit between two Tamil letters, converted to each
// encoding and back: it comes back as itself, or, where the font draws its
// byte as a Tamil glyph, kovira-convert names it and writes nothing, and
// --substitute writes the substitute in its place.
TEST(KoviraConvert, LatinLettersAndDigitsComeBackOrAreReported) {
  int reporting = 0;
  for (const Shipped& e : ShippedEncodings()) {
    const std::u16string glyphs = TamilGlyphLettersAndDigits(e);
    reporting += glyphs.empty() ? 0 : 1;
    const char16_t substitute = e.name == "Tamil Aiswarya" ? u'*' : u'?';
    std::u16string text, substituted;  // a line for each character
    for (const char16_t c : kLettersAndDigits) {
      const bool glyph = glyphs.find(c) != std::u16string::npos;
      text += u"க" + std::u16string(1, c) + u"ம\n";
      substituted += u"க" + std::u16string(1, glyph ? substitute : c) + u"ம\n";
    }
    const auto run = RunTool({"--from", "Unicode", "--to", e.name}, Utf16ToUtf8(text));
    if (glyphs.empty()) {
      EXPECT_EQ(run.code, 0) << e.name << ": " << run.err;
      EXPECT_EQ(RunTool({"--from", e.name, "--to", "Unicode"}, run.out).out, Utf16ToUtf8(text)) << e.name;
    } else {
      EXPECT_EQ(run.code, 1) << e.name;
      const std::size_t line = kLettersAndDigits.find(glyphs[0]) + 1;
      const std::string said = std::to_string(glyphs.size()) + (glyphs.size() == 1 ? " character" : " characters") +
                               " that " + e.name + " cannot draw; the first at line " + std::to_string(line) +
                               ", column 2 (U+00" + LegacyHex(glyphs.substr(0, 1)).substr(0, 2) + " " +
                               Utf16ToUtf8(glyphs.substr(0, 1)) + ")";
      EXPECT_NE(run.err.find(said), std::string::npos) << e.name << ": " << run.err << "wanted: " << said;
      EXPECT_TRUE(run.out.empty()) << e.name;
    }
    const auto written = RunTool({"--from", "Unicode", "--to", e.name, "--substitute"}, Utf16ToUtf8(text));
    EXPECT_EQ(written.code, 0) << e.name << ": " << written.err;
    EXPECT_EQ(RunTool({"--from", e.name, "--to", "Unicode"}, written.out).out, Utf16ToUtf8(substituted)) << e.name;
  }
  EXPECT_EQ(reporting, 25);  // all but TSCII, TAB, Anjal and Indoweb
}

// Ordinary prose with the faults that depend on the neighbouring glyph (ள or
// the kaal before a pulli or a sign, letters whose source rows lost a glyph,
// punctuation a font draws as a letter): converted to each encoding and back
// it is the same text, or kovira-convert names the first character the
// encoding cannot draw and writes nothing.
TEST(KoviraConvert, ProseComesBackOrItsUndrawableCharacterIsNamed) {
  const std::string prose = "வெள்ளை வெளியே தெளிவு வெவ்வேறு சேர்த்துப் அப்பா தங்கம் பாயசம் அக்ஷய பிடித்ததா, சரி!";
  // Without --vowel-signs; the rest give the text back.
  const std::map<std::string, std::string> undrawable = {
      {"Dinakaran", "U+0021 !"},       // ! is its sa
      {"Mylai", "U+0BBF ி"},           // ளி: its only glyph is டி's
      {"Tamil Aiswarya", "U+002C ,"},  // , is its இ
  };
  for (const Shipped& e : ShippedEncodings()) {
    const auto legacy = RunTool({"--from", "Unicode", "--to", e.name}, prose);
    const auto named = undrawable.find(e.name);
    if (named != undrawable.end()) {
      EXPECT_EQ(legacy.code, 1) << e.name;
      EXPECT_NE(legacy.err.find("(" + named->second + ")"), std::string::npos) << e.name << ": " << legacy.err;
      EXPECT_TRUE(legacy.out.empty()) << e.name;
      continue;
    }
    ASSERT_EQ(legacy.code, 0) << e.name << ": " << legacy.err;
    const auto back = RunTool({"--from", e.name, "--to", "Unicode"}, legacy.out);
    EXPECT_EQ(back.code, 0) << e.name << ": " << back.err;
    EXPECT_EQ(back.out, prose) << e.name;
  }
}

// The substitute is a character the encoding draws and reads back as itself,
// never a Tamil letter: "?" (written as the byte that draws it), but "*"
// where the font draws no "?" (its byte is a letter there); --help names them.
TEST(KoviraConvert, SubstitutesACharacterTheEncodingReadsBackAsItself) {
  struct Substituted {
    std::string character, bytes;
  };
  const std::map<std::string, Substituted> notTheQuestionMarksByte = {{"Dinakaran", {"?", ">"}},
                                                                      {"Amudham", {"?", ">"}},
                                                                      {"Murasoli", {"?", "\x98"}},
                                                                      {"Webulagam", {"?", "\x98"}},
                                                                      {"Tamil Aiswarya", {"*", "*"}}};
  std::string help;  // its lines as one
  for (const char c : RunTool({"--help"}, "").out)
    if (!(c == ' ' || c == '\n') || (!help.empty() && help.back() != ' ')) help += c == '\n' ? ' ' : c;
  EXPECT_NE(help.find("\"?\" (Dinakaran and Amudham draw it at \">\", Murasoli and Webulagam at 0x98),"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("or \"*\" in Tamil Aiswarya"), std::string::npos) << help;
  for (const Shipped& e : ShippedEncodings()) {
    const auto named = notTheQuestionMarksByte.find(e.name);
    const Substituted expected = named == notTheQuestionMarksByte.end() ? Substituted{"?", "?"} : named->second;
    const auto legacy = RunTool({"--from", "Unicode", "--to", e.name, "--substitute"}, "\u4E2D");
    EXPECT_EQ(legacy.code, 0) << e.name << ": " << legacy.err;
    EXPECT_EQ(legacy.out, expected.bytes) << e.name;
    const auto back = RunTool({"--from", e.name, "--to", "Unicode", "--vowel-signs"}, legacy.out);
    EXPECT_EQ(back.out, expected.character) << e.name;
    const auto refused = RunTool({"--from", "Unicode", "--to", e.name}, "\u4E2D");
    EXPECT_NE(refused.err.find("(--substitute writes \"" + expected.character + "\" for them)"), std::string::npos)
        << refused.err;
  }
}

TEST(KoviraConvert, AnUnknownNameIsAnsweredWithTheValidOnes) {
  const auto run = RunTool({"--from", "Unicode", "--to", "Bamni"}, "x");
  EXPECT_EQ(run.code, 2);
  std::string names;
  const std::vector<std::u16string> encodings = *ReadEncodings(KOVIRA_DATA_DIR);
  for (const auto& name : encodings)
    names += (names.empty() ? "" : ", ") + Utf16ToUtf8(name) + (names.empty() ? " (or UTF-8)" : "");
  EXPECT_EQ(run.err, "kovira-convert: unknown encoding \"Bamni\"; the encodings are " + names + "\n");
}

TEST(KoviraConvert, RejectsUnknownEncodingsAndBadInputWithExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string in, message;
  } cases[] = {
      {{"--from", "Klingon", "--to", "Unicode"}, "x", "unknown encoding \"Klingon\""},
      {{"--from", "Unicode", "--to", "TAM"}, "\xFF\xFE", "not well-formed UTF-8"},
      {{"--from", "UTF-8", "--to", "Bamini"}, "\xE0\xAE", "not well-formed UTF-8"},
      {{"--from", "Bamini", "--to", "Latin"}, "x", "unknown encoding \"Latin\""},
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

TEST(KoviraConvert, MalformedUtf8IsNamedByLineAndByte) {
  const struct {
    const char* name;
    std::string in, place;
  } cases[] = {
      {"bad lead byte, the issue's input", "ok\n\xFF", "line 2, byte 1 (0xFF)"},
      {"bad lead byte on line 1", "ab\xFF\ncd", "line 1, byte 3 (0xFF)"},
      {"truncated sequence at the end", "\xE0\xAE\xB5\n\xE0\xAE\xB5x\xE0\xAE", "line 2, byte 5 (0xE0)"},
      {"overlong slash", "a\nb\nc\xC0\xAF", "line 3, byte 2 (0xC0)"},
      {"surrogate", "x\xED\xA0\x80", "line 1, byte 2 (0xED)"},
      {"CR LF lines", "one\r\ntwo\r\nth\x80ree\r\n", "line 3, byte 3 (0x80)"},
      {"after a byte-order mark", "\xEF\xBB\xBF\xFF", "line 1, byte 4 (0xFF)"},
  };
  for (const auto& c : cases) {
    for (const char* to : {"TSCII", "Bamini"}) {
      const auto run = RunTool({"--from", "Unicode", "--to", to}, c.in);
      EXPECT_EQ(run.code, 2) << c.name << " to " << to;
      EXPECT_EQ(run.err,
                "kovira-convert: the input is not well-formed UTF-8; the first malformed sequence at " + c.place + "\n")
          << c.name << " to " << to;
      EXPECT_TRUE(run.out.empty()) << c.name << " to " << to;
    }
  }
}

// Input read in many pieces: the line counts every line of the pieces before the
// one with the fault, those after a character the target cannot draw too (the first
// line's U+0905 DEVANAGARI LETTER A, which neither encoding has).
TEST(KoviraConvert, MalformedUtf8AfterManyPiecesIsNamedByItsLine) {
  std::string in = "\xE0\xA4\x85\n";
  const std::string line(99, 'a');
  std::size_t lines = 1;
  for (; in.size() < 3 * kPieceBytes; ++lines) in += line + "\n";
  in += "ab\xFF\n";
  for (const char* to : {"TSCII", "Bamini"}) {
    const auto run = RunTool({"--from", "Unicode", "--to", to}, in);
    EXPECT_EQ(run.code, 2) << to;
    EXPECT_EQ(run.err, "kovira-convert: the input is not well-formed UTF-8; the first malformed sequence at line " +
                           std::to_string(lines + 1) + ", byte 3 (0xFF)\n")
        << to;
  }
}

}  // namespace
}  // namespace kovira::convert
