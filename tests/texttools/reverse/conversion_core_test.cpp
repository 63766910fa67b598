// The letter-by-letter conversion: the context rules of each consonant, with a
// plain sound table (each consonant its own letter) and with the program's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reverse_test_support.h"
#include "shared/utf.h"
#include "texttools/reverse/conversion_core.h"
#include "texttools/reverse/conversion_driver.h"

namespace kovira::reverse {
namespace {

struct Case {
  const char* tamil;  // UTF-8
  const char* latin;
  CoreOptions options{};
};

std::string Show(const std::u16string& s) { return Utf16ToUtf8(s); }

class CoreTest : public ::testing::Test {
 protected:
  void UseSounds(const std::u16string& text) {
    sounds_.Clear();
    ASSERT_EQ(sounds_.Load(text), std::nullopt);
  }
  std::u16string Convert(std::u16string_view tamil, const CoreOptions& options = {}) {
    std::u16string joined;
    for (const auto& chunk : core_.Convert(CutRuns(tamil), options)) joined += chunk;
    return joined;
  }
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      chMode_ = false;  // each case as the first conversion of a run of the program
      EXPECT_EQ(Show(Convert(Utf8ToUtf16(c.tamil), c.options)), c.latin) << c.tamil;
    }
  }

  LetterTables tables_ = BuildLetterTables();
  SoundKeyTable sounds_;
  bool chMode_ = false;
  ConversionCore core_{tables_, sounds_, chMode_};
};

TEST_F(CoreTest, RulesWithThePlainSoundTable) {
  UseSounds(testing::PlainSoundTableText(tables_));
  const CoreOptions numerals{true, false};
  const CoreOptions signs{false, true};
  Check({
      {"ஸ்ரீ", "Sri"},
      {"ௐ", "OM"},
      {"௧௯", "19", numerals},
      {"௰", "10", numerals},
      {"௱", "100", numerals},
      {"௲", "1000", numerals},
      {"௧௯", "௧௯"},
      {"௹", "rupee", signs},
      {"௳௺", "daynumber", signs},
      {"௹", "௹"},
      {"ஃப", "fa"},
      {"ஃஜ", "za"},
      {"ஃஸ", "xa"},
      {"ஃப்", "f"},
      {"தமிழ்", "thamizh"},
      {"சிங்கம்", "singam"},
      {"பச்சை", "pachchai"},
      {"முத்து", "muththu"},
      {"என்று", "endru"},
      {"வெற்றி", "vetri"},
      {"ஞ", "nja"},
      {"ஞா", "gnaa"},
      {"மெய்", "mey"},
      {"பய்", "pai"},
      {"க்ஷ", "ksha"},
      {"\u0B82", ""},
      {"ா", ""},
      {"்", ""},
      {"abc", "abc"},
      {"சச", "sasa"},
      {"அச்ச சச", "achcha sacha"},
      {"ஔ ஏ ஓ ஈ ஊ", "ow E O ee oo"},
      {"ளழறணஶ", "LazhaRaNaSsa"},
  });
}

// The program's sound table: hard sounds at the start of a word, after a
// consonant with virama and in a doubled consonant; soft ones between vowels;
// voiced ones after the matching nasal.
TEST_F(CoreTest, RulesWithTheProgramSoundTable) {
  UseSounds(testing::ProgramSoundTableText());
  Check({
      {"கடல்", "kadal"},     {"மகன்", "magan"},    {"அக்கா", "akkaa"},    {"சிங்கம்", "singam"}, {"பசி", "pasi"},
      {"பச்சை", "pachchai"}, {"பஞ்சம்", "panjam"},  {"பட்சி", "patchi"},   {"படம்", "padam"},    {"பட்டம்", "pattam"},
      {"கண்டம்", "kaNdam"},   {"பாதம்", "paadham"}, {"முத்து", "muththu"}, {"பந்து", "pandhu"},  {"பார்த்தான்", "paarththaan"},
      {"கோபம்", "kOpam"},    {"காப்பி", "kaappi"}, {"அம்பு", "ambu"},     {"நண்பன்", "naNpan"},  {"ஸ்ரீதர்", "Sridhar"},
      {"தமிழ்", "thamizh"},  {"ஃபோன்", "fOn"},     {"என்று", "endru"},
  });
}

// The ச state is the program's, not one conversion's: a "ch" written at the end of
// one conversion keeps the next one's second ச a "ch".
TEST_F(CoreTest, ChStateCarriesIntoTheNextConversion) {
  UseSounds(testing::PlainSoundTableText(tables_));
  EXPECT_EQ(Convert(u"சச"), u"sasa");
  EXPECT_FALSE(core_.ChMode());
  EXPECT_EQ(Convert(u"அச்ச"), u"achcha");
  EXPECT_TRUE(core_.ChMode());
  EXPECT_EQ(Convert(u"சச"), u"sacha");
  EXPECT_TRUE(chMode_) << "the state is kept where its owner keeps it";
  EXPECT_EQ(Convert(u"அ"), u"a");
  EXPECT_FALSE(core_.ChMode()) << "a vowel ends it";
  EXPECT_EQ(Convert(u"சச"), u"sasa");
}

TEST_F(CoreTest, MissingSoundKeyEndsTheConversion) {
  UseSounds(u"\u0B86 " + std::u16string(65, u'k'));
  EXPECT_EQ(Convert(u"க"), u"ka");  // the first letter needs no table
  try {
    Convert(u"அக");
    FAIL() << "no error";
  } catch (const MissingSoundKey& e) {
    EXPECT_EQ(e.Letter(), u"\u0B85");
  }
}

TEST_F(CoreTest, ProgressIsShownPerRun) {
  UseSounds(testing::PlainSoundTableText(tables_));
  std::vector<std::u16string> shown;
  core_.Convert(CutRuns(u"அ ஆ"), {}, [&shown](const std::u16string& p) { shown.push_back(p); });
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"33% processed", u"67% processed", u"100% processed"}));
}

TEST(ProgressText, RoundsHalvesToEven) {
  EXPECT_EQ(ProgressText(1, 8), u"12% processed");
  EXPECT_EQ(ProgressText(3, 8), u"38% processed");
  EXPECT_EQ(ProgressText(8, 8), u"100% processed");
}

}  // namespace
}  // namespace kovira::reverse
