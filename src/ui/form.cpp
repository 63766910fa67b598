/*
 * Keeps each form's state in the model and mirrors it to a native window when there is one;
 * without a window the same calls still work on the model. Loading registers the form with the
 * runtime, makes its window unless windows are on demand, and then runs the load handler.
 * Unloading asks the form first, then drops the window and hands a default instance to the
 * runtime, which parks it until idle time. Changes from code go to the peer, while the Peer
 * functions take in what the window reports without notifying it again.
 */
#include "ui/form.h"

#include <algorithm>

#include "shared/startup_profile.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/text_compare.h"
#include "ui/timer.h"

namespace kovira::ui {

Form::Form(std::u16string name, std::u16string caption) : name_(std::move(name)), caption_(std::move(caption)) {}

Form::~Form() {
  ReleasePeer();
  FormRuntime::Get().FormDestroyed(*this);
}

void Form::Notify(Change what) const {
  if (peer_) peer_->ModelChanged(what);
}

void Form::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void Form::SetIcon(FormIcon icon) {
  icon_ = icon;
  Notify(Change::Other);
}

void Form::SetBorderStyle(FormBorder border) {
  border_ = border;
  Notify(Change::Other);
}

void Form::SetLeft(int v) { Move(v, top_, width_, height_); }
void Form::SetTop(int v) { Move(left_, v, width_, height_); }
void Form::SetWidth(int v) { Move(left_, top_, v, height_); }
void Form::SetHeight(int v) { Move(left_, top_, width_, v); }

void Form::Move(int left, int top, int width, int height) {
  // Both sizes are checked before anything is stored, so a refused move leaves the form as it was.
  if (width < 0) throw UiError::BadValue("Form.Move", "width", width);
  if (height < 0) throw UiError::BadValue("Form.Move", "height", height);
  const bool moved = left != left_ || top != top_;
  left_ = left;
  top_ = top;
  // A new size tells the peer about the position too, with one notification, and raises OnResize;
  // a move alone, say left 0 to 100 at the same size, only notifies.
  if (width != width_ || height != height_) {
    ApplySize(width, height);
  } else if (moved) {
    Notify(Change::Geometry);
  }
}

void Form::ApplySize(int width, int height) {
  width_ = width;
  height_ = height;
  Notify(Change::Geometry);
  OnResize();
}

void Form::SetState(WindowState state) {
  if (state == windowState_) return;
  windowState_ = state;
  Notify(Change::Geometry);
  OnResize();
}

void Form::Load() {
  // loading_ still blocks a nested load when the load handler has unloaded the form and loaded_ is
  // false again.
  if (loaded_ || loading_) return;
  loading_ = true;
  // Set before the handler runs, so that code in it asking for this form gets it instead of
  // loading it again.
  loaded_ = true;
  FormRuntime& runtime = FormRuntime::Get();
  runtime.FormLoaded(*this);
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  const startup_profile::Step profiled("form load: ", name_);
  if (!runtime.WindowsOnDemand()) MakeWindow();
  OnLoad();
}

void Form::MakeWindow() {
  FormBackend* backend = FormRuntime::Get().Backend();
  // peer_ stays null until CreatePeer returns; makingWindow_ keeps a request for the handle during
  // creation from making a second window. Such a request gets 0.
  if (!backend || peer_ || makingWindow_) return;
  makingWindow_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{makingWindow_};
  const startup_profile::Step window("window");
  peer_ = backend->CreatePeer(*this);
}

void Form::EnsureWindow() {
  if (!loaded_ || peer_) return;
  // The form laid itself out for the frame it had to assume; the new window reports
  // the real one (PeerResized), and the layout follows from there.
  MakeWindow();
}

WindowHandle Form::Handle() {
  EnsureWindow();
  return peer_ ? peer_->Handle() : 0;
}

void Form::Show(Form* owner) {
  Load();
  if (!loaded_) return;  // the load handler unloaded the form
  EnsureWindow();
  visible_ = true;
  if (peer_) {
    peer_->Show(owner);
  } else {
    // With no window to report the activation, the runtime is told directly.
    FormRuntime::Get().FormActivated(*this);
  }
}

void Form::ShowModal(Form* owner) {
  Load();
  if (!loaded_) return;
  EnsureWindow();
  modal_ = true;
  visible_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{modal_};
  if (peer_) {
    peer_->RunModal(owner);
  } else {
    FormRuntime::Get().FormActivated(*this);
    if (FormRuntime::Get().modalDriver) FormRuntime::Get().modalDriver(*this);
    // The driver may have hidden or unloaded the form itself.
    if (loaded_ && visible_) Hide();
  }
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (peer_) peer_->Hide();
}

bool Form::Unload(UnloadReason reason) {
  if (!loaded_) return true;
  // A nested call from the unload handler must not run that handler again.
  if (unloading_) return false;
  const bool keep = hidesOnClose_ && !FormRuntime::Get().Exiting();
  // The handler receives cancel already true for a form that hides on close, and may clear it to
  // unload the form for real. If it stays true the form is hidden; a cancel by the handler of
  // another form leaves that one showing.
  bool cancel = keep;
  unloading_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{unloading_};
  OnUnload(cancel, reason);
  if (cancel) {
    if (keep) Hide();
    return false;
  }
  visible_ = false;
  ReleasePeer();
  loaded_ = false;
  activeControl_ = nullptr;
  // A default instance is moved to the released list here, not destroyed, so OnTerminate and the
  // callers up the stack still have a live object.
  FormRuntime::Get().FormUnloaded(*this);
  OnTerminate();
  return true;
}

void Form::BringToFront() {
  if (peer_ && visible_) peer_->BringToFront();
}

void Form::PopupMenu(MenuItem& menu) {
  if (&menu.OwnerForm() != this) throw UiError("Form.PopupMenu: the menu belongs to another form");
  EnsureWindow();
  if (peer_) peer_->PopupMenu(menu);
}

void Form::UserPressedEscape() {
  for (Control* c : controls_) {
    if (c->Kind() != ControlKind::CommandButton || !c->ShownInForm()) continue;
    auto& button = static_cast<CommandButton&>(*c);
    std::u16string caption = button.Caption();
    // "&Cancel" and "Cancel" both match.
    std::erase(caption, u'&');  // an access key's mark
    if (EqualsIgnoreCase(caption, u"Cancel")) {
      button.UserClick();
      // The first match ends the search even if it is disabled and ignores the click. Leaving at
      // once also keeps the loop off controls_ after a handler that may have changed it.
      return;
    }
  }
}

// peer_ is already null while the windows are destroyed, so a change made meanwhile notifies
// nobody.
void Form::ReleasePeer() {
  // The peer's destructor destroys the windows and detaches the control peers.
  auto peer = std::move(peer_);
  peer.reset();
}

Control* Form::FindControl(std::u16string_view name, int index) const {
  for (Control* c : controls_) {
    if (EqualsIgnoreCase(c->Name(), name) && (index < 0 || c->Index() == index)) return c;
  }
  return nullptr;
}

std::vector<MenuItem*> Form::MenuItems() const {
  std::vector<MenuItem*> items;
  for (Control* c : controls_) {
    if (c->Kind() == ControlKind::MenuItem) items.push_back(static_cast<MenuItem*>(c));
  }
  return items;
}

std::vector<Timer*> Form::Timers() const {
  std::vector<Timer*> timers;
  for (Control* c : controls_) {
    if (c->Kind() == ControlKind::Timer) timers.push_back(static_cast<Timer*>(c));
  }
  return timers;
}

void Form::PeerActivated(bool byClick) {
  // Runs at each activation; OnActivate follows only if another form, or none, was active.
  OnWindowActivated(byClick);
  FormRuntime::Get().FormActivated(*this);
}
void Form::PeerDeactivated() { FormRuntime::Get().FormDeactivated(*this); }

void Form::PeerResized(int width, int height, int clientWidth, int clientHeight, WindowState state) {
  // A menu bar that comes or goes changes the client area alone: the controls that
  // follow the client area's size must know it as much as a change of the window's.
  const bool sameFrame = frameWidth_ == width - clientWidth && frameHeight_ == height - clientHeight;
  frameWidth_ = width - clientWidth;
  frameHeight_ = height - clientHeight;
  // For example, a 4500 high window with a 3810 client area has a frame of 690. A menu bar taking
  // 300 leaves 3510 and makes the frame 990, so OnResize runs though the outer size is the same.
  if (sameFrame && width == width_ && height == height_ && state == windowState_) return;
  width_ = width;
  height_ = height;
  windowState_ = state;
  OnResize();
}

void Form::PeerMoved(int left, int top) {
  left_ = left;
  top_ = top;
}

void Form::PeerCloseRequested() { Unload(UnloadReason::User); }

void Form::NotifyMenuChanged() { Notify(Change::Items); }

void Form::RegisterControl(Control& control) { controls_.push_back(&control); }

void Form::UnregisterControl(Control& control) {
  std::erase(controls_, &control);
  if (activeControl_ == &control) activeControl_ = nullptr;
}

// ---- FormRuntime ----

FormRuntime& FormRuntime::Get() {
  static FormRuntime runtime;
  return runtime;
}

Form* FormRuntime::FindLoaded(std::u16string_view name) const {
  for (Form* f : loaded_) {
    if (EqualsIgnoreCase(f->Name(), name)) return f;
  }
  return nullptr;
}

FormRuntime::Slot& FormRuntime::SlotFor(std::type_index type) {
  for (auto& slot : slots_) {
    if (slot.type == type) return slot;
  }
  // A new type gets a slot with no form; callers take the null as "not made yet".
  slots_.push_back(Slot{type, nullptr});
  return slots_.back();
}

void FormRuntime::ReleaseUnloaded() { released_.clear(); }

void FormRuntime::Reset() {
  // Works on a copy, as releasing a window may lead to changes in loaded_.
  for (Form* f : std::vector<Form*>(loaded_)) {
    f->ReleasePeer();
    f->loaded_ = false;
    f->visible_ = false;
  }
  loaded_.clear();
  active_ = nullptr;
  // The forms are destroyed from a local list, so their destructors find the runtime's own list
  // already empty.
  auto slots = std::move(slots_);
  slots_.clear();
  slots.clear();
  released_.clear();
  exiting_ = false;
  windowsOnDemand_ = false;
  modalDriver = nullptr;
}

void FormRuntime::FormLoaded(Form& form) {
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) loaded_.push_back(&form);
}

