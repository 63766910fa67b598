/*
 * Lists the characters of the font picked in a combo and lets the user re-lay, resize, copy and
 * edit them. A font click runs LoadFontCharacters or, in the mode for values up to 255,
 * ScanAnsiRangeGlyphs and AnsiRangeList; both roads end in the text of tChars. The two check boxes
 * do not read the font again: ConvertList takes pieces of the text already shown, builds the new
 * layout from them and applies the font afresh. Long steps let window messages run, so a handler
 * can be entered midway; LoadingChars makes font clicks and the caret display return at once while
 * LoadFontCharacters works.
 */
#include "fonttools/fonts_viewer.h"

#include <stdexcept>

#include "shared/clipboard.h"
#include "shared/data_folders.h"
#include "shared/exception_report.h"
#include "forms/font_families.h"
#include "shared/msgbox.h"
#include "shared/site.h"
#include "shared/string_concat.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/desktop.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/ui_error.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

namespace {

// Handed to the listing and layout functions as their callback. Handlers of this window can run
// inside the call, so code around it must not assume that the controls stay as they were.
void LetMessagesRun() { ui::DoEvents(); }

using ui::Quietly;

constexpr int kMargin = 120;
constexpr int kRightColumnWidth = 3000;
constexpr int kInfoHeight = 1215;
// Leaves room for the top row of controls, which ends at 60 + 315 = 375.
constexpr int kListTop = 480;

}  // namespace

FontsViewer::FontsViewer() : Form(u"kvpviewer", u"Font Viewer") {
  Move(0, 0, 12600, 8700);
  tsize.SetText(u"20");
  tsize.Move(kMargin, 60, 600, 315);
  bplus0.Move(780, 60, 375, 315);
  bplus1.Move(1200, 60, 375, 315);
  chbAscii.Move(1700, 60, 1500, 315);
  chbVertical.Move(3300, 60, 3540, 315);
  tCount.Move(6900, 60, 1800, 315);
  tCount.SetLocked(true);
  ui::FontSpec charsFont;
  charsFont.name = u"Arial";
  charsFont.size = 20;
  tChars.SetFont(charsFont);
  tChars.SetLocked(true);
  ui::FontSpec dispFont;
  dispFont.name = u"Arial";
  dispFont.size = 14;
  tDisp.SetFont(dispFont);
  tDisp.SetLocked(true);
  ui::FontSpec bold;
  bold.bold = true;
  tInfo.SetFont(bold);
  tInfo.SetVisible(false);
  tInfo.SetLocked(true);
  Text1.SetLocked(true);
  mnuOptionsNoVertical.SetChecked(true);
  // Places the large boxes, the font list and the information text; the moves above cover just the
  // top row.
  OnResize();

  cmbFonts.onClick.Connect([this] { cmbFonts_Click(); });
  cmbFonts.onKeyPress.Connect([this](char16_t& key) { cmbFonts_KeyPress(key); });
  bplus0.onClick.Connect([this] { bplus_Click(0); });
  bplus1.onClick.Connect([this] { bplus_Click(1); });
  chbAscii.onClick.Connect([this] { chbAscii_Click(); });
  chbVertical.onClick.Connect([this] { chbVertical_Click(); });
  mnuCharacters.onClick.Connect([this] { mnuCharacters_Click(); });
  mnuOptionsAsciiOnly.onClick.Connect([this] { mnuOptionsAsciiOnly_Click(); });
  mnuOptionsEditableArea.onClick.Connect([this] { mnuOptionsEditableArea_Click(); });
  mnuOptionsNoVertical.onClick.Connect([this] { mnuOptionsNoVertical_Click(); });
  mnuToolsFontConverter.onClick.Connect([this] { mnuToolsFontConverter_Click(); });
  tChars.onSelChange.Connect([this] { tChars_SelChange(); });
}

ui::CommandButton& FontsViewer::bplus(int index) {
  if (index == 0) return bplus0;
  if (index == 1) return bplus1;
  throw ui::UiError::OutOfRange("bplus", "index", index, 0, 1);
}

std::u16string FontsViewer::InformationText() {
  return u"This font viewer is related to a 'never-before-seen' feature of Kovira+ by which you can easily start "
         u"typing in Phonetic Transliteration mode in ANY Tamil font or Tamil font encoding which is not already "
         u"existing/included in KoviraDazi."
         u"This is achieved by creating simple text files of the kind you find in the folder "
         u"'" +
         KeymapFolder() +
         u"'. "
         u"For details on this unique and very special feature of Kovira+, please visit '" +
         MakerPageUrl(u"any-font-typing-t.php") + u"' or '" + MakerPageUrl(u"any-font-typing.php") + u"'." +
         u"Please note that apart from using this simple font viewer in relation to the abovementioned unique "
         u"feature of Kovira+, you can use it for various other purposes for which you consider it useful too.";
}

