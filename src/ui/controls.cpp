/*
 * Implements the models of the concrete controls on top of Control. Setters such as
 * CheckBox::SetValue store the value, tell the peer through Notify and raise their event last, so
 * that handlers see the finished state. The User... operations of the text controls go the other
 * way: the window has already changed, so they update the model and raise events without
 * notifying. RichTextBox reduces RTF to plain text with PlainTextOfRtf, and StatusBar measures its
 * panel texts to find the height that wrapped ones need.
 */
#include "ui/controls.h"

#include <algorithm>

#include "shared/text_util.h"
#include "ui/form.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/ui_error.h"

namespace kovira::ui {

// ---- Label ----

Label::Label(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, std::move(name), index), caption_(std::move(caption)) {}

void Label::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void Label::SetAlignment(TextAlign a) {
  alignment_ = a;
  Notify(Change::Other);
}

void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  Notify(Change::Other);
}

void Label::SetAppearance(int a) {
  if (a == appearance_) return;
  appearance_ = a;
  Notify(Change::Font);
}

// ---- CommandButton ----

CommandButton::CommandButton(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, std::move(name), index), caption_(std::move(caption)) {}

void CommandButton::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void CommandButton::SetDefault(bool on) {
  default_ = on;
  Notify(Change::Other);
}

// ---- CheckBox ----

CheckBox::CheckBox(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, std::move(name), index), caption_(std::move(caption)) {}

void CheckBox::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void CheckBox::SetValue(int value) {
  if (value < kUnchecked || value > kGrayed) throw UiError::BadValue("CheckBox.Value", "value", value);
  // Repeating the current value raises no click, so a handler that sets the box to what it already
  // is does not call itself again.
  if (value == value_) return;
  value_ = value;
  Notify(Change::Value);
  onClick();
}

void CheckBox::UserClick() {
  if (!Enabled()) return;
  // Only an unchecked box becomes checked. A grayed one goes to unchecked, so a user's click never
  // produces the grayed state.
  value_ = value_ == kUnchecked ? kChecked : kUnchecked;
  Notify(Change::Value);
  onClick();
}

// ---- OptionButton ----

OptionButton* OptionGroup::Selected() const {
  for (OptionButton* b : buttons_) {
    if (b->Value()) return b;
  }
  // Reached when no button is on, for example after SetValue(false) on the chosen one.
  return nullptr;
}

OptionButton::OptionButton(Form& form, std::u16string name, OptionGroup& group, std::u16string caption, int index)
    : Control(form, std::move(name), index), group_(group), caption_(std::move(caption)) {
  group_.buttons_.push_back(this);
}

// The button takes itself off the group's list, so the group has to outlive its buttons.
OptionButton::~OptionButton() { std::erase(group_.buttons_, this); }

void OptionButton::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void OptionButton::SetValue(bool on) {
  if (on == value_) return;
  value_ = on;
  Notify(Change::Value);
  // Switching a button off ends here: no other button takes over and no click is raised.
  if (!on) return;
  // The others go off quietly: their peers are told, but only the newly chosen button raises
  // onClick, once the rest of the group is off.
  for (OptionButton* other : group_.buttons_) {
    if (other != this && other->value_) {
      other->value_ = false;
      other->Notify(Change::Value);
    }
  }
  onClick();
}

// ---- Frame ----

Frame::Frame(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, std::move(name), index), caption_(std::move(caption)) {}

void Frame::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Text);
}

void Frame::SetBorder(bool on) {
  border_ = on;
  Notify(Change::Other);
}

// ---- TextControl ----

void TextControl::ClampSelection() {
  // The start is clamped before the length because the length's limit depends on it: in a text of
  // 5 characters, start 8 and length 3 become 5 and 0.
  const int size = static_cast<int>(text_.size());
  selStart_ = std::clamp(selStart_, 0, size);
  selLength_ = std::clamp(selLength_, 0, size - selStart_);
}

// Text equal to the current one leaves the selection alone and raises nothing. Different text puts
// the caret at 0, since the old positions belong to text that is gone.
void TextControl::SetText(std::u16string text) {
  if (text == text_) return;
  TextReplacedByCode();
  text_ = std::move(text);
  selStart_ = 0;
  selLength_ = 0;
  Notify(Change::Text);
  onChange();
}

std::u16string TextControl::SelText() const { return text_.substr(selStart_, selLength_); }

// Setting the start drops the selected length, so a caller sets SelStart first and SelLength after
// it.
void TextControl::SetSelStart(int start) {
  CheckRange("TextBox.SelStart", "start", start, 0, static_cast<long long>(text_.size()));
  selStart_ = start;
  selLength_ = 0;
  Notify(Change::Selection);
}

