/*
 * Shows the characters of a chosen font in a grid, with search, a preview and the numbers of the
 * current character. Choosing a row of the font list, or clicking an option button, leads through
 * fontGrid_CellClick to DetectFontChars, which gathers the BMP characters and may start a separate
 * program for the rest. ContinueDetection then fills the grid, at once or from a timer tick when
 * that program has ended. Until then detectingChars_ turns away further choices, while other flags
 * keep handlers from answering changes that code itself makes. Searches end in
 * ScrollFoundCellIntoView, which refreshes the preview through charGrid_EnterCell.
 */
#include "fonttools/font_character_viewer.h"

#include <algorithm>
#include <cmath>

#include "fonttools/char_view_services.h"
#include "fonttools/glyph_lister.h"
#include "shared/clipboard.h"
#include "shared/clock.h"
#include "shared/code_points.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "shared/file_system.h"
#include "forms/font_families.h"
#include "shared/msgbox.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/desktop.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "shared/text_util.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

namespace {

constexpr std::u16string_view kListerFailedMessage =
    u"Unable to fetch characters other than those in BMP (Basic Multilingual Plane) for this font, in a "
    u"reasonably quick time. So, please do try some time later.";

constexpr std::u16string_view kUntickBmpQuestion =
    u"PLEASE READ THE FOLLOWING:\r\n\r\nAs mentioned in the 'Help' documentation of this tool, as of now, unticking "
    u"this option \"may\" result in display of one or more error messages in your system, before the processing "
    u"takes effect. The processing also would be somewhat slower, even if no error messages are displayed.\r\n\r\n"
    u"So, is it okay to keep this option unticked? Yes/No? If you choose 'NO', this option will remain ticked and you "
    u"shall not encounter the display of the aforesaid error messages. The processing also will remain fast.";

// Windows holds a face name in 32 units with the closing null, so 31 are left for the name. A
// longer name is cut, a shorter one comes back whole.
std::u16string First31(std::u16string_view name) { return std::u16string(name.substr(0, 31)); }

ui::Desktop& Desk() { return Service<ui::Desktop>::Get(); }

// How often the window looks at the glyph lister while it waits.
constexpr int kListerPollMs = 50;

// Sets a flag for the scope (guards against handlers that code itself raises).
class FlagScope {
 public:
  // The former value is kept, not assumed false: a scope opened inside another on the same flag
  // leaves it true until the outer one ends.
  explicit FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = was_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

int TextHeightTwips(std::u16string_view text, const ui::FontSpec& font) {
  return ui::Platform().measurer->Measure(text, font, 0).height;
}

// The number in a search box: an optional sign, digits and an optional fraction,
// blanks around; nothing for any other text.
std::optional<double> NumberInBox(std::u16string_view text) { return ParseDecimalFraction(TrimSpaces(text)); }

// Upper-case hex padded to at least four digits: 65 gives 0041 and 0x1F600 gives 1F600. For 0 the
// first loop adds nothing and the padding alone makes 0000. The cast to unsigned makes the shift
// bring in zeros, so the loop also ends for a negative value.
std::u16string HexDigits(std::int32_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  for (std::uint32_t v = static_cast<std::uint32_t>(value); v != 0; v >>= 4) out.insert(out.begin(), kDigits[v & 15]);
  while (out.size() < 4) out.insert(out.begin(), u'0');
  return out;
}

}  // namespace

FontCharacterViewer::FontCharacterViewer() : Form(u"kvtv", u"Dirad Azad Ivurur") {
  SetWidth(15000);
  SetHeight(10500);
  mniFromBmpOnly.SetChecked(true);
  optConsolidated.SetValue(true);
  optUnicode.SetValue(true);
  tFont.SetText(u"Font Name");
  tUnival.SetText(u"65");
  rtbUniChar.SetText(u"A");
  rtbChar.SetLocked(true);
  rtbUniCharHas.SetLocked(true);
  tHex.SetMultiLine(true);
  tHex.SetLocked(true);
  fontGrid.SetFixedRows(0);
  fontGrid.SetFixedCols(0);
  fontGrid.SetSelectionMode(ui::SelectionMode::ByRow);
  fontGrid.SetColWidthMin(240);
  fontGrid.SetFocusRect(false);
  fontGrid.SetExtendLastCol(true);
  charGrid.SetRowHeightMin(72);
  charGrid.SetWordWrap(true);
  LayOutControls();
  // Connected last, so that the texts and options set above reach none of these handlers while the
  // window is still being built.
  ConnectHandlers();
}

void FontCharacterViewer::LayOutControls() {
  // The font list is wide enough for long family names, each shown in its own face.
  fraFontsArea.Move(10860, 120, 3900, 7800);
  // Positions of the contained controls count from the frame's corner: chkEnglish at 120 lies 120
  // twips right of the frame's own left edge at 10860.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&chkEnglish, &tFont, &fontGrid, &lblFonts}) {
    c->SetContainer(&fraFontsArea);
  }
  chkEnglish.Move(120, 240, 3660, 300);
  tFont.Move(120, 600, 3660, 315);
  fontGrid.Move(120, 1000, 3660, 6300);
  lblFonts.Move(120, 7400, 3660, 255);
  charGrid.Move(120, 120, 10620, 7680);
  fraSuperb.Move(120, 8040, 14640, 1900);
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &lblChars, &rtbChar, &tHex, &lblChangeFontSize, &lSize, &lblDisplay, &fraDisplay, &fraEncoding,
           &lblSrchNumber, &lblSrchChar, &lblSrchHas, &tUnival, &rtbUniChar, &rtbUniCharHas, &bwFirst, &bwPrev, &bwNext,
           &bwLast, &bCopy}) {
    c->SetContainer(&fraSuperb);
  }
  rtbChar.Move(120, 240, 1200, 1200);
  tHex.Move(1440, 240, 1500, 900);
  lblChars.Move(1440, 1200, 1560, 255);  // up to the size list, not under it
  lblChangeFontSize.Move(3120, 240, 2040, 255);
  lSize.Move(3120, 500, 900, 1200);
  lblDisplay.Move(5190, 240, 2400, 255);
  fraDisplay.Move(5190, 500, 1560, 1200);
  fraEncoding.Move(6810, 500, 1560, 1200);
  // The two pairs of options sit in frames of their own, because one option of each pair is on at
  // the same time: the constructor sets both optConsolidated and optUnicode.
  optConsolidated.SetContainer(&fraDisplay);
  optPositional.SetContainer(&fraDisplay);
  optUnicode.SetContainer(&fraEncoding);
  optWin1252.SetContainer(&fraEncoding);
  optConsolidated.Move(120, 300, 1380, 300);
  optPositional.Move(120, 700, 1380, 300);
  optUnicode.Move(120, 300, 1380, 300);
  optWin1252.Move(120, 700, 1380, 300);
  lblSrchNumber.Move(8400, 240, 1800, 255);
  tUnival.Move(8400, 500, 1500, 315);
  lblSrchChar.Move(10320, 240, 1800, 255);
  rtbUniChar.Move(10320, 500, 1500, 400);
  lblSrchHas.Move(12240, 240, 2200, 255);
  rtbUniCharHas.Move(12240, 500, 2200, 400);
  bwFirst.Move(8400, 1080, 750, 375);
  bwPrev.Move(9210, 1080, 750, 375);
  bwNext.Move(10020, 1080, 750, 375);
  bwLast.Move(10830, 1080, 750, 375);
  bCopy.Move(11640, 1080, 2880, 375);
}

