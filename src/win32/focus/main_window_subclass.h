#pragma once
// The main window's subclass: the registered global hotkey (WM_HOTKEY, any id)
// chooses the current LFK again, which switches typing on or off. Every other
// message goes to the window's own procedure.
#include <windows.h>

#include <functional>

namespace kovira::win32 {

// Subclasses window; on_hotkey runs for each WM_HOTKEY (an exception from it is
// reported with "BB - Wphk"). One window at a time; false when it failed.
bool HookForm(HWND window, std::function<void()> on_hotkey);
// Gives the window its own procedure back.
void UnhookForm(HWND window);

}  // namespace kovira::win32
