#include "keymaps/pads/whole_text_pad.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "engine/engine_state.h"
#include "engine/output.h"
#include "keymaps/pads/pad_text.h"
#include "shared/busy_flag.h"
#include "shared/data_folders.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/services.h"

namespace kovira::pads {
namespace {

constexpr int kTwips = 15;                          // per pixel at design
constexpr int kTwinIgnoredModifiers[] = {96, 120};  // backquote, x
constexpr char16_t kPleaseWait[] = u"Please wait.....";
// The status boxes show their longest texts whole: the progress texts, and the counts
// of texts of up to millions of characters.
constexpr std::size_t kLongestCount = 9999999;
constexpr int kTextBoxEdgesTwips = 14 * kTwips;  // a text box's sunken edges and margins, and a pixel to spare

// A text box at least as wide as the widest of the texts needs.
void FitWidthToTexts(ui::TextBox& box, std::initializer_list<std::u16string> texts) {
  int need = 0;
  for (const std::u16string& text : texts) {
    need = std::max(need, ui::Platform().measurer->Measure(text, box.Font(), 0).width + kTextBoxEdgesTwips);
  }
  box.SetWidth(std::max(box.Width(), need));
}

bool Ticked(PadOption option) {
  PadOptionBoxes* boxes = ThePadServices().options;
  return boxes && boxes->Ticked(option);
}

void SetTicked(PadOption option, bool ticked) {
  if (PadOptionBoxes* boxes = ThePadServices().options) boxes->SetTicked(option, ticked);
}

}  // namespace

WholeTextPad::WholeTextPad() : WholeTextPad(u"kvpat", false) {}

WholeTextPad::WholeTextPad(std::u16string name, bool twin)
    : Form(std::move(name), u"Auto Transliteration - Tanglish to Tamil"), twin_(twin) {
  BuildControls();
  ConnectHandlers();
}

DualScreenPadConverter::DualScreenPadConverter() : WholeTextPad(u"kvpat2", true) {}

void WholeTextPad::BuildControls() {
  Move(0, 0, 813 * kTwips + FrameWidth(), 385 * kTwips + FrameHeight());
  const ui::FontSpec boxFont{u"Arial", 9.75};
  teng.Move(8 * kTwips, 8 * kTwips, 799 * kTwips, 153 * kTwips);
  ttam.Move(8 * kTwips, 168 * kTwips, 799 * kTwips, 177 * kTwips);
  teng.SetFont(boxFont);
  ttam.SetFont(boxFont);
  bAT.Move(8 * kTwips, 352 * kTwips, 121 * kTwips, 25 * kTwips);
  txtPerc.Move(136 * kTwips, 352 * kTwips, 90 * kTwips, 25 * kTwips);
  tChars.Move(232 * kTwips, 352 * kTwips, 330 * kTwips, 25 * kTwips);
  chkBQ.Move(576 * kTwips, 352 * kTwips, 233 * kTwips, 33 * kTwips);
  // Its long caption takes two lines of the button row's height in a smaller face.
  chkBQ.SetFont({u"Tahoma", 8});
  chkBQ.SetValue(ui::CheckBox::kChecked);
  FitStatusBoxes();
}

// The status boxes widen where their designed widths cut their longest texts; the
// boxes after them move along, with their gaps, and the window widens with them.
void WholeTextPad::FitStatusBoxes() {
  const int countsGap = tChars.Left() - (txtPerc.Left() + txtPerc.Width());
  const int boxGap = chkBQ.Left() - (tChars.Left() + tChars.Width());
  const int rightMargin = ClientWidth() - (chkBQ.Left() + chkBQ.Width());
  FitWidthToTexts(txtPerc, {kPleaseWait, ProgressText(1, 1)});
  tChars.SetLeft(txtPerc.Left() + txtPerc.Width() + countsGap);
  FitWidthToTexts(tChars, {CharCountsText(kLongestCount, kLongestCount)});
  chkBQ.SetLeft(tChars.Left() + tChars.Width() + boxGap);
  const int need = chkBQ.Left() + chkBQ.Width() + rightMargin;
  if (ClientWidth() < need) SetWidth(Width() + need - ClientWidth());
}

void WholeTextPad::ConnectHandlers() {
  bAT.onClick.Connect([this] { TransliterateAll(); });
  mnuToolsSample.onClick.Connect([this] { mnuToolsSample_Click(); });
  mnuRemoveBqs.onClick.Connect([this] { mnuRemoveBqs_Click(); });
  mnuToolsAlternate.onClick.Connect([this] { mnuToolsAlternate_Click(); });
  mnuHelp.onClick.Connect([this] { mnuHelp_Click(); });
}

void WholeTextPad::OnLoad() {
  ui::Quietly([this] {
    if (twin_) {
      ui::SetupFormIconCaption(*this, false, false);
    } else {
      ui::AppendVersionToCaption(*this);
    }
  });
}

// The boxes keep their starting margins; the input takes the upper half, the
// output the rest above the button row.
void WholeTextPad::OnResize() {
  const int h = ClientHeight();
  const int w = ClientWidth();
  const int m = teng.Top();
  const int l = teng.Left();
  const int rowTop = h - bAT.Height() - m;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&bAT, &txtPerc, &tChars, &chkBQ}) {
    // The check box is taller than the row: it stays inside the window.
    ui::Quietly([&] { c->SetTop(std::min(rowTop, h - c->Height())); });
  }
  ui::Quietly([&] { teng.SetHeight(h / 2 - 2 * m); });
  ui::Quietly([&] { teng.SetWidth(w - 2 * l); });
  ui::Quietly([&] { ttam.SetTop(2 * m + teng.Height()); });
  ui::Quietly([&] { ttam.SetHeight(h / 2 - bAT.Height() - 2 * m); });
  ui::Quietly([&] { ttam.SetWidth(teng.Width()); });
  ui::Quietly([&] { ttam.SetLeft(teng.Left()); });
}