void TextControl::SetSelLength(int length) {
  // The limit is what follows the start: with 10 characters and a start of 7, the length may be 3
  // at most.
  CheckRange("TextBox.SelLength", "length", length, 0, static_cast<long long>(text_.size()) - selStart_);
  selLength_ = length;
  Notify(Change::Selection);
}

// Replaces the selection, or inserts at the caret when the length is 0, and leaves the caret
// behind the new text: in "abcd" with start 1 and length 2, "XYZ" gives "aXYZd" and start 4.
// Unlike SetText, it raises onChange even when the text comes out the same.
void TextControl::SetSelText(std::u16string_view text) {
  TextReplacedByCode();
  text_.replace(selStart_, selLength_, text);
  selStart_ += static_cast<int>(text.size());
  selLength_ = 0;
  Notify(Change::Text);
  Notify(Change::Selection);
  onChange();
}

void TextControl::SetLocked(bool on) {
  locked_ = on;
  Notify(Change::Other);
}

// There is no Notify because the peer is reporting text its window already holds. The selection is
// kept as far as the new text allows.
void TextControl::UserEdited(std::u16string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ClampSelection();
  onChange();
}

void TextControl::UserEdited(std::u16string text, int selStart, int selLength) {
  if (text == text_) {
    // Only the caret or selection can have moved, so this is handled as a selection change. When
    // the text differs, onChange alone is raised.
    UserSelected(selStart, selLength);
    return;
  }
  text_ = std::move(text);
  selStart_ = selStart;
  selLength_ = selLength;
  ClampSelection();
  onChange();
}

void TextControl::UserSelected(int start, int length) {
  const int oldStart = selStart_, oldLength = selLength_;
  selStart_ = start;
  selLength_ = length;
  ClampSelection();
  // Compared after clamping, so a report that clamps to the old selection raises nothing.
  if (selStart_ != oldStart || selLength_ != oldLength) onSelChange();
}

TextBox::TextBox(Form& form, std::u16string name, int index) : TextControl(form, std::move(name), index) {}

void TextBox::SetMultiLine(bool on) {
  multiLine_ = on;
  Notify(Change::Other);
}

// ---- RichTextBox ----

RichTextBox::RichTextBox(Form& form, std::u16string name, int index) : TextControl(form, std::move(name), index) {}

void RichTextBox::SetRtf(std::string rtf) {
  // The runs hold positions in the text about to be replaced, so they are dropped first.
  runs_.clear();
  // The window loads the RTF itself; the plain text follows for the model's readers.
  std::u16string plain = PlainTextOfRtf(rtf);
  SetText(std::move(plain));
  rtf_ = std::move(rtf);
  // SetText stays silent when the plain text is unchanged, and otherwise notifies before rtf_ is
  // stored. This notice reaches the peer in both cases with the new RTF in place.
  Notify(Change::Text);
}

// Runs are appended in the order they are applied and are not merged. A later run over the same
// characters wins, which SelFontName relies on by searching from the end.
void RichTextBox::ApplySelFormat(const CharFormat& format) {
  runs_.push_back(FormatRun{SelStart(), SelLength(), format});
  Notify(Change::Font);
}

void RichTextBox::SetSelAlignment(TextAlign align) {
  runs_.push_back(FormatRun{SelStart(), SelLength(), {}, align});
  Notify(Change::Other);
}

// Asks the window first, then the recorded runs from newest to oldest, and falls back to the
// control's own font.
std::u16string RichTextBox::SelFontName() const {
  if (auto* rich = dynamic_cast<RichTextPeer*>(Peer())) {
    if (auto name = rich->SelectionFontName()) return *name;
  }
  for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
    // The end counts as inside, so a caret just behind formatted text still reports its font: a
    // run at 2 with length 3 covers starts 2 to 5.
    const bool covers = SelStart() >= it->start && SelStart() <= it->start + it->length;
    if (covers && it->format.fontName) return *it->format.fontName;
  }
  return Font().name;
}

int RichTextBox::Find(std::u16string_view text, int start, int end) const {
  const auto& all = Text();
  if (text.empty() || start < 0 || start > static_cast<int>(all.size())) return -1;
  const auto pos = all.find(text, static_cast<std::size_t>(start));
  if (pos == std::u16string::npos) return -1;
  // A negative end means no limit. The first match is also the one that ends earliest, so when it
  // passes end no later one can fit: in "abcabc", "bc" searched from 2 is found at 4 and ends at
  // 6, so an end of 5 gives -1.
  if (end >= 0 && static_cast<int>(pos + text.size()) > end) return -1;
  return static_cast<int>(pos);
}

