/*
 * Text files and one grid are kept in step here: prompts fill column 1, stored numbers are turned
 * into choice texts in column 2, and a pick travels back to the settings file. Line i of the
 * prompts and headers files belongs to grid row i, so these files must keep the same order. An
 * edit runs from BeforeEdit, which gathers the choices and saves the prompt, to AfterEdit, which
 * moves the pick to column 2, stores it and hands it to ApplyPick. The grid must be built before
 * the settings are loaded, because rows it lacks are refused.
 */
#include "shell/settings/settings_window.h"

#include <algorithm>
#include <cmath>

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/settings/settings_files.h"
#include "shared/settings/settings_writer.h"
#include "shared/settings/startup_link.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira::settings {

namespace {

// Made on the first call, so a hook can be set before any window exists and even while other
// files' static objects are being initialised.
SettingsHooks& Hooks() {
  static SettingsHooks hooks;
  return hooks;
}

constexpr int kGridMargin = 120;       // twips around the grid
constexpr int kMinChoiceWidth = 3000;  // twips for column 2 at least

// A value line: a whole number (blanks around it allowed).
std::optional<int> ParseWholeNumber(std::u16string_view text) {
  const std::optional<std::int64_t> number = ParseDecimal(TrimSpaces(text), DecimalSign::kNone, 9);
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

int TextWidth(std::u16string_view text, const ui::FontSpec& font) {
  return ui::Platform().measurer->Measure(text, font, 0).width;
}

}  // namespace

// Replaces both hooks at once: a member left empty in the argument removes the hook set before.
void SetSettingsHooks(SettingsHooks hooks) { Hooks() = std::move(hooks); }
void SetHotkeyVkHook(std::function<void(int selector, int vk)> hook) { Hooks().setHotkeyVk = std::move(hook); }
void SetSettingPickedHook(std::function<void(int row)> hook) { Hooks().settingPicked = std::move(hook); }
const SettingsHooks& CurrentSettingsHooks() { return Hooks(); }

// The size given here is provisional, as SizeGridAndWindow sets the final one at load. The font
// matters already, because that method measures the texts with it.
SettingsWindow::SettingsWindow() : Form(u"kvppset", u"Settings") {
  SetHidesOnClose(true);
  SetBorderStyle(ui::FormBorder::FixedSingle);
  settingsGrid.Move(kGridMargin, kGridMargin, 12000, 6000);
  settingsGrid.SetFont(ui::FontSpec{u"Consolas", 9.0});
  settingsGrid.SetBorderStyle(3);  // the sunken edge the grid's window has
  settingsGrid.onBeforeEdit.Connect([this](int row, int col, bool& cancel) { BeforeEdit(row, col, cancel); });
  settingsGrid.onAfterEdit.Connect([this](int row, int col, bool changed) { AfterEdit(row, col, changed); });
}

// The order counts: both later steps read files through folder_, and LoadSettingsGeneral can only
// fill rows that BuildGrid has made.
void SettingsWindow::OnLoad() {
  ui::SetupFormIconCaption(*this, true, true);
  folder_ = GetDataFolder(kTypingFolderName);
  BuildGrid();
  LoadSettingsGeneral();
}

void SettingsWindow::OnUnload(bool& cancel, ui::UnloadReason) {
  // Closing only hides the window (the runtime does that); the notes may have
  // highlighted the row of their setting meanwhile.
  if (cancel && settingsGrid.Rows() > kSettingNotesAllApps) RestoreRowColours(kSettingNotesAllApps);
}

// Reads the disk on each call and keeps nothing, so a changed file is seen at the next load or
// edit.
std::vector<std::u16string> SettingsWindow::ReadLines(std::u16string_view file) const {
  return SplitCrLf(ReadTextFile(PathOf(file)).text);
}

void SettingsWindow::GetPrompts(std::vector<std::u16string>& prompts, int& longest) const {
  prompts = ReadLines(kPromptsFile);
  longest = LongestLineIndex(prompts);
}

void SettingsWindow::BuildGrid() {
  std::vector<std::u16string> prompts;
  int longest = 0;
  GetPrompts(prompts, longest);
  const int rows = static_cast<int>(prompts.size());
  settingsGrid.SetRedraw(false);
  settingsGrid.SetCols(3);
  settingsGrid.SetRows(rows);
  settingsGrid.SetFixedCols(1);
  settingsGrid.SetFixedRows(1);
  settingsGrid.SetEditable(true);
  settingsGrid.SetAllowUserResizing(true);
  settingsGrid.SetTextMatrix(0, 0, u"No.");
  settingsGrid.SetTextMatrix(0, 1, u"Setting choices");
  settingsGrid.SetTextMatrix(0, 2, u"Your choice");
  for (int i = 1; i < rows; ++i) {
    settingsGrid.SetTextMatrix(i, 0, ui::NumberText(i));
    settingsGrid.SetTextMatrix(i, 1, prompts[static_cast<std::size_t>(i)]);
  }
  // With the heading row alone, the ranges below would end at row 0, before their start.
  if (rows > 1) {
    settingsGrid.SetCellComboCue({1, 1, rows - 1, 1}, true);
    settingsGrid.SetCellFontBold({1, 2, rows - 1, 2}, true);
  }
  ColourRows();
  SizeGridAndWindow(prompts, longest);
  settingsGrid.SetRedraw(true);
}

// The general colour goes on first and the two special rows are painted over it; the other way
// round they would lose their white choice cell. Each is tested against the last row, as a short
// prompts file may not reach it.
void SettingsWindow::ColourRows() {
  const int last = settingsGrid.Rows() - 1;
  if (last < 1) return;
  settingsGrid.SetCellBackColor({1, 2, last, 2}, kChoiceBack);
  if (last >= kSettingStartWithWindows) {
    settingsGrid.SetCellBackColor({kSettingStartWithWindows, 2, kSettingStartWithWindows, 2}, ui::Rgb(255, 255, 255));
    settingsGrid.SetCellBackColor({kSettingStartWithWindows, 1, kSettingStartWithWindows, 1}, kStartupRowBack);
  }
  if (last >= kSettingCloseButton) {
    settingsGrid.SetCellBackColor({kSettingCloseButton, 2, kSettingCloseButton, 2}, ui::Rgb(255, 255, 255));
    settingsGrid.SetCellBackColor({kSettingCloseButton, 1, kSettingCloseButton, 1}, kCloseRowBack);
  }
}

// Paints an ordinary row: black text, white prompt, tinted choice. The start-up and close-button
// rows have other colours, which come from ColourRows.
void SettingsWindow::RestoreRowColours(int row) {
  if (row < 1 || row >= settingsGrid.Rows()) return;
  settingsGrid.SetCellForeColor({row, 1, row, 2}, ui::Rgb(0, 0, 0));
  settingsGrid.SetCellBackColor({row, 1, row, 1}, ui::Rgb(255, 255, 255));
  settingsGrid.SetCellBackColor({row, 2, row, 2}, kChoiceBack);
}

// All sums are in twips, so borders and screen width are converted from pixels. Column 2's minimum
// wins over the screen: with columns 0 and 1 at 7345 together, a widest choice of 4000, a border
// of 60 and room for 10000, the wanted 11405 is cut to 10000 and then raised to 10345.
void SettingsWindow::SizeGridAndWindow(const std::vector<std::u16string>& prompts, int longest) {
  const ui::FontSpec font = settingsGrid.Font();
  ui::FontSpec bold = font;
  bold.bold = true;
  const int col0 = TextWidth(u"No.", font) + 120;
  const int col1 = static_cast<int>(
      std::lround(1.32 * TextWidth(prompts[static_cast<std::size_t>(longest)], font) + ui::ScrollBarSizeTwips() + 90));
  // Column 2 is as wide as the widest choice, within the screen's width.
  int widest = kMinChoiceWidth;
  // Measured in bold because column 2 is shown in bold; the plain font would give too small a
  // width.
  for (const std::u16string& line : ReadLines(kChoicesFile)) widest = std::max(widest, TextWidth(line, bold) + 240);
  const int border = ui::GridBorderPixels(settingsGrid, 2) * ui::TwipsPerPixelXValue();
  const int room = ui::WorkAreaWidthPixels() * ui::TwipsPerPixelXValue() - FrameWidth() - 2 * kGridMargin;
  const int grid_width = std::max(col0 + col1 + kMinChoiceWidth, std::min(room, col0 + col1 + widest + border));
  settingsGrid.SetColWidth(0, col0);
  settingsGrid.SetColWidth(1, col1);
  // Column 2 leaves room for a vertical scroll bar and stretches over it when there is none.
  settingsGrid.SetExtendLastCol(true);
  // In the example above, with a scroll bar of 255, this gives 10345 - 60 - 7345 - 255 = 2685.
  settingsGrid.SetColWidth(2, std::max(600, grid_width - border - col0 - col1 - ui::ScrollBarSizeTwips()));

  // One row's height stands for all of them, taken from the first setting, or from the heading
  // when there is no other row.
  const int row_height = settingsGrid.RowHeight(settingsGrid.Rows() > 1 ? 1 : 0);
  const int grid_height =
      settingsGrid.Rows() * row_height + ui::GridBorderPixels(settingsGrid, 2) * ui::TwipsPerPixelYValue();
  settingsGrid.Move(kGridMargin, kGridMargin, grid_width, grid_height);
  SetWidth(2 * kGridMargin + FrameWidth() + grid_width);
  // Top() is the margin that Move has just set, so the grid must be placed before the window's
  // height is worked out.
  SetHeight(2 * settingsGrid.Top() + FrameHeight() + grid_height);
}

// Returns the row it filled, or nothing with the reason in problem. The grid is written only after
// every check has passed, so a refused line leaves the row's text as it was. The stored number is
// a position counted from 0: a value line "2" shows the setting's third choice.
std::optional<int> SettingsWindow::LoadOneSetting(const std::vector<std::u16string>& lines, std::size_t i,
                                                  const std::vector<std::u16string>& headers,
                                                  const std::vector<std::u16string>& choice_lines,
                                                  std::u16string& problem) {
  const std::u16string& line = lines[i];
  // The name follows a five-character mark; a line with nothing after it gives an empty name.
  const std::u16string name = line.size() > 5 ? line.substr(5) : std::u16string();
  const int row = FindHeaderIndex(name, headers);
  if (row < 1 || row >= settingsGrid.Rows()) {
    problem = u"The setting \"" + name + u"\" is not one of the settings.";
    return std::nullopt;
  }
  if (i + 1 >= lines.size()) {
    problem = u"The setting \"" + name + u"\" has no value line.";
    return std::nullopt;
  }
  const std::optional<int> k = ParseWholeNumber(lines[i + 1]);
  if (!k) {
    problem = u"The value \"" + lines[i + 1] + u"\" of the setting \"" + name + u"\" is not a number.";
    return std::nullopt;
  }
  const std::vector<std::u16string> choices = ChoicesOf(headers[static_cast<std::size_t>(row)], choice_lines);
  // The unsigned comparison covers both ends, since a negative number would become a huge one.
  if (static_cast<std::size_t>(*k) >= choices.size()) {
    problem = u"The setting \"" + name + u"\" has no choice " + ui::NumberText(*k) + u".";
    return std::nullopt;
  }
  settingsGrid.SetTextMatrix(row, 2, choices[static_cast<std::size_t>(*k)]);
  return row;
}

void SettingsWindow::LoadSettingsGeneral() {
  const std::vector<std::u16string> lines = ReadLines(kSettingsFile);
  // The starting line is searched for once and kept for later loads, so the lines above it must
  // keep their number while the window lives. When the key is not found, the index stays at the
  // end and the loop below reads nothing.
  if (!start_index_) {
    start_index_ = lines.size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (!lines[i].empty() && lines[i].front() == u'`' && lines[i].find(kTopToolFixedKey) != std::u16string::npos) {
        start_index_ = i;
        break;
      }
    }
  }
  const std::vector<std::u16string> headers = ReadLines(kHeadersFile);
  const std::vector<std::u16string> choice_lines = ReadLines(kChoicesFile);
  // One bad line costs only its own setting: it is reported and the rest is read.
  for (std::size_t i = *start_index_; i < lines.size(); ++i) {
    // Value lines are passed over here, because LoadOneSetting takes them as the line after their
    // key.
    if (lines[i].empty() || lines[i].front() != u'`') continue;
    std::u16string problem;
    const std::optional<int> row = LoadOneSetting(lines, i, headers, choice_lines, problem);
    if (!row) {
      ShowErrorReport(u"GENL - LdS " + ui::NumberText(static_cast<long long>(i)), ErrorInfo{0, u"Settings", problem});
      continue;
    }
    // The cut is limited to the line's length because substr throws when it starts beyond the end.
    // The choice is read back from the grid, so this test must follow LoadOneSetting.
    if (std::u16string_view(lines[i]).substr(std::min<std::size_t>(5, lines[i].size())) == kStartWithWindowsKey &&
        GetRowChoiceNumber(*row) != 0)
      EnsureStartupLink();
  }
}

