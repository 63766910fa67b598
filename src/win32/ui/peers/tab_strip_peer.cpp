// The tab strip's window, a common tab control.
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
  void Create() override { MakeWindow(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS); }
  void ApplyItems() override {
    SendMessageW(hwnd_, TCM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < Tabs().TabCount(); ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(Wide(Tabs().Tab(i).caption));
      SendMessageW(hwnd_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    ApplySelection();
  }
  void ApplySelection() override { SendMessageW(hwnd_, TCM_SETCURSEL, Tabs().SelectedIndex(), 0); }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == TCN_SELCHANGE && !pushing_)
      Tabs().UserSelect(static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)));
    return 0;
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeTabStripPeer(Win32FormPeer& form, ui::Control& tabs) {
  return std::make_unique<TabPeer>(form, tabs);
}

}  // namespace kovira::win32
