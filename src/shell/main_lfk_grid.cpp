// The main window's LFK grid, the starting LFK, the first activation and
// "Settings - General.txt".
#include <algorithm>
#include <string>
#include <vector>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/marker_file.h"
#include "shared/msgbox.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shell/floater.h"
#include "shell/lfk_switching.h"
#include "shell/main_settings.h"
#include "shell/main_window.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "shell/shell_services.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"

namespace kovira::shell {

namespace {

constexpr std::u16string_view kGeneralSettingsFileName = u"Settings - General.txt";

// Rows 1 to 11 of the HELP column, rows 1 and 2 then overwritten by the note heading.
constexpr std::u16string_view kHotkeyHelpText =
    u"If your hotkey is \r\n''PrtScr' and '1', then,\r\npress ''PrtScr' first, \r\nthen press '1'.\r\n\r\n"
    u"Do not press '1'\r\neven while holding ''PrtScr'.\r\n\r\nSame is the case with \r\nall the other hotkeys";
constexpr std::u16string_view kMoreHelpText = u"For more help,\r\nplease click here.";
constexpr std::u16string_view kImportantNote = u"Important Note";
constexpr int kLastLongHelpRow = 11;
constexpr int kFirstShortHelpRow = 12;
constexpr int kHelpColumnWidth = 2400;

constexpr ui::Colour kNoteBack = ui::Rgb(255, 239, 239);  // &HEFEFFF
constexpr ui::Colour kNoteText = ui::Rgb(192, 0, 0);
constexpr ui::Colour kMoreHelpBack = ui::Rgb(239, 255, 239);  // &HEFFFEF
constexpr ui::Colour kMoreHelpFore = ui::Rgb(0, 132, 0);

constexpr std::u16string_view kHeaders[] = {u"No.",  u"Language", u"Font Encoding", u"Keyboard Layout",
                                            u"",     u"Top?",     u"Bottom?",       u"Up",
                                            u"Down", u"HotKey",   u"HotKey",        u"HELP"};

constexpr std::u16string_view kFocusedModeGridMessage =
    u"Please use the 'LFKs Floater' for Grid-based typing, when 'Enable typing in that application alone' "
    u"option has been chosen by you.\r\n\r\n"
    u"To use the 'LFKs Floater', kindly click on the 'Show LFKs Floater' button, open (or revisit, if already "
    u"opened) the application, say 'A', in which you want to type focusedly.\r\n\r\n"
    u"Thereafter, check the 'Hook the Typing Window' option in the 'LFKs Floater'. You can then proceed to "
    u"focusedly type in 'A', seamlessly.";

LfkFloater* LoadedFloater() { return ui::FormRuntime::Get().IfLoaded<LfkFloater>(); }

std::u16string HelpTextOfRow(int row) {
  return std::u16string(row <= kLastLongHelpRow ? kHotkeyHelpText : kMoreHelpText);
}

}  // namespace

std::u16string MainWindow::LfkHelpPageUrl() { return MakerPageUrl(u"help/lfk-list"); }

// ---------------------------------------------------------------- the grid

// The grid follows the LFK manager's row count at every build, so that rows added
// to the list later have their place; the look (widths, hidden columns, merging)
// is set at the first build only, so that the user's column widths stay.
void MainWindow::SetUpGrid() {
  const LfkManager* manager = ui::FormRuntime::Get().IfLoaded<LfkManager>();
  if (!manager) return;
  const ui::Grid& g = manager->lfkGrid;
  try {
    ui::GridRedrawOff redraw(lfkGrid);
    const bool first = gridBuilds_ == 0;
    const int cols = std::min(g.Cols(), lfkGrid.Cols());
    lfkGrid.SetRows(g.Rows());
    if (first) {
      lfkGrid.SetMergeCells(ui::MergeMode::Free);
      for (int c = 4; c <= 8; ++c) lfkGrid.SetColHidden(c, true);
      for (int c = 0; c < cols; ++c) lfkGrid.SetColWidth(c, g.ColWidth(c));
      // The help texts are several lines each: they wrap in a column wide enough to read.
      lfkGrid.SetWordWrap(true);
      lfkGrid.SetColWidth(kHelpColumn, std::max(lfkGrid.ColWidth(kHelpColumn), kHelpColumnWidth));
      for (int c = 0; c < lfkGrid.Cols(); ++c) lfkGrid.SetTextMatrix(0, c, std::u16string(kHeaders[c]));
      lfkGrid.SetMergeRow(0, true);
      for (int c = 9; c <= kHelpColumn; ++c) lfkGrid.SetColAlignment(c, ui::CellAlign::CenterCenter);
      for (int c = 0; c < lfkGrid.Cols(); ++c) lfkGrid.SetColAllowResize(c, c == 0 || c == kHelpColumn);
    }
    for (int r = 1; r < g.Rows(); ++r) {
      lfkGrid.SetRowHidden(r, g.RowHidden(r));
      for (int c = 0; c < cols; ++c) {
        if (c >= 5 && c <= 8) continue;
        lfkGrid.SetTextMatrix(r, c, c == kHelpColumn ? HelpTextOfRow(r) : g.TextMatrix(r, c));
      }
    }
    const int last = lfkGrid.Rows() - 1;
    lfkGrid.SetCellFontBold({0, kHelpColumn, 0, kHelpColumn}, true);
    if (last >= 1) {
      const ui::CellRange note{1, kHelpColumn, std::min(2, last), kHelpColumn};
      for (int r = note.row1; r <= note.row2; ++r)
        lfkGrid.SetTextMatrix(r, kHelpColumn, std::u16string(kImportantNote));
      lfkGrid.SetCellForeColor(note, kNoteText);
      lfkGrid.SetCellBackColor(note, kNoteBack);
      lfkGrid.SetCellFontBold(note, true);
    }
    if (last >= kFirstShortHelpRow) {
      const ui::CellRange more{kFirstShortHelpRow, kHelpColumn, kFirstShortHelpRow, kHelpColumn};
      lfkGrid.SetCellForeColor(more, kMoreHelpFore);
      lfkGrid.SetCellBackColor(more, kMoreHelpBack);
      lfkGrid.SetCellFontBold(more, true);
    }
    if (first) {
      lfkGrid.SetMergeCol(kHelpColumn, true);
      WidenColumnsToTexts();
    }
    gridBuilds_ = 1;
  } catch (...) {
    // The build ends silently; drawing is back on.
  }
}

// The widths come from the LFK manager's grid; a column whose texts need more room in
// this grid's font (at this screen's DPI) is widened to them, never narrowed.
void MainWindow::WidenColumnsToTexts() {
  for (int c = 0; c < kHelpColumn; ++c) {
    if (lfkGrid.ColHidden(c)) continue;
    const int given = lfkGrid.ColWidth(c);
    lfkGrid.AutoSize(c, c, false, 0, true);
    lfkGrid.SetColWidth(c, std::max(given, lfkGrid.ColWidth(c)));
  }
}

// With setting 20 at 1 the main grid hides the columns the floater's options hide;
// with setting 21 at 1 the HELP column is hidden.
void MainWindow::ApplyMainGridColumnSettings() {
  ui::Quietly([&] {
    if (PrefNumber(settings::kSettingMainGridColumns) != 1) return;
    const LfkFloater* floater = LoadedFloater();
    if (!floater) return;
    for (int c : {1, 2, 3, 10, 9}) lfkGrid.SetColHidden(c, floater->lfkGrid.ColHidden(c));
  });
  ui::Quietly([&] {
    if (PrefNumber(settings::kSettingHelpColumn) == 1) lfkGrid.SetColHidden(kHelpColumn, true);
  });
}

// After every change of the LFK list: this grid, the hotkey-digit map and the
// starting row, in this order; when the manager window is only left, not the
// starting row. The floater rebuilds its grid by its own handler,
// added when it was loaded, before this one.
void MainWindow::ConnectLfkListChanges() {
  if (listChangesConnected_) return;
  LfkManager* manager = ui::FormRuntime::Get().IfLoaded<LfkManager>();
  if (!manager) return;
  listChangesConnected_ = true;
  manager->AddLfkListChangedHandler([this](bool firstRowBecomesCurrent) {
    SetUpGrid();
    ui::Quietly([] { Service<TypingHost>::Get().SetHotkeyOption(1); });
    if (firstRowBecomesCurrent) SetTheStartingRowForLFKs(1, false);
  });
}

void MainWindow::lfkGrid_CellClick(int row, int col, int /*button*/) {
  if (col == kHelpColumn) {
    ShellOpen(LfkHelpPageUrl());
    return;
  }
  LfkFloater* floater = LoadedFloater();
  if (Service<TypingHost>::Get().Mode() == kTypingInOneApplication &&
      !(floater && floater->OptionTicked(LfkFloater::kHookTheTypingWindow))) {
    ShowFocusedModeGridMessage();
    return;
  }
  if (row <= 0 || col <= 0) return;
  TheLfkChoice().Choose(row);
}

// The grid shows the choice as the floater's grid does; the start/stop item
// offers to stop typing for all applications while it is on, to start it
// while it is off (focused typing leaves it as it is).
void MainWindow::ObserveLfkChoice() {
  choiceShown_ = TheLfkChoice().Observe([this](const LfkChoiceState& before, const LfkChoiceState& now) {
    ui::Quietly([&] { ShowLfkChoice(lfkGrid, before, now); });
    if (!now.typingOn) {
      StartStopGlobalTyping.SetCaption(std::u16string(kStartGlobalTypingCaption));
    } else if (now.mode == kTypingInAllApplications) {
      StartStopGlobalTyping.SetCaption(std::u16string(kStopGlobalTypingCaption));
    }
  });
}

void MainWindow::ShowFocusedModeGridMessage() { UniMsgBox(kFocusedModeGridMessage, kMsgOk | kMsgIconInformation); }

void MainWindow::lfkGrid_MouseMove() {
  if (lfkGrid.MouseCol() == kHelpColumn) {
    lfkGrid.SetMousePointer(99);  // the hand: the cell opens a page
    lfkGrid.SetToolTipText(LfkHelpPageUrl());
  } else {
    lfkGrid.SetMousePointer(0);
    lfkGrid.SetToolTipText({});
  }
}

// ---------------------------------------------------------------- the starting LFK

void MainWindow::SetTheStartingRowForLFKs(int row, bool atStartUp) {
  LfkFloater* floater = LoadedFloater();
  if (!floater) return;
  LfkChoice& choice = TheLfkChoice();
  if (atStartUp) {
    startingRow_ = row;
    if (choice.State().mode == kTypingInAllApplications && chbInstantTyping.Value() == ui::CheckBox::kChecked) {
      ui::Quietly([&] { floater->lfkGrid_CellClick(row, 2, 1); });  // typing for all applications starts at once
    } else {
      ui::Quietly([&] { floater->SelectStartRow(row); });  // typing stays off
    }
    return;
  }

  // After a change of the list row 1 becomes the LFK in use: its name and its row
  // both, so that the row saved at the exit and the hotkey digits agree with the name.
  // Typing that was on goes off, as when the LFK is chosen again (unless focused
  // typing without a hooked window, which a choice does not switch).
  choice.Select(1);
  const bool switchedByChoice =
      choice.State().mode == kTypingInAllApplications || floater->OptionTicked(LfkFloater::kHookTheTypingWindow);
  if (choice.State().typingOn && switchedByChoice) {
    choice.Choose(1);
    if (choice.State().typingOn) choice.Choose(1);
  }
}

// ---------------------------------------------------------------- first activation

void MainWindow::OnActivate() {
  if (firstActivationDone_) return;
  firstActivationDone_ = true;
  FirstActivation();
}

void MainWindow::FirstActivation() {
  ui::Quietly([this] {
    auto openTool = [this](std::u16string_view which) { OpenStartupTool(which); };
    // A settings file without this setting (an older or damaged one) has no choice
    // for it: that is not the choice 0, which would hide the program's window.
    if (ui::FormRuntime::Get().IfLoaded<settings::SettingsWindow>() &&
        settings::GetPrefFirstChar(settings::kSettingStartupScreen).empty())
      return;
    switch (PrefNumber(settings::kSettingStartupScreen)) {
      case 0:
        Hide();
        break;
      case 2:
        openTool(u"f");
        break;
      case 3:
        openTool(u"s");
        break;
      case 4:
        Hide();
        openTool(u"f");
        break;
      case 5:
        Hide();
        openTool(u"s");
        break;
      default:
        break;
    }
  });
  ui::Quietly([] { Service<TypingHost>::Get().SetHotkeyOption(1); });
  ui::Quietly([] {
    LfkFloater* floater = LoadedFloater();
    if (floater && floater->OptionTicked(LfkFloater::kStartWithKovira)) floater->ShowFloater();
  });
  ui::Quietly([] { settings::ApplyLfkHotkeySettings(); });
}

// ---------------------------------------------------------------- "Settings - General.txt"

std::u16string MainWindow::GeneralSettingsPath() const {
  return (TyperFolder.empty() ? AppDataFolder() : TyperFolder) + std::u16string(kGeneralSettingsFileName);
}

void MainWindow::LoadGeneralSettings(int& row, int& tab, int& theme) const {
  std::vector<std::u16string> values;
  ui::Quietly([&] { values = ReadMarkedValues(GeneralSettingsPath()); });
  int* outputs[] = {&row, &tab, &theme};
  for (std::size_t i = 0; i < 3 && i < values.size(); ++i) {
    if (const auto n = MainSettingNumber(values[i])) *outputs[i] = *n;
  }
}

// The starting row is the LFK the user chose last (the floater's current row),
// whether it was chosen in the main grid, the floater, by hotkey or from a menu.
// When none was chosen in this run, the row that was stored stays.
void MainWindow::SaveGeneralSettings() {
  ui::Quietly([this] {
    const std::u16string path = GeneralSettingsPath();
    // A missing file was reported at the load; the program creates no settings files.
    if (!Files().Exists(path)) return;
    int row = startingRow_;
    if (const int inUse = TheLfkChoice().State().row; inUse >= 1) row = inUse;
    WriteMarkedValues(
        path, {ui::NumberText(row), ui::NumberText(mainTabs.SelectedIndex()), ui::NumberText(cmbThemes.ListIndex())});
  });
}

}  // namespace kovira::shell
