// The shipped tables against the readings of the fonts made apart from the
// converters' lists they were written from: glyph readings (glyphs read off
// documents, Padma's table) and typing keyboards. Both ways: what such a
// reading spells, the tables read as it says; what the tables write for a
// letter is the reading's spelling of it, and the reading reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "legacy_facts.h"
#include "shared/utf.h"

namespace kovira::convert {
namespace {

using namespace testing;

const std::u16string kConsonants = u"கஙசஞடணதநபமயரலவழளறன";
const std::u16string kGrantha = u"ஜஷஸஹ";
constexpr char16_t kE = u'\u0BC6', kEe = u'\u0BC7', kAi = u'\u0BC8', kAa = u'\u0BBE', kU = u'\u0BC1', kUu = u'\u0BC2',
                   kO = u'\u0BCA', kOo = u'\u0BCB', kAu = u'\u0BCC', kAuMark = u'\u0BD7';

bool IsBase(std::u16string_view u) {
  return (u.size() == 1 &&
          (kConsonants.find(u[0]) != std::u16string::npos || kGrantha.find(u[0]) != std::u16string::npos)) ||
         u == u"க்ஷ";
}
bool IsSign(char16_t c) { return c >= 0x0BBE && c <= 0x0BCD; }

// A reading of one font's glyphs: which legacy run draws which letter, and the
// order of a syllable's glyphs (a pre-base sign glyph before the consonant's;
// a two-part sign as that glyph, the consonant and the aa glyph or au mark).
class GlyphReading {
 public:
  explicit GlyphReading(std::string file) : file_(std::move(file)) {
    for (const auto& row : FactRows(file_)) {
      if (row.legacy.empty() || row.unicode.empty() || HasTamil(row.legacy)) continue;
      rows_.push_back({row.legacy, row.unicode});
      keys_.emplace(row.legacy, row.unicode);  // the first row of a key wins
      longest_ = std::max(longest_, row.legacy.size());
    }
    for (const std::string& line : HeaderLines(file_, "# prefix"))
      for (const std::string& glyph : Split(line.substr(line.find(':') + 1), '|')) prefixes_.insert(CodePoints(glyph));
    if (prefixes_.empty())  // a keyboard: its keys of the pre-base signs
      for (const auto& [legacy, uni] : rows_)
        if (uni.size() == 1 && (uni[0] == kE || uni[0] == kEe || uni[0] == kAi)) prefixes_.insert(legacy);
    // Letters the reading marks as drawn before the script reform: read, not
    // the spelling of today's letter.
    for (const std::string& line : HeaderLines(file_, "# pre-reform ligatures:"))
      for (const std::string& word : Split(line, ' '))
        if (word.size() == 6 && word.compare(0, 2, "U+") == 0) oldForms_.insert(CodePoints(word));
  }

  const std::string& File() const { return file_; }

  // Legacy text as the reading reads it.
  std::u16string Read(std::u16string_view legacy) const {
    std::vector<std::pair<std::u16string, std::u16string>> glyphs;
    for (std::size_t at = 0; at < legacy.size();) {
      std::size_t n = std::min(longest_, legacy.size() - at);
      for (; n > 0; --n)
        if (keys_.count(std::u16string(legacy.substr(at, n)))) break;
      const std::u16string run(legacy.substr(at, std::max<std::size_t>(n, 1)));
      glyphs.push_back({run, n > 0 ? keys_.at(run) : run});  // what it does not read draws itself
      at += run.size();
    }
    std::u16string out;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const auto& [run, uni] = glyphs[i];
      if (prefixes_.count(run) && i + 1 < glyphs.size() && IsBase(glyphs[i + 1].second)) {
        out += glyphs[i + 1].second;
        if ((uni[0] == kE || uni[0] == kEe) && i + 2 < glyphs.size() &&
            glyphs[i + 2].second == std::u16string(1, kAa)) {
          out += uni[0] == kE ? kO : kOo;
          i += 2;
        } else if (uni[0] == kE && i + 2 < glyphs.size() && glyphs[i + 2].second == std::u16string(1, kAuMark)) {
          out += kAu;
          i += 2;
        } else {
          out += uni;
          i += 1;
        }
        continue;
      }
      out += uni;
    }
    // A u form followed by the aa glyph or a uu hook is the uu form.
    converter::ReplaceEvery(out, std::u16string{kU, kAa}, std::u16string(1, kUu));
    converter::ReplaceEvery(out, std::u16string{kU, kUu}, std::u16string(1, kUu));
    return out;
  }

