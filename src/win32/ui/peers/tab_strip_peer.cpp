// The tab strip's window, a common tab control: in the system's look, or owner-drawn
// in the colours of the strip's theme.
#include <windows.h>
#include <commctrl.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class TabPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::TabStrip& Tabs() const { return static_cast<ui::TabStrip&>(model_); }
  void Create() override {
    MakeWindow(WC_TABCONTROLW,
               WS_TABSTOP | WS_CLIPSIBLINGS | (Tabs().CurrentTheme().systemLook ? 0 : TCS_OWNERDRAWFIXED));
  }
  // Another theme: a change between the system's look and colours of our own takes a
  // new window (the control reads its owner-draw style at creation).
  void ApplyOther() override {
    const bool ownerDrawn = (GetWindowLongW(hwnd_, GWL_STYLE) & TCS_OWNERDRAWFIXED) != 0;
    if (ownerDrawn == Tabs().CurrentTheme().systemLook) {
      Recreate();
      ApplyItems();
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  bool OnDrawItem(DRAWITEMSTRUCT* d) override {
    const ui::TabTheme& theme = Tabs().CurrentTheme();
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    wchar_t caption[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 255;
    SendMessageW(hwnd_, TCM_GETITEMW, d->itemID, reinterpret_cast<LPARAM>(&item));
    HBRUSH face = CreateSolidBrush(ToColorRef(selected ? theme.selectedFace : theme.face));
    FillRect(d->hDC, &d->rcItem, face);
    DeleteObject(face);
    HGDIOBJ old = SelectObject(d->hDC, font_ ? font_ : ShownFont());
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, ToColorRef(selected ? theme.selectedText : theme.text));
    RECT r = d->rcItem;
    DrawTextW(d->hDC, caption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(d->hDC, old);
    return true;
  }
  // The control holds the visible tabs only; each item keeps its model index.
  void ApplyItems() override {
    SendMessageW(hwnd_, TCM_DELETEALLITEMS, 0, 0);
    int shown = 0;
    for (int i = 0; i < Tabs().TabCount(); ++i) {
      if (!Tabs().Tab(i).visible) continue;
      TCITEMW item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = const_cast<wchar_t*>(Wide(Tabs().Tab(i).caption));
      item.lParam = i;
      SendMessageW(hwnd_, TCM_INSERTITEMW, shown++, reinterpret_cast<LPARAM>(&item));
    }
    if (ShownFont() != font_) ApplyFont(TRUE);
    ApplySelection();
  }
  // Every caption shares the control's one font: a Tamil caption among them chooses it.
  std::u16string CaptionShown() const override {
    std::u16string all;
    for (int i = 0; i < Tabs().TabCount(); ++i) {
      if (Tabs().Tab(i).visible) all += Tabs().Tab(i).caption;
    }
    return all;
  }
  void ApplySelection() override { SendMessageW(hwnd_, TCM_SETCURSEL, ControlIndexOf(Tabs().SelectedIndex()), 0); }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == TCN_SELCHANGE && !pushing_) {
      TCITEMW item{};
      item.mask = TCIF_PARAM;
      const int shown = static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
      if (SendMessageW(hwnd_, TCM_GETITEMW, shown, reinterpret_cast<LPARAM>(&item))) {
        Tabs().UserSelect(static_cast<int>(item.lParam));
      }
    }
    return 0;
  }

 private:
  // The position in the control of a model tab; -1 for a hidden one.
  int ControlIndexOf(int tab) const {
    if (tab < 0 || tab >= Tabs().TabCount() || !Tabs().Tab(tab).visible) return -1;
    int shown = 0;
    for (int i = 0; i < tab; ++i) shown += Tabs().Tab(i).visible ? 1 : 0;
    return shown;
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeTabStripPeer(Win32FormPeer& form, ui::Control& tabs) {
  return std::make_unique<TabPeer>(form, tabs);
}

}  // namespace kovira::win32
