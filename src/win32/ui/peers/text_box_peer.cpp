// The text box's window, an edit control.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class TextPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::TextControl& Text() const { return static_cast<ui::TextControl&>(model_); }
  void Create() override {
    auto& box = static_cast<ui::TextBox&>(model_);
    DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
    if (box.MultiLine()) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    if (box.Locked()) style |= ES_READONLY;
    MakeWindow(L"EDIT", style, WS_EX_CLIENTEDGE);
  }
  void ApplyText() override {
    if (WindowTextOf(hwnd_) != Text().Text()) SetWindowTextW(hwnd_, Wide(Text().Text()));
  }
  void ApplySelection() override {
    SendMessageW(hwnd_, EM_SETSEL, Text().SelStart(), Text().SelStart() + Text().SelLength());
  }
  void ApplyOther() override {
    const bool multiLine = GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_MULTILINE;
    if (model_.Kind() == ui::ControlKind::TextBox && multiLine != static_cast<ui::TextBox&>(model_).MultiLine()) {
      Recreate();
      ApplyText();
    }
    SendMessageW(hwnd_, EM_SETREADONLY, Text().Locked(), 0);
  }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == EN_CHANGE) {
      DWORD start = 0, end = 0;
      SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      Text().UserEdited(WindowTextOf(hwnd_), static_cast<int>(start), static_cast<int>(end - start));
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      model_.PeerFocusChanged(code == EN_SETFOCUS);
    }
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeTextBoxPeer(Win32FormPeer& form, ui::Control& box) {
  return std::make_unique<TextPeer>(form, box);
}

}  // namespace kovira::win32
