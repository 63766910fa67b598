#pragma once
// What the character viewer and the font-file inventory ask of the operating system,
// behind small interfaces: the Win32 layer installs the real ones at start-up, tests
// install fakes. The defaults know no fonts and start nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_chars.h"
#include "shared/service.h"

namespace kovira::fonttools {

// The Unicode ranges of a font's glyphs (GetFontUnicodeRanges on a screen device
// context with the font selected); nothing when the system gives none.
class FontRangeSource {
 public:
  virtual ~FontRangeSource() = default;
  virtual std::optional<std::vector<GlyphRange>> UnicodeRanges(std::u16string_view faceName) = 0;
};

// Starts a program hidden and waits for it to end.
class HiddenProgramRunner {
 public:
  virtual ~HiddenProgramRunner() = default;
  // Runs exePath with the parameters in workingFolder and waits up to timeoutMs;
  // false when the program could not be started (it is missing, for one).
  virtual bool RunAndWait(std::u16string_view exePath, std::u16string_view parameters,
                          std::u16string_view workingFolder, int timeoutMs) = 0;
};

// Small desktop services of the tool windows.
class ToolDesk {
 public:
  virtual ~ToolDesk() = default;
  // Lets the waiting window messages run (long operations call it between steps).
  virtual void PumpMessages() {}
  // The hourglass over the whole screen while busy, the normal pointer after.
  virtual void SetBusyPointer(bool busy) {}
  // Puts Unicode text on the clipboard.
  virtual void SetClipboardText(std::u16string_view text) {}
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
struct ServiceDefault<fonttools::FontRangeSource> {
  static fonttools::FontRangeSource& Get();
};
template <>
struct ServiceDefault<fonttools::HiddenProgramRunner> {
  static fonttools::HiddenProgramRunner& Get();
};
template <>
struct ServiceDefault<fonttools::ToolDesk> {
  static fonttools::ToolDesk& Get();
};
// Until the lister window is part of the program: the families of the all-fonts
// list, sorted, and no styles.
template <>
struct ServiceDefault<fonttools::UnicodeFontLists> {
  static fonttools::UnicodeFontLists& Get();
};
}  // namespace kovira
