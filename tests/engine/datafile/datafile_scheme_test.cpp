// The data-file scheme: keys in, the screen's text out. With the fixture whose
// glyphs are plain Unicode Tamil it must type what the built-in scheme types;
// with the installed TSCII file, what the system's TSCII charset gives for the
// same words.
#include "engine/datafile/datafile_scheme.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/options/option_files_support.h"
#include "datafile_test_support.h"
#include "engine/shipped_lfks.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/testing/screen_simulator.h"
#include "shared/code_points.h"
#include "shared/options/option_holders.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using testing::ScreenSimulator;

constexpr std::u16string_view kUnicodeGlyphsLfk = u"Tamil-UnicodeGlyphs-PhoneticTransliteration";

struct Word {
  const char* keys;
  const char16_t* tamil;
};

void PrintTo(const Word& w, std::ostream* os) { *os << w.keys; }

// Words typed alike by both schemes (option h and option M on, no preference).
const Word kWords[] = {
    {"vaNakkam", u"வணக்கம்"},
    {"thamizh", u"தமிழ்"},
    {"nandri", u"நன்றி"},
    {"kOvil", u"கோவில்"},
    {"paadal", u"பாடல்"},
    {"sri", u"ஸ்ரீ"},
    {"kai", u"கை"},
    {"kau", u"கௌ"},
    {"pUngA", u"பூங்கா"},
    {"aNNaa", u"அண்ணா"},
    {"uyir", u"உயிர்"},
    {"oLi", u"ஒளி"},
    {"eezham", u"ஈழம்"},
    {"aRivu", u"அறிவு"},
    {"jannal", u"ஜன்னல்"},
    {"shaNmugam", u"ஷண்முகம்"},
    {"kshEththiram", u"க்ஷேத்திரம்"},
    {"naadu", u"நாடு"},
    {"kU", u"கூ"},
    {"maNi", u"மணி"},
    {"thiruvaLLuvar", u"திருவள்ளுவர்"},
    {"pongal", u"பொங்கல்"},
    {"ulagam", u"உலகம்"},
    {"sORu", u"சோறு"},
    {"thaay", u"தாய்"},
    {"aqthu", u"அஃது"},
    {"pEy", u"பேய்"},
    {"oor", u"ஊர்"},
    {"aiyam", u"ஐயம்"},
    {"gnaanam", u"ஞானம்"},
    {"kaatchi", u"காட்சி"},
    {"manjaL", u"மஞ்சள்"},
    {"ezhuththu", u"எழுத்து"},
    {"pattu", u"பட்டு"},
    {"kaRRu", u"கற்று"},
    {"sinthanai", u"சிந்தனை"},
    {"engaL", u"எங்கள்"},
    {"kiLi", u"கிளி"},
    {"puu", u"பூ"},
    {"keeRRu", u"கீற்று"},
    {"kezhuthu", u"கெழுது"},
    {"thOzhi", u"தோழி"},
    {"vaazhai", u"வாழை"},
    {"Oviyam", u"ஓவியம்"},
    {"Ivan", u"ஈவன்"},
    {"avvai", u"அவ்வை"},
    {"vaLaiyal", u"வளையல்"},
    {"hari", u"ஹரி"},
    {"jeyam", u"ஜெயம்"},
    {"kuRaL", u"குறள்"},
    {"nenjam", u"நெஞ்சம்"},
};

// Keys as the dispatcher hands them over while typing: letters go to the
// scheme, Space ends the word.
void Type(Engine& engine, ScreenSimulator& screen, std::u16string_view keys) {
  for (const char16_t k : keys) {
    if (k == u' ') screen.SetText(screen.Text() + k);
    engine.TypeChar(k);
  }
}

class DataFileSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReportLog log;
    testing::LoadProgramHoldersFromInstalledFiles(log);
    ASSERT_TRUE(log.tags.empty());
    engine_.SetDataFileScheme(&scheme_);
    engine_.SelectScript(0);
    engine_.SetCurrentLfkName(kUnicodeGlyphsLfk);
    engine_.SelectDataFileScheme(0);
    ASSERT_TRUE(scheme_.LoadDataText(engine_, testing::ReadDataFileText(testing::UnicodeGlyphsFile())));
  }
  void TearDown() override { ProgramOptionHolders() = OptionHolders{}; }

  std::u16string TypeWord(std::u16string_view keys) {
    engine_.BreakContext();
    screen_.SetText({});
    Type(engine_, screen_, keys);
    return screen_.Text();
  }

  // The tables of the fixture with some glyphs replaced.
  void UseTables(const DataFileTables& tables) {
    std::u16string text;
    auto line = [&](auto begin, auto end) {
      for (auto it = begin; it != end; ++it) text += (it->empty() ? std::u16string(u"0") : *it) + u" ";
      text += u"\r\n";
    };
    const DataFileTables& t = tables;
    text += t.aytham + u"\r\n";
    line(t.vowels.begin() + 1, t.vowels.end());
    line(t.consonants.begin() + 1, t.consonants.begin() + 19);
    for (int i = 1; i <= 18; ++i) line(t.forms[i].begin() + 1, t.forms[i].end());
    text += t.sri + u"\r\n";
    line(t.consonants.begin() + 19, t.consonants.end());
    for (int i = 19; i <= 24; ++i) line(t.forms[i].begin() + 1, t.forms[i].end());
    line(t.digits.begin(), t.digits.end());
    line(t.numbers.begin(), t.numbers.end());
    line(t.signs.begin(), t.signs.end());
    text += t.om + u"\r\nall\r\n";
    ASSERT_TRUE(scheme_.LoadDataText(engine_, text));
  }

  ScreenSimulator screen_;
  Engine engine_{&screen_};
  TamilDataFileScheme scheme_;
};

