#pragma once
// The desktop and the word processor's caret as the main window's timer reads
// them, over the focus and caret queries of win32/focus.
#include "shell/main_timers.h"

namespace kovira::win32 {

class Win32TimerDesktop final : public shell::TimerDesktop {
 public:
  ui::WindowHandle ForegroundWindow() override;
  shell::ScreenPoint CaretScreenPos() override;
  ui::WindowHandle FocusWindowOf(ui::WindowHandle window) override;
  ui::WindowHandle CaretWindowOf(ui::WindowHandle window) override;
  bool IsVisibleWindow(ui::WindowHandle window) override;
  bool IsMinimized(ui::WindowHandle window) override;
  std::u16string ClassNameOf(ui::WindowHandle window) override;
  std::uint32_t ThreadOf(ui::WindowHandle window) override;
  bool DetectWordTarget(std::span<const std::int32_t> wordProcessIds) override;
  void RestoreTargetFocus() override;
  void PlaceWindowAt(ui::WindowHandle window, int x, int y, bool topmost) override;
  void SetWindowBand(ui::WindowHandle window, bool topmost) override;
  ui::WindowHandle HookedWindow() override;
  void SetHookedWindow(ui::WindowHandle window) override;
  ui::WindowHandle LastOtherAppWindow() override;
  void SetLastOtherAppWindow(ui::WindowHandle window) override;
  void SaveForeground(ui::WindowHandle foreground, ui::WindowHandle focus) override;
};

// The word processor is reached only through its automation, which the program
// does not have: the caret context is always "none" (the marker), so the dispatcher
// keeps to its own word state. A document window is still detected (the word target).
class Win32WordCaret final : public shell::WordCaretSource {
 public:
  shell::WordCaretReading Read() override { return {}; }
};

// Installs both for the whole run.
void InstallTimerServices();

}  // namespace kovira::win32
