#pragma once
// The program's always-on-top windows (the LFKs floater with its option ticked, a
// note): a dialog or message box of the program must not open under one of them.
#include <windows.h>

namespace kovira::win32 {

// True when this thread shows an always-on-top window other than `except` (tooltips
// aside) that lies over `area`, or anywhere when `area` is null.
bool ShowsAlwaysOnTopWindow(HWND except, const RECT* area);

}  // namespace kovira::win32
