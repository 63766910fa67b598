#pragma once
// Stepping through the Latin output group by group for the letters that have
// two sounds (k/g, ch/s, th/dh, t/d, p/b, f/ph) and swapping a group for its
// other sound.
#include <string>

namespace kovira::ui {
class TextControl;
}

namespace kovira::reverse {

class DualSoundSearch {
 public:
  // The first group at or after the caret (after the selection's start when a
  // group is selected); it is selected. With none, the caret goes to the start.
  void Forward(ui::TextControl& box);
  // The last group that ends before the caret (or the selection); with none,
  // the caret goes to the end.
  void Backward(ui::TextControl& box);
  // Swaps the first group at or after the caret for its other sound and
  // selects the new text, so a second press swaps it back.
  void Replace(ui::TextControl& box);

  // A conversion starts afresh.
  void ClearAltSound() { altSound_.clear(); }
  void Reset() {
    searchPos_ = 0;
    altSound_.clear();
  }

  int SearchPos() const { return searchPos_; }
  const std::u16string& AltSound() const { return altSound_; }

 private:
  int searchPos_ = 0;
  std::u16string altSound_;
  char lastDirection_ = 0;  // 'a' forward, 'b' backward, 0 before the first search
};

}  // namespace kovira::reverse