void FontCharacterViewer::ConnectHandlers() {
  // One click on another row both moves the current cell and clicks it: the font is
  // detected once, when the current cell changes.
  fontGrid.onMouseDown.Connect([this](int, int, int, int) { fontChosenByThisClick_ = false; });
  // A click on the row that is already current brings no row change, so the flag is still false
  // from the mouse-down and the click detects the font again. After a change to another row the
  // flag is true and the click is swallowed once.
  fontGrid.onCellClick.Connect([this](int row, int col, int button) {
    if (fontChosenByThisClick_) {
      fontChosenByThisClick_ = false;
      return;
    }
    fontGrid_CellClick(row, col, button);
  });
  // Arrow keys also come through here and leave the flag true with no click to use it up; the next
  // mouse-down clears it, so that later click is not lost.
  fontGrid.onRowColChange.Connect([this] {
    fontGrid_EnterCell();
    fontChosenByThisClick_ = true;
  });
  fontGrid.onMouseMove.Connect(
      [this](int, int, int, int) { fontGrid.SetToolTipText(FontRowTip(fontGrid.MouseRow())); });
  charGrid.onRowColChange.Connect([this] { charGrid_EnterCell(); });
  charGrid.onSelChange.Connect([this] {
    // A pair selected by code moves its far end without a new current cell.
    if (!enteringCell_ && charGrid.ColSel() != charGrid.Col()) charGrid_EnterCell();
  });
  charGrid.onMouseMove.Connect(
      [this](int, int, int, int) { charGrid.SetToolTipText(CharCellTip(charGrid.MouseRow(), charGrid.MouseCol())); });
  chkEnglish.onClick.Connect([this] { chkEnglish_Click(); });
  tFont.onChange.Connect([this] { tFont_Change(); });
  tFont.onKeyDown.Connect([this](int key, int) { tFont_KeyDown(key); });
  // Enter chooses the font on its key-down; the box itself has no use for it.
  tFont.onKeyPress.Connect([](char16_t& key) {
    if (key == 13) key = 0;
  });
  mniAllStyles.onClick.Connect([this] { mniAllStyles_Click(); });
  mniFromBmpOnly.onClick.Connect([this] { mniFromBmpOnly_Click(); });
  mnuHelp.onClick.Connect([this] { mnuHelp_Click(); });
  optConsolidated.onClick.Connect([this] { optDisplay_Click(1); });
  optPositional.onClick.Connect([this] { optDisplay_Click(2); });
  optUnicode.onClick.Connect([this] { optDisplay_Click(3); });
  optWin1252.onClick.Connect([this] { optDisplay_Click(4); });
  lSize.onClick.Connect([this] { lSize_Click(); });
  numberPaintTimer.onTimer.Connect([this] { numberPaintTimer_Timer(); });
  listerWaitTimer.onTimer.Connect([this] { listerWaitTimer_Timer(); });
  // The change event also fires when code sets the text, not just on typing. The searching_ flag
  // is what stops tUnival_KeyUp and rtbUniChar_KeyUp from running into each other.
  tUnival.onChange.Connect([this] { tUnival_KeyUp(); });
  rtbUniChar.onChange.Connect([this] { rtbUniChar_KeyUp(); });
  bwFirst.onClick.Connect([this] { bwSrch_Click(1); });
  bwPrev.onClick.Connect([this] { bwSrch_Click(2); });
  bwNext.onClick.Connect([this] { bwSrch_Click(3); });
  bwLast.onClick.Connect([this] { bwSrch_Click(4); });
  bCopy.onClick.Connect([this] { bCopy_Click(); });
}