class UnicodeGlyphWords : public DataFileSchemeTest, public ::testing::WithParamInterface<Word> {};

TEST_P(UnicodeGlyphWords, TypesTheWordAsTheBuiltInSchemeDoes) {
  const Word& w = GetParam();
  const std::u16string keys = AsciiToUtf16(w.keys);
  EXPECT_EQ(Utf16ToUtf8(TypeWord(keys)), Utf16ToUtf8(w.tamil));

  ScreenSimulator builtin_screen;
  Engine builtin{&builtin_screen};
  TamilPhoneticScheme scheme;
  builtin.SetBuiltInScheme(&scheme);
  builtin.SelectScript(0);
  builtin.SetCurrentLfkName(kBuiltInLfkName);
  Type(builtin, builtin_screen, keys);
  EXPECT_EQ(Utf16ToUtf8(builtin_screen.Text()), Utf16ToUtf8(w.tamil));
}

INSTANTIATE_TEST_SUITE_P(Words, UnicodeGlyphWords, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.keys); });

TEST_F(DataFileSchemeTest, SentenceOfWordsKeepsTextBeforeEachWord) {
  EXPECT_EQ(Utf16ToUtf8(TypeWord(u"vaNakkam nandri thamizh")), "வணக்கம் நன்றி தமிழ்");
  EXPECT_EQ(screen_.ErasedPastStart(), 0);
}

// The rules that differ from the built-in scheme or act on whole glyphs.
struct RuleCase {
  const char* keys;
  const char16_t* expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.keys; }

