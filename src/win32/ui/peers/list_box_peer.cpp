// The list box's window. With check boxes it is owner-drawn, and a click on a row's box
// or Space toggles it.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "ui/lists.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/peers/shown_items.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class ListPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ListBox& List() const { return static_cast<ui::ListBox&>(model_); }
  void Create() override;
  void ApplyItems() override {
    const bool ownerDrawn = GetWindowLongPtrW(hwnd_, GWL_STYLE) & LBS_OWNERDRAWFIXED;
    if (ownerDrawn != List().CheckBoxes()) Recreate();
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    shown_.Sync(hwnd_, List().Items(), {LB_RESETCONTENT, LB_DELETESTRING, LB_ADDSTRING});
    SendMessageW(hwnd_, LB_SETCURSEL, List().ListIndex(), 0);
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void ApplySelection() override { SendMessageW(hwnd_, LB_SETCURSEL, List().ListIndex(), 0); }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == LBN_SELCHANGE) List().UserSelect(static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)));
    if (code == LBN_DBLCLK) List().onDblClick();
    if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) model_.PeerFocusChanged(code == LBN_SETFOCUS);
  }
  bool OnMeasureItem(MEASUREITEMSTRUCT* m) override {
    m->itemHeight = PixelsY(List().CheckRowHeight());
    return true;
  }
  bool OnDrawItem(DRAWITEMSTRUCT* d) override {
    if (d->itemID == static_cast<UINT>(-1) || static_cast<int>(d->itemID) >= List().ListCount()) return true;
    const bool selected = d->itemState & ODS_SELECTED;
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT box = BoxIn(d->rcItem);
    DrawFrameControl(d->hDC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (List().Checked(d->itemID) ? DFCS_CHECKED : 0));
    RECT text = d->rcItem;
    text.left = box.right + Scaled(4);
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const auto& s = List().List(d->itemID);
    DrawTextW(d->hDC, Wide(s), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
    return true;
  }
  void ToggleAt(int x, int y) {
    const LRESULT hit = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    if (HIWORD(hit) != 0) return;
    RECT row{};
    SendMessageW(hwnd_, LB_GETITEMRECT, LOWORD(hit), reinterpret_cast<LPARAM>(&row));
    if (x < BoxIn(row).right + Scaled(2)) List().UserToggleCheck(LOWORD(hit));
  }

 private:
  int Scaled(int pixelsAt96) const { return MulDiv(pixelsAt96, form_.Dpi(), 96); }
  // A row's check box: a check box's size at the window's DPI, centred down its row.
  RECT BoxIn(const RECT& row) const {
    const int size = std::min<int>(Scaled(13), row.bottom - row.top - 2);
    const int left = row.left + Scaled(2);
    const int top = (row.top + row.bottom - size) / 2;
    return RECT{left, top, left + size, top + size};
  }

  ShownItems shown_;
};

LRESULT CALLBACK CheckListSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* peer = reinterpret_cast<ListPeer*>(data);
  // The second click of a double click comes as a double click: it toggles too.
  // The list takes its click first (it holds the mouse until the button goes up);
  // the tick's handler may then show a box, in whose loop the button-up reaches the
  // list. Taken the other way round, the list would start holding the mouse after
  // the box, for a button-up gone long ago, and take the next click in the window.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    Guarded("check list", 0, [&] {
      peer->ToggleAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return LRESULT{0};
    });
    return result;
  } else if (msg == WM_CHAR && wp == L' ') {
    return Guarded("check list", 0, [&] {
      peer->List().UserToggleCheck(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
      return LRESULT{0};
    });
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void ListPeer::Create() {
  DWORD style = WS_TABSTOP | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  if (List().CheckBoxes()) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  MakeWindow(L"LISTBOX", style, WS_EX_CLIENTEDGE);
  shown_.Forget();
  if (List().CheckBoxes()) SetWindowSubclass(hwnd_, CheckListSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeListBoxPeer(Win32FormPeer& form, ui::Control& list) {
  return std::make_unique<ListPeer>(form, list);
}

}  // namespace kovira::win32
