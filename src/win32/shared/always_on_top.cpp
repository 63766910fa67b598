/*
 * Looks through the calling thread's top-level windows for a visible, unminimised, topmost one
 * that is neither a tooltip nor the excepted window, and stops at the first that meets the area.
 */
#include "win32/shared/always_on_top.h"

#include <commctrl.h>

namespace kovira::win32 {
namespace {

struct Search {
  HWND except;
  const RECT* area;
  bool found = false;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM lp) {
  auto& search = *reinterpret_cast<Search*>(lp);
  if (window == search.except || !IsWindowVisible(window) || IsIconic(window)) return TRUE;
  if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) return TRUE;
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) return TRUE;
  RECT r{}, common{};
  GetWindowRect(window, &r);
  if (IsRectEmpty(&r) || (search.area && !IntersectRect(&common, &r, search.area))) return TRUE;
  search.found = true;
  return FALSE;
}

}  // namespace

bool ShowsAlwaysOnTopWindow(HWND except, const RECT* area) {
  Search search{except, area};
  // Stopping the search early also makes this call return FALSE, so the answer is read from the
  // struct.
  EnumThreadWindows(GetCurrentThreadId(), LookAtWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace kovira::win32