void FontCharacterViewer::OnLoad() {
  try {
    ui::SetupFormWithVersion(*this);
    ui::WaitPointer busy;
    rtbUniChar.SetSelAlignment(ui::TextAlign::Center);
    rtbUniCharHas.SetSelAlignment(ui::TextAlign::Center);
    rtbChar.SetSelAlignment(ui::TextAlign::Center);
    for (int c = 0; c <= kCharColumns; ++c) charGrid.SetColAlignment(c, ui::CellAlign::CenterCenter);
    // Column 0 holds the row headings, so the headings run one behind the grid's own columns:
    // column 1 is headed 0. ShowCellPosition counts in the same way.
    for (int c = 1; c <= kCharColumns; ++c) charGrid.SetTextMatrix(0, c, ui::NumberText(c - 1));
    ui::FillListWithSizes(lSize);
    lSize.SetListIndex(15);
    charGrid.SetRowHeight(0, 645);
    FormatCharPreview();
    // Selects the first row and starts its detection, so the grid's columns, headings and sizes
    // have to be set up before this call.
    ShowFontList();
    // A detection still waiting for the glyph lister starts the painter when it ends.
    if (!Detecting()) numberPaintTimer.SetInterval(10);
    ui::FormLoadHook(*this);
    fontGrid.SetFocus();
    if (fontGrid.Rows() > 0) {
      // One sort by name, the current row kept as the only selected row.
      FlagScope quiet(settingFontRow_);
      fontGrid.Select(fontGrid.Row(), 0, fontGrid.Row(), 0);
      fontGrid.Sort(7);
    }
  } catch (...) {
    Desk().SetWaitPointer(false);
    ReportCurrentException(u"tv-load");
  }
}

namespace {
constexpr int kPanelBorder = 45;  // a frame's border line and a pixel beside it (twips)
}  // namespace

void FontCharacterViewer::OnResize() {
  // At 15 twips to the pixel this is 15000, the width the constructor sets.
  const int minWidth = 1000 * ui::TwipsPerPixelXValue();
  // Narrower than 1000 pixels snaps back; the controls then follow the new width.
  if (Width() < minWidth) SetWidth(minWidth);
  try {
    const int w = ClientWidth(), h = ClientHeight();
    // Worked from the bottom up. With a client height of 10000 and the panel 1900 high, the
    // panel's top is 7980 and the character grid gets 7740, from 120 to 7860, which leaves a gap
    // of 120 above the panel. The font frame is 120 higher than the grid and reaches the panel's
    // top.
    fraSuperb.SetTop(h - 120 - fraSuperb.Height());
    charGrid.SetHeight(std::max(0, fraSuperb.Top() - 240));
    fraFontsArea.SetHeight(charGrid.Height() + 120);
    fraFontsArea.SetLeft(w - 120 - fraFontsArea.Width());
    // The count label, 150 below the list, ends inside the panel's border (a list
    // 120 short of it would put the label's foot 30 over the border).
    fontGrid.SetHeight(std::max(0, fraFontsArea.Height() - fontGrid.Top() - 150 - kPanelBorder - lblFonts.Height()));
    lblFonts.SetTop(fontGrid.Top() + fontGrid.Height() + 150);
    // The grid starts at 120 and stops 120 before the font frame, hence 240. The frame has to be
    // moved first, since its new left edge decides this width.
    charGrid.SetWidth(std::max(0, fraFontsArea.Left() - 240));
    ui::GridSpreadColumns(charGrid);
  } catch (...) {
    // A minimised or tiny window leaves the controls where they were.
  }
}

// Both timers stop before the detection is dropped, so no tick comes to a window that is closing.
// A failure to reset the answer is swallowed, as the next start of the lister resets it again
// before running.
void FontCharacterViewer::OnUnload(bool&, ui::UnloadReason) {
  numberPaintTimer.SetInterval(0);
  listerWaitTimer.SetInterval(0);
  if (detection_) {
    // The lister is ended with the window: its answer would be for nobody.
    detection_.reset();
    detectingChars_ = 0;
    Desk().SetWaitPointer(false);
    try {
      ResetGlyphListAnswer();
    } catch (...) {
    }
  }
}

// ---- the font list ----

std::u16string FontCharacterViewer::FontRowTip(int row) const {
  // The mouse may be over no row at all. The tip is found through the row's data, not its number:
  // after the sort, row 0 may carry 5 and then shows fontTips_[5].
  if (row < 0 || row >= fontGrid.Rows()) return {};
  const std::int64_t index = fontGrid.RowData(row);
  return index >= 0 && index < static_cast<std::int64_t>(fontTips_.size()) ? fontTips_[index] : std::u16string();
}

void FontCharacterViewer::FillFontRows(const std::vector<std::u16string>& names) {
  // Rows appearing move the current cell: that is no choice of a font.
  FlagScope quiet(settingFontRow_);
  ui::GridRedrawOff drawing(fontGrid);
  const int count = static_cast<int>(names.size());
  fontGrid.SetRows(0);
  fontGrid.SetRows(count);
  fontTips_ = names;
  for (int i = 0; i < count; ++i) {
    // The face goes in first because the height on the next line is measured with the cell's own
    // font. Swapped, a row would be sized for the face it had before.
    fontGrid.SetCellFontName({i, 0, i, 0}, First31(names[i]));
    fontGrid.SetRowHeight(i, TextHeightTwips(names[i], fontGrid.CellFont(i, 0)) + 150);
    fontGrid.SetTextMatrix(i, 0, names[i]);
    fontGrid.SetRowData(i, i);  // the tool tip's index travels with the row through the sort
  }
  // The rows are new, so names remembered by chkEnglish_Click no longer belong to them; the next
  // click there takes them afresh.
  fontNamesSaved_ = false;
}