std::vector<std::u16string> RichTextBox::DisplayLines() const {
  // Without a rich text peer the lines come from the text alone, with no wrapping to the control's
  // width.
  if (auto* rich = dynamic_cast<RichTextPeer*>(Peer())) return rich->DisplayLines();
  std::vector<std::u16string> lines;
  for (auto line : SplitLines(Text())) lines.emplace_back(line);
  return lines;
}

void RichTextBox::SetMargins(int left, int right) {
  leftMargin_ = left;
  rightMargin_ = right;
  Notify(Change::Other);
}

namespace {

const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDestination(const std::string& word) {
  static const char* const kSkipped[] = {
      "fonttbl",   "colortbl",  "stylesheet",        "info",    "pict",     "header",   "footer", "object",
      "generator", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl", "themedata"};
  for (const char* s : kSkipped) {
    if (word == s) return true;
  }
  return false;
}

}  // namespace

// Reads the RTF in one pass, with a stack holding the state of each open group. Breaks, tabs,
// escapes and ordinary characters add text unless their group is skipped; other control words add
// nothing, and raw line breaks in the source are not text.
std::u16string PlainTextOfRtf(std::string_view rtf) {
  std::u16string out;
  struct Group {
    bool skip;
    int ucSkip;
  };
  std::vector<Group> stack{{false, 1}};
  int pendingSkip = 0;  // characters to drop after a \uN
  std::size_t i = 0;
  auto emit = [&](char16_t c) {
    // Tested before the group's skip flag, so fallback characters are used up even where nothing
    // is written.
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!stack.back().skip) out.push_back(c);
  };
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      // A group starts as a copy of its parent, so a skipped destination also hides the groups
      // inside it, and the closing brace brings the outer state back.
      stack.push_back(stack.back());
      ++i;
    } else if (c == '}') {
      if (stack.size() > 1) stack.pop_back();
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= rtf.size()) break;
      const char n = rtf[i];
      if (n == '\\' || n == '{' || n == '}') {
        emit(static_cast<char16_t>(n));
        ++i;
      } else if (n == '\'') {
        const int hi = i + 1 < rtf.size() ? HexValue(rtf[i + 1]) : -1;
        const int lo = i + 2 < rtf.size() ? HexValue(rtf[i + 2]) : -1;
        i += 3;
        // An escape with a missing or bad digit adds nothing. The index has already moved past it,
        // and if that is beyond the end the loop simply stops.
        if (hi >= 0 && lo >= 0) {
          const int byte = hi * 16 + lo;
          // Bytes 0x80 to 0x9F go through the table, so \'80 gives 0x20AC. Any other byte is its
          // own code unit: \'e9 is 14 * 16 + 9, or 0xE9.
          emit(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte));
        }
      } else if (n == '*') {
        // RTF puts \* before a destination that a reader may ignore when it does not know it; here
        // the rest of such a group is always dropped.
        stack.back().skip = true;
        ++i;
      } else if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
        std::string word;
        while (i < rtf.size() && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z'))) {
          word.push_back(rtf[i++]);
        }
        // The word's parameter: a parameter longer than any RTF number is passed
        // over and the word counts as having none.
        const LeadingDecimal<std::int64_t> parameter = ReadLeadingDecimal(rtf.substr(i), DecimalSign::kMinusOnly, 9);
        i += parameter.end;
        if (parameter.end == 0 && i < rtf.size() && rtf[i] == '-') ++i;  // a hyphen alone ends the word too
        const bool hasNumber = parameter.value.has_value();
        const std::int64_t number = parameter.value.value_or(0);
        if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiter belongs to the word
        if (word == "par" || word == "line") {
          emit(u'\r');
          emit(u'\n');
        } else if (word == "tab") {
          emit(u'\t');
        } else if (word == "u" && hasNumber) {
          emit(static_cast<char16_t>(number < 0 ? number + 65536 : number));
          pendingSkip = stack.back().ucSkip;
        } else if (word == "uc" && hasNumber) {
          stack.back().ucSkip = static_cast<int>(number);
        } else if (IsDestination(word)) {
          stack.back().skip = true;
        }
      } else {
        ++i;  // other control symbols (\~, \-, \_) carry no text here
      }
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else {
      emit(static_cast<char16_t>(static_cast<unsigned char>(c)));
      ++i;
    }
  }
  return out;
}

// ---- TabStrip ----

