#pragma once
// The main window's subclass: the registered global hotkey (WM_HOTKEY, any id)
// chooses the current LFK again, which switches typing on or off; the messages
// the typing side posts to the main window reach it here. Every other message
// goes to the window's own procedure.
#include <windows.h>

#include <functional>

namespace kovira::win32 {

// The registered message the main window answers with the number of word-processor
// caret readings the program has taken into its context (shell::WordCaretFeed): how a
// test sees that the program has read a caret it moved.
inline constexpr wchar_t kWordCaretReadingsMessage[] = L"KoviraPP.WordCaretReadings";

struct MainWindowRoutes {
  // Runs for each WM_HOTKEY (the message answers 1; an exception from it is
  // reported with "BB - Wphk" and the message answers 0).
  std::function<void()> onHotkey;
  // Any other message first; true when it was handled (the message answers 0).
  std::function<bool(UINT msg, WPARAM wp, LPARAM lp)> onMessage;
  // The answer to kWordCaretReadingsMessage (0 without it).
  std::function<LRESULT()> wordCaretReadings;
};

// Subclasses window. One window at a time; false when it failed.
bool HookForm(HWND window, MainWindowRoutes routes);
// Gives the window its own procedure back.
void UnhookForm(HWND window);

}  // namespace kovira::win32