void FontCharacterViewer::ShowFontList() {
  try {
    ui::WaitPointer busy;
    std::vector<std::u16string> names;
    if (!mniAllStyles.Checked()) {
      const ui::ListBox& all = ui::TheForm<forms::FontFamiliesHolder>().lAllFonts;
      for (int i = 0; i < all.ListCount(); ++i) names.push_back(all.List(i));
    } else {
      for (FontStyleEntry& style : Service<UnicodeFontLists>::Get().Styles())
        names.push_back(std::move(style.fullName));
    }
    FillFontRows(names);
    lblFonts.SetCaption(
        (mniAllStyles.Checked() ? u"Total count (incl. all styles) = " : u"Total count (excl. styles) = ") +
        ui::NumberText(fontGrid.Rows()));
    if (fontGrid.Rows() > 0) {
      {
        FlagScope quiet(settingFontRow_);
        // Selected under the flag, so that a row change raised here detects nothing; the explicit
        // click below then does it, also when row 0 was current already and no change is raised.
        fontGrid.Select(0, 0, 0, 0);
      }
      fontGrid_CellClick(0, 0, 1);
    }
  } catch (...) {
    Desk().SetWaitPointer(false);
    ReportCurrentException(u"TV-SFL");
  }
}

void FontCharacterViewer::fontGrid_EnterCell() {
  // Row changes made by code, and those that arrive while a detection is running, choose no font.
  if (settingFontRow_ || detectingChars_ == 1) return;
  fontGrid_CellClick(fontGrid.Row(), fontGrid.Col(), 1);
}

// The row and column passed in are ignored and the grid's current row is used, so callers such as
// optDisplay_Click can simply ask for the present font again. While a detection runs the call does
// nothing.
void FontCharacterViewer::fontGrid_CellClick(int, int, int button) {
  if (button != 1 || detectingChars_ == 1) return;
  try {
    // The painter is paused while the grid is about to be refilled. Each way out has to start it
    // again: the early return and the handler here, or ContinueDetection and
    // EndDetectionAfterError once a detection has begun.
    numberPaintTimer.SetInterval(0);
    const int row = fontGrid.Row();
    if (row < 0 || row >= fontGrid.Rows()) {
      numberPaintTimer.SetInterval(10);
      return;
    }
    ui::FontSpec font = charGrid.Font();
    font.bold = false;
    font.italic = false;
    font.name = First31(fontGrid.TextMatrix(row, 0));
    charGrid.SetFont(font);
    ui::FontSpec preview = rtbChar.Font();
    preview.name = charGrid.Font().name;
    rtbChar.SetFont(preview);
    // Tells tFont_Change that this text is no typing, so it does not complete it. That handler
    // clears the flag itself; it is cleared here as well for the case that no change is raised, or
    // the next typed letter would be ignored.
    settingFontBox_ = true;
    tFont.SetText(charGrid.Font().name);
    settingFontBox_ = false;
    DetectFontChars(charGrid.Font().name);
  } catch (...) {
    settingFontBox_ = false;
    numberPaintTimer.SetInterval(10);
  }
}

void FontCharacterViewer::chkEnglish_Click() {
  ui::WaitPointer busy;
  try {
    // Taken once per filled list, before the first switch to Arial. Taking it again while the rows
    // show Arial would lose the faces they have to go back to. Entry i belongs to row i.
    if (!fontNamesSaved_) {
      savedFontNames_.clear();
      for (int i = 0; i < fontGrid.Rows(); ++i) savedFontNames_.push_back(fontGrid.CellFont(i, 0).name);
      fontNamesSaved_ = true;
    }
    const int rows = std::min<int>(fontGrid.Rows(), static_cast<int>(savedFontNames_.size()));
    if (chkEnglish.Value() == ui::CheckBox::kChecked) {
      if (rows > 0) fontGrid.SetCellFontName({0, 0, rows - 1, 0}, u"Arial");
    } else {
      ui::GridRedrawOff drawing(fontGrid);
      for (int i = 0; i < rows; ++i) {
        // Going back restores face, height and text together, the face before the height because
        // the height is measured with it. The tip is reached through the row's data, as the list
        // may have been sorted.
        const std::u16string& saved = savedFontNames_[i];
        fontGrid.SetCellFontName({i, 0, i, 0}, First31(saved));
        fontGrid.SetRowHeight(i, TextHeightTwips(saved, fontGrid.CellFont(i, 0)) + 150);
        fontGrid.SetTextMatrix(i, 0, saved);
        const std::int64_t tip = fontGrid.RowData(i);
        if (tip >= 0 && tip < static_cast<std::int64_t>(fontTips_.size())) fontTips_[tip] = saved;
      }
    }
  } catch (...) {
    // The rows stay as far as they were changed.
  }
}

// Gives the topmost matching row in the list's present order, or -1 when none begins with the
// text. Type-ahead and the Enter key both use it, so Enter picks the row that typing brought to
// the top.
int FontCharacterViewer::FirstFontRowStartingWith(std::u16string_view text) const {
  for (int r = 0; r < fontGrid.Rows(); ++r) {
    if (ui::StartsWithIgnoreCase(fontGrid.TextMatrix(r, 0), text)) return r;
  }
  return -1;
}

void FontCharacterViewer::tFont_Change() {
  if (settingFontBox_) {
    settingFontBox_ = false;
    return;
  }
  // Set by tFont_KeyDown for a deletion. It holds for one change, so completion is back with the
  // next typed letter.
  if (tFont.Text().empty() || skipAutoComplete_) {
    skipAutoComplete_ = false;
    return;
  }
  try {
    const int row = FirstFontRowStartingWith(tFont.Text());
    if (row < 0) {
      fontGrid.SetTopRow(0);
      return;
    }
    // Read before the text is replaced, which may move the caret. After typing Ar with Arial in
    // the list, the caret goes back to 2 and the last 3 letters are selected, so the next key
    // typed overwrites them.
    const int caret = tFont.SelStart();
    const std::u16string name = fontGrid.TextMatrix(row, 0);
    if (name != tFont.Text()) tFont.SetText(name);
    tFont.SetSelStart(caret);
    tFont.SetSelLength(static_cast<int>(name.size()) - caret);
    fontGrid.SetTopRow(row);
  } catch (...) {
    // Type-ahead is a convenience: a failing step leaves the box as typed.
  }
}

