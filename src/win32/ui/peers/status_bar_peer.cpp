// The status bar's window: panels of a fixed width, as wide as their text, or sharing
// what is left; a bold or centred panel is drawn here (owner-drawn), in the bar's font
// made bold, so that its measured width is the width it is drawn in.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class StatusPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::StatusBar& Bar() const { return static_cast<ui::StatusBar&>(model_); }
  void Create() override { MakeWindow(STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_BOTTOM); }
  void ApplyGeometry() override {
    SendMessageW(hwnd_, WM_SIZE, 0, 0);
    ApplyItems();
  }
  void ApplyItems() override {
    const int count = Bar().PanelCount();
    if (count == 0) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    int fixed = 0, springs = 0;
    std::vector<int> widths(count);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, ShownFont());
    for (int i = 0; i < count; ++i) {
      const auto& panel = Bar().Panel(i);
      widths[i] = PixelsX(panel.width);
      if (panel.autoSize == 2) {
        SelectObject(dc, PanelFont(panel));
        SIZE s{};
        GetTextExtentPoint32W(dc, Wide(panel.text), static_cast<int>(panel.text.size()), &s);
        widths[i] = s.cx + PixelsX(ui::StatusPanel::kMarginTwips);
      }
      if (panel.autoSize == 1)
        ++springs;
      else
        fixed += widths[i];
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    const int spare = std::max(0, static_cast<int>(client.right) - fixed);
    std::vector<int> edges(count);
    int x = 0;
    for (int i = 0; i < count; ++i) {
      x += Bar().Panel(i).autoSize == 1 ? spare / std::max(1, springs) : widths[i];
      edges[i] = i == count - 1 ? -1 : x;
    }
    SendMessageW(hwnd_, SB_SETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < count; ++i) {
      const auto& panel = Bar().Panel(i);
      if (OwnerDrawn(panel)) {
        SendMessageW(hwnd_, SB_SETTEXTW, i | SBT_OWNERDRAW, static_cast<LPARAM>(i));
      } else {
        SendMessageW(hwnd_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(panel.text)));
      }
    }
  }
  bool OnDrawItem(DRAWITEMSTRUCT* d) override {
    const int i = static_cast<int>(d->itemID);
    if (i < 0 || i >= Bar().PanelCount()) return false;
    const auto& panel = Bar().Panel(i);
    RECT r = d->rcItem;
    InflateRect(&r, -PixelsX(45), 0);
    HGDIOBJ old = SelectObject(d->hDC, PanelFont(panel));
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(COLOR_BTNTEXT));
    const UINT align = panel.alignment == ui::TextAlign::Center  ? DT_CENTER
                       : panel.alignment == ui::TextAlign::Right ? DT_RIGHT
                                                                 : DT_LEFT;
    DrawTextW(d->hDC, Wide(panel.text), static_cast<int>(panel.text.size()), &r,
              align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(d->hDC, old);
    return true;
  }
  static bool OwnerDrawn(const ui::StatusPanel& panel) { return panel.bold || panel.alignment != ui::TextAlign::Left; }
  HFONT PanelFont(const ui::StatusPanel& panel) const {
    if (!panel.bold) return ShownFont();
    ui::FontSpec bold = FontShown();
    bold.bold = true;
    return FontFor(bold, form_.Dpi());
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == NM_CLICK) {
      const auto item = reinterpret_cast<NMMOUSE*>(header)->dwItemSpec;
      if (item < static_cast<DWORD_PTR>(Bar().PanelCount())) Bar().UserPanelClick(static_cast<int>(item));
    }
    return 0;
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeStatusBarPeer(Win32FormPeer& form, ui::Control& bar) {
  return std::make_unique<StatusPeer>(form, bar);
}

}  // namespace kovira::win32
