/*
 * Runs the notification-area icons, their menu and the note in the screen corner. Icon messages
 * reach TrayIconWindow::IconMessage, which has DecideTrayClick pick an action and carries it out
 * on the main window or the typing choice. Notes go through ProgramTrayNotes::ShowContent, which
 * fills the note window, starts the timer, shows the window and plays the sound; the timer sits on
 * the tray window and its tick hides the note. The flags mainIcon_ and indicator_ record which
 * icons were added, so tips and removals skip an absent one.
 */
#include "shell/tray_notes.h"

#include <algorithm>
#include <string>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "forms/about_box.h"
#include "shared/msgbox.h"
#include "shared/text_file.h"
#include "shared/tools/tool_catalogue.h"
#include "shell/close_dialog.h"
#include "shell/main_window.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "ui/desktop.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"

namespace kovira::shell {

namespace {

constexpr char16_t kTypingOnlyGlobalMessage[] =
    u"If you wish to utilise this facility, then you need to necessarily select the option "
    u"'Enable typing in all applications'";
// A timer of 0 ms fires as soon as the message loop runs, as the system's shortest one does.
constexpr int kShortestTimerMs = 10;

// Lets the icon and note logic run where no platform is installed. PlaySoundFile answers false
// because nothing was played.
class NoTrayPlatform final : public TrayPlatform {
 public:
  void AddIcon(Icon, ui::WindowHandle, const IndicatorPicture&, std::u16string_view) override {}
  void SetIconTip(Icon, std::u16string_view) override {}
  void RemoveIcon(Icon) override {}
  void ShowWithoutActivating(ui::WindowHandle, int, int, int, int) override {}
  void HideWindow(ui::WindowHandle) override {}
  bool PlaySoundFile(std::u16string_view) override { return false; }
  void StopSound() override {}
};

// Not the same as ui::Platform(), which BuildIndicatorTip asks for the window service.
TrayPlatform& Platform() { return Service<TrayPlatform>::Get(); }

MainWindow& TheMainWindow() { return ui::FormRuntime::Get().Instance<MainWindow>(); }

bool CloseDialogVisible() {
  CloseDialog* dialog = ui::FormRuntime::Get().IfLoaded<CloseDialog>();
  return dialog && dialog->Visible();
}

// ---- the note as rich text ----

void AppendRtfChar(std::string& rtf, char16_t c) {
  // These three characters are RTF syntax and need a backslash to appear as text.
  if (c == u'\\' || c == u'{' || c == u'}') {
    rtf += '\\';
    rtf += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x80) {
    rtf += static_cast<char>(c);
  } else {
    rtf += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(c))) + "?";
  }
}

struct NoteCharFormat {
  int halfPoints = 24;
  bool bold = false;
  bool highlight = false;
  bool operator==(const NoteCharFormat&) const = default;
};

}  // namespace

