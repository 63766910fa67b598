#pragma once
// Test support: Xmods files in memory, an engine with the built-in Tamil LFK
// and its screen, and the error reports shown meanwhile.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xmods/xmods_file.h"
#include "shared/msgbox.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"

namespace kovira::testing {

// Lines joined with CR LF, as the file holds them.
inline std::u16string XmodsText(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  for (std::u16string_view line : lines) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

inline constexpr XmodsLoadOptions kBothOn{.extended_mappings = true, .alternate_mappings = true};
inline constexpr XmodsLoadOptions kMapsOnly{.extended_mappings = false, .alternate_mappings = true};
inline constexpr XmodsLoadOptions kAlternativesOnly{.extended_mappings = true, .alternate_mappings = false};

// The error reports shown while it lives, by the tag in their text.
class ReportWatch {
 public:
  ReportWatch() : use_(boxes_) {}
  std::size_t Count() const { return boxes_.shown.size(); }
  bool Has(std::u16string_view tag) const {
    for (const auto& box : boxes_.shown) {
      if (box.prompt.find(u"module: '" + std::u16string(tag) + u"'") != std::u16string::npos) return true;
    }
    return false;
  }
  bool Mentions(std::u16string_view text) const {
    for (const auto& box : boxes_.shown) {
      if (box.prompt.find(text) != std::u16string::npos) return true;
    }
    return false;
  }
  void Clear() { boxes_.shown.clear(); }

 private:
  FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_;
};

}  // namespace kovira::testing