void FontCharacterViewer::tFont_KeyDown(int keyCode) {
  try {
    const std::u16string& text = tFont.Text();
    if ((keyCode == 8 || keyCode == 46) && !text.empty()) {
      // The key-down comes before the change it causes. Without this flag, deleting the last
      // letter of Arial would leave Aria, which tFont_Change would complete to Arial again at
      // once.
      skipAutoComplete_ = true;
      if (text.size() > 1) {
        const int row = FirstFontRowStartingWith(DropLastChar(text));
        if (row >= 0) fontGrid.SetTopRow(row);
      }
    } else if (keyCode == 13) {
      const int row = FirstFontRowStartingWith(text);
      // A new current row leads through fontGrid_EnterCell to the detection, which also rewrites
      // this box. That is why the caret below is placed by the box's text as it is then.
      if (row >= 0) fontGrid.Select(row, 0, row, 0);
      tFont.SetSelStart(static_cast<int>(tFont.Text().size()));
      tFont.SetSelLength(0);
    }
  } catch (...) {
  }
}

void FontCharacterViewer::mniAllStyles_Click() {
  mniAllStyles.SetChecked(!mniAllStyles.Checked());
  ShowFontList();
}

void FontCharacterViewer::mniFromBmpOnly_Click() {
  mniFromBmpOnly.SetChecked(!mniFromBmpOnly.Checked());
  // No is the default button, and choosing it ticks the option again. Nothing is detected here:
  // DetectFontChars reads the tick the next time a font is chosen.
  if (!mniFromBmpOnly.Checked() && UniMsgBox(kUntickBmpQuestion, kMsgYesNo | kMsgDefaultButton2) == kIdNo) {
    mniFromBmpOnly.SetChecked(true);
  }
}

void FontCharacterViewer::mnuHelp_Click() {
  ShellOpen(MakerPageUrl(u"kovira's-addins-for-msword.php#ravid-oredi-deruvi"));
}

// Arrangement and encoding take effect when the grid is filled, so each option runs the detection
// of the current font again. During a running detection the click is ignored, but
// ContinueDetection reads the arrangement at its end and so still follows the new choice.
void FontCharacterViewer::optDisplay_Click(int) { fontGrid_CellClick(fontGrid.Row(), fontGrid.Col(), 1); }

void FontCharacterViewer::lSize_Click() {
  if (lSize.ListIndex() < 0) return;
  ui::FontSpec font = charGrid.Font();
  font.size = ui::LeadingNumber(lSize.List(lSize.ListIndex()));
  charGrid.SetFont(font);
  if (optConsolidated.Value()) charGrid.SetRedraw(true);
}

void FontCharacterViewer::FormatCharPreview() {
  ui::FontSpec font = rtbChar.Font();
  // Callers put the character into rtbChar first, as an empty box is taken to mean that the cell
  // has no character. The notice written here is text too, so a second call without new text would
  // format it like a character.
  if (rtbChar.Text().empty()) {
    font.name = u"Arial";
    font.size = 9;
    rtbChar.SetFont(font);
    rtbChar.SetText(u"No\rCharacter\rPresent");
  } else {
    font.name = charGrid.Font().name;
    font.size = 20;
    rtbChar.SetFont(font);
  }
  // The alignment applies to the selection, so the whole text is selected for it and the selection
  // is then dropped.
  rtbChar.SetSelStart(0);
  rtbChar.SetSelLength(static_cast<int>(rtbChar.Text().size()));
  rtbChar.SetSelAlignment(ui::TextAlign::Center);
  rtbChar.SetSelLength(0);
}

// ---- finding the font's characters ----

Arrangement FontCharacterViewer::CurrentArrangement() const {
  return optPositional.Value() ? Arrangement::Positional : Arrangement::Consolidated;
}

// The lister gets a family name where one can be found. A name that is itself a family passes
// unchanged; a style's full name, such as Arial Bold, becomes its family, Arial. The first style
// that matches decides, and with an unusable family index, or no match at all, the name is passed
// on as it came.
std::u16string FontCharacterViewer::FaceNameForLister(const std::u16string& fontName) {
  auto& lists = Service<UnicodeFontLists>::Get();
  const std::vector<std::u16string> families = lists.Families();
  for (const auto& family : families) {
    if (ui::EqualsIgnoreCase(family, fontName)) return fontName;
  }
  for (const FontStyleEntry& style : lists.Styles()) {
    if (!ui::EqualsIgnoreCase(style.fullName, fontName)) continue;
    if (style.familyIndex >= 0 && style.familyIndex < static_cast<int>(families.size())) {
      return families[style.familyIndex];
    }
    break;
  }
  return fontName;
}

// An empty result means that no lister is running, because there were no parameters for the font
// or the program did not start. The user is told, and the detection goes on with the BMP
// characters alone.
std::optional<ProgramWait> FontCharacterViewer::StartGlyphLister(const std::u16string& fontName) {
  const std::u16string folder = GlyphListerFolder();
  const auto parameters = GlyphListerParameters(FaceNameForLister(fontName));
  std::unique_ptr<RunningProgram> lister;
  if (parameters) {
    // No answer left from an earlier run can pass for this font's.
    ResetGlyphListAnswer();
    lister = Service<HiddenProgramRunner>::Get().Start(folder + std::u16string(kGlyphListerExe), *parameters, folder);
  }
  if (!lister) {
    UniMsgBox(kListerFailedMessage, kMsgOk);
    return std::nullopt;
  }
  return ProgramWait(std::move(lister), NowMs(), kGlyphListerWaitMs);
}