// A run in progress stops at its next step; the window closes at once.
void WholeTextPad::OnUnload(bool&, ui::UnloadReason) {
  if (running_) abort_ = true;
}

void WholeTextPad::AutoIT(std::u16string text) {
  teng.SetText(std::move(text));
  TransliterateAll();
}

std::u16string WholeTextPad::AutoIT2(std::u16string text) {
  AutoIT(std::move(text));
  std::u16string result = ttam.Text();
  ttam.SetText(u"");
  return result;
}

// Only one run at a time: the window lets messages run meanwhile, and a second
// start would share the pieces and the engine with the first one; it is ignored.
void WholeTextPad::TransliterateAll() {
  if (teng.Text().empty() || running_) return;
  abort_ = false;
  BusyFlag running(running_);
  if (twin_) {
    const int modifier = PadEngineInUse().ModifierCharCode();
    PadModifierCode = modifier;
    for (const int ignored : kTwinIgnoredModifiers) {
      if (modifier == ignored) PadModifierCode = 0;
    }
  }
  SwitchOptionsOff();
  try {
    Convert();
  } catch (...) {
    EndRunFailed();
  }
  waitPointer_.reset();
  SwitchOptionsBack();
}

void WholeTextPad::SwitchOptionsOff() {
  switchedOff_.clear();
  std::vector<PadOption> wanted;
  if (!twin_) {
    if (!mnuToolsAlternate.Checked()) wanted.push_back(PadOption::kAlternateMappings);
    wanted.push_back(PadOption::kExtendedMappings);
  }
  wanted.push_back(PadOption::kFastEditing);
  for (const PadOption option : wanted) {
    if (!Ticked(option)) continue;
    switchedOff_.push_back(option);
    SetTicked(option, false);
  }
}

void WholeTextPad::SwitchOptionsBack() {
  for (const PadOption option : switchedOff_) ui::Quietly([option] { SetTicked(option, true); });
  switchedOff_.clear();
}

void WholeTextPad::StartRun() {
  txtPerc.SetText(u"");
  txtPerc.SetText(kPleaseWait);
  ui::DoEvents();
  teng.SetLocked(true);
  ttam.SetLocked(true);
  // The twin converts while the user types in the Devi Vevodu Rovezedozudiri: its
  // never-shown window has no pointer to show.
  if (!twin_) waitPointer_.emplace();
  if (ttam.SelLength() > 0) ttam.SetSelText(u"");
}

