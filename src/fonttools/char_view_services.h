#pragma once
// What the character viewer asks beyond the font tools' shared services: a hidden
// program run (the glyph lister) and the Unicode fonts lister's lists. The Win32
// layer installs the real runner; tests install fakes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_chars.h"
#include "shared/service.h"

namespace kovira::fonttools {

// Starts a program hidden and waits for it to end.
class HiddenProgramRunner {
 public:
  virtual ~HiddenProgramRunner() = default;
  // Runs exePath with the parameters in workingFolder and waits up to timeoutMs;
  // false when the program could not be started (it is missing, for one).
  virtual bool RunAndWait(std::u16string_view exePath, std::u16string_view parameters,
                          std::u16string_view workingFolder, int timeoutMs) = 0;
};

// A font style by its full name, with the index of its family in the family list.
struct FontStyleEntry {
  std::u16string fullName;
  int familyIndex = -1;
};

// The Unicode fonts lister's lists: every family once, sorted ignoring case, and
// every style's full name. Loading the lister (hidden) builds them.
class UnicodeFontLists {
 public:
  virtual ~UnicodeFontLists() = default;
  virtual std::vector<std::u16string> Families() = 0;
  virtual std::vector<FontStyleEntry> Styles() = 0;
};

}  // namespace kovira::fonttools

namespace kovira {
template <>
struct ServiceDefault<fonttools::HiddenProgramRunner> {
  static fonttools::HiddenProgramRunner& Get();
};
// The lists of the Unicode fonts lister window, loaded hidden when needed.
template <>
struct ServiceDefault<fonttools::UnicodeFontLists> {
  static fonttools::UnicodeFontLists& Get();
};
}  // namespace kovira
