/*
 * Passes each message to the installed MessageBoxService, or to a silent stand-by that picks an
 * answer from the box's buttons.
 */
#include "shared/msgbox.h"

namespace kovira {
namespace {

class SilentMessageBox final : public MessageBoxService {
 public:
  int Show(std::u16string_view, std::uint32_t style, std::u16string_view) override {
    // The low four bits hold the button set; masking drops the icon and default-button flags, so 4
    // + 32 = 36 still counts as Yes/No.
    switch (style & 0xF) {
      case kMsgOk:
        return kIdOk;
      case kMsgYesNo:
        return kIdNo;
      default:
        return kIdCancel;
    }
  }
};

}  // namespace

MessageBoxService& ServiceDefault<MessageBoxService>::Get() {
  static SilentMessageBox silent;
  return silent;
}

int UniMsgBox(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) {
  return Service<MessageBoxService>::Get().Show(prompt, style, title.empty() ? kAppTitle : title);
}

}  // namespace kovira