void FontsViewer::OnLoad() {
  ui::WaitPointer wait;
  try {
    ui::SetupFormWithVersion(*this);
    tChars.SetText(u"");
    ui::FillComboWithFonts(cmbFonts,
                           []() -> const ui::ListBox& { return ui::TheForm<forms::FontFamiliesHolder>().lAllFonts; });
    if (cmbFonts.ListCount() > 0) cmbFonts.SetListIndex(0);
    Text1.SetText(u"");
    Text1.SetText(InformationText());
  } catch (...) {
    // The window opens with what it has.
  }
}

// The characters fill the room left of the font list and above the information
// text; the caret display stands under the font list.
void FontsViewer::OnResize() {
  Quietly([&] {
    // The least width is the size box plus two right columns: 120 + 600 + 6000 = 6720, and the
    // frame on top of that.
    const int minWidth = tsize.Left() + tsize.Width() + 2 * kRightColumnWidth + FrameWidth();
    if (Width() < minWidth) SetWidth(minWidth);
  });
  Quietly([&] {
    const int width = ClientWidth(), height = ClientHeight();
    // With a client area of 12600 by 8700 the characters get 12600 - 360 - 3000 = 9240 in width
    // and the information text starts at 8700 - 120 - 1215 = 7365. The font list then stands at
    // 9480 and ends at 12480, one margin from the edge. The floors of 600 keep the sizes positive
    // in a small window.
    const int charsWidth = std::max(600, width - 3 * kMargin - kRightColumnWidth);
    const int infoTop = std::max(kListTop + 600, height - kMargin - kInfoHeight);
    tChars.Move(kMargin, kListTop, charsWidth, infoTop - kMargin - kListTop);
    Text1.Move(kMargin, infoTop, charsWidth, kInfoHeight);
    const int columnLeft = kMargin + charsWidth + kMargin;
    cmbFonts.Move(columnLeft, kListTop, kRightColumnWidth, tChars.Height());
    tDisp.Move(columnLeft, infoTop, kRightColumnWidth, kInfoHeight);
    tCount.SetLeft(std::max(0, kMargin + charsWidth - tCount.Width()));
    tInfo.Move(kMargin + 120, kListTop + 120, std::max(0, charsWidth - 2 * 120), 315);
  });
}

std::u16string FontsViewer::CurrentFontName() const {
  // With no valid selection the text in the combo's edit part stands in as the font name, so the
  // result need not be an entry of the list.
  const int index = cmbFonts.ListIndex();
  return index >= 0 && index < cmbFonts.ListCount() ? cmbFonts.List(index) : cmbFonts.Text();
}

void FontsViewer::ShowProgress(std::u16string text) {
  tInfo.SetVisible(true);
  tInfo.SetWidth(std::max(0, tChars.Width() - 2 * (tInfo.Left() - tChars.Left())));
  tInfo.SetText(std::move(text));
}

void FontsViewer::EndListingWithError() {
  Quietly([&] { tInfo.SetVisible(false); });
  Quietly([&] { tChars.SetVisible(true); });
  // Without this reset cmbFonts_Click would go on ignoring clicks after a failed listing.
  LoadingChars = 0;
}

