/*
 * Reads or changes one value of a settings file per call, loading the file afresh each time and
 * keeping nothing between calls. An exception becomes a report plus an empty result or false.
 */
#include "shared/tools/tool_settings.h"

#include <string>

#include "shared/exception_report.h"
#include "shared/marker_file.h"

namespace kovira::tools {

std::optional<std::u16string> ReadToolSetting(std::u16string_view path, std::u16string_view key,
                                              std::u16string_view tag) {
  try {
    return MarkerLineFile::Load(path).Value(key);
  } catch (...) {
    ReportCurrentException(tag);
    return std::nullopt;
  }
}

bool SaveToolSetting(std::u16string_view path, std::u16string_view key, std::u16string_view value,
                     std::u16string_view tag) {
  try {
    MarkerLineFile file = MarkerLineFile::Load(path);
    // Leaves before Save, so a refused change never rewrites the file.
    if (!file.SetValue(key, value)) return false;
    return file.Save(path);
  } catch (...) {
    ReportCurrentException(tag);
    return false;
  }
}

}  // namespace kovira::tools
