#include "shared/tools/tool_settings.h"

#include <string>

#include "shared/exception_report.h"
#include "shared/marker_file.h"
#include "ui/screen_metrics.h"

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

bool SnapToLeastSize(ui::Form& form, int leastWidthPixels, int leastHeightPixels) {
  const int leastWidth = ui::PixelsToTwips(leastWidthPixels, u"x");
  const int leastHeight = ui::PixelsToTwips(leastHeightPixels, u"y");
  if (form.Width() < leastWidth) {
    form.SetWidth(leastWidth);
    return true;
  }
  if (form.Height() < leastHeight) {
    form.SetHeight(leastHeight);
    return true;
  }
  return false;
}

bool SaveToolSetting(std::u16string_view path, std::u16string_view key, std::u16string_view value,
                     std::u16string_view tag) {
  try {
    MarkerLineFile file = MarkerLineFile::Load(path);
    if (!file.SetValue(key, value)) return false;
    return file.Save(path);
  } catch (...) {
    ReportCurrentException(tag);
    return false;
  }
}

}  // namespace kovira::tools
