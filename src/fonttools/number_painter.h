#pragma once
// The code numbers under the characters of the character grid: painted only for the
// rows on screen, and only when the view, the grid's font or the window's size
// changed, or when a refill asked for it.
#include <cstdint>
#include <functional>
#include <string>

#include "fonttools/win1252_layout.h"

#include "ui/ui_types.h"

namespace kovira::ui {
class Grid;
}

namespace kovira::fonttools {

// What the painter compares from one tick to the next.
struct PainterView {
  std::u16string fontName;
  int topRow = 0;
  int bottomRow = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PainterView&) const = default;
};

// The grey of the code numbers.
inline constexpr ui::Colour kCodeNumberColour = ui::Rgb(150, 150, 150);

class NumberPainter {
 public:
  // One tick. repaintRequested is the viewer's flag: a tick that finds nothing changed
  // serves it (and clears it); a tick that finds a change leaves it for the next one.
  // pump runs before every cell. Each filled cell in view gets its number as its
  // picture. True when the tick painted.
  bool Tick(ui::Grid& grid, const PainterView& now, int& repaintRequested, const Win1252Tables& tables,
            bool win1252Layout, const std::function<void()>& pump);
  bool Busy() const { return busy_; }
  // Forgets the remembered view (a new window starts from nothing).
  void Reset() { last_ = {}; }

 private:
  PainterView last_;
  bool busy_ = false;
};

}  // namespace kovira::fonttools
