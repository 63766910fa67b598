/*
 * Cuts option-file text into lines, finds a key's value and converts it to a number, giving
 * nullopt instead of an error when there is none.
 */
#include "shared/options/option_text.h"

#include "shared/text_util.h"

namespace kovira::options {

std::vector<std::u16string> SplitAtCrLf(std::u16string_view text) {
  if (text.empty()) return {};
  return SplitCrLf(text);
}

std::optional<std::u16string> FindIniValue(std::u16string_view fileText, std::u16string_view key) {
  std::size_t start = 0;
  while (start <= fileText.size()) {
    std::size_t end = fileText.find(u"\r\n", start);
    // The last line may lack its CR LF and then runs to the end of the text.
    if (end == std::u16string_view::npos) end = fileText.size();
    const std::u16string_view line = fileText.substr(start, end - start);
    const std::size_t eq = line.find(u'=');
    // Only the first "=" divides the line: for key "a", "a=b=c" gives "b=c".
    if (eq != std::u16string_view::npos && line.substr(0, eq) == key) {
      return std::u16string(line.substr(eq + 1));
    }
    if (end == fileText.size()) break;
    start = end + 2;
  }
  return std::nullopt;
}

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::u16string_view text, std::int32_t min, std::int32_t max) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::optional<std::int64_t> value = ParseDecimal(text);
  // The range is tested on the 64-bit value, before narrowing could change it; with 16-bit limits
  // "40000" gives nullopt.
  if (!value || *value < min || *value > max) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace kovira::options
