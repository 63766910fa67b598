#pragma once
// The clipboard, written only: the copy commands of the viewers and the URL
// normaliser put Unicode text on it.
#include <string_view>

#include "shared/service.h"

namespace kovira {

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // Replaces the clipboard's content by text as Unicode text; false when the
  // clipboard could not be opened or written.
  virtual bool SetText(std::u16string_view text) = 0;
};

// Without an installed clipboard (native programs) nothing is written.
template <>
struct ServiceDefault<ClipboardService> {
  static ClipboardService& Get();
};

bool SetClipboardTextW(std::u16string_view text);

}  // namespace kovira