// The note's layout: an empty first line in 6 points as a narrow gap, then the text
// centred in 12 points, its first line bold; the highlight on a white background.
std::string NoteRtf(std::u16string_view body, const std::optional<NoteHighlight>& highlight) {
  // The added line break shifts the body by two characters, which the highlight below has to allow
  // for.
  const std::u16string text = u"\r\n" + std::u16string(body);
  // The search starts at 1 to pass the added break. With the body "Hi", a line break and "You",
  // the next CR is at 4, so the bold part ends after "Hi". A body of one line is bold throughout.
  const std::size_t secondCr = text.find(u'\r', 1);
  const std::size_t boldEnd = secondCr == std::u16string::npos ? text.size() : secondCr;
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
      "\\pard\\qc\\f0";
  // A size of 0 matches no real run, so the first character is sure to write its format.
  NoteCharFormat current{0, false, false};
  for (std::size_t i = 0; i < text.size(); ++i) {
    NoteCharFormat f;
    // RTF sizes are half-points: 12 gives the 6-point gap line and 24 the 12-point text.
    f.halfPoints = i == 0 ? 12 : 24;
    f.bold = i < boldEnd;
    if (highlight && highlight->start >= 0) {
      // Highlight positions count from the start of the body, CR and LF each as one character. A
      // start of 3 with length 4 covers indexes 5 to 8 here. A negative start means no highlight.
      const std::size_t from = static_cast<std::size_t>(highlight->start) + 2;
      const bool inside = i >= from && i < from + static_cast<std::size_t>(highlight->length);
      f.highlight = inside;
      if (inside && highlight->bold) f.bold = true;
    }
    // Format codes are written only where the format changes. The space at the end closes the last
    // control word; without it a digit at the start of the text would be read as part of the
    // highlight number.
    if (!(f == current)) {
      rtf += "\\fs" + std::to_string(f.halfPoints) + (f.bold ? "\\b" : "\\b0") +
             (f.highlight ? "\\highlight1" : "\\highlight0") + " ";
      current = f;
    }
    // A CR and LF pair makes one paragraph break, and the extra step keeps the LF from being
    // written as a character.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      rtf += "\\par\r\n";
      ++i;
      continue;
    }
    AppendRtfChar(rtf, text[i]);
  }
  rtf += "}";
  return rtf;
}

// ---------------------------------------------------------------- TrayIconWindow

std::vector<std::unique_ptr<ui::MenuItem>> TrayIconWindow::MakeToolItems() {
  std::vector<std::unique_ptr<ui::MenuItem>> items;
  for (const tools::ToolEntry& tool : tools::kToolMenu) {
    const int number = tool.number;
    // The handler takes the number by value because the loop's variable is gone by the time of a
    // click.
    auto item = std::make_unique<ui::MenuItem>(*this, u"mniTools", std::u16string(tool.caption), &mnuTools, number);
    // The main window's own Tools items decide what opens.
    item->onClick.Connect([number] { ui::Quietly([number] { TheMainWindow().ToolsItem(number).Click(); }); });
    items.push_back(std::move(item));
  }
  return items;
}

TrayIconWindow::TrayIconWindow() : Form(u"frmTm", u"Kovira++ System Tray") {
  SetBorderStyle(ui::FormBorder::ToolWindow);
  mniTrayHide.onClick.Connect([] { ui::Quietly(TrayHideShow); });
  mniAbout.onClick.Connect([] { ui::Quietly([] { ui::TheForm<forms::AboutBox>().Show(); }); });
  mniSettings.onClick.Connect([] { ui::Quietly([] { ui::TheForm<settings::SettingsWindow>().Show(); }); });
  mniStartStopGlobalTyping.onClick.Connect([] { ui::Quietly(TrayToggleTyping); });
  mniExit.onClick.Connect([this] { ui::Quietly([this] { Exit_Click(); }); });
  // The timer belongs to this window but the note to ProgramTrayNotes. When another TrayNotes is
  // installed the cast gives null and the tick does nothing.
  tmrNote.onTimer.Connect([] {
    ui::Quietly([] {
      if (auto* tray = dynamic_cast<ProgramTrayNotes*>(&Service<TrayNotes>::Get())) tray->NoteTimerFired();
    });
  });
}

