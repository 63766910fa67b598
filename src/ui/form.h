#pragma once
// The form runtime: forms with their controls, one program-wide default instance per
// form class, load (implicit on first use, or explicit and hidden for the forms that
// only hold data), modeless and modal show, hide, an unload that the form can cancel,
// activation and deactivation, and the list of loaded forms in load order.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "ui/control.h"
#include "ui/ui_error.h"

namespace kovira::ui {

class MenuItem;
class Timer;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class FormBorder {
  None = 0,
  FixedSingle = 1,
  Sizable = 2,
  FixedDialog = 3,
  ToolWindow = 4,
  SizableToolWindow = 5
};
enum class FormIcon { None, Main };
// Why an unload happens: the user closed the window, or code unloaded it.
enum class UnloadReason { User, Code };

// The native window of a form.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void ModelChanged(Change what) = 0;
  virtual void Show(Form* owner) = 0;
  virtual void Hide() = 0;
  // Runs until the form is hidden or unloaded.
  virtual void RunModal(Form* owner) = 0;
  virtual void BringToFront() = 0;
  virtual void PopupMenu(MenuItem& menu) = 0;
  virtual WindowHandle Handle() const = 0;
};

// Creates the native windows of forms; without one, forms live without windows.
class FormBackend {
 public:
  virtual ~FormBackend() = default;
  virtual std::unique_ptr<FormPeer> CreatePeer(Form& form) = 0;
};

class Form {
 public:
  Form(std::u16string name, std::u16string caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Name() const { return name_; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  const std::u16string& Tag() const { return tag_; }
  void SetTag(std::u16string tag) { tag_ = std::move(tag); }
  FormIcon Icon() const { return icon_; }
  void SetIcon(FormIcon icon);
  bool VisualStyles() const { return visualStyles_; }
  void SetVisualStyles(bool on) { visualStyles_ = on; }
  FormBorder BorderStyle() const { return border_; }
  void SetBorderStyle(FormBorder border);
  // The class name of the form's window; the main window names its own so that a
  // second start of the program can find it.
  const std::u16string& WindowClassName() const { return windowClass_; }
  void SetWindowClassName(std::u16string name) { windowClass_ = std::move(name); }

  // Outer position and size in twips; setting the size raises OnResize.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void Move(int left, int top, int width, int height);
  // Inner (client) size in twips.
  int ClientWidth() const { return width_ - frameWidth_; }
  int ClientHeight() const { return height_ - frameHeight_; }
  // The outer size less the client size: frame, caption and menu bar.
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  WindowState State() const { return windowState_; }
  void SetState(WindowState state);

  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }
  bool Modal() const { return modal_; }

  // Loads the form hidden (its load handler runs once, at the first load).
  void Load();
  // Loads if needed, then shows the form modeless, owned by owner when given.
  void Show(Form* owner = nullptr);
  // Loads if needed, then shows the form modal and returns when it is hidden or unloaded.
  void ShowModal(Form* owner = nullptr);
  void Hide();
  // Unloads the form unless OnUnload cancels; true when the form was unloaded.
  bool Unload(UnloadReason reason = UnloadReason::Code);
  // Puts the visible form in front of the others.
  void BringToFront();
  // Shows a menu of this form as a context menu at the mouse position.
  void PopupMenu(MenuItem& menu);
  // Escape in the window: its shown "Cancel" button is clicked, as in a dialog of the
  // system. Nothing in a window without one.
  void UserPressedEscape();

  // Forms that stay loaded as data holders: closing them hides them, unless the
  // runtime is exiting.
  bool HidesOnClose() const { return hidesOnClose_; }
  void SetHidesOnClose(bool on) { hidesOnClose_ = on; }
  // The default instance is kept when the form unloads (its windows go), so its
  // members and control models are as they were at the next load.
  bool KeptAfterUnload() const { return keptAfterUnload_; }
  void SetKeptAfterUnload(bool on) { keptAfterUnload_ = on; }

  const std::vector<Control*>& Controls() const { return controls_; }
  // The first control of that name (and index, for control arrays), or null.
  Control* FindControl(std::u16string_view name, int index = -1) const;
  std::vector<MenuItem*> MenuItems() const;
  std::vector<Timer*> Timers() const;
  Control* ActiveControl() const { return activeControl_; }

  // The form's window; a loaded form whose window was left for later gets it now.
  WindowHandle Handle();
  FormPeer* Peer() const { return peer_.get(); }
  // Makes the window of a loaded form that has none yet (see
  // FormRuntime::SetWindowsOnDemand); nothing when it has one.
  void EnsureWindow();

  // Backend side: what the window reports. byClick: the user's click on the
  // window activated it.
  void PeerActivated(bool byClick = false);
  void PeerDeactivated();
  void PeerResized(int width, int height, int clientWidth, int clientHeight, WindowState state);
  // The window was minimised (by the user, or by the system): the form keeps its normal
  // size for the restore.
  void PeerMinimized() { windowState_ = WindowState::Minimized; }
  void PeerMoved(int left, int top);
  // The user asked to close the window (its close box, Alt+F4).
  void PeerCloseRequested();
  void NotifyMenuChanged();

  // Control side.
  void RegisterControl(Control& control);
  void UnregisterControl(Control& control);
  void SetActiveControl(Control* control) { activeControl_ = control; }

 protected:
  // The form's event procedures.
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  // Each activation of the form's window, also when the form already was the
  // program's active form (back from another program, or from a message box).
  virtual void OnWindowActivated(bool /*byClick*/) {}
  virtual void OnDeactivate() {}
  virtual void OnResize() {}
  // Set cancel to keep the form loaded.
  virtual void OnUnload(bool& cancel, UnloadReason reason) {}
  // The form's windows are gone and its instance will be released.
  virtual void OnTerminate() {}

 private:
  friend class FormRuntime;
  void ApplySize(int width, int height);
  void Notify(Change what) const;
  void ReleasePeer();
  void MakeWindow();

  std::u16string name_;
  std::u16string caption_;
  std::u16string tag_;
  std::u16string windowClass_ = u"KoviraPPForm";
  FormIcon icon_ = FormIcon::None;
  FormBorder border_ = FormBorder::Sizable;
  bool visualStyles_ = false;
  int left_ = 0, top_ = 0, width_ = 6000, height_ = 4500;
  int frameWidth_ = 240, frameHeight_ = 690;
  WindowState windowState_ = WindowState::Normal;
  bool loaded_ = false;
  bool loading_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool hidesOnClose_ = false;
  bool keptAfterUnload_ = false;
  bool unloading_ = false;
  bool makingWindow_ = false;
  std::vector<Control*> controls_;
  Control* activeControl_ = nullptr;
  std::unique_ptr<FormPeer> peer_;
};

// The program-wide state of the forms.
class FormRuntime {
 public:
  static FormRuntime& Get();

