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

// Installs the desktop for the whole run (the caret context is the word
// processor client's, win32/word).
void InstallTimerServices();

}  // namespace kovira::win32
