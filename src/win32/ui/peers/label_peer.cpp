// The label's window, a static. A link label is one too, underlined and with the hand cursor.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

// Shows a ui::Label in a STATIC window, taking style, caption and font from the model and handing
// clicks back to it as UserClick.
class LabelPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::Label& Label() const { return static_cast<ui::Label&>(model_); }
  void Create() override {
    // Without SS_NOTIFY a static sends its parent no STN_CLICKED, and OnCommand would have no
    // click to pass on.
    DWORD style = SS_NOTIFY;
    // Any other alignment needs no flag, since SS_LEFT is zero.
    if (Label().Alignment() == ui::TextAlign::Center) style |= SS_CENTER;
    if (Label().Alignment() == ui::TextAlign::Right) style |= SS_RIGHT;
    MakeWindow(L"STATIC", style);
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Label().Caption())); }
  void OnCommand(WORD code) override {
    if (code == STN_CLICKED) Label().UserClick();
  }
  HCURSOR Cursor() const override {
    return model_.Kind() == ui::ControlKind::LinkLabel ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
  }
  std::u16string CaptionShown() const override { return Label().Caption(); }
  ui::FontSpec FontShown() const override {
    // Starts from the base's font, so a link label differs only by its underline.
    ui::FontSpec f = Win32ControlPeer::FontShown();
    if (model_.Kind() == ui::ControlKind::LinkLabel) f.underline = true;
    return f;
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeLabelPeer(Win32FormPeer& form, ui::Control& label) {
  return std::make_unique<LabelPeer>(form, label);
}

}  // namespace kovira::win32