// Adds to the BMP code points already collected instead of replacing them. Unusable lines are
// counted and reported, while the good ones are kept; listed says whether the answer held
// anything.
void FontCharacterViewer::ReadGlyphListAnswer(std::vector<std::int32_t>& codePoints, bool& listed) {
  const TextFileContent answer = ReadTextFile(GlyphListerFolder() + std::u16string(kGlyphListAnswerFile));
  const GlyphListAnswer parsed = ParseGlyphListAnswer(answer.text);
  listed = parsed.hasContent;
  codePoints.insert(codePoints.end(), parsed.codePoints.begin(), parsed.codePoints.end());
  if (parsed.badLines > 0) {
    ShowErrorReport(u"tv-GFM", ErrorInfo{13, u"Kovira++",
                                         u"The glyph lister's answer holds " + ui::NumberText(parsed.badLines) +
                                             u" line(s) that are not code points beyond the BMP; they were left out."});
  }
}

// Puts the fixed reset text in place of the answer. Runs before a lister starts, before the grid
// is filled and when a detection is dropped, so that one font's answer is not taken for another's.
void FontCharacterViewer::ResetGlyphListAnswer() {
  // Nothing to reset where neither the lister nor its answer is installed: the
  // program creates no folders, and a missing one would be reported on every font.
  const std::u16string folder = GlyphListerFolder();
  const std::u16string answer = folder + std::u16string(kGlyphListAnswerFile);
  if (!Files().Exists(answer) && !Files().Exists(folder + std::u16string(kGlyphListerExe))) return;
  WriteTextFile(answer, kGlyphListAnswerReset, TextEncoding::kUtf16Le);
}

// A font's characters being found: the BMP part is known, the glyph lister may
// still be working on the rest.
struct FontCharacterViewer::Detection {
  std::u16string fontName;
  // Kept until the grid has been filled, so that the report of a font without characters appears
  // over an already emptied grid.
  bool noRanges = false;
  std::vector<std::int32_t> codePoints;
  // Empty when just the BMP was asked for or the lister did not start; ContinueDetection then
  // finishes in its first call.
  std::optional<ProgramWait> lister;
};

// Defined here because the unique_ptr in detection_ can delete a Detection only where that type is
// complete.
FontCharacterViewer::~FontCharacterViewer() = default;

// May return with the detection still running: the wait pointer and detectingChars_ then stay set
// until ContinueDetection, EndDetectionAfterError or OnUnload clears them.
void FontCharacterViewer::DetectFontChars(const std::u16string& fontName) {
  Desk().SetWaitPointer(true);
  // Set before the loop below, whose DoEvents lets clicks and keys through. Without it, another
  // font could be chosen in the middle of this one.
  detectingChars_ = 1;
  try {
    auto detection = std::make_unique<Detection>();
    detection->fontName = fontName;
    const auto coverage = Service<FontCoverageSource>::Get().UnicodeRanges(fontName);
    const std::vector<GlyphRange> ranges = coverage ? coverage->ranges : std::vector<GlyphRange>{};
    detection->noRanges = ranges.empty();
    for (const GlyphRange& range : ranges) {
      const auto some = BmpCodePointsOfRanges({range});
      detection->codePoints.insert(detection->codePoints.end(), some.begin(), some.end());
      ui::DoEvents();
    }
    if (!mniFromBmpOnly.Checked()) detection->lister = StartGlyphLister(fontName);
    // Handed over complete, because ContinueDetection works on detection_ and the timer takes a
    // null one to mean that nothing is running.
    detection_ = std::move(detection);
    ContinueDetection();
  } catch (...) {
    EndDetectionAfterError();
  }
}

// One step of the detection, called by DetectFontChars and then by each timer tick. While the
// lister runs it just sets the timer and returns; otherwise it does all the rest in one go. Needs
// detection_ to be set.
void FontCharacterViewer::ContinueDetection() {
  Detection& d = *detection_;
  bool listed = false;
  if (d.lister) {
    // The window goes on with its messages (and the main window with the LFK
    // switches keys ask for) while the lister works; a lister past its time-out is ended and its answer
    // read as far as it got.
    if (d.lister->Poll(NowMs()) == ProgramWait::State::kRunning) {
      listerWaitTimer.SetInterval(kListerPollMs);
      return;
    }
    // Stopped before the answer is read, so that no further tick comes back to the same detection
    // and adds its code points twice.
    listerWaitTimer.SetInterval(0);
    ReadGlyphListAnswer(d.codePoints, listed);
  }
  ResetGlyphListAnswer();
  layout_.Build(d.codePoints, Win1252Layout(), tables_);
  // Remembered apart from the option button, which may change while the grid still shows the old
  // arrangement. Tool tips and searches go by this value, so they agree with what is on display.
  filledArrangement_ = CurrentArrangement();
  FillCharGrid(charGrid, layout_, filledArrangement_, listed, d.fontName);
  // Taken out of detection_ so that the detection counts as over before any report is shown. The
  // local pointer keeps the font name alive for the report at the end.
  const std::unique_ptr<Detection> done = std::move(detection_);
  detectingChars_ = 0;
  repaintNumbers_ = 1;
  numberPaintTimer.SetInterval(10);
  Desk().SetWaitPointer(false);
  ShowCharCount();
  if (done->noRanges) {
    // The grid now says 0 characters rather than showing the previous font's.
    ShowErrorReport(u"tv-GFM", ErrorInfo{5, u"Kovira++",
                                         u"The system reports no characters for the font '" + done->fontName + u"'."});
  }
}

void FontCharacterViewer::listerWaitTimer_Timer() {
  // A tick may still arrive after the detection has ended; it then just stops the timer.
  if (!detection_) {
    listerWaitTimer.SetInterval(0);
    return;
  }
  try {
    ContinueDetection();
  } catch (...) {
    EndDetectionAfterError();
  }
}