// Exceptions end here and do not travel back into the platform's callback. Clicks are ignored
// while the close dialog is open, so a tray command cannot run beneath its question.
void TrayIconWindow::IconMessage(int message) {
  try {
    if (CloseDialogVisible()) return;
    // These stay 0 when the installed service is not ProgramTrayNotes, and the decision is then
    // made on zeros.
    char16_t singleClickModeChar = 0;
    int doubleClickAction = 0, fixedTopTool = 0;
    if (auto* tray = dynamic_cast<ProgramTrayNotes*>(&Service<TrayNotes>::Get())) {
      singleClickModeChar = tray->PrefFirstChar(settings::kSettingTrayIconSingleClick);
      doubleClickAction = tray->PrefNumber(settings::kSettingTrayIconDoubleClick);
      fixedTopTool = tray->PrefNumber(settings::kSettingTopToolFixed);
    }
    const TrayClickDecision d = DecideTrayClick(message, singleClickModeChar, doubleClickAction, fixedTopTool,
                                                TheMainWindow().cmbTopTools.ListIndex());
    switch (d.action) {
      case TrayAction::ToggleTyping:
        TrayToggleTyping();
        break;
      case TrayAction::HideShow:
        TrayHideShow();
        break;
      case TrayAction::OpenTool:
        if (tools::IsToolNumber(d.tool)) TheMainWindow().ToolsItem(d.tool).Click();
        break;
      case TrayAction::PopupMenu: {
        // The exit unloads this window: it runs once the menu is closed.
        inPopup_ = true;
        // Clears the flag even when the menu throws. If it stayed set, a later Exit_Click would
        // only note the exit and not run it.
        struct Done {
          bool& flag;
          ~Done() { flag = false; }
        } done{inPopup_};
        PopupMenu(mnuTools);
        // Cleared before the exit runs and not left to the guard, which acts only at the end of
        // the block.
        inPopup_ = false;
        if (exitChosen_) RunChosenExit();
        break;
      }
      case TrayAction::None:
        break;
    }
  } catch (...) {
  }
}

// Asks first when the confirm setting is 1, and any answer but Yes keeps the program running.
// Inside the popup menu the choice is only recorded, and IconMessage runs it after the menu has
// closed.
void TrayIconWindow::Exit_Click() {
  if (CloseDialogVisible()) return;
  auto* tray = dynamic_cast<ProgramTrayNotes*>(&Service<TrayNotes>::Get());
  const int confirm = tray ? tray->PrefNumber(settings::kSettingConfirmExit) : 0;
  if (confirm == 1 && UniMsgBox(u"Are you sure you want to exit?", kMsgYesNoCancel) != kIdYes) return;
  exitChosen_ = true;
  if (!inPopup_) RunChosenExit();
}

void TrayIconWindow::RunChosenExit() {
  exitChosen_ = false;
  MainWindow& main = TheMainWindow();
  // Makes MainWindow::OnUnload skip the close-button setting and its dialog, so that this exit
  // cannot turn into a hide to the tray.
  main.ExitRequested = true;
  ui::Quietly([this] { Unload(); });
  main.Unload();
}

// The main icon belongs to this window: it goes with it.
void TrayIconWindow::OnUnload(bool&, ui::UnloadReason) {
  // RealExit asks for the same removal; whichever call comes second finds mainIcon_ false and
  // returns.
  ui::Quietly([] { Service<TrayNotes>::Get().RemoveMainTrayIcon(); });
  tmrNote.SetEnabled(false);
}

LanguageIndicatorWindow::LanguageIndicatorWindow() : Form(u"frmIndics", u"frmIndics") {
  SetBorderStyle(ui::FormBorder::ToolWindow);
}

void LanguageIndicatorWindow::OnUnload(bool&, ui::UnloadReason) {
  ui::Quietly([] { Service<TrayNotes>::Get().RemoveIndicatorIcon(); });
}

// ---------------------------------------------------------------- the note window

TrayNoteWindow::TrayNoteWindow() : Form(u"BelovedQuonSays", u"Kovira++ Notification") {
  SetBorderStyle(ui::FormBorder::ToolWindow);
  rtbNote.Move(15, 15, 5415, 2550);
  rtbNote.SetFont({u"Arial", 12});
  rtbNote.SetLocked(true);
  cmdOptions.Move(15, 2505, 5415, 375);
  cmdOptions.SetToolTipText(u"Click here to choose your preferred notifications-related settings");
  rtb2.Move(0, 0, 30, 30);
  rtb2.SetVisible(false);
  Move(0, 0, 5445 + 120, 2880 + 400);
  cmdOptions.onClick.Connect([this] { ui::Quietly([this] { cmdOptions_Click(); }); });
}

