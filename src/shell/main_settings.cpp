/*
 * Reads marker lines and their values from the settings file and hands the recognised ones to a
 * callback, and writes single values back. Load and Store share the missing_ flag: either sets it
 * when the file is absent, and Store then does nothing until a later Load finds the file.
 * Exceptions from either are reported and go no further.
 */
#include "shell/main_settings.h"

#include <stdexcept>
#include <string>

#include "shared/exception_report.h"
#include "shared/marker_file.h"
#include "shared/settings/settings_writer.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira::shell {

std::optional<std::u16string_view> MainSettingKeyOfLine(std::u16string_view line) {
  if (line.substr(0, kKeyMarker.size()) != kKeyMarker) return std::nullopt;
  const std::u16string_view name = line.substr(kKeyMarker.size());
  for (std::u16string_view key : kMainSettingKeys) {
    // The stored constant is returned, not a slice of the line, so the result outlives the line's
    // text. The match is exact: a trailing blank makes it no key.
    if (name == key) return key;
  }
  return std::nullopt;
}

std::optional<int> MainSettingNumber(std::u16string_view value) {
  const std::optional<std::int64_t> number = ParseDecimal(TrimSpaces(value));
  // "32767" passes, while "32768" gives nothing, so the cast cannot overflow.
  if (!number || *number < -32768 || *number > 32767) return std::nullopt;
  return static_cast<int>(*number);
}

std::u16string MainSettingsFile::Path() const { return folder_() + std::u16string(kMainSettingsFileName); }

void MainSettingsFile::Load(const std::function<void(std::u16string_view key, std::u16string_view value)>& apply) {
  try {
    const TextFileContent file = ReadTextFile(Path());
    missing_ = file.outcome == IoOutcome::kMissing;
    if (!file.ok()) return;  // reported by the reader; every control keeps its design value
    const std::vector<std::u16string> lines = SplitCrLf(file.text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto key = MainSettingKeyOfLine(lines[i]);
      if (!key) continue;
      if (i + 1 >= lines.size()) throw std::runtime_error("the key '" + Utf16ToUtf8(*key) + "' has no value line");
      apply(*key, lines[i + 1]);
    }
  } catch (...) {
    ReportCurrentException(u"DT - LdS");
  }
}

void MainSettingsFile::Store(std::u16string_view key, const std::function<std::u16string()>& value) {
  try {
    // A missing file was reported when the settings were read; the program adds no keys,
    // so there is nothing to write into.
    if (missing_) return;
    const settings::StoreOutcome outcome = settings::StoreSettingValue(Path(), key, value());
    if (outcome == settings::StoreOutcome::kMissingFile) missing_ = true;
  } catch (...) {
    ReportCurrentException(u"DT - WrS");
  }
}

}  // namespace kovira::shell
