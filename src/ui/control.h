#pragma once
// The base of every control model: the state a control shares with all others
// (name, index in a control array, tag, position and size in twips, visibility,
// font, colours, tool tip), the form it belongs to, the container it sits in, and
// the peer (the native window) that shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/event.h"
#include "ui/ui_types.h"

namespace kovira::ui {

class Form;

enum class ControlKind {
  Label,
  LinkLabel,
  CommandButton,
  CheckBox,
  OptionButton,
  Frame,
  TextBox,
  RichTextBox,
  ListBox,
  ComboBox,
  Grid,
  TabStrip,
  ProgressBar,
  StatusBar,
  MenuItem,
  Timer,
  Picture
};

// What changed in a model, so that its peer updates only that.
enum class Change : std::uint32_t {
  Text = 1u << 0,       // caption or text
  Value = 1u << 1,      // check state, value, position
  Items = 1u << 2,      // list items, tabs, panels
  Selection = 1u << 3,  // list index, selected tab, text selection, current cell
  Geometry = 1u << 4,
  Visibility = 1u << 5,
  Enabled = 1u << 6,
  Font = 1u << 7,
  Colours = 1u << 8,
  Cells = 1u << 9,       // grid cell texts and formats
  Structure = 1u << 10,  // grid rows, columns, widths, heights, hidden flags
  Scroll = 1u << 11,
  Redraw = 1u << 12,
  Other = 1u << 13,  // any other property (tool tip, styles, interval...)
};

// The native side of a control. The model tells it what changed; the peer calls the
// model's User... operations for what the user did.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void ModelChanged(Change what) = 0;
  virtual void FocusRequested() {}
  virtual WindowHandle Handle() const { return 0; }
};

class Control {
 public:
  // Registers the control with its form; index >= 0 marks an element of a control array.
  Control(Form& form, std::u16string name, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;

  Form& OwnerForm() const { return form_; }
  const std::u16string& Name() const { return name_; }
  int Index() const { return index_; }

  const std::u16string& Tag() const { return tag_; }
  void SetTag(std::u16string tag) { tag_ = std::move(tag); }

  // Position and size in twips, relative to the container (or the form's client area).
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void Move(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible and in a visible container.
  bool ShownInForm() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& font);
  const std::optional<Colour>& BackColor() const { return backColor_; }
  const std::optional<Colour>& ForeColor() const { return foreColor_; }
  void SetBackColor(std::optional<Colour> c);
  void SetForeColor(std::optional<Colour> c);

  const std::u16string& ToolTipText() const { return toolTip_; }
  void SetToolTipText(std::u16string text);

  // The frame or other control this one sits in (positions are relative to it).
  Control* Container() const { return container_; }
  void SetContainer(Control* container);

  // Asks the window to take the keyboard focus; the form records it as its active control.
  void SetFocus();

  Event<> onGotFocus;
  Event<> onLostFocus;

  // Backend side.
  void AttachPeer(ControlPeer* peer) { peer_ = peer; }
  ControlPeer* Peer() const { return peer_; }
  // The control's window; asking for it makes the form's window when it has none yet.
  WindowHandle Handle() const;
  // The peer reports focus arriving at or leaving the window.
  void PeerFocusChanged(bool gotFocus);

 protected:
  void Notify(Change what) const;
  // Tells the controls inside this one, at any depth, of a change of this one.
  void NotifyContained(Change what);
  // A change of a control that has no window (yet): by default nothing, but for a
  // control that works only on one (NeedsWindow), whose form then gets its window.
  virtual void ChangedWithoutWindow(Change what) const;
  // True when the control works only on a window (a running timer): a form whose
  // window was left for later gets it then.
  virtual bool NeedsWindow() const { return false; }

 private:
  Form& form_;
  std::u16string name_;
  int index_;
  std::u16string tag_;
  int left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
  bool visible_ = true;
  bool enabled_ = true;
  FontSpec font_;
  std::optional<Colour> backColor_;
  std::optional<Colour> foreColor_;
  std::u16string toolTip_;
  Control* container_ = nullptr;
  ControlPeer* peer_ = nullptr;
};

}  // namespace kovira::ui