void FontsViewer::LoadFontCharacters(const std::u16string& fontName) {
  // Must be read before the box is emptied or refilled below, since it is derived from the text of
  // the list shown until now.
  const char16_t separator = ListSeparatorFor(tChars.Text());
  LoadingChars = 1;
  try {
    // A font that reports no ranges (or no record at all) still shows its count, 0,
    // before the listing ends with the report below.
    const GlyphCoverage coverage = Service<FontCoverageSource>::Get().UnicodeRanges(fontName).value_or(GlyphCoverage{});
    // A font with 5001 glyphs gets no progress line, one with 5002 does. Below the limit the later
    // texts are still written to tInfo, but nothing here makes it visible.
    if (coverage.glyphsSupported > static_cast<std::uint32_t>(kProgressAbove)) {
      ShowProgress(u" Detection of characters started....");
    }
    CharacterList list = ListCharacters(coverage, chbAscii.Value() == ui::CheckBox::kChecked,
                                        chbVertical.Value() == ui::CheckBox::kChecked, separator, LetMessagesRun);
    const std::u16string count = ui::NumberText(list.count);
    tCount.SetText(count + u" Characters");
    tInfo.SetText(u" Detection of characters completed. Total no. of characters detected = " + count +
                  u". Formulating the characters now...");
    LetMessagesRun();
    // Thrown while tChars still holds the previous list, so a font without characters changes the
    // count and leaves the old text standing. The catch below ends the listing and reports it.
    if (list.items.empty()) throw std::runtime_error("The font has no characters from U+0021 up.");
    tInfo.SetText(u" All characters (" + count +
                  u") formulated. Loading the characters now........ PLEASE WAIT....................");
    LetMessagesRun();
    tChars.SetVisible(false);
    // 10001 items still load the plain way, 10002 do not. Width and height are saved first because
    // the large case sets both to 0, and they are put back once the text is formatted.
    const bool large = list.items.size() > 10001;
    const int width = tChars.Width(), height = tChars.Height();
    if (large) {
      // A large list loads into an empty, sizeless box that already has the font.
      tChars.SetText(u"");
      ui::FontSpec base = tChars.Font();
      base.name = fontName;
      tChars.SetFont(base);
      tChars.SetWidth(0);
      tChars.SetHeight(0);
    }
    StringConcat joined;
    for (const auto& item : list.items) joined.Add(item);
    tChars.SetText(joined.GetStr());
    tChars.SetSelStart(0);
    // The format applies to the selection, so the whole text is selected first; the length is read
    // back from the box itself.
    tChars.SetSelLength(static_cast<int>(tChars.Text().size()));
    ui::CharFormat format;
    format.fontName = fontName;
    format.color = ui::Rgb(0, 0, 0);
    format.italic = false;
    tChars.ApplySelFormat(format);
    tInfo.SetVisible(false);
    tChars.SetWidth(width);
    tChars.SetHeight(height);
    tChars.SetSelStart(0);
    tChars.SetVisible(true);
    // Cleared after the last change of the selection, so that tChars_SelChange does no work for
    // the selections made during loading.
    LoadingChars = 0;
    if (large) {
      // The first visible row is saved before the entry is selected again and restored afterwards,
      // so the font list keeps its scroll position.
      const int top = cmbFonts.TopIndex();
      ui::ComboSelectIndex(cmbFonts, cmbFonts.ListIndex());
      cmbFonts.SetTopIndex(top);
    }
  } catch (...) {
    EndListingWithError();
    ReportCurrentException(u"GFM");
  }
}

PresentBytes FontsViewer::ScanAnsiRangeGlyphs(const std::u16string& fontName) {
  PresentBytes bytes;
  try {
    const auto coverage = Service<FontCoverageSource>::Get().UnicodeRanges(fontName);
    // A font without reported ranges gives a default PresentBytes and leaves the count box
    // untouched. An exception is reported here, and the caller goes on with whatever the result
    // holds by then.
    if (!coverage) return bytes;
    bytes = ScanAnsiRange(*coverage, LetMessagesRun);
    tCount.SetText(ui::NumberText(bytes.count) + u" Characters");
  } catch (...) {
    ReportCurrentException(u"GFM255");
  }
  return bytes;
}

void FontsViewer::ApplyFontToAllChars() {
  // Selects the whole text, formats it and returns the caret to the start, with the box hidden in
  // between. LoadingChars is not set here.
  Quietly([&] { tChars.SetVisible(false); });
  Quietly([&] { tChars.SetSelStart(0); });
  Quietly([&] { tChars.SetSelLength(static_cast<int>(tChars.Text().size())); });
  Quietly([&] {
    ui::CharFormat format;
    format.fontName = CurrentFontName();
    // The size comes from the box's own font, not from tsize, so a new size must be set on the box
    // before this method is called, as bplus_Click does.
    format.fontSize = tChars.Font().size;
    tChars.ApplySelFormat(format);
  });
  Quietly([&] { tChars.SetSelStart(0); });
  Quietly([&] { tChars.SetVisible(true); });
}

// ---- the font list and the size buttons ----

