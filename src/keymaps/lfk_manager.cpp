/*
 * Loads the LFK list from its file into the grid, writes it back, numbers its rows and tells
 * registered handlers of changes. A load parses the file and has PlaceLines work out the rows
 * before a grid cell changes; the write methods then fill and format the grid. The first load also
 * compares the list with the keymap folder and leaves its findings in unlistedKeymapsList and
 * missingKeymapsList. Reloads decide from those two lists which lines get a row and which names
 * are appended. LfkListLoaded separates the two kinds of load and blocks saving until a first load
 * has finished.
 */
#include "keymaps/lfk_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/file_system.h"
#include "shared/string_concat.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

using ui::CellAlign;
using ui::CellRange;
using ui::NumberText;

constexpr int kColHotkey = LfkManager::kHotkeyDigitColumn;

constexpr std::u16string_view kHeaders[LfkManager::kColumns] = {
    u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"Move To", u"Top?",
    u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey",  u"HELP"};
constexpr std::u16string_view kHotkeyDigitItems = u"1|2|3|4|5|6|7|8|9";
constexpr std::u16string_view kUpArrow = u"\u2191";
constexpr std::u16string_view kDownArrow = u"\u2193";
// Stands in the column before the hotkey digit, so that the two cells read together, as in
// "'PrtScr' and 3".
constexpr std::u16string_view kHotkeyPrefix = u"'PrtScr' and ";
constexpr std::u16string_view kHelpMark = u"?";
constexpr std::u16string_view kFinalized = u"Finalized";

// A list file that cannot be placed; the row counter goes into the report's tag.
class ListLoadError : public std::runtime_error {
 public:
  ListLoadError(std::int32_t number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  std::int32_t number() const { return number_; }

 private:
  std::int32_t number_;
};

void ReportLoadFailure(std::u16string_view tag, int rowCounter, const std::exception& e) {
  std::int32_t number = 5;
  if (const auto* load = dynamic_cast<const ListLoadError*>(&e)) number = load->number();
  ShowErrorReport(std::u16string(tag) + NumberText(rowCounter), {number, u"Kovira++", Utf8ToUtf16(e.what())});
}

int IndexIgnoringCase(const std::vector<std::u16string>& names, std::u16string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (ui::EqualsIgnoreCase(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// Copies the texts, so PlaceLines can erase names from the result while the list box stays as it
// is.
std::vector<std::u16string> ItemTexts(const ui::ItemListControl& list) {
  std::vector<std::u16string> texts;
  texts.reserve(list.Items().size());
  for (const auto& item : list.Items()) texts.push_back(item.text);
  return texts;
}

}  // namespace

// One list line that gets a row.
struct LfkManager::PlacedRow {
  std::u16string name;
  LfkNameParts parts;
  std::u16string hotkey;  // the text of column 10
  // Set for a line beyond the file's count of LFKs in use.
  bool hidden = false;
  // Read on the first load only; a reload leaves the drop-down cues of the grid alone.
  bool cue = false;
};

// What placing a list file's lines gives, worked out before the grid changes,
// so that a file that cannot be placed leaves the grid as it was.
struct LfkManager::Placement {
  std::vector<PlacedRow> rows;
  std::vector<std::u16string> absent;    // first load: listed LFKs without a keymap file
  std::vector<std::u16string> unlisted;  // keymap files the list does not name
};

LfkManager::LfkManager() : Form(u"kvAllXmls", u"LFK (Language + Font + Keyboard) Settings (and) Finalizer") {
  // Other windows and the key dispatcher read this form's grid, so closing the window must only
  // hide it.
  SetHidesOnClose(true);
  for (ui::ListBox* list : {&unlistedKeymapsList, &missingKeymapsList, &languageNamesList}) list->SetVisible(false);
  PlaceControls();
  ConnectWindowEvents();
}

void LfkManager::SetUpGridHeader() {
  for (int c = 0; c < kColumns; ++c) lfkGrid.SetTextMatrix(0, c, std::u16string(kHeaders[c]));
  for (int c = kColLanguage; c <= kColLayout; ++c) lfkGrid.SetColSortArrow(c, 1);
  // With merging on for row 0, neighbouring headers with the same text show as one: columns 9 and
  // 10 both hold "HotKey".
  lfkGrid.SetMergeCells(ui::MergeMode::Free);
  lfkGrid.SetMergeRow(0, true);
  lfkGrid.SetEditable(true);
  lfkGrid.SetColComboList(kColHotkey, std::u16string(kHotkeyDigitItems));
  lfkGrid.SetFillStyle(ui::FillStyle::Repeat);
  lfkGrid.SetWordWrap(true);
  lfkGrid.SetExtendLastCol(true);
}

void LfkManager::ScanKeymapFolder() {
  const std::vector<std::u16string> files = UniDir(KeymapFolder());
  // With no files found, the method returns before the Clear, so the list keeps its earlier names.
  if (files.empty()) return;
  unlistedKeymapsList.Clear();
  for (const auto& file : files) {
    if (!file.starts_with(kLfkFilePrefix)) continue;
    // A list line is the name, a blank and the hotkey, so a name with a blank in it could not be
    // told from its hotkey.
    if (file.find_first_of(u" =") != std::u16string::npos) continue;
    if (!IsValidLfkFileName(file)) continue;
    // A file name that holds the prefix twice ("KoviraDazi-A-KoviraDazi-B.xml")
    // passes the name tests but leaves no three-part LFK name once the prefix
    // is taken out; such a row could not be saved and read back as itself.
    std::u16string name = LfkNameOfFile(file);
    if (!SplitLfkName(name)) continue;
    unlistedKeymapsList.AddItem(std::move(name));
  }
}

// Works on copies and changes no control. rowCounter belongs to the caller, so it still tells how
// far the placing came when this throws.
LfkManager::Placement LfkManager::PlaceLines(const LfkListText& list, bool firstLoad, int& rowCounter) const {
  if (!list.count) {
    throw ListLoadError(
        13, "Type mismatch: the last line \"" + Utf16ToUtf8(list.countText) + "\" is not the number of LFKs in use");
  }
  const int lineCount = static_cast<int>(list.lines.size());
  const int count = *list.count;
  Placement placement;
  // Each file named by a line is taken out of this copy; what is left at the end of a first load
  // are the files the list does not name. The names taken out go to matched, which is how a second
  // line with the same name is recognised.
  std::vector<std::u16string> afresh = ItemTexts(unlistedKeymapsList);
  std::vector<std::u16string> matched;
  int firstMissing = 0;
  for (int i = 1; i <= lineCount; ++i) {
    const LfkListLine& line = list.lines[static_cast<std::size_t>(i - 1)];
    bool missing;
    if (firstLoad) {
      const int found = IndexIgnoringCase(afresh, line.name);
      if (found >= 0) {
        matched.push_back(afresh[static_cast<std::size_t>(found)]);
        afresh.erase(afresh.begin() + found);
      }
      // The built-in scheme has no file, and a name listed twice has its file
      // all the same: neither is missing.
      missing = found < 0 && !IsBuiltInLfk(line.name) && IndexIgnoringCase(matched, line.name) < 0;
    } else {
      // A reload does not look at the folder again: a line is missing if the first load found it
      // so.
      missing = missingKeymapsList.FindExact(line.name) >= 0;
    }
    if (missing) {
      if (firstLoad) placement.absent.push_back(line.name);
      if (firstMissing == 0) firstMissing = i;
      continue;
    }
    // Counted before the checks below, so that the error report's tag includes the line that
    // failed.
    ++rowCounter;
    PlacedRow row;
    row.name = line.name;
    const auto parts = SplitLfkName(line.name);
    if (!parts) throw ListLoadError(5, "Line " + std::to_string(i) + " holds no LFK name: " + Utf16ToUtf8(line.name));
    row.parts = *parts;
    if (!line.hotkey) {
      throw ListLoadError(9,
                          "Line " + std::to_string(i) + " has no blank before its hotkey: " + Utf16ToUtf8(line.name));
    }
    row.hotkey = firstMissing != 0 && i >= 10 ? NumberText(rowCounter) : *line.hotkey;
    row.cue = firstMissing != 0 ? i < 10 : rowCounter < 10;
    row.hidden = i > count;
    placement.rows.push_back(std::move(row));
  }
  if (count > lineCount) {
    if (!firstLoad) ++rowCounter;  // a reload takes the count line for an LFK
    throw ListLoadError(
        9, "The count " + std::to_string(count) + " is larger than the " + std::to_string(lineCount) + " LFK lines");
  }
  if (firstLoad) {
    placement.unlisted = std::move(afresh);
  } else {
    // Keymap files the first load found unlisted, unless this list names them.
    for (const auto& name : ItemTexts(unlistedKeymapsList)) {
      // Every line counts here, including one skipped above as missing, so a name in the file is
      // not appended a second time.
      const bool named = std::any_of(list.lines.begin(), list.lines.end(),
                                     [&](const LfkListLine& line) { return ui::EqualsIgnoreCase(line.name, name); });
      if (!named) placement.unlisted.push_back(name);
    }
  }
  return placement;
}

void LfkManager::WriteFixedCells(int row) {
  lfkGrid.SetTextMatrix(row, kColUp, std::u16string(kUpArrow));
  lfkGrid.SetTextMatrix(row, kColDown, std::u16string(kDownArrow));
  lfkGrid.SetTextMatrix(row, kColHotkeyText, std::u16string(kHotkeyPrefix));
  lfkGrid.SetTextMatrix(row, kColHelp, std::u16string(kHelpMark));
}

void LfkManager::WriteListedRow(int row, const PlacedRow& placed, bool firstLoad) {
  lfkGrid.SetRowHidden(row, placed.hidden);
  lfkGrid.SetTextMatrix(row, kColNumber, NumberText(row));
  lfkGrid.SetTextMatrix(row, kColLanguage, placed.parts.language);
  lfkGrid.SetTextMatrix(row, kColEncoding, placed.parts.encoding);
  lfkGrid.SetTextMatrix(row, kColLayout, placed.parts.layout);
  lfkGrid.SetTextMatrix(row, kColHotkey, placed.hotkey);
  // On a reload the rows already there still have their fixed cells, as ClearLfkCells empties only
  // columns 0 to 3; ReloadLfkList writes them for the rows it adds.
  if (!firstLoad) return;
  if (placed.cue) lfkGrid.SetCellComboCue({row, kColHotkey, row, kColHotkey}, true);
  WriteFixedCells(row);
}

void LfkManager::WriteAppendedRow(int row, std::u16string_view name, bool firstLoad) {
  // ScanKeymapFolder admits only names that split, so the empty parts are just a fallback.
  const LfkNameParts parts = SplitLfkName(name).value_or(LfkNameParts{});
  // Needed on a reload, where the row may have been hidden under the previous list.
  lfkGrid.SetRowHidden(row, false);
  lfkGrid.SetTextMatrix(row, kColNumber, NumberText(row));
  lfkGrid.SetTextMatrix(row, kColLanguage, parts.language);
  lfkGrid.SetTextMatrix(row, kColEncoding, parts.encoding);
  lfkGrid.SetTextMatrix(row, kColLayout, parts.layout);
  lfkGrid.SetTextMatrix(row, kColHotkey, NumberText(row));
  if (!firstLoad) return;
  if (row < 10) lfkGrid.SetCellComboCue({row, kColHotkey, row, kColHotkey}, true);
  WriteFixedCells(row);
}

// The formats of the LFK rows from fromRow on.
void LfkManager::FormatLfkRows(int fromRow) {
  const int last = lfkGrid.Rows() - 1;
  lfkGrid.SetCellAlignment({0, kColHelp, 0, kColHelp}, CellAlign::CenterCenter);
  // Without rows from fromRow on, the ranges below would end before they begin. This happens when
  // a reload adds no rows.
  if (last < fromRow) return;
  const CellRange help{fromRow, kColHelp, last, kColHelp};
  lfkGrid.SetCellFontBold(help, true);
  lfkGrid.SetCellAlignment(help, CellAlign::CenterCenter);
  lfkGrid.SetCellFontSize(help, 24);
  lfkGrid.SetCellForeColor(help, ui::Rgb(0, 0, 255));
  // The help cells all hold the same mark, so merging shows them as one tall cell.
  lfkGrid.SetMergeCol(kColHelp, true);
  const CellRange checks{fromRow, kColTop, last, kColBottom};
  // This clears the boxes, one reason why a reload passes only its new rows.
  lfkGrid.SetCellChecked(checks, ui::CheckState::Unchecked);
  lfkGrid.SetCellAlignment(checks, CellAlign::CenterCenter);
  const CellRange arrows{fromRow, kColUp, last, kColDown};
  lfkGrid.SetCellAlignment(arrows, CellAlign::CenterCenter);
  lfkGrid.SetCellFontBold(arrows, true);
}

// Entry n stands at index n - 1; a count of 0 gives -1, which ShowUptoText reads as no selection.
// Missing files can leave fewer rows than the count: 40 lines in use with 2 missing and 1 unlisted
// file give 39 entries, and the first load then selects 39.
void LfkManager::SelectShowUpto(int count, bool lastWhenBeyond) {
  const int entries = showUptoCombo.ListCount();
  if (count <= entries) {
    ui::ComboBoxSetCurSel(showUptoCombo, count - 1);
  } else if (lastWhenBeyond) {
    ui::ComboBoxSetCurSel(showUptoCombo, entries - 1);
  }
}

void LfkManager::LoadLfkList(std::u16string_view kind) {
  if (LfkListLoaded) {
    ReloadLfkList(kind);
    return;
  }
  int rowCounter = 0;
  try {
    const TextFileContent languages = ReadTextFile(LangNamesFilePath());
    // Must come before PlaceLines, which checks the lines against the names this puts into
    // unlistedKeymapsList.
    ScanKeymapFolder();
    const TextFileContent file = ReadTextFile(LfkListFilePath(kind));
    const LfkListText list = ParseLfkListText(file.text);
    const Placement placement = PlaceLines(list, true, rowCounter);

    // The file is sound: from here on the list and the grid change.
    languageNamesList.Clear();
    for (auto& language : SplitCrLf(languages.text)) languageNamesList.AddItem(std::move(language));
    for (const auto& name : placement.absent) missingKeymapsList.AddItem(name);
    lfkGrid.SetRedraw(false);
    const int listed = static_cast<int>(placement.rows.size());
    const int rows = listed + static_cast<int>(placement.unlisted.size());
    // One more than the LFKs, because row 0 is the header.
    lfkGrid.SetRows(rows + 1);
    for (int r = 1; r <= listed; ++r) {
      const PlacedRow& placed = placement.rows[static_cast<std::size_t>(r - 1)];
      WriteListedRow(r, placed, true);
      if (languageNamesList.FindExact(placed.parts.language) < 0) languageNamesList.AddItem(placed.parts.language);
    }
    for (int r = listed + 1; r <= rows; ++r) {
      WriteAppendedRow(r, placement.unlisted[static_cast<std::size_t>(r - listed - 1)], true);
    }
    // The scan had put every keymap file here. Reloads append what this list holds, so it is cut
    // down to the files without a line.
    unlistedKeymapsList.Clear();
    for (const auto& name : placement.unlisted) unlistedKeymapsList.AddItem(name);
    FormatLfkRows(1);
    lfkGrid.AutoSize(0, kColumns - 1, false, 0, true);
    lfkGrid.SetRedraw(true);
    // Set before the Show Upto entry is selected, so that the next run of showUptoCombo_Click does
    // not write the list just loaded to "Intermediate".
    if (kind == kFinalized) SkipIntermediateSave = true;

    showUptoCombo.Clear();
    goToCombo.Clear();
    for (int n = 1; n <= rows; ++n) {
      showUptoCombo.AddItem(NumberText(n));
      goToCombo.AddItem(NumberText(n));
    }
    SelectShowUpto(*list.count, true);
    if (rows >= 1) ui::ComboBoxSetCurSel(goToCombo, 0);
    // Set last: until then SaveLfkList returns at once, so a half-filled grid cannot reach a file,
    // and after a failure the next call is a first load again.
    LfkListLoaded = true;
  } catch (const std::exception& e) {
    // Drawing may have been switched off when the failure came. Quietly keeps a second failure
    // here from losing the report.
    ui::Quietly([&] { lfkGrid.SetRedraw(true); });
    ReportLoadFailure(u"fl-fnl", rowCounter, e);
  }
}

void LfkManager::ReloadLfkList(std::u16string_view kind) {
  int rowCounter = 0;
  try {
    const TextFileContent file = ReadTextFile(LfkListFilePath(kind));
    const LfkListText list = ParseLfkListText(file.text);
    // Comes before the clearing, so a file that cannot be placed leaves the current rows standing.
    const Placement placement = PlaceLines(list, false, rowCounter);

    ClearLfkCells();
    // Must follow ClearLfkCells, which ends by switching drawing on again.
    lfkGrid.SetRedraw(false);
    // Includes the header, so it is also the index of the first new row: a grid of 40 LFKs has 41
    // rows, and a reload with 43 LFKs adds rows 41 to 43.
    const int previousRows = lfkGrid.Rows();
    const int listed = static_cast<int>(placement.rows.size());
    const int rows = listed + static_cast<int>(placement.unlisted.size());
    lfkGrid.SetRows(rows + 1);
    for (int r = 1; r <= listed; ++r) WriteListedRow(r, placement.rows[static_cast<std::size_t>(r - 1)], false);
    for (int r = listed + 1; r <= rows; ++r) {
      WriteAppendedRow(r, placement.unlisted[static_cast<std::size_t>(r - listed - 1)], false);
    }
    // Rows the grid did not have before get what every LFK row shows.
    for (int r = std::max(1, previousRows); r <= rows; ++r) WriteFixedCells(r);
    FormatLfkRows(std::max(1, previousRows));
    if (kind == kFinalized) SkipIntermediateSave = true;
    if (*list.count <= rows) SelectShowUpto(*list.count, false);
    lfkGrid.SetRedraw(true);
  } catch (const std::exception& e) {
    ui::Quietly([&] { lfkGrid.SetRedraw(true); });
    ReportLoadFailure(u"fl-fnlfast", rowCounter, e);
  }
}

void LfkManager::ClearLfkCells() {
  ui::Quietly([&] { lfkGrid.SetRedraw(false); });
  // With the Repeat fill style, the one SetText empties the whole selection, columns 0 to 3 of the
  // LFK rows. Each step runs in its own Quietly, so drawing comes back on even if the clearing
  // fails.
  ui::Quietly([&] {
    lfkGrid.Select(1, 0, lfkGrid.Rows() - 1, 3);
    lfkGrid.SetFillStyle(ui::FillStyle::Repeat);
    lfkGrid.SetText(u"");
  });
  ui::Quietly([&] { lfkGrid.SetCol(0); });
  ui::Quietly([&] { lfkGrid.SetRedraw(true); });
}

void LfkManager::SaveLfkList(std::u16string_view kind) {
  // A list that never loaded would overwrite the file with nothing.
  if (!LfkListLoaded) return;
  StringConcat text;
  // Writes lines such as "Tamil-Unicode-TamilNet99 3" in grid order. The Show Upto count follows
  // as the last line, without a line break, where the next load looks for it.
  for (int r = 1; r < lfkGrid.Rows(); ++r) {
    text.Add(LfkNameOfRow(r));
    text.Add(u" ");
    text.Add(lfkGrid.TextMatrix(r, kColHotkey));
    text.Add(u"\r\n");
  }
  // Without a Show Upto entry (no LFK rows), 0 keeps the file readable.
  const std::u16string upto = ShowUptoText();
  text.Add(upto.empty() ? u"0" : upto);
  WriteTextFile(LfkListFilePath(kind), text.GetStr(), TextEncoding::kUtf16Le);
}

// Replaces the hotkey digits the user chose with the row numbers. It saves but does not run the
// change handlers; a caller that wants the other windows to follow must notify them.
void LfkManager::RenumberLfks() {
  ui::Quietly([&] { lfkGrid.SetRedraw(false); });
  for (int r = 1; r < lfkGrid.Rows(); ++r) {
    ui::Quietly([&] {
      lfkGrid.SetTextMatrix(r, kColNumber, NumberText(r));
      lfkGrid.SetTextMatrix(r, kColHotkey, NumberText(r));
      // Also switches the cue off from row 10 on, since a row that had one may have moved down
      // there.
      lfkGrid.SetCellComboCue({r, kColHotkey, r, kColHotkey}, r < 10);
    });
  }
  ui::Quietly([&] { lfkGrid.SetRedraw(true); });
  SaveLfkList(u"Intermediate");
}

std::u16string LfkManager::LfkNameOfRow(int row) const {
  return JoinLfkName(lfkGrid.TextMatrix(row, kColLanguage), lfkGrid.TextMatrix(row, kColEncoding),
                     lfkGrid.TextMatrix(row, kColLayout));
}

// A result of 0 is ambiguous: it is also the index of the first language in the list.
int LfkManager::GetLfkLanguageIndex(int row) const {
  if (row < 0 || row >= lfkGrid.Rows()) return 0;
  const std::u16string& language = lfkGrid.TextMatrix(row, kColLanguage);
  for (int i = 0; i < languageNamesList.ListCount(); ++i) {
    if (languageNamesList.List(i) == language) return i;
  }
  return 0;
}

std::u16string LfkManager::ShowUptoText() const {
  const int selected = showUptoCombo.ListIndex();
  return selected >= 0 && selected < showUptoCombo.ListCount() ? showUptoCombo.List(selected) : std::u16string();
}

void LfkManager::AddLfkListChangedHandler(std::function<void()> handler) {
  // Wrapped to ignore the flag, so both kinds of handler share one vector and run in the order
  // they were added. An empty function is not stored.
  if (handler) listChangedHandlers_.push_back([handler = std::move(handler)](bool) { handler(); });
}

void LfkManager::AddLfkListChangedHandler(std::function<void(bool firstRowBecomesCurrent)> handler) {
  if (handler) listChangedHandlers_.push_back(std::move(handler));
}

void LfkManager::NotifyLfkListChanged() { RunListChangedHandlers(true); }

void LfkManager::RefreshLfkListViews() { RunListChangedHandlers(false); }

void LfkManager::RunListChangedHandlers(bool firstRowBecomesCurrent) {
  // Adding to the vector during the loop could invalidate its iterators. With the copy, a handler
  // added during a run is first called in the next one.
  const auto handlers = listChangedHandlers_;  // a handler may add another
  for (const auto& handler : handlers) {
    try {
      handler(firstRowBecomesCurrent);
    } catch (...) {
    }
  }
}

std::u16string LfkGridView::Cell(int row, int col) const {
  const ui::Grid& grid = lfks_.lfkGrid;
  // Row 0 passes the check and yields the header text.
  if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return {};
  return grid.TextMatrix(row, col);
}

}  // namespace kovira
