// The status bar's window: panels of a fixed width, as wide as their text, or sharing
// what is left; a bold or centred panel is drawn here (owner-drawn), in the bar's font
// made bold, so that its measured width is the width it is drawn in. A wrapping panel
// whose text does not fit beside the others on one line takes the room they leave and
// is drawn here in lines, the bar as tall as its model says (StatusBar::HeightAt).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/status_panel_view.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

LRESULT CALLBACK StatusSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

class StatusPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::StatusBar& Bar() const { return static_cast<ui::StatusBar&>(model_); }
  void Create() override {
    MakeWindow(STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_BOTTOM);
    SetWindowSubclass(hwnd_, StatusSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  void ApplyGeometry() override {
    SendMessageW(hwnd_, WM_SIZE, 0, 0);
    ApplyItems();
    // Taller than one line only while a panel is drawn in lines; its own height else.
    const int minHeight = wrapped_ >= 0 ? std::max(0, PixelsY(Bar().Height()) - 2 * kVerticalBorder) : 0;
    if (minHeight != minHeight_) {
      minHeight_ = minHeight;
      SendMessageW(hwnd_, SB_SETMINHEIGHT, minHeight, 0);
      SendMessageW(hwnd_, WM_SIZE, 0, 0);
      ApplyItems();
    }
  }
  void ApplyItems() override {
    const int count = Bar().PanelCount();
    wrapped_ = -1;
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
    WrapOnePanel(widths, fixed, client.right);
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
      if (OwnerDrawn(i)) {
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
    RECT r = TextArea(d->rcItem);
    HGDIOBJ old = SelectObject(d->hDC, PanelFont(panel));
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(d->hDC, Wide(panel.text), static_cast<int>(panel.text.size()), &r, DrawFlags(i));
    SelectObject(d->hDC, old);
    return true;
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == NM_CLICK) {
      const auto item = reinterpret_cast<NMMOUSE*>(header)->dwItemSpec;
      if (item < static_cast<DWORD_PTR>(Bar().PanelCount())) Bar().UserPanelClick(static_cast<int>(item));
    }
    return 0;
  }
  // The panel as it is drawn, for a layout check (status_panel_view.h).
  bool Describe(int i, StatusPanelView& view) const {
    if (i < 0 || i >= Bar().PanelCount() || !OwnerDrawn(i)) return false;
    RECT part{};
    if (!SendMessageW(hwnd_, SB_GETRECT, i, reinterpret_cast<LPARAM>(&part))) return false;
    const auto& panel = Bar().Panel(i);
    view.textArea = TextArea(part);
    view.font = PanelFont(panel);
    view.drawFlags = DrawFlags(i);
    const std::size_t length = std::min(panel.text.size(), std::size(view.text) - 1);
    std::wmemcpy(view.text, Wide(panel.text), length);
    view.text[length] = L'\0';
    return true;
  }

 private:
  // The bar's edge above and below its panels, as the status bar control keeps it.
  static constexpr int kVerticalBorder = 2;

  bool OwnerDrawn(int i) const {
    const auto& panel = Bar().Panel(i);
    return panel.bold || panel.alignment != ui::TextAlign::Left || i == wrapped_;
  }
  // Where a panel's text goes within its part: its margins off.
  RECT TextArea(const RECT& part) const {
    RECT r = part;
    InflateRect(&r, -PixelsX(45), 0);
    return r;
  }
  UINT DrawFlags(int i) const {
    const auto& panel = Bar().Panel(i);
    const UINT align = panel.alignment == ui::TextAlign::Center  ? DT_CENTER
                       : panel.alignment == ui::TextAlign::Right ? DT_RIGHT
                                                                 : DT_LEFT;
    if (i == wrapped_) return align | DT_WORDBREAK | DT_NOPREFIX;
    return align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  }
  // The first wrapping panel whose text is wider than the room the others leave it
  // (beside the size grip) takes that room, and is drawn in lines.
  void WrapOnePanel(std::vector<int>& widths, int& fixed, LONG barWidth) {
    for (int i = 0; i < Bar().PanelCount(); ++i) {
      const auto& panel = Bar().Panel(i);
      if (!panel.wraps || panel.autoSize == 1) continue;
      const int room = static_cast<int>(barWidth) - (fixed - widths[i]) - GetSystemMetrics(SM_CXVSCROLL);
      if (widths[i] <= room || room <= 0) continue;
      fixed -= widths[i] - room;
      widths[i] = room;
      wrapped_ = i;
      return;
    }
  }
  HFONT PanelFont(const ui::StatusPanel& panel) const {
    if (!panel.bold) return ShownFont();
    ui::FontSpec bold = FontShown();
    bold.bold = true;
    return FontFor(bold, form_.Dpi());
  }

  int wrapped_ = -1;  // the panel drawn in lines, or -1
  int minHeight_ = 0;
};

LRESULT CALLBACK StatusSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  static const UINT viewMessage = RegisterWindowMessageW(kStatusPanelViewMessage);
  if (msg == viewMessage && viewMessage != 0) {
    const auto* peer = reinterpret_cast<const StatusPeer*>(data);
    return lp && peer->Describe(static_cast<int>(wp), *reinterpret_cast<StatusPanelView*>(lp)) ? 1 : 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeStatusBarPeer(Win32FormPeer& form, ui::Control& bar) {
  return std::make_unique<StatusPeer>(form, bar);
}

}  // namespace kovira::win32
