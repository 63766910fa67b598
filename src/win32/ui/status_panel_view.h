#pragma once
// What a status bar shows in a panel it draws itself (a bold, centred or wrapped one),
// for tools outside the program that check a window's layout: the bar keeps no text
// for such a panel. The bar's window answers the registered message
// kStatusPanelViewMessage, sent in its own process, with wParam the panel's index and
// lParam a StatusPanelView to fill; it returns 1 for a panel it draws, else 0.
#include <windows.h>

namespace kovira::win32 {

inline constexpr wchar_t kStatusPanelViewMessage[] = L"KoviraStatusPanelView";

struct StatusPanelView {
  RECT textArea;   // client coordinates: where the text is drawn
  HFONT font;      // the font it is drawn in
  UINT drawFlags;  // the DrawText flags it is drawn with
  wchar_t text[512];
};

}  // namespace kovira::win32