void FontsViewer::cmbFonts_Click() {
  // Drops the click instead of queueing it: LetMessagesRun can deliver one while
  // LoadFontCharacters is still at work, and a second listing would then write into the same
  // boxes.
  if (LoadingChars == 1) return;
  try {
    if (mnuOptionsAsciiOnly.Checked()) {
      // Tells the menu handler to leave its tick alone. Without the flag each font click would
      // untick the mode and list the whole font. The catch below clears it too, or the next real
      // menu click would not toggle.
      RerunFromFontList = true;
      mnuOptionsAsciiOnly_Click();
      RerunFromFontList = false;
    } else {
      LoadFontCharacters(CurrentFontName());
    }
  } catch (...) {
    RerunFromFontList = false;
  }
}

void FontsViewer::cmbFonts_KeyPress(char16_t& key) {
  // Backspace (8) and other control keys below 32 pass through unchanged, as do characters above
  // 127.
  if (key < 32 || key > 127) return;
  const std::u16string& shown = cmbFonts.Text();
  // Type-ahead: the selected tail is the part filled in by the last match, so it is cut off before
  // the new key is added. With "Arial" shown and "ial" selected from position 2, typing i gives
  // "Ari"; if Arial matches again, the selection becomes start 3, length 2.
  const std::u16string typed =
      (cmbFonts.EditSelLength() == 0 ? shown : shown.substr(0, static_cast<std::size_t>(cmbFonts.EditSelStart()))) +
      key;
  // Cleared before the search, so the key is taken even when no font name begins with the typed
  // text.
  key = 0;
  const int found = ui::ComboFindPrefix(cmbFonts, typed);
  if (found < 0) return;
  cmbFonts.SetListIndex(found);
  const int length = static_cast<int>(cmbFonts.List(found).size());
  cmbFonts.SetEditSelection(static_cast<int>(typed.size()), length - static_cast<int>(typed.size()));
}

void FontsViewer::bplus_Click(int index) {
  const int size = NextFontSize(tsize.Text(), index);
  Quietly([&] { tsize.SetText(ui::NumberText(size)); });
  // The box's font must carry the new size before ApplyFontToAllChars runs, because that method
  // reads the size from there.
  Quietly([&] {
    ui::FontSpec font = tChars.Font();
    font.size = size;
    tChars.SetFont(font);
  });
  ApplyFontToAllChars();
}

// ---- layouts ----

ValueOf FontsViewer::CurrentValueOf() const {
  // Makes the values shown beside the characters follow the list's mode: ANSI values for the list
  // up to 255, UTF-16 values for the full one.
  if (mnuOptionsAsciiOnly.Checked()) return AnsiValue;
  return Utf16Value;
}

template <typename Build>
void FontsViewer::ConvertList(const Pieces& pieces, Build build) {
  // The shared path of the four layouts. The caller has already split the text, so build works on
  // pieces taken before anything changes; afterwards the text is replaced and the font applied to
  // all of it.
  Quietly([&] {
    if (pieces.HighestIndex() > 5000) ShowProgress(u" Processing your request..... PLEASE WAIT.....");
  });
  std::u16string text;
  Quietly([&] { text = build(pieces); });
  Quietly([&] { tChars.SetText(text); });
  ApplyFontToAllChars();
  Quietly([&] { tChars.SetFocus(); });
  Quietly([&] { tInfo.SetVisible(false); });
}

void FontsViewer::AddCodeValuesVertical() {
  ConvertList(SplitAtCarriageReturns(tChars.Text()), [&](const Pieces& pieces) {
    return fonttools::AddCodeValuesVertical(pieces, CurrentValueOf(), LetMessagesRun);
  });
}

void FontsViewer::RemoveCodeValuesVertical() {
  ConvertList(SplitAtCarriageReturns(tChars.Text()),
              [&](const Pieces& pieces) { return fonttools::RemoveCodeValuesVertical(pieces, LetMessagesRun); });
}

void FontsViewer::LayoutCharsVertical() {
  // Read once before the conversion starts, so a click handled while messages run cannot change
  // the layout halfway.
  const bool showValues = chbAscii.Value() == ui::CheckBox::kChecked;
  ConvertList(SplitForVertical(tChars.Text()), [&](const Pieces& pieces) {
    // Hidden while the lines are built; ApplyFontToAllChars, which ConvertList calls afterwards,
    // shows the box again.
    if (!showValues) Quietly([&] { tChars.SetVisible(false); });
    return fonttools::LayoutCharsVertical(pieces, showValues, LetMessagesRun);
  });
}

void FontsViewer::LayoutCharsInline() {
  const bool showValues = chbAscii.Value() == ui::CheckBox::kChecked;
  ConvertList(SplitForInline(tChars.Text()), [&](const Pieces& pieces) {
    return fonttools::LayoutCharsInline(pieces, showValues, CurrentValueOf(), LetMessagesRun);
  });
}

