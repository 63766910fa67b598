/*
 * Runs the window that turns Tamil text into Latin phonetic text. The convert button takes the
 * input text, applies the word rules, cuts the result into runs, passes them to the conversion
 * core and writes the joined output in one go; with the backquote option checked and a pair
 * present, a variant of the same path is used. OnLoad fills the tables that core_ was constructed
 * with, so it has to come before the first conversion. Search and replace work on the output box
 * through search_, whose state outlives the window.
 */
#include "texttools/reverse/reverse_transliterator_window.h"

#include <algorithm>
#include <exception>

#include "shared/busy_flag.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/msgbox.h"
#include "shared/resource_text.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/utf.h"
#include "ui/desktop.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::reverse {
namespace {

// These are in the units that Move takes. By integer division kBandHeight comes to 750 + 90 + 187
// = 1027.
constexpr int kMargin = 120;
constexpr int kRowHeight = 375;
constexpr int kRowGap = 90;
constexpr int kGap = 60;
// The buttons, the options below them and the counts beside them.
constexpr int kBandHeight = 2 * kRowHeight + kRowGap + kRowHeight / 2;

// Rich text boxes hold a line break as one carriage return.
std::u16string WithCrLineBreaks(std::u16string text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The carriage return of a pair is dropped and its line feed then becomes the single return,
    // so "a\r\nb" gives "a\rb". A lone line feed is turned into a return, and a lone return stays.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out += text[i] == u'\n' ? u'\r' : text[i];
  }
  return out;
}

}  // namespace

ReverseTransliteratorWindow::ReverseTransliteratorWindow()
    : ui::Form(u"kvprt", u"Reverse Transliteration - Tamil to Tanglish") {
  Move(0, 0, 14400, 8400);
  const ui::FontSpec arial{u"Arial", 11};
  ttam.SetFont(arial);
  teng.SetFont(arial);
  const ui::FontSpec sansSerif{u"MS Sans Serif", 8};
  txtPerc.SetFont(sansSerif);
  tChars.SetFont(sansSerif);
  tChars.SetMultiLine(true);
  ConnectHandlers();
}

// The left-right option lays the window out again at once. The numerals and signs options only
// show a note, because ConvertRuns reads them when a conversion runs; chkBQ needs no handler, as
// bRT_Click reads it.
void ReverseTransliteratorWindow::ConnectHandlers() {
  bRT.onClick.Connect([this] { bRT_Click(); });
  bSearch1.onClick.Connect([this] { bSearch_Click(1); });
  bSearch2.onClick.Connect([this] { bSearch_Click(2); });
  bReplace.onClick.Connect([this] { bReplace_Click(); });
  chkLr.onClick.Connect([this] { OnResize(); });
  chkNumerals.onClick.Connect([this] { ShowOptionNote(); });
  chkSigns.onClick.Connect([this] { ShowOptionNote(); });
  mnuToolsSample.onClick.Connect([this] { mnuToolsSample_Click(); });
  mnuToolsSmallCase.onClick.Connect([this] { mnuToolsSmallCase_Click(); });
  mnuRemoveBQ.onClick.Connect([this] { mnuRemoveBQ_Click(); });
  mnuHelp.onClick.Connect([this] { mnuHelp_Click(); });
}

void ReverseTransliteratorWindow::OnLoad() {
  // Each step is guarded on its own, so that a failure in one does not keep the following ones
  // from running.
  ui::Quietly([this] { ui::AppendVersionToCaption(*this); });
  try {
    tables_ = BuildLetterTables();
  } catch (...) {
    ShowErrorReport(u"SACU");
  }
  ui::Quietly([this] { LoadSoundKeyTable(); });
  ui::Quietly([this] { ui::FormLoadHook(*this); });
}

void ReverseTransliteratorWindow::LoadSoundKeyTable() {
  sounds_.Clear();
  const auto text = LoadScrambledResourceText(kSoundTableResourceId, kTableResourceType);
  if (!text) return;  // reported by the loader
  // Load gives a value only when a line could not be added, so a value here means failure.
  if (sounds_.Load(*text)) ShowErrorReport(u"RT-sk");
}

