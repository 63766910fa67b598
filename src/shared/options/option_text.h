#pragma once
// Small text helpers of the option files: CR LF lines, INI key lookup and
// whole-number conversion with the option files' rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::options {

// The lines of text split at CR LF; every line counts, empty ones included.
// An empty text has no lines at all.
std::vector<std::u16string> SplitAtCrLf(std::u16string_view text);

// The value of the first line whose name (the text before its first "=")
// equals key exactly: no trimming, case-sensitive, section headings ignored.
// The value is the rest of the line after that "=", untrimmed.
std::optional<std::u16string> FindIniValue(std::u16string_view fileText, std::u16string_view key);

// A whole number written in decimal, with an optional sign and blanks around it;
// nullopt when the text is not one or lies outside [min, max].
std::optional<std::int32_t> ParseWholeNumber(std::u16string_view text, std::int32_t min, std::int32_t max);

inline std::optional<std::int16_t> ParseWholeNumber16(std::u16string_view text) {
  auto n = ParseWholeNumber(text, INT16_MIN, INT16_MAX);
  if (!n) return std::nullopt;
  return static_cast<std::int16_t>(*n);
}

}  // namespace kovira::options