TabStrip::TabStrip(Form& form, std::u16string name, int index) : Control(form, std::move(name), index) {}

const TabItem& TabStrip::Tab(int i) const {
  CheckRange("TabStrip.Tab", "tab", i, 0, TabCount() - 1);
  return tabs_[i];
}

void TabStrip::AddTab(std::u16string caption, std::u16string toolTip) {
  tabs_.push_back(TabItem{std::move(caption), std::move(toolTip)});
  Notify(Change::Items);
  // While nothing is selected, adding a tab selects tab 0. The peer is told, but no onClick is
  // raised.
  if (selected_ < 0) {
    selected_ = 0;
    Notify(Change::Selection);
  }
}

void TabStrip::SetTabCaption(int i, std::u16string caption) {
  CheckRange("TabStrip.TabCaption", "tab", i, 0, TabCount() - 1);
  tabs_[i].caption = std::move(caption);
  Notify(Change::Items);
}

void TabStrip::SetTabToolTip(int i, std::u16string toolTip) {
  CheckRange("TabStrip.TabToolTip", "tab", i, 0, TabCount() - 1);
  tabs_[i].toolTip = std::move(toolTip);
  Notify(Change::Items);
}

void TabStrip::SetTabVisible(int i, bool visible) {
  CheckRange("TabStrip.TabVisible", "tab", i, 0, TabCount() - 1);
  // A hidden tab stays in the list, so the indexes of the tabs after it do not shift.
  tabs_[i].visible = visible;
  Notify(Change::Items);
}

void TabStrip::SetSelectedIndex(int i) {
  CheckRange("TabStrip.SelectedIndex", "tab", i, 0, TabCount() - 1);
  if (i == selected_) return;
  selected_ = i;
  Notify(Change::Selection);
  onClick();
}

const std::vector<TabTheme>& BuiltInTabThemes() {
  // Built on the first call and then shared, so the returned reference stays valid for later
  // callers.
  static const std::vector<TabTheme> themes = {
      {u"Default", true, {}, {}, {}, {}},
      {u"Blue", false, Rgb(196, 218, 250), Rgb(0, 32, 96), Rgb(0, 84, 166), Rgb(255, 255, 255)},
      {u"Olive Green", false, Rgb(218, 226, 188), Rgb(56, 64, 24), Rgb(110, 128, 44), Rgb(255, 255, 255)},
      {u"Silver", false, Rgb(226, 226, 232), Rgb(40, 40, 48), Rgb(150, 150, 164), Rgb(255, 255, 255)},
      {u"Rose", false, Rgb(248, 214, 222), Rgb(96, 16, 40), Rgb(176, 40, 84), Rgb(255, 255, 255)},
      {u"Night", false, Rgb(64, 64, 72), Rgb(230, 230, 230), Rgb(20, 20, 24), Rgb(255, 214, 102)},
  };
  return themes;
}

