// What kvprobe and kvmenuhook share: the request message and the answer's memory.
#pragma once
#include <windows.h>

namespace kvmenu {
constexpr wchar_t kRequestMessage[] = L"KoviraProbeMenuRequest";
// What the request asks for (its lParam).
constexpr LPARAM kAskMenu = 0;
// The layout report; the request's text lists the longer texts some controls show in
// their turn, one "SHOWN<TAB>ALSO" a line (kvlayout::CheckWindow).
constexpr LPARAM kAskLayout = 1;
// Tells the window it came onto a screen of another DPI (WM_DPICHANGED with its size
// scaled as the system suggests it): kAskDpiChange | old DPI << 8 | new DPI << 20.
constexpr LPARAM kAskDpiChange = 2;
// Answers once the window's timers have fired so many times (their WM_TIMER taken
// from the queue): kAskTicks | count << 8.
constexpr LPARAM kAskTicks = 3;
constexpr wchar_t kMappingPrefix[] = L"KoviraProbeMenu-";  // then the requesting process id
constexpr unsigned kTextUnits = 60000;
struct Shared {
  volatile LONG done;
  LONG hasMenu;
  wchar_t text[kTextUnits];
};
}  // namespace kvmenu
