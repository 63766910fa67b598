/*
 * Keeps a picture's frames and the position in them, and notifies when what is shown changes. A
 * still image is a list of one frame with interval 0, so both kinds share SetFrames.
 */
#include "ui/picture.h"

#include "ui/form.h"
#include "ui/ui_error.h"

namespace kovira::ui {

Picture::Picture(Form& form, std::u16string name, int index) : Control(form, std::move(name), index) {}

void Picture::SetImage(std::u16string resource) {
  std::vector<std::u16string> frames;
  // An empty name becomes an empty list, not a frame without a name.
  if (!resource.empty()) frames.push_back(std::move(resource));
  SetFrames(std::move(frames), 0);
}

void Picture::SetFrames(std::vector<std::u16string> frames, int intervalMs) {
  if (intervalMs < 0) throw UiError::BadValue("Picture.SetFrames", "interval", intervalMs);
  if (frames == frames_ && intervalMs == interval_) return;
  frames_ = std::move(frames);
  interval_ = intervalMs;
  // The old position could lie past the end of the new list.
  frame_ = 0;
  Notify(Change::Items);
}

std::u16string Picture::ImageShown() const {
  return frames_.empty() ? std::u16string() : frames_[static_cast<std::size_t>(frame_)];
}

bool Picture::ShownNow() const { return ShownInForm() && OwnerForm().Visible(); }

void Picture::AdvanceFrame() {
  if (!Animated() || !ShownNow()) return;
  // Three frames run 0, 1, 2, 0; Animated has already ruled out an empty list, so the divisor is
  // not zero.
  frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
  Notify(Change::Value);
}

void Picture::SetStretch(bool on) {
  if (on == stretch_) return;
  stretch_ = on;
  Notify(Change::Other);
}

}  // namespace kovira::ui