void WholeTextPad::Convert() {
  const std::u16string input = teng.Text();
  const bool protect = chkBQ.Value() == ui::CheckBox::kChecked && HasBackquotePair(input);
  Pieces.assign(1, std::u16string());
  StartRun();
  const std::vector<std::u16string> pieces =
      protect ? SplitProtected(input, PadModifierCode) : SplitIntoPieces(input, PadModifierCode);
  Pieces.insert(Pieces.end(), pieces.begin(), pieces.end());
  ConvertedPieces.assign(Pieces.size(), std::u16string());

  Engine& engine = PadEngineInUse();
  ttam.SetText(u"");
  engine.SelectScript(0);
  engine.SetCurrentLfkName(kBuiltInLfkName);
  engine.SetOutputMode(kOutputSuppressed);
  // The window's messages run now and then between the steps, not at each one: every
  // look at the queue is a request to the window server, and a look per character made
  // some 25,000 for 20,000 characters, which held up the keys of every program. The
  // progress is drawn only as they run, and so set only then (each setting redraws the
  // box: a dozen requests more), and once more at the end.
  std::u16string progress;
  const auto showProgress = [this, &progress] {
    if (!progress.empty()) txtPerc.SetText(progress);
  };
  const std::function<void()> letMessagesRun = ui::DoEventsEvery(20, showProgress);
  ConvertSteps steps;
  steps.beforePiece = [this, &letMessagesRun, &progress](int i, int count) {
    letMessagesRun();
    if (abort_) return false;
    progress = ProgressText(i, count);
    return true;
  };
  steps.beforeChar = [this, &letMessagesRun] {
    letMessagesRun();
    return !abort_;
  };
  const auto converted =
      ConvertPieces(engine, pieces, PadModifierCode, twin_ ? Feed::kTypeCharPad : Feed::kTypeChar, steps);
  showProgress();
  if (!converted) {
    EndRunFailed();
    return;
  }
  std::copy(converted->begin(), converted->end(), ConvertedPieces.begin() + 1);
  engine.SetOutputMode(kOutputNormal);
  engine.ResetEngine();
  std::u16string joined;
  for (const auto& piece : *converted) joined += piece;
  Present(ApplyTamilDigitRule(input, std::move(joined)));
}

void WholeTextPad::EndRunFailed() {
  waitPointer_.reset();
  Engine& engine = PadEngineInUse();
  engine.SetOutputMode(kOutputNormal);
  engine.ResetEngine();
  ui::Quietly([this] { teng.SetLocked(false); });
  ui::Quietly([this] { ttam.SetLocked(false); });
}

void WholeTextPad::Present(const std::u16string& result) {
  teng.SetLocked(false);
  ttam.SetLocked(false);
  ttam.SetVisible(false);
  ttam.SetText(result);
  ttam.SetVisible(true);
  ttam.SetSelStart(teng.SelStart() == 0 ? 0 : static_cast<int>(ttam.Text().size()));
  // The twin's window is never shown: the focus and the counts are for WholeTextPad alone.
  if (twin_) return;
  ttam.SetFocus();
  waitPointer_.reset();
  tChars.SetText(CharCountsText(teng.Text().size(), ttam.Text().size()));
}

void WholeTextPad::mnuToolsSample_Click() {
  ui::Quietly([this] {
    SampleFolder = GetDataFolder(u"Veri Redovozevidizo");
    teng.SetText(ReadTextFile(SampleFolder + u"inps\\sample-for-at.txt").text);
    TransliterateAll();
  });
}

void WholeTextPad::mnuRemoveBqs_Click() {
  ui::Quietly([this] {
    std::u16string text = ttam.Text();
    if (text.find(u'`') == std::u16string::npos) return;
    std::erase(text, u'`');
    ttam.SetText(std::move(text));
  });
}

void WholeTextPad::mnuToolsAlternate_Click() { mnuToolsAlternate.SetChecked(!mnuToolsAlternate.Checked()); }

void WholeTextPad::mnuHelp_Click() {
  ui::Quietly([] { ShellOpen(MakerPageUrl(u"kovira-aaw-at-auto-trans.php")); });
}

}  // namespace kovira::pads
