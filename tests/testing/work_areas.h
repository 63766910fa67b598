#pragma once
// Work areas of a 1280 x 1024 screen with the taskbar on one side or another, and a scope
// that puts one into the UI platform's screen metrics (the rest of the platform kept).
#include "ui/services.h"

namespace kovira::testing {

struct WorkAreaCase {
  const char* taskbar;
  int left, top, width, height;  // the work area, in pixels
};

inline constexpr WorkAreaCase kTaskbarSides[] = {
    {"at the bottom", 0, 0, 1280, 984},
    {"on the left", 48, 0, 1232, 1024},
    {"at the top", 0, 40, 1280, 984},
    {"on the right", 0, 0, 1232, 1024},
};

class ScopedWorkArea {
 public:
  explicit ScopedWorkArea(const WorkAreaCase& area) : saved_(ui::Platform()) {
    screen_.workAreaLeftPixels = area.left;
    screen_.workAreaTopPixels = area.top;
    screen_.workAreaWidthPixels = area.width;
    screen_.workAreaHeightPixels = area.height;
    ui::SetPlatform({&screen_, saved_.measurer, saved_.windows, saved_.fonts, saved_.collator});
  }
  ~ScopedWorkArea() { ui::SetPlatform(saved_); }
  ScopedWorkArea(const ScopedWorkArea&) = delete;
  ScopedWorkArea& operator=(const ScopedWorkArea&) = delete;

 private:
  const ui::UiPlatform saved_;
  ui::FixedScreenMetrics screen_;
};

}  // namespace kovira::testing
