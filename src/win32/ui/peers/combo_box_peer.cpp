// The combo box's window. A character typed in its edit line goes to the model first.
#include <windows.h>
#include <commctrl.h>

#include "ui/lists.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/peers/shown_items.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

// Shows a combo box model in a native COMBOBOX window and reports the user's choices, edits and
// focus changes back to it. Model state goes out through the Apply methods, and the window's
// notifications return through OnCommand, which drops those that arrive while pushing_ is set.
// Characters take a path of their own: the edit line's subclass hands them to KeyPressSwallowed,
// where the model can replace or drop them.
LRESULT CALLBACK ComboEditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

class ComboPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ComboBox& Combo() const { return static_cast<ui::ComboBox&>(model_); }
  void Create() override {
    const DWORD kind = Combo().Style() == ui::ComboStyle::DropDownList ? CBS_DROPDOWNLIST
                       : Combo().Style() == ui::ComboStyle::Simple     ? CBS_SIMPLE
                                                                       : CBS_DROPDOWN;
    MakeWindow(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | kind);
    // The new window's list starts empty, so nothing remembered about an earlier window's items
    // may carry over to the next Sync.
    shown_.Forget();
    COMBOBOXINFO info{sizeof(info)};
    // Only a separate edit child is subclassed; a drop-down list has none. The subclass keeps a
    // bare pointer to this peer.
    if (GetComboBoxInfo(hwnd_, &info) && info.hwndItem && info.hwndItem != hwnd_) {
      SetWindowSubclass(info.hwndItem, ComboEditSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  // A typed character goes to the model first, with the edit line's selection;
  // true when the model swallowed it.
  bool KeyPressSwallowed(WPARAM& key) {
    // The selection is reported before the key, so the model handles the key against the current
    // one. Start 2 and end 5 give a length of 3.
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Combo().UserEditSelected(static_cast<int>(start), static_cast<int>(end - start));
    char16_t ch = static_cast<char16_t>(key);
    Combo().UserKeyPress(ch);
    // Written back through the reference, so a character the model replaced is the one the edit
    // line receives.
    key = ch;
    return ch == 0;
  }
  void ApplyGeometry() override {
    // The window's height includes its drop-down list (a simple combo shows its list within it).
    RECT r = PixelRect();
    // A height of 24 pixels becomes 224 for the dropping styles and stays 24 for a simple combo.
    const int dropDown = Combo().Style() == ui::ComboStyle::Simple ? 0 : 200;
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top + dropDown, TRUE);
    form_.ContentMoved();
  }
  void ApplyItems() override {
    shown_.Sync(hwnd_, Combo().Items(), {CB_RESETCONTENT, CB_DELETESTRING, CB_ADDSTRING});
    // Refilling the list can lose the window's selection, so it is set again afterwards.
    ApplySelection();
  }
  void ApplySelection() override {
    SendMessageW(hwnd_, CB_SETCURSEL, Combo().ListIndex(), 0);
    // An index of -1 makes CB_SETCURSEL clear the edit line too, so text that matches no item has
    // to be put back.
    if (Combo().Style() != ui::ComboStyle::DropDownList && Combo().ListIndex() < 0) ApplyText();
  }
  void ApplyText() override {
    // Setting equal text again would reset the caret while the user types.
    if (Combo().Style() != ui::ComboStyle::DropDownList && WindowTextOf(hwnd_) != Combo().Text()) {
      SetWindowTextW(hwnd_, Wide(Combo().Text()));
    }
  }
  void ApplyOther() override {
    if (Combo().DroppedWidth() > 0) SendMessageW(hwnd_, CB_SETDROPPEDWIDTH, Combo().DroppedWidth(), 0);
    if (Combo().Style() != ui::ComboStyle::DropDownList &&
        (Combo().EditSelStart() > 0 || Combo().EditSelLength() > 0)) {
      // The message takes start and end, not a length: start 2 with length 3 is sent as 2 and 5.
      const int start = Combo().EditSelStart();
      SendMessageW(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(start, start + Combo().EditSelLength()));
    }
  }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    // The edit line still holds the old text at this notification, so the index is read from the
    // list.
    if (code == CBN_SELCHANGE) Combo().UserSelect(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
    if (code == CBN_EDITCHANGE) Combo().UserEdited(WindowTextOf(hwnd_));
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) model_.PeerFocusChanged(code == CBN_SETFOCUS);
  }

 private:
  ShownItems shown_;
};

LRESULT CALLBACK ComboEditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_CHAR) {
    auto* peer = reinterpret_cast<ComboPeer*>(data);
    const LRESULT swallowed = Guarded("combo key", 0, [&] { return LRESULT{peer->KeyPressSwallowed(wp)}; });
    if (swallowed) return 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

// The model must really be a ui::ComboBox, since Combo() casts it unchecked.
std::unique_ptr<Win32ControlPeer> MakeComboBoxPeer(Win32FormPeer& form, ui::Control& combo) {
  return std::make_unique<ComboPeer>(form, combo);
}

}  // namespace kovira::win32