std::u16string SettingsWindow::LoadSettingsChoices(std::u16string_view header) const {
  return Join(ChoicesOf(header, ReadLines(kChoicesFile)), u"|");
}

// The cell in column 2 is what gets stored, so it must hold the new choice before this is called.
bool SettingsWindow::WriteSettingsGeneral(std::u16string_view header) {
  const int row = FindHeaderIndex(KeyLine(header), ReadLines(kHeadersFile));
  if (row < 1 || row >= settingsGrid.Rows()) {
    ReportNotStored(u"GENL - WrS", header);
    return false;
  }
  // Two characters hold the number: "3 - x" gives "3 " and then "3", while "12 x" gives "12".
  // Loading uses this number as a position, so the choices must be numbered from 0 in their listed
  // order.
  const std::u16string choice = TrimSpaces(std::u16string_view(settingsGrid.TextMatrix(row, 2)).substr(0, 2));
  return StoreInSettingsFile(u"GENL - WrS", header, choice);
}

// Only the file changes. The grid keeps its old text, and so do those who read settings from it,
// until the cell is set or the settings are loaded again.
bool SettingsWindow::WriteSettingsGeneralDirect(std::u16string_view name, std::u16string_view value) {
  return StoreInSettingsFile(u"GENLD - WrS", name, value);
}