  void SetBackend(FormBackend* backend) { backend_ = backend; }
  FormBackend* Backend() const { return backend_; }

  // While on, a form loaded hidden gets its window only when the window is needed:
  // when it is shown, when its handle or a control's is asked for, or when a timer
  // of it runs. Forms that only hold data then cost no windows while they load.
  void SetWindowsOnDemand(bool on) { windowsOnDemand_ = on; }
  bool WindowsOnDemand() const { return windowsOnDemand_; }

  // The loaded forms, in the order they were loaded.
  const std::vector<Form*>& LoadedForms() const { return loaded_; }
  Form* FindLoaded(std::u16string_view name) const;
  bool IsFormLoaded(std::u16string_view name) const { return FindLoaded(name) != nullptr; }
  Form* ActiveForm() const { return active_; }

  // Without a backend, a modal form runs this instead of a message loop (tests drive
  // the dialog here); the form is hidden when it returns.
  std::function<void(Form&)> modalDriver;

  // True from the start of the program's real exit: forms that stay loaded unload then.
  bool Exiting() const { return exiting_; }
  void SetExiting(bool exiting) { exiting_ = exiting; }

  // Makes the program-wide default instance of a form class from what its constructor
  // takes (the ports the program's composition gives it), before anything asks for it.
  template <typename F, typename... Args>
  F& Make(Args&&... args) {
    auto& slot = SlotFor(std::type_index(typeid(F)));
    if (slot.form) throw std::logic_error("a form was asked for before the program made it");
    slot.form = std::make_unique<F>(std::forward<Args>(args)...);
    return static_cast<F&>(*slot.form);
  }
  // The program-wide default instance of a form class, created on first use (not loaded).
  template <typename F>
  F& Instance() {
    auto& slot = SlotFor(std::type_index(typeid(F)));
    if (!slot.form) slot.form = std::make_unique<F>();
    return static_cast<F&>(*slot.form);
  }
  // The default instance, loaded.
  template <typename F>
  F& Loaded() {
    F& form = Instance<F>();
    form.Load();
    return form;
  }
  // The default instance when it exists and is loaded, otherwise null.
  template <typename F>
  F* IfLoaded() {
    auto& slot = SlotFor(std::type_index(typeid(F)));
    return slot.form && slot.form->Loaded() ? static_cast<F*>(slot.form.get()) : nullptr;
  }

  // Frees the default instances of forms that were unloaded. Called when no handler
  // runs (the message loop's idle time), so that a form may unload itself safely.
  void ReleaseUnloaded();
  // Unloads every form without asking and drops all instances (tests).
  void Reset();

  // Form side.
  void FormLoaded(Form& form);
  void FormUnloaded(Form& form);
  void FormActivated(Form& form);
  void FormDeactivated(Form& form);
  void FormDestroyed(Form& form);

 private:
  struct Slot {
    std::type_index type;
    std::unique_ptr<Form> form;
  };
  Slot& SlotFor(std::type_index type);

  FormBackend* backend_ = nullptr;
  std::vector<Form*> loaded_;
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<Form>> released_;
  Form* active_ = nullptr;
  bool exiting_ = false;
  bool windowsOnDemand_ = false;
};

// The form's default instance, loaded on first use.
template <typename F>
F& TheForm() {
  return FormRuntime::Get().Loaded<F>();
}

// Is a form of that name loaded?
bool IsFormLoaded(std::u16string_view name);

}  // namespace kovira::ui