void TabStrip::SetTheme(std::u16string_view name) {
  const auto& themes = Themes();
  const auto found = std::find_if(themes.begin(), themes.end(), [&](const TabTheme& t) { return t.name == name; });
  if (found == themes.end()) throw UiError::BadValue("TabStrip.Theme", "theme", 0);
  // theme_ is a position in Themes(), so the order of that list must not change while a strip uses
  // it.
  const std::size_t theme = static_cast<std::size_t>(found - themes.begin());
  if (theme == theme_) return;
  theme_ = theme;
  Notify(Change::Other);
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(Form& form, std::u16string name, int index) : Control(form, std::move(name), index) {}

void ProgressBar::SetRange(int min, int max) {
  if (max < min) throw UiError::OutOfRange("ProgressBar.Range", "max", max, min, 0x7FFFFFFF);
  min_ = min;
  max_ = max;
  // The value follows the range: 80 becomes 50 when 0 to 100 shrinks to 0 to 50. SetValue checks
  // against these bounds, so a caller widens the range before setting a larger value.
  value_ = std::clamp(value_, min_, max_);
  Notify(Change::Value);
}

void ProgressBar::SetValue(int value) {
  CheckRange("ProgressBar.Value", "value", value, min_, max_);
  if (value == value_) return;
  value_ = value;
  Notify(Change::Value);
}

// ---- StatusBar ----

StatusBar::StatusBar(Form& form, std::u16string name, int index) : Control(form, std::move(name), index) {}

void StatusBar::CheckPanel(const char* where, int i) const { CheckRange(where, "panel", i, 0, PanelCount() - 1); }

const StatusPanel& StatusBar::Panel(int i) const {
  CheckPanel("StatusBar.Panel", i);
  return panels_[i];
}

void StatusBar::AddPanel(StatusPanel panel) {
  panels_.push_back(std::move(panel));
  Notify(Change::Items);
}

void StatusBar::SetPanelText(int i, std::u16string text) {
  CheckPanel("StatusBar.PanelText", i);
  panels_[i].text = std::move(text);
  Notify(Change::Items);
}

void StatusBar::SetPanelWidth(int i, int width) {
  CheckPanel("StatusBar.PanelWidth", i);
  if (width < 0) throw UiError::BadValue("StatusBar.PanelWidth", "width", width);
  panels_[i].width = width;
  Notify(Change::Items);
}

void StatusBar::SetPanelAutoSize(int i, int mode) {
  CheckPanel("StatusBar.PanelAutoSize", i);
  CheckRange("StatusBar.PanelAutoSize", "mode", mode, 0, 2);
  panels_[i].autoSize = mode;
  Notify(Change::Items);
}

void StatusBar::SetPanelAlignment(int i, TextAlign alignment) {
  CheckPanel("StatusBar.PanelAlignment", i);
  panels_[i].alignment = alignment;
  Notify(Change::Items);
}

void StatusBar::SetPanelBold(int i, bool bold) {
  CheckPanel("StatusBar.PanelBold", i);
  panels_[i].bold = bold;
  Notify(Change::Items);
}

void StatusBar::SetPanelWraps(int i, bool wraps) {
  CheckPanel("StatusBar.PanelWraps", i);
  panels_[i].wraps = wraps;
  Notify(Change::Items);
}

FontSpec StatusBar::PanelFont(const StatusPanel& panel) const {
  FontSpec font = Font();
  // A panel can add bold to the bar's font but cannot take it away.
  font.bold = font.bold || panel.bold;
  return font;
}

int StatusBar::FittedWidth(const StatusPanel& panel) const {
  return Platform().measurer->Measure(panel.text, PanelFont(panel), 0).width + StatusPanel::kMarginTwips;
}

int StatusBar::PanelsWidth() const {
  int width = 0;
  for (const StatusPanel& panel : panels_) {
    // Mode 2 counts the width the text needs and mode 0 the fixed width. Mode 1 has no width of
    // its own here and adds nothing.
    if (panel.autoSize == 2) {
      width += FittedWidth(panel);
    } else if (panel.autoSize == 0) {
      width += panel.width;
    }
  }
  return width;
}

// Finds how many lines the text of panel i takes at this bar width. The text gets what the other
// panels, the scroll bar allowance and the margin leave over: 6000 less 2000 for the others and
// 300 for the rest is 3700.
int StatusBar::PanelLinesAt(int i, int barWidth) const {
  CheckPanel("StatusBar.PanelLines", i);
  const StatusPanel& panel = panels_[i];
  if (!panel.wraps || panel.text.empty()) return 1;
  // PanelsWidth counts this panel too, so its own share is taken off again by the same mode rules.
  const int others = PanelsWidth() - (panel.autoSize == 2 ? FittedWidth(panel) : panel.autoSize == 0 ? panel.width : 0);
  const int room = barWidth - others - ScrollBarSizeTwips() - StatusPanel::kMarginTwips;
  const TextMeasurer& measurer = *Platform().measurer;
  const FontSpec font = PanelFont(panel);
  // With no room left the answer is one line, which also keeps a zero or negative width out of the
  // wrapped measurement below.
  if (room <= 0 || measurer.Measure(panel.text, font, 0).width <= room) return 1;
  // Kept at 1 or more because it is the divisor below.
  const int lineHeight = std::max(1, measurer.Measure(u"Ag", font, 0).height);
  const int height = measurer.Measure(panel.text, font, room).height;
  // Rounds up so that a partly filled line counts: a height of 500 with lines of 240 gives 739 /
  // 240, which is 3.
  return std::max(1, (height + lineHeight - 1) / lineHeight);
}

// The panel needing the most height decides, as the panels' heights are not added up. With oneLine
// 300, a panel of three lines of 240 needs 300 + 2 * 240 = 780; the result is never below oneLine.
int StatusBar::HeightAt(int barWidth, int oneLine) const {
  int height = oneLine;
  for (int i = 0; i < PanelCount(); ++i) {
    const int lines = PanelLinesAt(i, barWidth);
    if (lines > 1) {
      const int lineHeight = Platform().measurer->Measure(u"Ag", PanelFont(panels_[i]), 0).height;
      height = std::max(height, oneLine + (lines - 1) * lineHeight);
    }
  }
  return height;
}

}  // namespace kovira::ui