// The row of buttons and options stays at the bottom, as far from it as the
// input box is from the top; the two boxes share the room above it.
void ReverseTransliteratorWindow::OnResize() {
  ui::Quietly([this] {
    const int width = std::max(ClientWidth(), 3000);
    // The lower limit keeps the box heights positive in a very small window: a rowTop of 2000
    // leaves 1700 for the boxes, or 820 each when stacked.
    const int rowTop = std::max(ClientHeight() - kMargin - kBandHeight, 2000);
    const int boxesHeight = rowTop - kMargin - kGap - kMargin;
    const int fullWidth = width - 2 * kMargin;
    if (chkLr.Value() == ui::CheckBox::kChecked) {
      const int half = (fullWidth - kGap) / 2;
      ttam.Move(kMargin, kMargin, half, boxesHeight);
      teng.Move(kMargin + half + kGap, kMargin, half, boxesHeight);
    } else {
      const int half = (boxesHeight - kGap) / 2;
      ttam.Move(kMargin, kMargin, fullWidth, half);
      teng.Move(kMargin, kMargin + half + kGap, fullWidth, half);
    }
    int left = kMargin;
    // Places one control and moves the shared left edge past it, so the order of the calls is the
    // order on screen.
    auto place = [&left](ui::Control& c, int w, int top) {
      c.Move(left, top, w, kRowHeight);
      left += w + kGap;
    };
    place(bRT, 1900, rowTop);
    place(bSearch1, 4500, rowTop);
    place(bSearch2, 1600, rowTop);
    place(bReplace, 2700, rowTop);
    // Must be read before left goes back to the margin for the second row. The first row ends at
    // 11060, so the status column starts at 11120.
    const int statusLeft = left + kGap;
    const int secondRow = rowTop + kRowHeight + kRowGap;
    left = kMargin;
    place(chkBQ, 6800, secondRow);
    place(chkNumerals, 1100, secondRow);
    place(chkSigns, 900, secondRow);
    place(chkLr, 1300, secondRow);
    // The progress and the two character counts stand in a column at the right.
    const int statusWidth = std::max(width - statusLeft - kMargin, 1500);
    txtPerc.Move(statusLeft, rowTop, statusWidth, kRowHeight);
    // Fills the rest of the band below the progress box: 1027 - 375 - 30 = 622.
    tChars.Move(statusLeft, rowTop + kRowHeight + kGap / 2, statusWidth, kBandHeight - kRowHeight - kGap / 2);
  });
}

// ---------------------------------------------------------------- conversion

ReverseTransliteratorWindow::KeptState& ReverseTransliteratorWindow::Kept() {
  // Created on the first call and kept until the program ends. The window's member initialisers
  // call this, so search_ in a newly opened window refers to the same object as in the closed one.
  static KeptState kept;
  return kept;
}

void ReverseTransliteratorWindow::bRT_Click() {
  // A click that arrives while a conversion is letting messages through is dropped, not queued.
  if (ttam.Text().empty() || converting_) return;
  // A long text is converted with the window's messages (and the LFK switches
  // keys ask for, posted to the main window) let through now and then.
  const BusyFlag busy(converting_);
  std::u16string workText;
  try {
    // Without the rules (their loader has reported why) the text is converted as it is.
    const std::u16string rules = LoadScrambledResourceText(kWordRulesResourceId, kTableResourceType).value_or(u"");
    SubstitutionResult substituted = ApplyWordSubstitutions(ttam.Text(), rules, matcher_, ui::DoEventsEvery());
    // One bad rule line cancels the whole conversion, although the rules before it were applied to
    // the working copy; both boxes keep their text. The number counts from 0, so "RT 2" means the
    // third line.
    if (substituted.failedLine) {
      SetBoxesLocked(false);
      ShowErrorReport(u"RT " + ui::NumberText(static_cast<long long>(*substituted.failedLine)));
      return;
    }
    workText = std::move(substituted.text);
  } catch (...) {
    SetBoxesLocked(false);
    ShowErrorReport(u"RT 0");
    return;
  }
  // Both conditions are needed: with a single backquote in the text the ordinary path is taken
  // even when the option is checked.
  if (chkBQ.Value() == ui::CheckBox::kChecked && HasBackquotePair(workText)) {
    ReverseTransliterateWithBackquotes(workText);
    return;
  }
  txtPerc.SetText(u"");
  txtPerc.SetText(u"Please wait.....");
  const std::u16string input = ttam.Text();
  SetBoxesLocked(true);
  search_.ClearAltSound();
  teng.SetText(u"");
  ConvertRuns(CutRuns(workText));
  // The text from before the run goes back, not workText, so the word substitutions do not show in
  // the input box. Anything a menu command wrote there during the run is overwritten.
  ttam.SetText(input);
  FinishConversion();
}