class UnicodeGlyphRules : public DataFileSchemeTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(UnicodeGlyphRules, TypesExactText) {
  EXPECT_EQ(Utf16ToUtf8(TypeWord(AsciiToUtf16(GetParam().keys))), Utf16ToUtf8(GetParam().expected));
  EXPECT_EQ(screen_.ErasedPastStart(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UnicodeGlyphRules,
    ::testing::Values(RuleCase{"ka", u"க"}, RuleCase{"kaa", u"கா"}, RuleCase{"ki", u"கி"}, RuleCase{"sree", u"ஸ்ரீ"},
                      RuleCase{"Ma", u"\u0BF3"}, RuleCase{"Mh", u"\u0BFA"}, RuleCase{"Mx", u"\u0BF0"},
                      RuleCase{"My", u"\u0BF1"}, RuleCase{"Mz", u"\u0BF2"},
                      RuleCase{"Mi", u""} /* no sign for i: ம் is taken back */, RuleCase{"oo", u"ஊ"},
                      RuleCase{"oa", u"ஓ"}, RuleCase{"ea", u"ஈ"}, RuleCase{"ee", u"ஈ"}, RuleCase{"au", u"ஔ"},
                      RuleCase{"aum", u"ௐ"}, RuleCase{"Aum", u"ௐ"}, RuleCase{"OM", u"ௐ"}, RuleCase{"kO", u"கோ"},
                      RuleCase{"kiO", u"கியோ"}, RuleCase{"keo", u"கியோ"}, RuleCase{"kear", u"கியர்"},
                      RuleCase{"kow", u"கௌ"}, RuleCase{"Sh", u"ஶ்"}, RuleCase{"X", u"க்ஷ்"}, RuleCase{"x", u"ஃஸ்"},
                      RuleCase{"fa", u"ஃப"}, RuleCase{"Za", u"ஃஜ"}, RuleCase{"thr", u"த்ர்"}, RuleCase{"ptr", u"ப்ற்ற்"},
                      RuleCase{"nHdr", u"ன்ற்"}, RuleCase{"nHgh", u"ன்க்"}, RuleCase{"nth", u"ந்த்"}, RuleCase{"nHth", u"ந்த்"},
                      RuleCase{"ndh", u"ந்த்"}, RuleCase{"ph", u"ஃப்"}, RuleCase{"ksh", u"க்ஷ்"},
                      RuleCase{"bh", u"ப்"} /* option h */, RuleCase{"hh", u"ஹ்ஹ்"}),
    [](const auto& info) { return std::string(info.param.keys); });

// Glyph strings of different lengths: each rule takes back exactly the
// glyph on the screen.
TEST_F(DataFileSchemeTest, TakesBackTheDeadConsonantOnTheScreen) {
  const DataFileTables unicode = scheme_.Tables();
  struct Case {
    int consonant;  // made one character longer
    const char* keys;
    std::u16string expected;
  };
  const Case cases[] = {
      {6, "nHdr", u"ன்ற்"},       // ண் ட் before r
      {2, "nHgh", u"ன்க்"},       // ங் க் before h
      {8, "nth", u"ந்\u200Cத்"},  // ந் ட் before h: the new ந் is the long one too
      {4, "gnth", u"ந்த்"},       // ஞ் ட் before h
  };
  for (const Case& c : cases) {
    DataFileTables t = unicode;
    t.consonants[static_cast<std::size_t>(c.consonant)] += u"\u200C";
    UseTables(t);
    EXPECT_EQ(Utf16ToUtf8(TypeWord(u"a " + AsciiToUtf16(c.keys))), Utf16ToUtf8(u"அ " + c.expected)) << c.keys;
  }
}

TEST_F(DataFileSchemeTest, EmptyGlyphTypesNothingAndIsNeverMatched) {
  DataFileTables t = scheme_.Tables();
  t.consonants[1].clear();  // no க்
  UseTables(t);
  EXPECT_EQ(Utf16ToUtf8(TypeWord(u"ka")), "அ");  // k types nothing; a finds no consonant
}

TEST_F(DataFileSchemeTest, TextEndingInNoGlyphGetsVowelsAndConsonantsAdded) {
  screen_.SetText(u"xyz");
  engine_.BreakContext();
  engine_.SetComposedText(u"xyz");
  Type(engine_, screen_, u"a");
  EXPECT_EQ(Utf16ToUtf8(screen_.Text()), "xyzஅ");
  Type(engine_, screen_, u"k");
  EXPECT_EQ(Utf16ToUtf8(screen_.Text()), "xyzஅக்");
}

// The letters of the last good file keep typing; its special codes, which
// belong to that file's encoding, are cleared (Space alone types itself).
TEST_F(DataFileSchemeTest, FailedLoadKeepsTheLettersAndClearsTheSpecialCodes) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  for (const std::u16string_view text : {std::u16string_view(u"\u0B83\r\nx x x x x x x x x x x x x\r\n"),
                                         std::u16string_view(u""), std::u16string_view(u"\u0B83\r\n")}) {
    SpecialCodeTable codes{};
    codes['q'] = 'q';
    engine_.SetSpecialCodes(codes);
    EXPECT_FALSE(scheme_.LoadDataText(engine_, text));
    EXPECT_EQ(Utf16ToUtf8(TypeWord(u"vaNakkam")), "வணக்கம்");
    EXPECT_EQ(engine_.SpecialCodes()['q'], 0);
    EXPECT_EQ(engine_.SpecialCodes()[' '], ' ');
  }
}

TEST_F(DataFileSchemeTest, KeypadCharactersTypeTheirSpecialCode) {
  engine_.TypeChar(kKeypadCodeOffset + '!');
  EXPECT_EQ(Utf16ToUtf8(screen_.Text()), "!");
}

// ---- TSCII ----

// The bytes a TSCII font shows for typed text: each character's Windows-1252 byte.
std::string Cp1252Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    const std::int32_t b = UnicodeToCp1252Byte(c);
    bytes += static_cast<char>(b != 0 ? b : c);
  }
  return bytes;
}

std::string IconvTscii(const std::string& utf8) {
  iconv_t cd = iconv_open("TSCII", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no TSCII charset)";
  std::string in = utf8;
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inleft = in.size(), outleft = out.size();
  const std::size_t done = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv(cd, nullptr, nullptr, &outp, &outleft);  // flushes a held letter
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "(not convertible)";
  out.resize(out.size() - outleft);
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
    hex += ' ';
  }
  return hex;
}

class TsciiWords : public DataFileSchemeTest, public ::testing::WithParamInterface<Word> {
 protected:
  void SetUp() override {
    DataFileSchemeTest::SetUp();
    const auto path = testing::InstalledDataFile("Tamil-TSCII-PhoneticTransliteration");
    ASSERT_TRUE(scheme_.LoadDataText(engine_, testing::ReadDataFileText(path)));
    engine_.SetCurrentLfkName(u"Tamil-TSCII-PhoneticTransliteration");
  }
};