  // The reading's spelling of a letter: its own glyph, or the glyphs of its
  // consonant and sign in the font's order where the reading writes the sign
  // apart; nothing where it does not say.
  std::optional<std::u16string> Spell(std::u16string_view letter) const {
    if (auto glyph = Glyph(letter)) return glyph;
    if (letter.size() < 2 || !IsSign(letter.back())) return std::nullopt;
    const std::u16string_view base = letter.substr(0, letter.size() - 1);
    const char16_t sign = letter.back();
    const auto consonant = Glyph(base);
    if (!IsBase(base) || !consonant) return std::nullopt;
    if (sign == kO || sign == kOo) {
      const auto pre = Glyph(std::u16string(1, sign == kO ? kE : kEe));
      const auto aa = Glyph(std::u16string(1, kAa));
      if (!pre || !aa || !prefixes_.count(*pre)) return std::nullopt;
      return *pre + *consonant + *aa;
    }
    const auto mark = Glyph(std::u16string(1, sign));
    if (sign == kAu || !mark) return std::nullopt;
    if (prefixes_.count(*mark)) return *mark + *consonant;
    const bool grantha = base.size() > 1 || kGrantha.find(base[0]) != std::u16string::npos;
    if ((sign == kU || sign == kUu) && !grantha) return std::nullopt;  // each consonant's own u form
    if (sign != kAa && sign != kU && sign != kUu && !WritesApart(sign)) return std::nullopt;
    return *consonant + *mark;
  }

  // Whether it reads every glyph of the text (or the glyph draws itself).
  bool Covers(std::u16string_view legacy) const {
    return std::all_of(legacy.begin(), legacy.end(), [&](char16_t c) {
      return std::any_of(rows_.begin(), rows_.end(),
                         [&](const auto& r) { return r.first.find(c) != std::u16string::npos; }) ||
             (c >= u'0' && c <= u'9');
    });
  }

  // Whether it has the au length mark (those read off documents have not: no
  // document drew it).
  bool HasAuMark() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const auto& r) {
      return r.second.find(kAu) != std::u16string::npos || r.second.find(kAuMark) != std::u16string::npos;
    });
  }

 private:
  std::optional<std::u16string> Glyph(std::u16string_view uni) const {
    std::optional<std::u16string> best;
    for (const auto& [legacy, u] : rows_)
      if (u == uni && !oldForms_.count(legacy) && (!best || legacy.size() < best->size())) best = legacy;
    return best;
  }

  // A sign the reading writes after the consonant's glyph for the consonants
  // (a ligature for one of them at most).
  bool WritesApart(char16_t sign) const {
    int ligatures = 0;
    for (const char16_t c : kConsonants) ligatures += Glyph(std::u16string{c, sign}).has_value();
    return ligatures <= 1;
  }

  std::string file_;
  std::vector<std::pair<std::u16string, std::u16string>> rows_;
  std::map<std::u16string, std::u16string> keys_;
  std::set<std::u16string> prefixes_, oldForms_;
  std::size_t longest_ = 1;
};

struct IndependentReading {
  std::string encoding;  // as the encodings file names it
  std::string file;      // its facts
};

void PrintTo(const IndependentReading& r, std::ostream* os) { *os << r.encoding << " " << r.file; }

const IndependentReading kReadings[] = {
    {"TAM", "tam.indic2unicode.tsv"},
    {"Vanavil", "vanavil.indic2unicode.tsv"},
    {"SunTommy", "suntommy.indic2unicode.tsv"},
    {"Shreelipi", "shreelipi.padma.tsv"},
    {"Bamini", "bamini.ekalappai.tsv"},
    {"Bamini", "bamini.jqueryime.tsv"},
    {"TAM", "tam.padma.tsv"},
    {"TSCII", "tscii.padma.tsv"},
};

// Glyphs the tables read otherwise than an independent reading, with the reason.
struct Overruled {
  std::string file;
  char16_t glyph;
  const char* reason;
};
const Overruled kOverruled[] = {
    {"vanavil.indic2unicode.tsv", u'\u00BA',
     "the reading describes 0x42 as the ksha ligature without the dot 0xBA carries, and leaves 0x42 unread: the "
     "tables read 0x42 as ksha and 0xBA as ksha with pulli, as the first reading does"},
    {"tscii.padma.tsv", u'\u00AD',
     "0xAD is i too, but word processors hide a soft hyphen: the tables write 0xFE, which the reading reads as i"},
    {"tam.padma.tsv", u'&',
     "the reading puts a hyphen at 0x26, where Debian's TAMu_Kalyani draws an ampersand: the tables leave it as it is"},
};

bool Overrules(const IndependentReading& r, std::u16string_view legacy) {
  return std::any_of(std::begin(kOverruled), std::end(kOverruled), [&](const Overruled& o) {
    return o.file == r.file && legacy.find(o.glyph) != std::u16string_view::npos;
  });
}