// Called inside a handler of the error: ends the detection and reports it.
void FontCharacterViewer::EndDetectionAfterError() {
  // The state is put in order before anything is reported, so that the window takes choices and
  // paints again even while a report is open.
  listerWaitTimer.SetInterval(0);
  detection_.reset();
  Desk().SetWaitPointer(false);
  detectingChars_ = 0;
  numberPaintTimer.SetInterval(10);
  try {
    ResetGlyphListAnswer();
  } catch (...) {
  }
  // Needs the exception that the caller is handling. The inner try above does not disturb it: once
  // its handler ends, the outer exception is the current one again.
  ReportCurrentException(u"tv-GFM");
  ShowCharCount();
}

void FontCharacterViewer::ShowCharCount() {
  const std::u16string& corner = charGrid.TextMatrix(0, 0);
  // The corner cell holds either the count, followed by CR LF, or the position written by
  // ShowCellPosition, which uses CR alone. A corner that begins with 191 and CR LF gives 191
  // characters; a position leaves the label as it is.
  const std::size_t crlf = corner.find(u"\r\n");
  if (crlf != std::u16string::npos) lblChars.SetCaption(corner.substr(0, crlf) + u" characters");
}

std::u16string FontCharacterViewer::CharCellTip(int row, int col) const {
  return CharCellToolTip(layout_, filledArrangement_, row, col);
}

void FontCharacterViewer::numberPaintTimer_Timer() {
  try {
    const PainterView view{charGrid.Font().name, charGrid.TopRow(), charGrid.BottomRow(), Width(), Height()};
    painter_.Tick(charGrid, view, repaintNumbers_, tables_, Win1252Layout(), [] { ui::DoEvents(); });
  } catch (...) {
    // Turned on in case the failed tick left drawing switched off, which would freeze the grid.
    charGrid.SetRedraw(true);
    ReportCurrentException(u"tv-tmr");
  }
}

// ---- search and selection in the character grid ----

int FontCharacterViewer::CurrentCharCol() const {
  // With a pair of cells selected, the far end is the character's column. Without a pair both
  // columns are the same.
  return charGrid.ColSel() != charGrid.Col() ? charGrid.ColSel() : charGrid.Col();
}

void FontCharacterViewer::SelectCharGridCell(int row, int col) {
  // Keeps charGrid_EnterCell from running for the selection made here. The callers go on to
  // ScrollFoundCellIntoView, which runs it once when the grid stands still.
  FlagScope quiet(enteringCell_);
  ui::GridSelectCellPair(charGrid, row, col);
}

// The index counts the font's characters from 0. In the consolidated arrangement it is the cell as
// well; in the positional one the character sits at its position, with gaps between. An index out
// of range moves nothing.
void FontCharacterViewer::GoToCharCell(int index) {
  if (index < 0 || index >= layout_.Count()) return;
  std::int64_t cell = index;
  if (filledArrangement_ == Arrangement::Positional) cell = layout_.PositionOf(index);
  SelectCharGridCell(CharRowOf(cell), CharColOf(cell));
}

void FontCharacterViewer::ScrollFoundCellIntoView() {
  const int r = charGrid.Row(), b = charGrid.BottomRow(), t = charGrid.TopRow();
  // With rows 10 to 20 on show and row 23 found, the top becomes 13. As rows can differ in height
  // the found one may still be hidden, and then one more row is scrolled. A bottom row that does
  // not count as visible needs just that one row.
  if (r > b) {
    charGrid.SetTopRow(t + (r - b));
    if (!charGrid.RowIsVisible(r)) charGrid.SetTopRow(charGrid.TopRow() + 1);
  } else if (r == b && !charGrid.RowIsVisible(r)) {
    charGrid.SetTopRow(t + 1);
  } else if (r < t) {
    charGrid.SetTopRow(r);
  }
  charGrid_EnterCell();
}

void FontCharacterViewer::ShowCellPosition() {
  const int row = charGrid.Row(), c = CurrentCharCol();
  // Row 0 and column 0 are headings, so the first character cell reads Row = 0 and Col = 0.
  charGrid.SetTextMatrix(0, 0,
                         ui::NumberText(CellToCharIndex(row, c)) + u"\r\rRow = " + ui::NumberText(row - 1) +
                             u"\rCol = " + ui::NumberText(c - 1));
}

void FontCharacterViewer::charGrid_EnterCell() {
  if (enteringCell_) return;
  // Select below can raise the grid's events again; the flag makes those calls return at the top.
  FlagScope entering(enteringCell_);
  const int row = charGrid.Row();
  int c = CurrentCharCol();
  // Headings and an empty grid have no character, so the preview keeps what it showed.
  if (row < 1 || c < 1 || layout_.Count() == 0) return;
  if (row == charGrid.Rows() - 1) {
    // The last row ends with the last position (Positional) or the last character.
    std::int64_t last = layout_.Count() - 1;
    if (filledArrangement_ == Arrangement::Positional) {
      last = charGrid.Rows() == kPositionalRowsAll ? kPositionCount - 1 : kBmpPositions - 1;
    }
    // Cells after the last entry are empty. A choice of one of them is moved back to the last cell
    // in use.
    const int lastCol = CharColOf(last);
    if (c > lastCol) {
      c = lastCol;
      charGrid.Select(row, c, row, c);
    }
  }
  ShowCellPosition();
  const std::u16string value = charGrid.TextMatrix(row, c);
  std::int32_t p = FirstCodePoint(value);
  std::int32_t aliased = 0;
  if (Win1252Layout() && tables_.UnicodeToByte(p) != 0) {
    // The byte becomes the main number and the Unicode value moves into brackets. If the table
    // gives 128 for the euro sign, 8364, the box reads 128, U+0080 and (8364).
    aliased = p;
    p = tables_.UnicodeToByte(p);
  }
  rtbChar.SetText(value);
  std::u16string lines = ui::NumberText(p) + u"\r\nU+" + HexDigits(p);
  if (aliased != 0) {
    lines += u"\r\n(" + ui::NumberText(aliased) + u")";
  } else if (const std::int32_t b = UnicodeToCp1252Byte(p); b > 0) {
    // In the other case the Unicode value leads and its Windows-1252 byte follows in brackets:
    // 8364, U+20AC and (128) for the euro sign.
    lines += u"\r\n(" + ui::NumberText(b) + u")";
  }
  tHex.SetText(lines);
  FormatCharPreview();
}