void FontsViewer::chbAscii_Click() {
  const bool vertical = chbVertical.Value() == ui::CheckBox::kChecked;
  if (chbAscii.Value() == ui::CheckBox::kChecked) {
    // One character per line has separate functions for adding and removing values. The inline
    // layout uses one function for both, since LayoutCharsInline reads the state of chbAscii
    // itself.
    vertical ? AddCodeValuesVertical() : LayoutCharsInline();
  } else {
    vertical ? RemoveCodeValuesVertical() : LayoutCharsInline();
  }
  Quietly([&] { tChars.SetFocus(); });
  Quietly([&] { tChars.SetSelStart(0); });
}

void FontsViewer::chbVertical_Click() {
  if (chbVertical.Value() == ui::CheckBox::kChecked) {
    LayoutCharsVertical();
  } else {
    LayoutCharsInline();
  }
  Quietly([&] { tChars.SetFocus(); });
  Quietly([&] { tChars.SetSelStart(0); });
}

// ---- menus ----

void FontsViewer::mnuCharacters_Click() {
  Quietly([&] {
    // One selected character is enough to copy just the selection; a bare caret copies the whole
    // text.
    const bool selection = tChars.SelLength() >= 1;
    SetClipboardTextW(selection ? tChars.SelText() : tChars.Text());
    UniMsgBox(selection ? u"Selected characters copied to clipboard" : u"All characters copied to clipboard");
  });
}

void FontsViewer::mnuOptionsAsciiOnly_Click() {
  // A menu click flips the tick first, and the rest acts on the new state. On a rerun from the
  // font list the tick stays set and the new font is scanned.
  if (!RerunFromFontList) mnuOptionsAsciiOnly.SetChecked(!mnuOptionsAsciiOnly.Checked());
  if (!mnuOptionsAsciiOnly.Checked()) {
    LoadFontCharacters(CurrentFontName());
    return;
  }
  // The new list is built from the bytes alone, whatever the layout ticks say, so both are cleared
  // to match it.
  chbAscii.SetValue(ui::CheckBox::kUnchecked);
  chbVertical.SetValue(ui::CheckBox::kUnchecked);
  const PresentBytes bytes = ScanAnsiRangeGlyphs(CurrentFontName());
  const std::u16string list = AnsiRangeList(bytes);
  tChars.SetSelText(u"");
  tChars.SetText(list);
  ApplyFontToAllChars();
}

void FontsViewer::mnuOptionsEditableArea_Click() {
  mnuOptionsEditableArea.SetChecked(!mnuOptionsEditableArea.Checked());
  // The tick means editable, the lock means the opposite, hence the negation.
  tChars.SetLocked(!mnuOptionsEditableArea.Checked());
}

void FontsViewer::mnuOptionsNoVertical_Click() {
  mnuOptionsNoVertical.SetChecked(!mnuOptionsNoVertical.Checked());
  if (mnuOptionsNoVertical.Checked()) return;
  // Unticking replaces the names loaded by OnLoad with the platform's screen fonts; ticking
  // returns above and leaves the list alone.
  cmbFonts.Clear();
  for (const auto& name : ui::Platform().fonts->ScreenFontNames()) cmbFonts.AddItem(name);
}

void FontsViewer::mnuToolsFontConverter_Click() { tools::Tools().Open(tools::kFontsConverter); }

// ---- the caret display ----

void FontsViewer::tChars_SelChange() {
  if (LoadingChars == 1) return;
  Quietly([&] {
    const CaretDescription description = DescribeCaret(tChars.Text(), tChars.SelStart(), mnuOptionsAsciiOnly.Checked());
    tDisp.SetText(description.text);
    tDisp.SetSelStart(0);
    tDisp.SetSelLength(static_cast<int>(description.text.size()));
    tDisp.SetSelAlignment(ui::TextAlign::Center);
    // The whole text gets Arial first and the character its own font after that; in the other
    // order Arial would overwrite the character's font.
    ui::CharFormat whole;
    whole.fontName = u"Arial";
    tDisp.ApplySelFormat(whole);
    tDisp.SetSelStart(description.charStart);
    tDisp.SetSelLength(description.charLength);
    ui::CharFormat character;
    character.fontName = CurrentFontName();
    character.fontSize = 16;
    tDisp.ApplySelFormat(character);
    tDisp.SetSelStart(0);
  });
}

}  // namespace kovira::fonttools