// Tamil text as its letters: a consonant (or க்ஷ) with its sign, or a vowel.
std::vector<std::u16string> Letters(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!out.empty() && IsSign(text[i])) {
      out.back() += text[i];
      // க் before ஷ is the conjunct க்ஷ, a letter of its own.
      if (out.back() == u"க்" && i + 1 < text.size() && text[i + 1] == u'ஷ') out.back() += text[++i];
      continue;
    }
    out.emplace_back(1, text[i]);
  }
  return out;
}

class ReadingOfEncoding : public ::testing::TestWithParam<IndependentReading> {};

// Every independent reading in the facts is one of the table's.
TEST(IndependentReadings, TheTableHoldsEveryIndependentReadingOfAShippedEncoding) {
  std::set<std::pair<std::string, std::string>> found, listed;
  for (const Shipped& e : ShippedEncodings())
    for (std::size_t i = 1; i < e.readings.size(); ++i) {
      const std::string& f = e.readings[i];
      for (const char* kind : {".indic2unicode.tsv", ".padma.tsv", ".ekalappai.tsv", ".jqueryime.tsv"})
        if (f.size() > std::string(kind).size() &&
            f.compare(f.size() - std::string(kind).size(), std::string::npos, kind) == 0)
          found.insert({e.name, f});
    }
  for (const auto& r : kReadings) listed.insert({r.encoding, r.file});
  EXPECT_EQ(found, listed);
}

// What the reading spells, the tables read as the letter it says.
TEST_P(ReadingOfEncoding, TheTablesReadWhatTheReadingSpells) {
  const IndependentReading& r = GetParam();
  const GlyphReading reading(r.file);
  const Shipped& e = ShippedNamed(r.encoding);
  std::vector<std::u16string> letters, spellings;
  for (const auto& s : Syllables())
    if (const auto spelled = reading.Spell(s); spelled && !Overrules(r, *spelled)) {
      letters.push_back(s);
      spellings.push_back(*spelled);
    }
  const auto read = ToUnicodeEach(e, spellings);
  for (std::size_t i = 0; i < letters.size(); ++i)
    EXPECT_EQ(Utf16ToUtf8(read[i]), Utf16ToUtf8(letters[i])) << r.file << " spells it " << Utf16ToUtf8(spellings[i]);
  EXPECT_GT(letters.size(), 40u) << r.file;
}

// What the tables write for a letter is the reading's spelling of it (the
// font's own glyph where it has one), and the reading reads it back.
TEST_P(ReadingOfEncoding, TheTablesWriteTheReadingsSpelling) {
  const IndependentReading& r = GetParam();
  const GlyphReading reading(r.file);
  const Shipped& e = ShippedNamed(r.encoding);
  const auto syllables = Syllables();
  const auto written = FromUnicodeEach(e, syllables);
  int compared = 0;
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    const std::u16string& s = syllables[i];
    if (HasTamil(written[i]) || Overrules(r, written[i])) continue;
    if ((!reading.HasAuMark() && s.back() == kAu) || (s == u"ஔ" && !reading.Spell(s))) continue;
    const auto spelled = reading.Spell(s);
    if (spelled && !Overrules(r, *spelled)) {
      EXPECT_EQ(Utf16ToUtf8(written[i]), Utf16ToUtf8(*spelled)) << Utf16ToUtf8(s) << " in " << r.file;
      ++compared;
    }
    if (reading.Covers(written[i])) {
      EXPECT_EQ(Utf16ToUtf8(reading.Read(written[i])), Utf16ToUtf8(s))
          << r.file << " reads " << Utf16ToUtf8(written[i]);
      ++compared;
    }
  }
  EXPECT_GT(compared, 80) << r.file;
}

// The words converted to the encoding read back with the independent reading,
// letter for letter: each letter written as the reading spells it.
TEST_P(ReadingOfEncoding, TheSentenceReadsBackLetterForLetter) {
  const IndependentReading& r = GetParam();
  const GlyphReading reading(r.file);
  const Shipped& e = ShippedNamed(r.encoding);
  const std::u16string sentence = u"உள்ளது வளம் டிசம்பர் படித்தான்";
  const std::u16string written = FromUnicode(e, sentence);
  EXPECT_EQ(Utf16ToUtf8(reading.Read(written)), Utf16ToUtf8(sentence)) << r.file << " reads " << Utf16ToUtf8(written);
  for (const std::string& word : Split(Utf16ToUtf8(sentence), ' ')) {
    std::u16string spelled;
    for (const auto& letter : Letters(Utf8ToUtf16(word))) {
      const auto glyphs = reading.Spell(letter);
      ASSERT_TRUE(glyphs) << r.file << " does not spell " << Utf16ToUtf8(letter);
      spelled += *glyphs;
    }
    EXPECT_EQ(Utf16ToUtf8(FromUnicode(e, Utf8ToUtf16(word))), Utf16ToUtf8(spelled)) << word << " in " << r.file;
  }
}

