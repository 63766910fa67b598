/*
 * Reads the raw settings text in two stages: one function finds the value line under a key, and
 * the others split that line into colour texts or extra characters. No state is kept between
 * calls, and a colour value with a bad group is refused whole, never returned in part.
 */
#include "texttools/colouriser/colorizer_settings.h"

#include <cmath>

#include "shared/text_util.h"

namespace kovira::texttools {
namespace {

std::optional<int> WholeNumber(std::u16string_view piece) {
  const std::optional<double> number = ParseDecimalFraction(TrimSpaces(piece));
  if (!number) return std::nullopt;
  // Halves go to the even neighbour in the default rounding mode: 254.5 gives 254 and passes the
  // 0..255 test, 255.5 gives 256 and fails it.
  return static_cast<int>(std::nearbyint(*number));
}

}  // namespace

std::optional<std::u16string> ColorizerValue(std::u16string_view fileText, std::u16string_view key) {
  const std::vector<std::u16string> lines = SplitCrLf(fileText);
  const std::u16string keyLine = u"`````" + std::u16string(key);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!EqualsIgnoringAsciiCase(lines[i], keyLine)) continue;
    if (i + 1 >= lines.size()) return std::nullopt;
    return lines[i + 1];
  }
  return std::u16string();
}

std::optional<std::array<std::u16string, 3>> ParseColorValue(std::u16string_view value) {
  const std::vector<std::u16string> groups = Split(value, u" ||||| ");
  if (groups.size() < 3) return std::nullopt;
  std::array<std::u16string, 3> texts;
  for (std::size_t g = 0; g < texts.size(); ++g) {
    const std::vector<std::u16string> pieces = Split(groups[g], u",");
    if (pieces.size() < 3) return std::nullopt;
    for (std::size_t p = 0; p < 3; ++p) {
      const std::optional<int> n = WholeNumber(pieces[p]);
      if (!n || *n < 0 || *n > 255) return std::nullopt;
    }
    // The group is kept as written, inner blanks included, because ColourFromRgbText reads the
    // numbers again.
    texts[g] = groups[g];
  }
  return texts;
}

std::vector<std::u16string> ParseExtendedChars(std::u16string_view value) {
  if (value.empty()) return {};
  return Split(value, u", ");
}

}  // namespace kovira::texttools
