/*
 * Keeps the state that controls share and passes changes of it on to whatever shows the control. A
 * setter stores the new value first and then calls Notify, which goes to the attached peer or,
 * without one, to ChangedWithoutWindow, where a control that needs a window makes its form create
 * one. Place and visibility also depend on the holders, so changes of those reach nested controls
 * through NotifyContained.
 */
#include "ui/control.h"

#include "ui/form.h"
#include "ui/ui_error.h"

namespace kovira::ui {

Control::Control(Form& form, std::u16string name, int index) : form_(form), name_(std::move(name)), index_(index) {
  form_.RegisterControl(*this);
}

Control::~Control() { form_.UnregisterControl(*this); }

void Control::Notify(Change what) const {
  if (peer_) {
    peer_->ModelChanged(what);
  } else {
    ChangedWithoutWindow(what);
  }
}

void Control::ChangedWithoutWindow(Change) const {
  if (NeedsWindow()) form_.EnsureWindow();
}

WindowHandle Control::Handle() const {
  // Making the form's window may attach a peer, so peer_ is tested again below; the result is 0
  // when there is still none.
  if (!peer_) form_.EnsureWindow();
  return peer_ ? peer_->Handle() : 0;
}

void Control::SetLeft(int v) { Move(v, top_, width_, height_); }
void Control::SetTop(int v) { Move(left_, v, width_, height_); }
void Control::SetWidth(int v) { Move(left_, top_, v, height_); }
void Control::SetHeight(int v) { Move(left_, top_, width_, v); }

void Control::Move(int left, int top, int width, int height) {
  if (width < 0) throw UiError::BadValue("Control.Move", "width", width);
  if (height < 0) throw UiError::BadValue("Control.Move", "height", height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool moved = left != left_ || top != top_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(Change::Geometry);
  // The controls inside this one stand where it stands: their windows move with it.
  if (moved) NotifyContained(Change::Geometry);
}

void Control::NotifyContained(Change what) {
  for (Control* c : form_.Controls()) {
    if (c == this) continue;
    // Climbs from each control of the form through its holders. The break gives a nested control a
    // single notice, and the climb ends because SetContainer refuses cycles.
    for (const Control* holder = c->container_; holder; holder = holder->container_) {
      if (holder == this) {
        c->Notify(what);
        break;
      }
    }
  }
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Notify(Change::Visibility);
  // Controls inside this one, and inside those, follow its visibility.
  NotifyContained(Change::Visibility);
}

bool Control::ShownInForm() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Notify(Change::Enabled);
}

void Control::SetFont(const FontSpec& font) {
  if (font == font_) return;
  font_ = font;
  Notify(Change::Font);
}

void Control::SetBackColor(std::optional<Colour> c) {
  if (c == backColor_) return;
  backColor_ = c;
  Notify(Change::Colours);
}

void Control::SetForeColor(std::optional<Colour> c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Notify(Change::Colours);
}

void Control::SetToolTipText(std::u16string text) {
  if (text == toolTip_) return;
  toolTip_ = std::move(text);
  Notify(Change::Other);
}

void Control::SetContainer(Control* container) {
  // Walks up from the new container: if A sits in B, putting B into A meets B on the way and
  // throws before container_ changes.
  for (Control* c = container; c; c = c->container_) {
    if (c == this) throw UiError("Control.SetContainer: a control cannot contain itself");
  }
  container_ = container;
  Notify(Change::Geometry);
  Notify(Change::Visibility);
}

void Control::SetFocus() {
  form_.SetActiveControl(this);
  if (peer_) peer_->FocusRequested();
}

void Control::PeerFocusChanged(bool gotFocus) {
  if (gotFocus) {
    // Recorded before the event, so an onGotFocus handler already finds this control active in the
    // form.
    form_.SetActiveControl(this);
    onGotFocus();
  } else {
    onLostFocus();
  }
}

}  // namespace kovira::ui