INSTANTIATE_TEST_SUITE_P(Facts, ReadingOfEncoding, ::testing::ValuesIn(kReadings), [](const auto& info) {
  std::string name = info.param.encoding + "_" + info.param.file.substr(info.param.file.find('.') + 1);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// ---- the spellings the facts settle for the layouts without an independent reading

struct Spelling {
  std::string encoding;
  std::u16string text;
  std::string legacy;  // the bytes
};

void PrintTo(const Spelling& s, std::ostream* os) { *os << s.encoding << " " << Utf16ToUtf8(s.text); }

// ள, ளொ: Old Vikatan's la is [, its kombu ` and its kaal " (the other o rows);
// டி டீ: one glyph each (TAM and TAB ® ¯, Bamini b B, Indoweb ï Ï, Tamil
// Aiswarya o O); TAM's ஞௌ without the regex's backslash; the words of the
// sentence in Old Vikatan.
const Spelling kSpellings[] = {
    {"Old Vikatan", u"ள", "["},
    {"Old Vikatan", u"ளொ", "`[\""},
    {"Old Vikatan", u"உள்ளது வளம்", "\x45\xE5\x5B\xAE \x59\x5B\xD1"},
    {"TAM", u"டி", "\xAE"},
    {"TAM", u"டீ", "\xAF"},
    {"TAM", u"ஞௌ", "\xAA\xEB\xF7"},
    {"TAB", u"டி", "\xAE"},
    {"TAB", u"டீ", "\xAF"},
    {"Bamini", u"டி", "b"},
    {"Bamini", u"டீ", "B"},
    {"Bamini", u"படித்தான்", "gbj;jhd;"},
    {"Indoweb", u"டி", "\xEF"},
    {"Indoweb", u"டீ", "\xCF"},
    {"Tamil Aiswarya", u"டி", "o"},
    {"Tamil Aiswarya", u"டீ", "O"},
};

class SpellingOfEncoding : public ::testing::TestWithParam<Spelling> {};

TEST_P(SpellingOfEncoding, IsWrittenAndReadBack) {
  const Spelling& s = GetParam();
  const Shipped& e = ShippedNamed(s.encoding);
  EXPECT_EQ(TextToLegacyBytes(FromUnicode(e, s.text)), s.legacy);
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(e, LegacyBytesToText(s.legacy))), Utf16ToUtf8(s.text));
}

INSTANTIATE_TEST_SUITE_P(Facts, SpellingOfEncoding, ::testing::ValuesIn(kSpellings), [](const auto& info) {
  std::string name = info.param.encoding + "_" + std::to_string(info.index);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

std::u16string ToUnicodeKeepingCurlyQuotes(const Shipped& e, std::u16string legacy) {
  return converter::ConvertPlainText(std::move(legacy), Table(converter::ToUnicodeTableId(e.index, false)),
                                     converter::PlainDirection::kToUnicode, true);
}

// Glyphs only one reading reads: TAM's second quotes, Vanavil's opening quote
// at `, Shreelipi's letters from before the script reform (read, never written).
TEST(IndependentReadings, GlyphsOnlyTheGlyphReadingsReadAreRead) {
  const Shipped& tam = ShippedNamed("TAM");
  EXPECT_EQ(Utf16ToUtf8(ToUnicodeKeepingCurlyQuotes(tam, u"\u00D2\u00D3\u00D4\u00D5")), "“”‘’");
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(tam, u"\u00D2\u00D3\u00D4\u00D5")), "\"\"''");
  EXPECT_EQ(Utf16ToUtf8(FromUnicode(tam, u"“”")), "“”");
  const Shipped& vanavil = ShippedNamed("Vanavil");
  EXPECT_EQ(Utf16ToUtf8(ToUnicodeKeepingCurlyQuotes(vanavil, u"`")), "‘");
  const Shipped& shreelipi = ShippedNamed("Shreelipi");
  EXPECT_EQ(Utf16ToUtf8(ToUnicode(shreelipi, u"t\u00E0\u00D9")), "ணானாறா");
  EXPECT_EQ(Utf16ToUtf8(FromUnicode(shreelipi, u"ணா")), "nõ");
}

}  // namespace
}  // namespace kovira::convert
