// The status bar's window: panels of a fixed width, as wide as their text, or sharing
// what is left.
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
        SIZE s{};
        GetTextExtentPoint32W(dc, Wide(panel.text), static_cast<int>(panel.text.size()), &s);
        widths[i] = s.cx + 12;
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
    for (int i = 0; i < count; ++i)
      SendMessageW(hwnd_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(Bar().Panel(i).text)));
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
