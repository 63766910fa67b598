#include "win32/focus/focus.h"

#include <exception>

#include "shared/error_report.h"
#include "shared/utf.h"
#include "win32/shared/services.h"
#include "win32/ui/foreground.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

// Fills info for thread; zeroes it when the thread has no GUI state, so no window
// of an earlier call is taken for this one. Thread 0 (that of no window) has none:
// the system would answer for the foreground thread, whatever is in front.
void FillGuiThreadInfo(DWORD thread, GUITHREADINFO& info) {
  info = GUITHREADINFO{};
  info.cbSize = sizeof(GUITHREADINFO);
  if (thread == 0 || !GetGUIThreadInfo(thread, &info)) {
    info = GUITHREADINFO{};
    info.cbSize = sizeof(GUITHREADINFO);
  }
}

DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

HWND VisibleOrNull(HWND window) { return window && IsWindowVisible(window) ? window : nullptr; }

void ReportFailure(std::u16string_view tag, const std::exception* e) {
  ErrorInfo info;
  if (e) info.description = Utf8ToUtf16(e->what());
  ShowErrorReport(tag, info);
}

// Runs query; an exception is reported with tag and gives fallback.
template <typename Query, typename Result>
Result Reporting(std::u16string_view tag, Result fallback, Query query) {
  try {
    return query();
  } catch (const std::exception& e) {
    ReportFailure(tag, &e);
  } catch (...) {
    ReportFailure(tag, nullptr);
  }
  return fallback;
}

constexpr std::u16string_view kThreadInfoTag = u"S-Thinfo";

}  // namespace

// A window's paint comes to its thread only once nothing else waits in its
// queue (sent, posted or input messages): the focus window is marked to be
// painted, and once the mark is gone its thread has taken every key before it.
// A message answered is no such proof: it goes before input, and a loop may
// answer several between two messages of its input.
bool WaitUntilInputTaken(HWND window, DWORD most_ms) {
  if (!window || ThreadOf(window) == GetCurrentThreadId()) return true;
  GUITHREADINFO info;
  FillGuiThreadInfo(ThreadOf(window), info);
  const HWND painted = VisibleOrNull(info.hwndFocus) ? info.hwndFocus : window;
  if (!InvalidateRect(painted, nullptr, FALSE)) return false;
  constexpr DWORD kStepMs = 5;
  const DWORD start = GetTickCount();
  while (GetUpdateRect(painted, nullptr, FALSE)) {
    if (GetTickCount() - start >= most_ms || !IsWindow(painted) || IsHungAppWindow(window)) return false;
    Sleep(kStepMs);
  }
  return true;
}

FocusState& TheFocusState() {
  static FocusState state;
  return state;
}

void RememberTargetWindow(const OwnTopWindows& own) {
  FocusState& s = TheFocusState();
  const HWND foreground = ForegroundWindowOrNull();
  FillGuiThreadInfo(ThreadOf(foreground), s.GuiThreadInfo);
  if (foreground == own.floater || foreground == own.note) return;
  if (const HWND focus = VisibleOrNull(s.GuiThreadInfo.hwndFocus)) s.HookedWindow = focus;
}

HWND GetFocusWindowOf(HWND window) {
  return Reporting(kThreadInfoTag, HWND{}, [window] {
    GUITHREADINFO info;
    FillGuiThreadInfo(ThreadOf(window), info);
    return VisibleOrNull(info.hwndFocus);
  });
}

HWND GetCaretWindow(HWND window) {
  FocusState& s = TheFocusState();
  FillGuiThreadInfo(ThreadOf(window), s.GuiThreadInfo);
  const HWND focus = VisibleOrNull(s.GuiThreadInfo.hwndFocus);
  return focus ? focus : s.HookedWindow;
}

HWND GetGuiThreadInfoVar() {
  FocusState& s = TheFocusState();
  BringWindowToFront(s.LastOtherAppWindow);
  FillGuiThreadInfo(ThreadOf(s.LastOtherAppWindow), s.GuiThreadInfo);
  return s.GuiThreadInfo.hwndFocus;
}

void GetCaretScreenPos(int& x, int& y, DWORD& thread) {
  FocusState& s = TheFocusState();
  thread = ThreadOf(ForegroundWindowOrNull());
  FillGuiThreadInfo(thread, s.GuiThreadInfo);
  POINT point{s.GuiThreadInfo.rcCaret.left, s.GuiThreadInfo.rcCaret.top};
  ClientToScreen(s.GuiThreadInfo.hwndCaret, &point);
  x = point.x;
  y = point.y;
}

bool WordDocumentInFront(std::span<const std::int32_t> word_process_ids) {
  const HWND foreground = ForegroundWindowOrNull();
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(foreground, &process);
  GUITHREADINFO info;
  FillGuiThreadInfo(thread, info);
  for (const std::int32_t id : word_process_ids) {
    if (id != -1 && static_cast<DWORD>(id) == process && GetWindowClassName(info.hwndFocus) == kWordDocumentClass)
      return true;
  }
  return false;
}

bool DetectWordTarget(std::span<const std::int32_t> word_process_ids) {
  FocusState& s = TheFocusState();
  try {
    const bool found = WordDocumentInFront(word_process_ids);
    s.WordTargetActive = found;
    return found;
  } catch (const std::exception& e) {
    ReportFailure(u"IAWMW", &e);
  } catch (...) {
    ReportFailure(u"IAWMW", nullptr);
  }
  return false;
}

std::u16string GetWindowClassName(HWND window) {
  if (!window) return {};
  wchar_t buffer[256] = {};
  const int length = GetClassNameW(window, buffer, 255);
  return length > 0 ? FromWide(std::wstring_view(buffer, static_cast<std::size_t>(length))) : std::u16string();
}

void RestoreTargetFocus() {
  const FocusState& s = TheFocusState();
  const HWND foreground = s.SavedForegroundWindow;
  if (ThreadOf(foreground) != GetCurrentThreadId()) {
    SetForegroundWindow(foreground);
    PumpMessages();
    SetForegroundWindow(foreground);
    return;
  }
  SetForegroundWindow(foreground);
  PumpMessages();
  SetFocus(s.SavedFocusWindow);
  PumpMessages();
  SetFocus(s.SavedFocusWindow);
}

}  // namespace kovira::win32
