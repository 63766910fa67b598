// "Convert vowel signs" (kovira-convert --vowel-signs) leaves out only the
// rules of a bare vowel sign, one with no letter before it: every syllable and
// every printable ASCII character converts the same with the option as without
// it, Unicode to legacy and back, in every shipped encoding, with either form of
// ரி and ரீ and either kind of quotes. The converter's shipped setting is
// without it, so a syllable or a punctuation mark read only with it is lost in
// most documents.
#include <gtest/gtest.h>

#include <cctype>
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
using converter::PlainDirection;

// The 313 syllables alone, and each printable ASCII character between two
// Tamil letters.
std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts = Syllables();
  for (char16_t c = 0x21; c < 0x7F; ++c) texts.push_back(u"க" + std::u16string(1, c) + u"ம");
  return texts;
}

// Unicode to legacy as kovira-convert writes it: the straight quotes parked
// first, a character the font draws as something else marked.
std::vector<std::u16string> Written(const Shipped& e, const std::vector<std::u16string>& texts, bool newForm,
                                    bool vowelSigns) {
  const auto table =
      converter::WithQuotePlaceholderRules(Table(converter::FromUnicodeTableId(e.index, newForm)), Utf8ToUtf16(e.name));
  const DrawnOtherwise drawnOtherwise(Table(converter::ToUnicodeTableId(e.index, false)), table);
  converter::PlainTextConversion conversion(table, PlainDirection::kFromUnicode, vowelSigns);
  return EachLine(texts, [&](std::u16string text) {
    drawnOtherwise.Mark(text);
    conversion.Apply(text);
    return text;
  });
}

std::vector<std::u16string> Read(const Shipped& e, const std::vector<std::u16string>& legacy, bool decorative,
                                 bool vowelSigns) {
  const auto table = Table(converter::ToUnicodeTableId(e.index, !decorative));
  return EachLine(legacy, [&](std::u16string text) {
    return converter::ConvertPlainText(std::move(text), table, PlainDirection::kToUnicode, vowelSigns);
  });
}

// The texts converted otherwise without the option, the first ones said.
std::string Differences(const std::vector<std::u16string>& texts, const std::vector<std::u16string>& with,
                        const std::vector<std::u16string>& without, const std::string& what) {
  std::size_t count = 0;
  std::string shown;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (with[i] == without[i]) continue;
    if (++count <= 12)
      shown += "\n  " + Utf16ToUtf8(texts[i]) + ": " + Utf16ToUtf8(with[i]) + " with the option, " +
               Utf16ToUtf8(without[i]) + " without";
  }
  return count == 0 ? "" : std::to_string(count) + " texts " + what + " otherwise without the option" + shown;
}

class VowelSignsOption : public ::testing::TestWithParam<Shipped> {};

TEST_P(VowelSignsOption, ChangesNoSyllableNorCharacter) {
  const Shipped& e = GetParam();
  const std::vector<std::u16string> texts = Texts();
  ASSERT_EQ(texts.size(), 313u + 94u);
  for (const bool newForm : {true, false}) {
    const std::string form = newForm ? "new forms" : "old forms";
    const std::vector<std::u16string> legacy = Written(e, texts, newForm, true);
    EXPECT_EQ(Differences(texts, legacy, Written(e, texts, newForm, false), "are written"), "")
        << e.name << ", " << form;
    for (const bool decorative : {false, true}) {
      EXPECT_EQ(Differences(legacy, Read(e, legacy, decorative, true), Read(e, legacy, decorative, false), "read back"),
                "")
          << e.name << ", " << form << (decorative ? ", decorative quotes" : ", straight quotes");
    }
  }
}

// The same texts come back as they were with the shipped setting wherever the
// font draws them (a character it cannot draw is a placeholder no byte holds).
TEST_P(VowelSignsOption, TextsComeBackWithTheShippedSetting) {
  const Shipped& e = GetParam();
  const std::vector<std::u16string> texts = Texts();
  const std::vector<std::u16string> legacy = Written(e, texts, true, false);
  const std::vector<std::u16string> back = Read(e, legacy, false, false);
  std::vector<std::u16string> drawn, drawnBack;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!Drawn(legacy[i])) continue;
    drawn.push_back(texts[i]);
    drawnBack.push_back(back[i]);
  }
  EXPECT_EQ(Differences(drawn, drawn, drawnBack, "come back"), "") << e.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, VowelSignsOption, ::testing::ValuesIn(ShippedEncodings()), [](const auto& info) {
  std::string name;
  for (const char c : info.param.name)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

// The option still does what it is for: where an encoding's tables have
// rules for a bare sign, a bare sign is written or read otherwise with it.
TEST(VowelSignsOption, StillConvertsBareSigns) {
  const std::vector<std::u16string> bare = {u"அா", u"அி", u"அீ",  u"அு", u"அூ", u"அெ",
                                            u"அே", u"அை", u"அொ", u"அோ", u"அௌ", u"அ்"};
  std::vector<std::string> changed;
  for (const Shipped& e : ShippedEncodings()) {
    const auto with = Written(e, bare, true, true);
    if (with != Written(e, bare, true, false) || Read(e, with, false, true) != Read(e, with, false, false))
      changed.push_back(e.name);
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"TSCII", "TAM", "Bamini", "Shreelipi", "Dinakaran", "Indoweb", "Vanavil",
                                               "Amudham", "Elango Panchali", "SunTommy", "Tamil Aiswarya"}));
}

}  // namespace
}  // namespace kovira::convert