// Where the C library and the TSCII fonts disagree, the word is typed as the
// fonts draw it: a prefix sign before a grantha consonant (the library writes
// it after), and ௌ with the short prefix sign (the library writes the long one).
const std::pair<std::string_view, std::string_view> kAsTheFontsDrawIt[] = {
    {"jeyam", "A6 83 C2 F5 "}, {"kau", "A6 B8 AA "}, {"kshEththiram", "A7 87 F2 BE A2 C3 F5 "}};

TEST_P(TsciiWords, GiveTheBytesOfTheTsciiCharset) {
  const Word& w = GetParam();
  const std::string typed = Cp1252Bytes(TypeWord(AsciiToUtf16(w.keys)));
  for (const auto& [keys, bytes] : kAsTheFontsDrawIt) {
    if (keys != w.keys) continue;
    EXPECT_EQ(Hex(typed), bytes);
    return;
  }
  EXPECT_EQ(Hex(typed), Hex(IconvTscii(Utf16ToUtf8(w.tamil))));
}

// Sri typed again: the ligature is taken back for ஸ் and ரீ.
TEST_F(TsciiWords, SriThenIRetypesSaAndRii) {
  const DataFileTables& t = scheme_.Tables();
  ASSERT_EQ(t.sri.size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(TypeWord(u"sri")), Utf16ToUtf8(t.sri));
  EXPECT_EQ(Utf16ToUtf8(TypeWord(u"srii")), Utf16ToUtf8(t.Consonant(21) + t.Form(12, 4)));
}

// TSCII has no glyphs for the Tamil day, month, year and money signs: with
// option M on, M followed by a to w types what it types with option M off
// (option h off, so that no typed h goes unseen).
TEST_F(TsciiWords, SignsMissingFromTheEncodingTypeTheLetters) {
  std::array<std::int16_t, 2>& options = ProgramOptionHolders().kvset.tamilPhoneticOptions;
  for (char16_t key = u'a'; key <= u'w'; ++key) {
    const std::u16string keys{u'M', key};
    options = {0, 0};
    const std::u16string letters = TypeWord(keys);
    options = {0, 1};
    EXPECT_EQ(Hex(Cp1252Bytes(TypeWord(keys))), Hex(Cp1252Bytes(letters))) << "M" << char(key);
  }
  options = {0, 1};
  EXPECT_EQ(Hex(Cp1252Bytes(TypeWord(u"Mx"))), Hex(IconvTscii("\u0BF0")));  // ten is in the encoding
}

INSTANTIATE_TEST_SUITE_P(Words, TsciiWords, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.keys); });

// ---- Every shipped data file ----

class ShippedDataFiles : public DataFileSchemeTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DataFileSchemeTest::SetUp();
    ASSERT_TRUE(scheme_.LoadDataText(engine_, testing::ReadDataFileText(testing::InstalledDataFile(GetParam()))));
    engine_.SetCurrentLfkName(Utf8ToUtf16(GetParam()));
  }
};

// A letter key followed by a vowel key, with options h and M each off and on:
// the key alone types something, and the vowel then changes the word without
// taking the key's letter away (a glyph the file leaves empty would).
TEST_P(ShippedDataFiles, KeyAndVowelLoseNoLetter) {
  constexpr std::u16string_view kVowelKeys = u"aAiIuUeEoO";
  std::array<std::int16_t, 2>& options = ProgramOptionHolders().kvset.tamilPhoneticOptions;
  for (const std::int16_t h : {0, 1}) {
    for (const std::int16_t m : {0, 1}) {
      options = {h, m};
      for (char16_t key = u'a'; key <= u'w' && m == 1; ++key) {
        EXPECT_FALSE(TypeWord(std::u16string{u'M', key}).empty()) << "h " << h << ": M" << char(key);
      }
      for (char16_t key = u'A'; key <= u'z'; ++key) {
        if (key > u'Z' && key < u'a') continue;
        const std::u16string alone = TypeWord(std::u16string(1, key));
        EXPECT_FALSE(alone.empty()) << "h " << h << " M " << m << ": " << char(key);
        for (const char16_t vowel : kVowelKeys) {
          const std::u16string both = TypeWord(std::u16string{key, vowel});
          const std::u16string vowel_alone = TypeWord(std::u16string(1, vowel));
          const std::string trace = "h " + std::to_string(h) + " M " + std::to_string(m) + ": " + char(key) +
                                    char(vowel) + " gives " + Hex(Cp1252Bytes(both));
          EXPECT_NE(both, alone) << trace;
          EXPECT_NE(both, vowel_alone) << trace;
          EXPECT_FALSE(both.empty()) << trace;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lfks, ShippedDataFiles, ::testing::ValuesIn(testing::ShippedLfkNames(".txt")),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace kovira