void ReverseTransliteratorWindow::ReverseTransliterateWithBackquotes(const std::u16string& workText) {
  if (ttam.Text().empty()) return;
  try {
    txtPerc.SetText(u"");
    txtPerc.SetText(u"Please wait.....");
    SetBoxesLocked(true);
    // Unlike the ordinary path, which clears only the other sound, this also sets the search
    // position back to 0.
    search_.Reset();
    teng.SetText(u"");
    ConvertRuns(CutRunsWithBackquotes(workText));
    FinishConversion();
  } catch (...) {
    // ConvertRuns reports standard exceptions itself; whatever else gets here must not leave the
    // boxes locked.
    SetBoxesLocked(false);
  }
}

// A failing conversion leaves the output box empty and says why.
void ReverseTransliteratorWindow::ConvertRuns(const std::vector<std::u16string>& runs) {
  const ui::WaitPointer wait;
  try {
    const CoreOptions options{chkNumerals.Value() == ui::CheckBox::kChecked,
                              chkSigns.Value() == ui::CheckBox::kChecked};
    // The lambda holds one pump for the whole run, called after each progress text, so the window
    // can repaint and take messages while the core works.
    const std::vector<std::u16string> outputs =
        core_.Convert(runs, options, [this, pump = ui::DoEventsEvery()](const std::u16string& progress) {
          txtPerc.SetText(progress);
          pump();
        });
    std::u16string joined;
    for (const auto& chunk : outputs) joined += chunk;
    // The output is written once, after the core has finished. An exception before this point
    // leaves the box as the caller emptied it.
    teng.SetText(std::move(joined));
  } catch (const MissingSoundKey& e) {
    SetBoxesLocked(false);
    ShowErrorReport(u"treverse", {0, u"kvprt", u"No sound is known after the letter " + e.Letter()});
  } catch (const std::exception& e) {
    SetBoxesLocked(false);
    ShowErrorReport(u"treverse", {0, u"kvprt", AsciiToUtf16(e.what())});
  }
}

// Also runs after a conversion that ConvertRuns reported as failed; the output count is then 0.
void ReverseTransliteratorWindow::FinishConversion() {
  SetBoxesLocked(false);
  // A caret at the start of the input puts the output caret at the start, and any other position
  // puts it at the end.
  teng.SetSelStart(ttam.SelStart() != 0 ? static_cast<int>(teng.Text().size()) : 0);
  teng.SetSelLength(0);
  teng.SetFocus();
  // The counts are UTF-16 units, not visible letters: கா counts as 2.
  tChars.SetText(u"Input characters  = " + ui::NumberText(static_cast<long long>(ttam.Text().size())) + u"\r\n" +
                 u"Output characters = " + ui::NumberText(static_cast<long long>(teng.Text().size())));
}

void ReverseTransliteratorWindow::SetBoxesLocked(bool locked) {
  ttam.SetLocked(locked);
  teng.SetLocked(locked);
}

// ---------------------------------------------------------------- search and replace

void ReverseTransliteratorWindow::bSearch_Click(int index) {
  ui::Quietly([this, index] {
    if (index == 1) search_.Forward(teng);
    if (index == 2) search_.Backward(teng);
  });
}

void ReverseTransliteratorWindow::bReplace_Click() {
  try {
    search_.Replace(teng);
  } catch (...) {
    ShowErrorReport(u"RT-repl");
  }
}

// ---------------------------------------------------------------- options and menus

void ReverseTransliteratorWindow::ShowOptionNote() { UniMsgBox(kOptionTakesEffectNextTime, kMsgOk); }

void ReverseTransliteratorWindow::mnuToolsSample_Click() {
  ui::Quietly([this] {
    const TextFileContent sample = ReadTextFile(GetDataFolder(kDataFolderName) + std::u16string(kSampleFile));
    // The line breaks are converted before the text enters the box, and the conversion starts at
    // once with the options as they are set.
    ttam.SetText(WithCrLineBreaks(sample.text));
    bRT_Click();
  });
}

void ReverseTransliteratorWindow::mnuToolsSmallCase_Click() {
  // Folding loses information: "L" for ள and "l" for ல become the same, and only a new conversion
  // brings the difference back.
  ui::Quietly([this] { teng.SetText(ui::FoldCase(teng.Text())); });
}

void ReverseTransliteratorWindow::mnuRemoveBQ_Click() {
  ui::Quietly([this] {
    std::u16string text = teng.Text();
    if (text.find(u'`') == std::u16string::npos) return;
    // Removes every backquote, paired or not: "`ab` c`" becomes "ab c".
    std::erase(text, u'`');
    teng.SetText(std::move(text));
  });
}

void ReverseTransliteratorWindow::mnuHelp_Click() {
  try {
    ShellOpen(MakerPageUrl(kHelpPage));
  } catch (...) {
    ShowErrorReport(u"b-Hj");
  }
}

}  // namespace kovira::reverse