void TrayNoteWindow::OnLoad() {
  rtbNote.SetBackColor(ui::Rgb(229, 240, 250));
  rtbNote.SetMargins(90, 90);
}

// The note stays loaded for the whole run (its window is the one typing is never
// tied to); closing it hides it.
void TrayNoteWindow::OnUnload(bool& cancel, ui::UnloadReason) {
  // RealExit sets this state before it unloads the forms. Without the test the note would cancel
  // its own unload at exit.
  if (ui::FormRuntime::Get().Exiting()) return;
  cancel = true;
  HideNote();
}

void TrayNoteWindow::SetNoteText(const std::u16string& text, const std::optional<NoteHighlight>& highlight) {
  rtbNote.SetRtf(NoteRtf(text, highlight));
}

// The form's size is in twips and the work area in pixels, hence the divisions. At 15 twips per
// pixel the width of 5565 is 371 pixels, so a work area 1920 wide that starts at 0 puts the left
// edge at 1549.
void TrayNoteWindow::ShowInCorner() {
  // The work area's bottom right corner, wherever the taskbar stands.
  const int x = ui::WorkAreaLeftPixels() + ui::WorkAreaWidthPixels() - Width() / ui::TwipsPerPixelXValue();
  const int y = ui::WorkAreaTopPixels() + ui::WorkAreaHeightPixels() - Height() / ui::TwipsPerPixelYValue();
  Platform().ShowWithoutActivating(Handle(), x, y, Width() / ui::TwipsPerPixelXValue(),
                                   Height() / ui::TwipsPerPixelYValue());
  // Kept by hand because the window is shown through the platform and not through the form's Show.
  // HideNote relies on it.
  shown_ = true;
}

void TrayNoteWindow::HideNote() {
  if (shown_) Platform().HideWindow(Handle());
  shown_ = false;
}

// The Settings window opens at the notes' setting, its row painted in the
// selection colours so that the eye finds it.
void TrayNoteWindow::cmdOptions_Click() {
  auto& settings = ui::TheForm<settings::SettingsWindow>();
  settings.Show();
  ui::Grid& grid = settings.settingsGrid;
  // The setting's number serves directly as its row in the grid.
  const int row = settings::kSettingNotesAllApps;
  grid.SetRow(row);
  grid.SetCol(1);
  grid.SetRowSel(row);
  grid.SetColSel(grid.Cols() - 1);
  // Repeat is on only while the row is painted; Single is put back below so that later cell
  // changes do not spread.
  grid.SetFillStyle(ui::FillStyle::Repeat);
  const ui::CellRange painted{row, 1, row, grid.Cols() - 1};
  grid.SetCellBackColor(painted, Service<ui::Desktop>::Get().SystemColourOf(ui::SystemColour::Highlight));
  grid.SetCellForeColor(painted, ui::Rgb(255, 255, 255));
  grid.SetFillStyle(ui::FillStyle::Single);
  settings.Show();
}

// ---------------------------------------------------------------- the icons and notes

int SettingsAndLfkList::PrefNumber(int setting) const { return static_cast<int>(settings::GetPrefNumber(setting)); }

// Gives 0 for an empty setting, so callers need no separate test.
char16_t SettingsAndLfkList::PrefFirstChar(int setting) const {
  const std::u16string first = settings::GetPrefFirstChar(setting);
  return first.empty() ? char16_t{0} : first[0];
}

// The digit is read from column 10 of the LFK list. A list that is not loaded, a row out of range
// or a grid with too few columns gives an empty string.
std::u16string SettingsAndLfkList::HotkeyDigitOfRow(int row) const {
  LfkManager* list = ui::FormRuntime::Get().IfLoaded<LfkManager>();
  if (!list || row < 0 || row >= list->lfkGrid.Rows() || list->lfkGrid.Cols() <= 10) return {};
  return list->lfkGrid.TextMatrix(row, 10);
}

// The Settings window's picks no longer reach an icon that is gone.
ProgramTrayNotes::~ProgramTrayNotes() {
  if (mainIcon_) settings::SetSettingPickedHook({});
}

