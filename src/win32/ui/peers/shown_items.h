#pragma once
// The texts a list or combo box window holds, kept beside the window so that a
// change of the model's items touches only what changed. A list filled item by
// item then costs one message per item, not a refill of the window per item.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/lists.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {

class ShownItems {
 public:
  // The messages of the window's kind (LB_... or CB_...).
  struct Messages {
    UINT reset;
    UINT deleteAt;
    UINT add;
  };

  // Makes the window hold the model's item texts: keeps the leading items that are
  // already right, deletes the rest and adds what follows them.
  void Sync(HWND hwnd, const std::vector<ui::ListItem>& items, const Messages& m) {
    std::size_t kept = 0;
    while (kept < texts_.size() && kept < items.size() && texts_[kept] == items[kept].text) ++kept;
    if (kept == 0 && !texts_.empty()) {
      SendMessageW(hwnd, m.reset, 0, 0);
    } else {
      for (std::size_t i = texts_.size(); i > kept; --i) SendMessageW(hwnd, m.deleteAt, i - 1, 0);
    }
    texts_.resize(kept);
    for (std::size_t i = kept; i < items.size(); ++i) {
      SendMessageW(hwnd, m.add, 0, reinterpret_cast<LPARAM>(Wide(items[i].text)));
      texts_.push_back(items[i].text);
    }
  }

  // A new window holds nothing.
  void Forget() { texts_.clear(); }

 private:
  std::vector<std::u16string> texts_;
};

}  // namespace kovira::win32