bool SettingsWindow::StoreInSettingsFile(std::u16string_view tag, std::u16string_view key, std::u16string_view value) {
  const StoreOutcome outcome = StoreSettingValue(PathOf(kSettingsFile), key, value);
  // A failed write was reported by the writer itself.
  if (outcome != StoreOutcome::kStored && outcome != StoreOutcome::kWriteFailed) ReportNotStored(tag, key);
  return outcome == StoreOutcome::kStored;
}

void SettingsWindow::ReportNotStored(std::u16string_view tag, std::u16string_view key) {
  ShowErrorReport(std::u16string(tag),
                  ErrorInfo{0, u"Settings", u"The setting \"" + std::u16string(key) + u"\" could not be stored."});
}

std::int32_t SettingsWindow::GetRowChoiceNumber(int row) const {
  if (row < 0 || row >= settingsGrid.Rows() || settingsGrid.Cols() < 3) return 0;
  return ChoiceNumber(settingsGrid.TextMatrix(row, 2));
}

// Only column 1 opens, although the choice is shown in column 2: the prompt cell serves as the
// drop-down. Clearing the list first means that a cancelled edit leaves no choices of an earlier
// row behind.
void SettingsWindow::BeforeEdit(int row, int col, bool& cancel) {
  choices_in_edit_.clear();
  if (col != 1) {
    cancel = true;
    return;
  }
  const std::vector<std::u16string> headers = ReadLines(kHeadersFile);
  if (row >= 0 && static_cast<std::size_t>(row) < headers.size()) {
    choices_in_edit_ = ChoicesOf(headers[static_cast<std::size_t>(row)], ReadLines(kChoicesFile));
  }
  // A setting without choices offers nothing to pick.
  if (choices_in_edit_.empty()) {
    cancel = true;
    return;
  }
  // The pick will overwrite the prompt in this cell, so AfterEdit needs the text to put it back.
  text_before_edit_ = settingsGrid.TextMatrix(row, col);
  // The list belongs to the column, not to the row, and must therefore be set anew for each edit.
  // As "|" parts the entries, no choice may contain it.
  settingsGrid.SetColComboList(1, Join(choices_in_edit_, u"|"));
}

