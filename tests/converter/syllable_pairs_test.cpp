// Every pair of syllables (and common punctuation, Latin letters and digits)
// in every shipped legacy encoding, Unicode to legacy and back as
// kovira-convert converts: the pair comes back, or the legacy text holds a
// character no legacy byte holds (reported as one the encoding cannot draw).
// Faults that depend on the neighbouring glyph show only here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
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

constexpr std::u16string_view kPunctuation = u".,;:!?\"'()-";

std::vector<std::u16string> Items() {
  std::vector<std::u16string> items = Syllables();
  for (const char16_t c : kPunctuation) items.emplace_back(1, c);
  for (const char16_t c : kLettersAndDigits) items.emplace_back(1, c);
  return items;
}

constexpr char16_t kE = u'\u0BC6', kAu = u'\u0BCC', kLa = u'\u0BB3';

// A pair that cannot come back where the font draws it with the same glyphs
// as other text: the text that comes back for the pair, where the exception
// covers it, and why.
struct Exception {
  std::function<std::optional<std::u16string>(std::u16string_view first, std::u16string_view second)> comesBackAs;
  std::string reason;
};

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

const std::vector<Exception>& Exceptions() {
  static const std::vector<Exception> exceptions = {
      {[](auto first, auto second) -> std::optional<std::u16string> {
         if (!EndsWith(first, std::u16string(1, kE)) || second != std::u16string(1, kLa)) return std::nullopt;
         return std::u16string(first.substr(0, first.size() - 1)) + kAu;
       },
       "the au mark is the la glyph: kombu, letter and la draw the letter with au"},
      {[](auto first, auto second) -> std::optional<std::u16string> {
         if (first != u"ஒ" || second != u"ள") return std::nullopt;
         return u"ஔ";
       },
       "the vowel au is drawn as the vowel o and the la glyph"},
  };
  return exceptions;
}

// The text the pair comes back as under an exception, or nothing.
std::optional<std::u16string> ExceptedBack(std::u16string_view first, std::u16string_view second) {
  for (const Exception& e : Exceptions())
    if (auto back = e.comesBackAs(first, second)) return back;
  return std::nullopt;
}

std::string Hex(std::u16string_view text) {
  std::string out;
  char buffer[8];
  for (const char16_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

class SyllablePairs : public ::testing::TestWithParam<Shipped> {};

// Unicode to legacy as kovira-convert writes it (the vowel signs converted),
// with the new or the old forms of ரி and ரீ: a character whose byte the font
// draws as something else is marked as one no byte holds.
std::vector<std::u16string> WrittenEach(const Shipped& e, const std::vector<std::u16string>& texts, bool newForm) {
  const auto table =
      converter::WithQuotePlaceholderRules(Table(converter::FromUnicodeTableId(e.index, newForm)), Utf8ToUtf16(e.name));
  const DrawnOtherwise drawnOtherwise(Table(converter::ToUnicodeTableId(e.index, false)), table);
  return EachLine(texts, [&](std::u16string text) {
    drawnOtherwise.Mark(text);
    return converter::ConvertPlainText(std::move(text), table, converter::PlainDirection::kFromUnicode, true);
  });
}

bool HasOldForms(const Shipped& e) {
  return Table(converter::FromUnicodeTableId(e.index, false)) != Table(converter::FromUnicodeTableId(e.index, true));
}

// Pairs that neither come back nor are reported, an exception aside: their count, the first ones said.
std::string Faults(const Shipped& e, const std::vector<std::u16string>& items, const std::vector<std::u16string>& pairs,
                   const std::vector<std::u16string>& legacy) {
  const std::vector<std::u16string> back = ToUnicodeEach(e, legacy);
  std::size_t faults = 0;
  std::string shown;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!Drawn(legacy[i])) continue;
    const auto& first = items[i / items.size()];
    const auto& second = items[i % items.size()];
    if (back[i] == pairs[i] || back[i] == ExceptedBack(first, second)) continue;
    if (++faults <= 20)
      shown += "\n  " + Utf16ToUtf8(first) + " + " + Utf16ToUtf8(second) + " is written [" + Hex(legacy[i]) +
               "], which reads back as " + Utf16ToUtf8(back[i]);
  }
  return faults == 0
             ? ""
             : std::to_string(faults) + " of " + std::to_string(pairs.size()) + " pairs do not come back" + shown;
}

TEST_P(SyllablePairs, ComeBackOrAreReportedAsNotDrawable) {
  const Shipped& e = GetParam();
  const std::vector<std::u16string> items = Items();
  std::vector<std::u16string> pairs;
  pairs.reserve(items.size() * items.size());
  for (const auto& first : items)
    for (const auto& second : items) pairs.push_back(first + second);
  EXPECT_EQ(Faults(e, items, pairs, WrittenEach(e, pairs, true)), "") << e.name;
  if (HasOldForms(e)) {
    EXPECT_EQ(Faults(e, items, pairs, WrittenEach(e, pairs, false)), "") << e.name << ", old forms";
  }
}

// 23 consonants with க்ஷ in their 13 forms, the 13 vowels with ஃ, and ஸ்ரீ.
TEST(SyllablePairs, HoldEverySyllable) { EXPECT_EQ(Syllables().size(), 313u); }

INSTANTIATE_TEST_SUITE_P(Shipped, SyllablePairs, ::testing::ValuesIn(ShippedEncodings()), [](const auto& info) {
  std::string name;
  for (const char c : info.param.name)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

}  // namespace
}  // namespace kovira::convert
