#pragma once
// The option holders of a fuzz target that types keys: every option keeps its default.
#include <string>

#include "shared/options/option_holders.h"

namespace kovira::fuzz {

// The option holders read empty files once.
inline void UseDefaultOptions() {
  static const bool once = [] {
    SetOptionHoldersSource(u"C:\\Kuvo\\kuvoyel\\", {[](const std::u16string&) { return std::u16string(); },
                                                    [](std::u16string_view, const ErrorInfo&) {}});
    return true;
  }();
  (void)once;
}

}  // namespace kovira::fuzz
