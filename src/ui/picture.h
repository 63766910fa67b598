#pragma once
// Picture: an image of the program's resources shown in a rectangle placed in twips.
// At its own size the image is drawn as its artwork was made (so many pixels at 96
// dpi, scaled with the screen), centred; stretched, it fills the rectangle. The
// artwork's transparent parts show what lies under the picture. A picture of several
// frames is animated: its window's clock steps it, and only while it is shown.
#include <string>
#include <vector>

#include "ui/control.h"

namespace kovira::ui {

class Picture : public Control {
 public:
  Picture(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::Picture; }

  // One still image, by its resource name; empty shows nothing.
  void SetImage(std::u16string resource);
  // An animation: the frames' resource names, one after the other every intervalMs.
  void SetFrames(std::vector<std::u16string> frames, int intervalMs);
  const std::vector<std::u16string>& Frames() const { return frames_; }
  int FrameIndex() const { return frame_; }
  int FrameInterval() const { return interval_; }
  bool Animated() const { return frames_.size() > 1 && interval_ > 0; }
  // The resource name of the image shown now (empty when there is none).
  std::u16string ImageShown() const;
  // The clock's step: the next frame, only while the picture and its form are shown.
  void AdvanceFrame();
  // Shown: visible in a visible container of a shown form.
  bool ShownNow() const;

  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);

  // A picture with a click handler is a way to something: it takes the keyboard focus
  // in its form's tab order, and Enter or Space clicks it as the mouse does.
  bool Clickable() const { return static_cast<bool>(onClick); }

  void UserClick() {
    if (Enabled()) onClick();
  }
  // (button, shift, x, y): the MouseButton, 1 Shift 2 Ctrl 4 Alt, the point in twips
  // from the picture's top left corner.
  void UserMouseDown(MouseButton button, int shift, int x, int y) {
    if (Enabled()) onMouseDown(static_cast<int>(button), shift, x, y);
  }
  void UserMouseUp(MouseButton button, int shift, int x, int y) {
    if (Enabled()) onMouseUp(static_cast<int>(button), shift, x, y);
  }
  void UserMouseMove(MouseButton button, int shift, int x, int y) {
    if (Enabled()) onMouseMove(static_cast<int>(button), shift, x, y);
  }
  void UserMouseEnter() { onMouseEnter(); }
  void UserMouseLeave() { onMouseLeave(); }

  Event<> onClick;
  Event<int, int, int, int> onMouseDown;
  Event<int, int, int, int> onMouseUp;
  Event<int, int, int, int> onMouseMove;
  Event<> onMouseEnter;
  Event<> onMouseLeave;

 private:
  std::vector<std::u16string> frames_;
  int frame_ = 0;
  int interval_ = 0;
  bool stretch_ = false;
};

}  // namespace kovira::ui
