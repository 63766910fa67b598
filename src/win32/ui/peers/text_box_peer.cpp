// The text box's window, an edit control. Keys pressed in it go to the model first.
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

LRESULT CALLBACK EditKeySubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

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
    SetWindowSubclass(hwnd_, EditKeySubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  // The model hears of a key before the edit acts on it (so a handler of Delete
  // runs before the text changes), with the edit's text and selection as they are.
  void KeyDown(WPARAM key) {
    if (!Text().onKeyDown) return;
    SyncSelectionFromWindow();
    Text().UserKeyDown(static_cast<int>(key), HeldShiftState());
  }
  // A box whose model listens for keys has Enter for itself (the dialog keys would
  // otherwise take it before the box sees it); a multi-line box has it anyway.
  bool WantsEnter() const { return Text().onKeyDown || Text().onKeyPress; }
  // A typed character goes to the model first; 0 when the model swallowed it.
  WPARAM KeyPress(WPARAM key) {
    if (!Text().onKeyPress || key > 0xFFFF) return key;
    SyncSelectionFromWindow();
    char16_t ch = static_cast<char16_t>(key);
    Text().UserKeyPress(ch);
    return ch;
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
      const auto [start, length] = WindowSelection();
      Text().UserEdited(WindowTextOf(hwnd_), start, length);
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      model_.PeerFocusChanged(code == EN_SETFOCUS);
    }
  }

 private:
  std::pair<int, int> WindowSelection() const {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end - start)};
  }
  // The caret moves without a notification from the edit: read it when the model needs it.
  void SyncSelectionFromWindow() {
    const auto [start, length] = WindowSelection();
    if (start != Text().SelStart() || length != Text().SelLength()) Text().UserSelected(start, length);
  }
};

LRESULT CALLBACK EditKeySubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* peer = reinterpret_cast<TextPeer*>(data);
  if (msg == WM_KEYDOWN) {
    Guarded("text box key", 0, [&] {
      peer->KeyDown(wp);
      return LRESULT{0};
    });
  } else if (msg == WM_CHAR) {
    if (TypedCharSwallowed("text box key", wp, [&](WPARAM key) { return peer->KeyPress(key); })) return 0;
  } else if (msg == WM_GETDLGCODE) {
    const auto* m = reinterpret_cast<const MSG*>(lp);
    const LRESULT code = DefSubclassProc(hwnd, msg, wp, lp);
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && peer->WantsEnter()) return code | DLGC_WANTMESSAGE;
    return code;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, EditKeySubclass, 1);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeTextBoxPeer(Win32FormPeer& form, ui::Control& box) {
  return std::make_unique<TextPeer>(form, box);
}

}  // namespace kovira::win32