void FormRuntime::FormUnloaded(Form& form) {
  std::erase(loaded_, &form);
  if (active_ == &form) active_ = nullptr;
  // A kept form stays in its slot, so the next load finds the same object and its state.
  if (form.KeptAfterUnload()) return;
  // The default instance is released later, when no handler of it can be running.
  for (auto& slot : slots_) {
    // The emptied slot lets the next request build a fresh form while the old one still waits. A
    // form that is no default instance matches no slot and stays with its owner.
    if (slot.form.get() == &form) released_.push_back(std::move(slot.form));
  }
}

void FormRuntime::FormActivated(Form& form) {
  if (active_ == &form) return;
  Form* previous = active_;
  active_ = &form;
  if (previous) previous->OnDeactivate();
  // The previous form's OnDeactivate may have activated another form or unloaded this one; then
  // this activation is out of date and is dropped.
  if (active_ == &form) form.OnActivate();
}

void FormRuntime::FormDeactivated(Form& form) {
  // Leaving the program is no deactivation: only another form of the program
  // taking over is (FormActivated).
  (void)form;
}

void FormRuntime::FormDestroyed(Form& form) {
  // Covers forms destroyed without an unload, whose pointers would otherwise dangle here.
  std::erase(loaded_, &form);
  if (active_ == &form) active_ = nullptr;
}

bool IsFormLoaded(std::u16string_view name) { return FormRuntime::Get().IsFormLoaded(name); }

}  // namespace kovira::ui