void ProgramTrayNotes::LoadNoteWindow() { ui::TheForm<TrayNoteWindow>(); }

// Only looks for a loaded note, so asking for the handle does not load the window.
ui::WindowHandle ProgramTrayNotes::NoteWindow() const {
  TrayNoteWindow* note = ui::FormRuntime::Get().IfLoaded<TrayNoteWindow>();
  return note ? note->Handle() : 0;
}

void ProgramTrayNotes::AddMainTrayIcon() {
  TrayIconWindow& tm = ui::TheForm<TrayIconWindow>();
  // Set before the icon is added, so its first message finds a receiver. The window is looked up
  // at each message and not captured, which drops messages that come after it has unloaded.
  Platform().onMainIconMessage = [](int message) {
    if (TrayIconWindow* owner = ui::FormRuntime::Get().IfLoaded<TrayIconWindow>()) owner->IconMessage(message);
  };
  Platform().AddIcon(TrayPlatform::Icon::Main, tm.Handle(), kMainIconPicture, CurrentMainIconTip());
  mainIcon_ = true;
  // The tip follows the click setting from the moment a pick in Settings stores it.
  settings::SetSettingPickedHook([this](int row) {
    if (row == settings::kSettingTrayIconSingleClick) UpdateMainIconTip();
  });
}

void ProgramTrayNotes::RemoveMainTrayIcon() {
  if (!mainIcon_) return;
  // Lowered before the platform call, so a repeated call returns early even if the removal throws.
  mainIcon_ = false;
  settings::SetSettingPickedHook({});
  Platform().RemoveIcon(TrayPlatform::Icon::Main);
}

std::u16string ProgramTrayNotes::CurrentMainIconTip() const {
  return MainIconTip(PrefFirstChar(settings::kSettingTrayIconSingleClick));
}

void ProgramTrayNotes::UpdateMainIconTip() {
  if (!mainIcon_) return;
  ui::Quietly([this] { Platform().SetIconTip(TrayPlatform::Icon::Main, CurrentMainIconTip()); });
}

// Also called while the indicator is showing, to change its picture; indicator_ is therefore not
// tested. The tip starts as a fixed text until UpdateIndicatorTip builds the real one.
void ProgramTrayNotes::AddIndicatorIcon(const IndicatorPicture& picture) {
  ui::Quietly([&] {
    LanguageIndicatorWindow& owner = ui::TheForm<LanguageIndicatorWindow>();
    Platform().AddIcon(TrayPlatform::Icon::Indicator, owner.Handle(), picture, kIndicatorFirstTip);
    indicator_ = true;
  });
}

void ProgramTrayNotes::RemoveIndicatorIcon() {
  if (!indicator_) return;
  indicator_ = false;
  ui::Quietly([] { Platform().RemoveIcon(TrayPlatform::Icon::Indicator); });
}

std::u16string ProgramTrayNotes::CurrentDigit() const {
  return ports_.HotkeyDigitOfRow(Service<TypingHost>::Get().CurrentLfkRow());
}

std::u16string ProgramTrayNotes::BuildIndicatorTip() const {
  const ui::WindowService& windows = *ui::Platform().windows;
  const std::u16string title = windows.Text(windows.Foreground()).value_or(u"");
  // The shell:: prefix is needed: inside this method the bare name would find the member and not
  // the free function.
  return shell::BuildIndicatorTip(Service<TypingHost>::Get().Mode(), title, CurrentDigit(),
                                  Service<TypingHost>::Get().CurrentLfkName());
}

void ProgramTrayNotes::UpdateIndicatorTip() {
  if (!indicator_) return;
  ui::Quietly([this] { Platform().SetIconTip(TrayPlatform::Icon::Indicator, BuildIndicatorTip()); });
}

