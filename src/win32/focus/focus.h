#pragma once
// Which window of which application receives the program's text: the window
// typing is tied to, the focus and caret of the foreground application, the
// word processor's document window, and giving the focus back after the
// program took it. All on the GUI thread.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace kovira::win32 {

// The windows the queries remember between calls.
struct FocusState {
  GUITHREADINFO GuiThreadInfo{};  // filled by the queries that share it
  HWND HookedWindow = nullptr;    // the window typing in one application is tied to
  HWND LastOtherAppWindow = nullptr;
  HWND SavedForegroundWindow = nullptr;
  HWND SavedFocusWindow = nullptr;
  bool WordTargetActive = false;  // the focus was last found in a word-processor document
};

FocusState& TheFocusState();

// Windows of the program that typing is never tied to.
struct OwnTopWindows {
  HWND floater = nullptr;
  HWND note = nullptr;
};

// Ties typing to the focus window of the foreground application, unless no
// application is in front (ForegroundWindowOrNull), the foreground window is the
// floater or the note, or that focus window is hidden.
void RememberTargetWindow(const OwnTopWindows& own);

// The visible focus window of the thread that owns window; null otherwise (and for
// no window).
HWND GetFocusWindowOf(HWND window);

// The visible focus window of window's thread, else (and for no window) HookedWindow.
HWND GetCaretWindow(HWND window);

// Brings LastOtherAppWindow to the front and returns the focus window of its thread,
// once that thread has taken the activation (it may be a moment late).
HWND GetGuiThreadInfoVar();

// The caret of the foreground thread in screen coordinates, and that thread; none
// (thread 0) when no application is in front (ForegroundWindowOrNull).
void GetCaretScreenPos(int& x, int& y, DWORD& thread);

// The class name of the document window of the word processor.
inline constexpr std::u16string_view kWordDocumentClass = u"_WwG";

// True (and WordTargetActive set) when the focus of the foreground application
// (ForegroundWindowOrNull) is a document window of a running word processor, whose
// process ids are given (a single -1 when none runs). On a failure: false,
// WordTargetActive kept.
bool DetectWordTarget(std::span<const std::int32_t> word_process_ids);
// The same question without noting the answer (safe on any thread); it throws
// where DetectWordTarget reports.
bool WordDocumentInFront(std::span<const std::int32_t> word_process_ids);

// The window's class name; empty when it has none.
std::u16string GetWindowClassName(HWND window);

// Keys sent to another program wait in its thread's input queue until its
// message loop takes them; should another window take the front meanwhile, Wine
// drops those still waiting. Waits until window's thread has taken what waits
// in its queue now, or most_ms have passed; false then (or when it hangs).
bool WaitUntilInputTaken(HWND window, DWORD most_ms);

// Gives the focus back to SavedForegroundWindow; for a window of this thread
// also to SavedFocusWindow. Lets pending messages run between the steps.
void RestoreTargetFocus();

}  // namespace kovira::win32