void FontCharacterViewer::tUnival_KeyUp() {
  if (searching_) return;
  FlagScope searching(searching_);
  try {
    if (tUnival.Text().empty()) return;
    auto value = NumberInBox(tUnival.Text());
    if (!value) {
      // Text that is no number is replaced by the code point of its first character, so typing A
      // turns the box into 65.
      tUnival.SetText(ui::NumberText(FirstCodePoint(tUnival.Text())));
      value = NumberInBox(tUnival.Text());
    }
    if (*value < 0) tUnival.SetText(u"0");
    if (*value > 65535) tUnival.SetText(u"65535");
    // The clamp repeats the limits written into the box above, as value itself still holds the
    // number typed: 70000 shows and searches 65535. In the default rounding mode halves go to the
    // even number, so 65.5 gives 66 and 66.5 gives 66 too.
    const std::int32_t n = static_cast<std::int32_t>(std::nearbyint(std::clamp(*value, 0.0, 65535.0)));
    // The positional grid has a cell for the number even if the font lacks the character. In the
    // consolidated one a missing character leaves the selection where it was.
    if (filledArrangement_ == Arrangement::Positional) {
      SelectCharGridCell(CharRowOf(n), CharColOf(n));
      charGrid.SetTopRow(CharRowOf(n));
    } else if (layout_.HasCharAt(n)) {
      const std::int32_t k = layout_.PositionIndexFirst(n);
      SelectCharGridCell(CharRowOf(k), CharColOf(k));
    }
    ScrollFoundCellIntoView();
  } catch (...) {
    ReportCurrentException(u"tv-tunival");
  }
}

void FontCharacterViewer::rtbUniChar_KeyUp() {
  const std::u16string text = rtbUniChar.Text();
  if (text.empty()) {
    rtbUniCharHas.SetText({});
    return;
  }
  {
    FlagScope quiet(searching_);
    // Set under the flag so that the change it raises starts no search; the call below then
    // searches once, also when the number is the same as before. Only the first character of the
    // text is searched for.
    tUnival.SetText(ui::NumberText(FirstCodePoint(text)));
  }
  tUnival_KeyUp();
  std::u16string units;
  // Goes by UTF-16 units, with a comma between them: AB becomes A,B.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) units += u',';
    units += text[i];
  }
  rtbUniCharHas.SetText(units);
}

// The index is 1 for first, 2 for previous, 3 for next and 4 for last. The target is worked out as
// an index from 0 into the font's characters, and GoToCharCell turns it into a cell.
void FontCharacterViewer::bwSrch_Click(int index) {
  try {
    const int upper = layout_.Count() - 1;
    const int row = charGrid.Row(), c = CurrentCharCol();
    // "Prev" and "Next" start from a character cell; "First" and "Last" from anywhere.
    if (upper < 0 || ((index == 2 || index == 3) && (row < 1 || c < 1))) {
      charGrid.SetFocus();
      return;
    }
    if (index == 1 || index == 4) {
      GoToCharCell(index == 1 ? 0 : upper);
      ScrollFoundCellIntoView();
      return;
    }
    const std::u16string& s = charGrid.TextMatrix(row, charGrid.ColSel());
    const std::u16string tip = CharCellTip(row, c);
    const auto number = CharacterNumberOfToolTip(tip);
    const std::int64_t p = CellToCharIndex(row, c);
    // Positions beyond the BMP are all taken as the one just after its end, for the two lookups
    // used when the tool tip has no number.
    const std::int32_t position = p < kBmpPositions ? static_cast<std::int32_t>(p) : kBmpPositions;
    const auto& chars = layout_.FontChars();
    std::int64_t k = -1;
    switch (index) {
      case 1:
        k = 0;
        break;
      // The tool tip counts characters from 1. On number 5, whose index is 4, the previous one is
      // 5 - 2 = 3 and the next one is 5. The first and last characters are caught beforehand:
      // previous stays on the first, next on the last.
      case 2:
        if (s == chars.front())
          k = 0;
        else if (s == chars.back())
          k = upper - 1;
        else if (number)
          k = *number - 2;
        else
          k = layout_.PositionIndexFirst(position);
        break;
      case 3:
        if (s == chars.front())
          k = 1;
        else if (s == chars.back())
          k = upper;
        else if (number)
          k = *number;
        else
          k = layout_.PositionIndexSecond(position) - 1;
        break;
      case 4:
        k = upper;
        break;
      default:
        break;
    }
    // With a single character in the font, Next gives 1 while upper is 0, so nothing moves and the
    // grid just gets the focus.
    if (k >= 0 && k <= upper) {
      GoToCharCell(static_cast<int>(k));
      ScrollFoundCellIntoView();
    } else {
      charGrid.SetFocus();
    }
  } catch (...) {
    ReportCurrentException(u"tv-srch");
  }
}

void FontCharacterViewer::bCopy_Click() { SetClipboardTextW(charGrid.Clip()); }

void OpenFontCharacterViewer() { ui::ShowToolWindow<FontCharacterViewer>(); }

}  // namespace kovira::fonttools