void ProgramTrayNotes::ShowNote(int kind) {
  // A note shown during the exit would call for windows that the exit is unloading.
  if (TheMainWindow().Exiting || ui::FormRuntime::Get().Exiting()) return;
  ui::Quietly([&] { ShowContent(NoteForKind(kind, Service<TypingHost>::Get().CurrentLfkName())); });
}

void ProgramTrayNotes::ShowTypingOnNote(int) {
  ui::Quietly([&] { ShowContent(TypingOnNote(Service<TypingHost>::Get().CurrentLfkName(), CurrentDigit())); });
}

// The text is set before the window appears, so the previous note is not seen again. A setting of
// 5 seconds gives 5000 ms; 0 or less ends up as the 10 ms minimum in StartNoteTimer.
void ProgramTrayNotes::ShowContent(const NoteContent& note) {
  TrayNoteWindow& says = ui::TheForm<TrayNoteWindow>();
  says.SetNoteText(note.text, note.highlight);
  StartNoteTimer(PrefNumber(settings::kSettingNoteSeconds) * 1000);
  says.ShowInCorner();
  PlayNotifierSound();
}

void ProgramTrayNotes::StartNoteTimer(int milliseconds) {
  ui::Timer& timer = ui::TheForm<TrayIconWindow>().tmrNote;
  // A new note restarts the count.
  timer.SetEnabled(false);
  timer.SetInterval(std::max(milliseconds, kShortestTimerMs));
  timer.SetEnabled(true);
}

// Switches the timer off at its first tick, which makes it fire once for each note. Both windows
// are only looked up, so a late tick loads neither.
void ProgramTrayNotes::NoteTimerFired() {
  if (TrayIconWindow* tm = ui::FormRuntime::Get().IfLoaded<TrayIconWindow>()) tm->tmrNote.SetEnabled(false);
  if (TrayNoteWindow* says = ui::FormRuntime::Get().IfLoaded<TrayNoteWindow>()) says->HideNote();
}

std::optional<std::u16string> ProgramTrayNotes::NotifierSoundPath() const {
  // An unreadable list gives nullopt, which NotifierSoundToPlay can tell apart from an empty one.
  const auto readList = []() -> std::optional<std::u16string> {
    const TextFileContent list = ReadTextFile(AppDataFolder() + kNotifierSoundsFolder + u"\\" + kNotifierSoundList);
    if (!list.ok()) return std::nullopt;
    return list.text;
  };
  const auto isFile = [](std::u16string_view path) {
    // The empty test must come first, as back() is undefined on an empty path. A path ending in a
    // backslash names a folder and is turned down before the disk is asked.
    return !path.empty() && path.back() != u'\\' && Files().Exists(path);
  };
  return NotifierSoundToPlay(PrefNumber(settings::kSettingNotifierSound), AppDataFolder(), readList, isFile);
}

void ProgramTrayNotes::PlayNotifierSound() {
  ui::Quietly([this] {
    if (const auto path = NotifierSoundPath()) Platform().PlaySoundFile(*path);
  });
}

void ProgramTrayNotes::StopNotifierSound() { Platform().StopSound(); }

// ---------------------------------------------------------------- commands

void TrayToggleTyping() {
  if (TheMainWindow().optHookingType1.Value()) {
    UniMsgBox(kTypingOnlyGlobalMessage);
    return;
  }
  TheLfkChoice().ToggleFromMenu();
}

void TrayHideShow() {
  MainWindow& main = TheMainWindow();
  // A minimised window is out of sight as much as a hidden one: the click brings it back.
  if (main.Visible() && main.State() != ui::WindowState::Minimized) {
    main.Hide();
    return;
  }
  main.Show();
  // A maximised window comes back maximised; any other state becomes normal, which also restores a
  // minimised one.
  if (main.State() != ui::WindowState::Maximized) main.SetState(ui::WindowState::Normal);
  main.BringToFront();
}

}  // namespace kovira::shell

namespace kovira {
shell::TrayPlatform& ServiceDefault<shell::TrayPlatform>::Get() {
  static shell::NoTrayPlatform none;
  return none;
}
}  // namespace kovira
