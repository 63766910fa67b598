#include "shell/main_settings.h"

#include <string>

#include "shared/marker_file.h"
#include "shared/text_util.h"

namespace kovira::shell {

std::optional<std::u16string_view> MainSettingKeyOfLine(std::u16string_view line) {
  if (line.substr(0, kKeyMarker.size()) != kKeyMarker) return std::nullopt;
  const std::u16string_view name = line.substr(kKeyMarker.size());
  for (std::u16string_view key : kMainSettingKeys) {
    if (name == key) return key;
  }
  return std::nullopt;
}

std::optional<int> MainSettingNumber(std::u16string_view value) {
  const std::u16string text = TrimSpaces(value);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return std::nullopt;
  long number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    number = number * 10 + (text[i] - u'0');
    if (number > 32768) return std::nullopt;
  }
  if (negative) number = -number;
  if (number < -32768 || number > 32767) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace kovira::shell
