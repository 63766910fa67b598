/*
 * Folds and compares text unit by unit with fixed rules, so no locale setting can change an order.
 * CompareIgnoreCase folds both sides as it goes, and CompareText calls it first and looks at case
 * only to break a tie. The comparisons return exactly -1, 0 or 1.
 */
#include "ui/text_compare.h"

#include <algorithm>
#include <string>

#include "shared/text_util.h"

namespace kovira::ui {

char16_t FoldCase(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  // 0xD7 is the multiplication sign, which has no lower-case form although it sits among the
  // capitals.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  // Capitals are even here and their small letters follow them, so setting the low bit folds a
  // capital and leaves a small letter alone: 0x100 and 0x101 both give 0x101.
  if (c >= 0x100 && c <= 0x137) return static_cast<char16_t>(c | 1);
  // In this stretch the capitals are the odd units, so 0x139 becomes 0x13A and even units stay.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = FoldCase(c);
  return out;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // Folding maps one unit to one unit, so texts of different length can't be equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

int CompareIgnoreCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = FoldCase(a[i]);
    const char16_t y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text begins the other, the shorter comes first: "ab" before "ABC".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  const int folded = CompareIgnoreCase(a, b);
  if (folded != 0) return folded;
  // Same letters: the first difference in case decides, lower case first.
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Equal folded texts have equal lengths, so b[i] is in range. Small letters have the higher
    // codes, so the greater unit sorts first: "ab" before "Ab".
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
  }
  return 0;
}

int CompareOrdinal(std::u16string_view a, std::u16string_view b) { return Sign(a.compare(b)); }

double LeadingNumber(std::u16string_view text) {
  // A text of blanks only finds nothing; the cap at size() then makes substr return an empty view
  // where npos would throw.
  const std::size_t start = std::min(text.find_first_not_of(u" \t"), text.size());
  return ReadLeadingDecimalFraction(text.substr(start), DecimalExponent::kAllowed).value.value_or(0.0);
}

std::u16string NumberText(long long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace kovira::ui