void SettingsWindow::AfterEdit(int row, int col, bool changed) {
  if (col != 1 || !changed) return;
  const std::u16string picked = settingsGrid.TextMatrix(row, 1);
  // Done before the pick is checked, so that the prompt also returns when the text is not one of
  // the choices.
  settingsGrid.SetTextMatrix(row, 1, text_before_edit_);
  // Closing the drop-down without a pick leaves the setting as it was.
  if (std::find(choices_in_edit_.begin(), choices_in_edit_.end(), picked) == choices_in_edit_.end()) return;
  settingsGrid.SetTextMatrix(row, 2, picked);
  if (row == kSettingTopToolFixed && picked.size() < 6) {
    const int tool = ParseWholeNumber(picked).value_or(0);
    const std::vector<std::u16string> tools = ReadLines(kToolsFile);
    if (static_cast<std::size_t>(tool) + 1 < tools.size())
      settingsGrid.SetTextMatrix(row, 2, tools[static_cast<std::size_t>(tool) + 1]);
  }
  const std::vector<std::u16string> headers = ReadLines(kHeadersFile);
  // The result is not used: a failed store has been reported, and the pick still takes effect for
  // this run.
  if (static_cast<std::size_t>(row) < headers.size()) WriteSettingsGeneral(headers[static_cast<std::size_t>(row)]);
  ApplyPick(row);
}

// Works from the grid, so column 2 must already hold the pick.
void SettingsWindow::ApplyPick(int row) {
  if (row == kSettingStartWithWindows) {
    const std::int32_t choice = GetRowChoiceNumber(row);
    if (choice == 1 || choice == 2) {
      CreateStartupLink();
    } else {
      RemoveStartupLink();
    }
  }
  const SettingsHooks& hooks = Hooks();
  // Selector 0 marks a row that is no hotkey setting; row 11 gives selector 2. A choice of no key
  // is passed on too, as kNoHotkeyVk, so that the former key is given up.
  if (const int selector = HotkeySelectorOfRow(row); selector != 0 && hooks.setHotkeyVk) {
    hooks.setHotkeyVk(selector, HotkeyVkOfChoice(row, settingsGrid.TextMatrix(row, 2)));
  }
  // Called last, so the listener finds the new text in the grid and the startup link and hotkey
  // already dealt with.
  if (hooks.settingPicked) hooks.settingPicked(row);
}

}  // namespace kovira::settings
