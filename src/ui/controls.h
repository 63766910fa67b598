#pragma once
// The simple control models. Setting a value from code raises the same event a user's
// action raises (a check box's click, an option button's click, a tab's click): the
// handlers of the program rely on it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace kovira::ui {

class Label : public Control {
 public:
  Label(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
  ControlKind Kind() const override { return ControlKind::Label; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  // The look of the label (0 normal; other numbers are hover looks of link labels).
  int Appearance() const { return appearance_; }
  void SetAppearance(int a);

  void UserClick() {
    if (Enabled()) onClick();
  }
  void UserMouseEnter() { onMouseEnter(); }
  void UserMouseLeave() { onMouseLeave(); }

  Event<> onClick;
  Event<> onMouseEnter;
  Event<> onMouseLeave;

 private:
  std::u16string caption_;
  TextAlign alignment_ = TextAlign::Left;
  bool wordWrap_ = true;
  int appearance_ = 0;
};

// A label drawn as a link, with the hand pointer.
class LinkLabel : public Label {
 public:
  using Label::Label;
  ControlKind Kind() const override { return ControlKind::LinkLabel; }
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
  ControlKind Kind() const override { return ControlKind::CommandButton; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  bool IsDefault() const { return default_; }
  void SetDefault(bool on);

  // Runs the click handler (the button's value set from code).
  void Click() { onClick(); }
  void UserClick() {
    if (Enabled()) onClick();
  }
  // A mouse button pressed on the button and let go again (also outside it, or when
  // the button loses the mouse): for actions that last as long as the press.
  void UserMouseDown(MouseButton button) {
    if (Enabled()) onMouseDown(static_cast<int>(button));
  }
  void UserMouseUp(MouseButton button) { onMouseUp(static_cast<int>(button)); }

  Event<> onClick;
  // (button): the MouseButton pressed or let go.
  Event<int> onMouseDown;
  Event<int> onMouseUp;

 private:
  std::u16string caption_;
  bool default_ = false;
};

class CheckBox : public Control {
 public:
  static constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;

  CheckBox(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
  ControlKind Kind() const override { return ControlKind::CheckBox; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);

  int Value() const { return value_; }
  // 0, 1 or 2; a change runs the click handler.
  void SetValue(int value);
  // The user's click: 0 becomes 1, 1 and 2 become 0; the click handler runs.
  void UserClick();

  Event<> onClick;

 private:
  std::u16string caption_;
  int value_ = kUnchecked;
};

class OptionButton;

// The option buttons of one container: at most one of them is on.
class OptionGroup {
 public:
  const std::vector<OptionButton*>& Buttons() const { return buttons_; }
  OptionButton* Selected() const;

 private:
  friend class OptionButton;
  std::vector<OptionButton*> buttons_;
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::u16string name, OptionGroup& group, std::u16string caption = {}, int index = -1);
  ~OptionButton() override;
  ControlKind Kind() const override { return ControlKind::OptionButton; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  OptionGroup& Group() const { return group_; }

  bool Value() const { return value_; }
  // Turning an option on turns the others of its group off and runs its click handler.
  void SetValue(bool on);
  void UserClick() {
    if (Enabled()) SetValue(true);
  }

  Event<> onClick;

 private:
  OptionGroup& group_;
  std::u16string caption_;
  bool value_ = false;
};

// A container with an optional caption and border (frames and picture panels).
class Frame : public Control {
 public:
  Frame(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
  ControlKind Kind() const override { return ControlKind::Frame; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  bool Border() const { return border_; }
  void SetBorder(bool on);

 private:
  std::u16string caption_;
  bool border_ = true;
};

// Text selection shared by the text boxes: start and length in UTF-16 units.
class TextControl : public Control {
 public:
  using Control::Control;

  const std::u16string& Text() const { return text_; }
  // Replaces the text; the change handler runs when it differs.
  void SetText(std::u16string text);
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  std::u16string SelText() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  // Replaces the selected text and puts the caret after it.
  void SetSelText(std::u16string_view text);
  bool Locked() const { return locked_; }
  void SetLocked(bool on);

  // What the peer reports: the user's edits and selection.
  void UserEdited(std::u16string text);
  // The same with the caret where the edit left it, known before the change handler runs.
  void UserEdited(std::u16string text, int selStart, int selLength);
  void UserSelected(int start, int length);
  // A typed character, before the control inserts it; set it to 0 to swallow it.
  void UserKeyPress(char16_t& key) { onKeyPress(key); }
  // A key pressed (a virtual-key code, as Delete, that may type no character), before
  // the control acts on it; shift: 1 Shift, 2 Ctrl, 4 Alt.
  void UserKeyDown(int key, int shift) { onKeyDown(key, shift); }

  Event<> onChange;
  Event<char16_t&> onKeyPress;
  // (key, shift)
  Event<int, int> onKeyDown;
  // The user moved the caret or the selection.
  Event<> onSelChange;

 protected:
  // Code replaced some or all of the text (SetText, SetSelText).
  virtual void TextReplacedByCode() {}

 private:
  void ClampSelection();
  std::u16string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  bool locked_ = false;
};

class TextBox : public TextControl {
 public:
  TextBox(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::TextBox; }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on);

 private:
  bool multiLine_ = false;
};

// Character formatting of a span of rich text; unset members leave the span's own.
struct CharFormat {
  std::optional<bool> bold, italic, underline;
  std::optional<Colour> color;
  std::optional<std::u16string> fontName;
  std::optional<double> fontSize;
};

struct FormatRun {
  int start = 0;
  int length = 0;
  CharFormat format;
  // The alignment of the paragraphs the run touches, when it sets one.
  std::optional<TextAlign> alignment;
};

// The rich text box's native side answers what only the real control knows.
class RichTextPeer : public ControlPeer {
 public:
  // The font the control uses at the selection (after its own font fallback).
  virtual std::optional<std::u16string> SelectionFontName() const = 0;
  // The display lines (after wrapping at the control's width).
  virtual std::vector<std::u16string> DisplayLines() const = 0;
};

class RichTextBox : public TextControl {
 public:
  RichTextBox(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::RichTextBox; }

  // Rich text content: the RTF is shown by the window; the model keeps its plain text.
  void SetRtf(std::string rtf);
  const std::string& Rtf() const { return rtf_; }

  // Formatting applied to the selection, kept as runs for the window to apply:
  // characters' formats, or the alignment of the paragraphs the selection touches.
  void ApplySelFormat(const CharFormat& format);
  void SetSelAlignment(TextAlign align);
  const std::vector<FormatRun>& Runs() const { return runs_; }
  // The font name at the selection: the window's answer, else the last run that sets
  // one over the selection start, else the control's font.
  std::u16string SelFontName() const;

  // The first occurrence of text at or after start (before end when end >= 0), exact
  // case; -1 when absent.
  int Find(std::u16string_view text, int start = 0, int end = -1) const;
  std::vector<std::u16string> DisplayLines() const;

  int LeftMargin() const { return leftMargin_; }
  int RightMargin() const { return rightMargin_; }
  void SetMargins(int left, int right);

 protected:
  // Text set by code replaces the loaded rich text: the window must not show it again.
  void TextReplacedByCode() override { rtf_.clear(); }

 public:
  // A link clicked (the mouse message, the link's start and end).
  void UserLink(int message, int start, int end) { onLink(message, start, end); }
  // A click in the box (the left button let go over it).
  void UserClick() {
    if (Enabled()) onClick();
  }

  Event<int, int, int> onLink;
  Event<> onClick;

 private:
  std::string rtf_;
  std::vector<FormatRun> runs_;
  int leftMargin_ = 0;
  int rightMargin_ = 0;
};

// Plain text of an RTF document: control words and destinations dropped, \par and
// \line as CR LF, \'hh as Windows-1252, \uN as UTF-16.
std::u16string PlainTextOfRtf(std::string_view rtf);

// A look of the tab strip: the system's own, or colours of its own for the tabs and
// for the selected tab.
struct TabTheme {
  std::u16string name;
  bool systemLook = false;  // the system draws the tabs; the colours are unused
  Colour face;
  Colour text;
  Colour selectedFace;
  Colour selectedText;
};

// The tab strip's built-in themes, "Default" (the system's look) first.
const std::vector<TabTheme>& BuiltInTabThemes();

struct TabItem {
  std::u16string caption;
  std::u16string toolTip;
  bool visible = true;  // a hidden tab keeps its index but shows no tab
};

class TabStrip : public Control {
 public:
  TabStrip(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::TabStrip; }

  int TabCount() const { return static_cast<int>(tabs_.size()); }
  const TabItem& Tab(int i) const;
  void AddTab(std::u16string caption, std::u16string toolTip = {});
  void SetTabCaption(int i, std::u16string caption);
  void SetTabToolTip(int i, std::u16string toolTip);
  void SetTabVisible(int i, bool visible);

  int SelectedIndex() const { return selected_; }
  // Selecting another tab runs the click handler.
  void SetSelectedIndex(int i);
  void UserSelect(int i) { SetSelectedIndex(i); }

  // The themes the strip can take (the built-in ones) and the one it shows.
  const std::vector<TabTheme>& Themes() const { return BuiltInTabThemes(); }
  const TabTheme& CurrentTheme() const { return Themes()[theme_]; }
  const std::u16string& Theme() const { return CurrentTheme().name; }
  // Takes the theme of that name; a name of no theme is an error and changes nothing.
  void SetTheme(std::u16string_view name);

  Event<> onClick;

 private:
  std::vector<TabItem> tabs_;
  int selected_ = -1;
  std::size_t theme_ = 0;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::ProgressBar; }

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  void SetRange(int min, int max);
  void SetValue(int value);

 private:
  int min_ = 0, max_ = 100, value_ = 0;
};

struct StatusPanel {
  std::u16string text;
  int width = 1440;  // twips
  int autoSize = 0;  // 0 fixed, 1 takes the spare room, 2 fits its text
  TextAlign alignment = TextAlign::Left;
  bool bold = false;
  // Its text breaks into lines within the room the other panels leave it, when it does
  // not fit there on one line (the bar is then as tall as the lines: HeightAt).
  bool wraps = false;
  // What a panel fitted to its text takes beside it: its edges and margins (twips).
  static constexpr int kMarginTwips = 180;
};

class StatusBar : public Control {
 public:
  StatusBar(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::StatusBar; }

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  const StatusPanel& Panel(int i) const;
  void AddPanel(StatusPanel panel);
  void SetPanelText(int i, std::u16string text);
  void SetPanelWidth(int i, int width);
  void SetPanelAutoSize(int i, int mode);
  void SetPanelAlignment(int i, TextAlign alignment);
  void SetPanelBold(int i, bool bold);
  void SetPanelWraps(int i, bool wraps);
  void UserPanelClick(int i) { onPanelClick(i); }
  // The width (twips) the panels need side by side: fixed ones their own, fitted ones
  // their text's in their font and margins; one that takes the spare room none.
  int PanelsWidth() const;
  // The lines a wrapping panel's text takes when the bar is that wide (twips, the size
  // grip included): 1 when it fits beside the others.
  int PanelLinesAt(int i, int barWidth) const;
  // The bar's height at that width: oneLine, and a line of its font more for each line
  // that a wrapping panel takes beyond its first.
  int HeightAt(int barWidth, int oneLine) const;

  Event<int> onPanelClick;

 private:
  void CheckPanel(const char* where, int i) const;
  FontSpec PanelFont(const StatusPanel& panel) const;
  // A panel's width fitted to its text on one line, with its margins.
  int FittedWidth(const StatusPanel& panel) const;
  std::vector<StatusPanel> panels_;
};

}  // namespace kovira::ui
