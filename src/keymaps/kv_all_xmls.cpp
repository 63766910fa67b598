/*
 * Loads the saved list of LFKs into the grid, renumbers it and writes it back, and runs registered
 * handlers on request. A load first parses the file and works out a Placement without touching the
 * grid, then writes rows from it, so a bad file is caught beforehand. The first successful load
 * also scans the keymap folder and leaves two lists behind, lbxAbsent and lbxAfresh; later loads
 * go to ReloadLfkList, which relies on them instead of scanning again. Saving reads the names and
 * hotkeys back from the grid cells, which therefore hold the current order.
 */
#include "keymaps/kv_all_xmls.h"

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

constexpr int kColHotkey = KvAllXmls::kHotkeyDigitColumn;

constexpr std::u16string_view kHeaders[KvAllXmls::kColumns] = {
    u"No.", u"Language", u"Font Encoding", u"Keyboard Layout", u"Move To", u"Top?",
    u"Bottom?", u"Up", u"Down", u"HotKey", u"HotKey", u"HELP"};
constexpr std::u16string_view kHotkeyDigitItems = u"1|2|3|4|5|6|7|8|9";
constexpr std::u16string_view kUpArrow = u"\u2191";
constexpr std::u16string_view kDownArrow = u"\u2193";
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

// Failures other than ListLoadError are reported as number 5. The row counter is appended to the
// tag, so a first load that stops at row 12 reports "fl-fnl12".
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

std::vector<std::u16string> ItemTexts(const ui::ItemListControl& list) {
  std::vector<std::u16string> texts;
  texts.reserve(list.Items().size());
  for (const auto& item : list.Items()) texts.push_back(item.text);
  return texts;
}

}  // namespace

// One list line that gets a row.
struct KvAllXmls::PlacedRow {
  std::u16string name;
  LfkNameParts parts;
  std::u16string hotkey;  // the text of column 10
  bool hidden = false;
  bool cue = false;
};

// What placing a list file's lines gives, worked out before the grid changes,
// so that a file that cannot be placed leaves the grid as it was.
struct KvAllXmls::Placement {
  std::vector<PlacedRow> rows;
  std::vector<std::u16string> absent;      // first load: listed LFKs without a keymap file
  std::vector<std::u16string> unlisted;    // keymap files the list does not name
};

KvAllXmls::KvAllXmls() : Form(u"kvAllXmls", u"LFK (Language + Font + Keyboard) Settings (and) Finalizer") {
  SetHidesOnClose(true);
  for (ui::ListBox* list : {&lbxAfresh, &lbxAbsent, &lbxLangNames}) list->SetVisible(false);
  PlaceControls();
  ConnectWindowEvents();
}

void KvAllXmls::SetUpGridHeader() {
  for (int c = 0; c < kColumns; ++c) flx1.SetTextMatrix(0, c, std::u16string(kHeaders[c]));
  for (int c = kColLanguage; c <= kColLayout; ++c) flx1.SetColSortArrow(c, 1);
  flx1.SetMergeCells(ui::MergeMode::Free);
  flx1.SetMergeRow(0, true);
  flx1.SetEditable(true);
  flx1.SetColComboList(kColHotkey, std::u16string(kHotkeyDigitItems));
  flx1.SetFillStyle(ui::FillStyle::Repeat);
  flx1.SetWordWrap(true);
  flx1.SetExtendLastCol(true);
}

void KvAllXmls::ScanKeymapFolder() {
  const std::vector<std::u16string> files = UniDir(KeymapFolder());
  // An empty folder returns before the list is cleared, so earlier entries stay.
  if (files.empty()) return;
  lbxAfresh.Clear();
  for (const auto& file : files) {
    if (!file.starts_with(kLfkFilePrefix)) continue;
    // A saved line puts a blank between the name and its hotkey, so a blank inside the name could
    // not be told apart from it.
    if (file.find_first_of(u" =") != std::u16string::npos) continue;
    if (!IsValidLfkFileName(file)) continue;
    // A file name that holds the prefix twice ("KoviraDazi-A-KoviraDazi-B.xml")
    // passes the name tests but leaves no three-part LFK name once the prefix
    // is taken out; such a row could not be saved and read back as itself.
    std::u16string name = LfkNameOfFile(file);
    if (!SplitLfkName(name)) continue;
    lbxAfresh.AddItem(std::move(name));
  }
}

// Changes nothing in the form. The counter is passed by reference because it must survive a throw:
// the callers put it into the error report. A missing line gets no row; any other takes the next
// one.
KvAllXmls::Placement KvAllXmls::PlaceLines(const LfkListText& list, bool firstLoad, int& rowCounter) const {
  if (!list.count) {
    throw ListLoadError(13, "Type mismatch: the last line \"" + Utf16ToUtf8(list.countText) +
                                "\" is not the number of LFKs in use");
  }
  const int lineCount = static_cast<int>(list.lines.size());
  const int count = *list.count;
  Placement placement;
  std::vector<std::u16string> afresh = ItemTexts(lbxAfresh);
  std::vector<std::u16string> matched;
  int firstMissing = 0;
  for (int i = 1; i <= lineCount; ++i) {
    const LfkListLine& line = list.lines[static_cast<std::size_t>(i - 1)];
    bool missing;
    if (firstLoad) {
      const int found = IndexIgnoringCase(afresh, line.name);
      if (found >= 0) {
        matched.push_back(afresh[static_cast<std::size_t>(found)]);
        // Names found are struck off, so what is left at the end are the keymap files the list
        // does not name.
        afresh.erase(afresh.begin() + found);
      }
      // The built-in scheme has no file, and a name listed twice has its file
      // all the same: neither is missing.
      missing = found < 0 && !IsBuiltInLfk(line.name) && IndexIgnoringCase(matched, line.name) < 0;
    } else {
      // A reload goes by the absent names kept from the first load and does not look at the
      // folder.
      missing = lbxAbsent.FindExact(line.name) >= 0;
    }
    if (missing) {
      if (firstLoad) placement.absent.push_back(line.name);
      if (firstMissing == 0) firstMissing = i;
      continue;
    }
    ++rowCounter;
    PlacedRow row;
    row.name = line.name;
    const auto parts = SplitLfkName(line.name);
    if (!parts) throw ListLoadError(5, "Line " + std::to_string(i) + " holds no LFK name: " + Utf16ToUtf8(line.name));
    row.parts = *parts;
    if (!line.hotkey) {
      throw ListLoadError(9, "Line " + std::to_string(i) + " has no blank before its hotkey: " +
                                 Utf16ToUtf8(line.name));
    }
    row.hotkey = firstMissing != 0 && i >= 10 ? NumberText(rowCounter) : *line.hotkey;
    row.cue = firstMissing != 0 ? i < 10 : rowCounter < 10;
    row.hidden = i > count;
    placement.rows.push_back(std::move(row));
  }
  if (count > lineCount) {
    if (!firstLoad) ++rowCounter;  // a reload takes the count line for an LFK
    throw ListLoadError(9, "The count " + std::to_string(count) + " is larger than the " +
                               std::to_string(lineCount) + " LFK lines");
  }
  if (firstLoad) {
    placement.unlisted = std::move(afresh);
  } else {
    // Keymap files the first load found unlisted, unless this list names them.
    for (const auto& name : ItemTexts(lbxAfresh)) {
      const bool named = std::any_of(list.lines.begin(), list.lines.end(),
                                     [&](const LfkListLine& line) { return ui::EqualsIgnoreCase(line.name, name); });
      if (!named) placement.unlisted.push_back(name);
    }
  }
  return placement;
}

void KvAllXmls::WriteFixedCells(int row) {
  flx1.SetTextMatrix(row, kColUp, std::u16string(kUpArrow));
  flx1.SetTextMatrix(row, kColDown, std::u16string(kDownArrow));
  flx1.SetTextMatrix(row, kColHotkeyText, std::u16string(kHotkeyPrefix));
  flx1.SetTextMatrix(row, kColHelp, std::u16string(kHelpMark));
}

void KvAllXmls::WriteListedRow(int row, const PlacedRow& placed, bool firstLoad) {
  flx1.SetRowHidden(row, placed.hidden);
  flx1.SetTextMatrix(row, kColNumber, NumberText(row));
  flx1.SetTextMatrix(row, kColLanguage, placed.parts.language);
  flx1.SetTextMatrix(row, kColEncoding, placed.parts.encoding);
  flx1.SetTextMatrix(row, kColLayout, placed.parts.layout);
  flx1.SetTextMatrix(row, kColHotkey, placed.hotkey);
  // On a reload, rows already in the grid keep their fixed cells and cue; ReloadLfkList writes the
  // fixed cells of added rows itself.
  if (!firstLoad) return;
  if (placed.cue) flx1.SetCellComboCue({row, kColHotkey, row, kColHotkey}, true);
  WriteFixedCells(row);
}

void KvAllXmls::WriteAppendedRow(int row, std::u16string_view name, bool firstLoad) {
  const LfkNameParts parts = SplitLfkName(name).value_or(LfkNameParts{});
  // The row may have been hidden by the list loaded before.
  flx1.SetRowHidden(row, false);
  flx1.SetTextMatrix(row, kColNumber, NumberText(row));
  flx1.SetTextMatrix(row, kColLanguage, parts.language);
  flx1.SetTextMatrix(row, kColEncoding, parts.encoding);
  flx1.SetTextMatrix(row, kColLayout, parts.layout);
  flx1.SetTextMatrix(row, kColHotkey, NumberText(row));
  if (!firstLoad) return;
  if (row < 10) flx1.SetCellComboCue({row, kColHotkey, row, kColHotkey}, true);
  WriteFixedCells(row);
}

// The formats of the LFK rows from fromRow on.
void KvAllXmls::FormatLfkRows(int fromRow) {
  const int last = flx1.Rows() - 1;
  flx1.SetCellAlignment({0, kColHelp, 0, kColHelp}, CellAlign::CenterCenter);
  if (last < fromRow) return;
  const CellRange help{fromRow, kColHelp, last, kColHelp};
  flx1.SetCellFontBold(help, true);
  flx1.SetCellAlignment(help, CellAlign::CenterCenter);
  flx1.SetCellFontSize(help, 24);
  flx1.SetCellForeColor(help, ui::Rgb(0, 0, 255));
  flx1.SetMergeCol(kColHelp, true);
  const CellRange checks{fromRow, kColTop, last, kColBottom};
  // Clears the ticks of the rows in range; a reload passes only added rows, so ticks in the older
  // ones remain.
  flx1.SetCellChecked(checks, ui::CheckState::Unchecked);
  flx1.SetCellAlignment(checks, CellAlign::CenterCenter);
  const CellRange arrows{fromRow, kColUp, last, kColDown};
  flx1.SetCellAlignment(arrows, CellAlign::CenterCenter);
  flx1.SetCellFontBold(arrows, true);
}

// Entry n stands at index n - 1. A count can exceed the entries when listed lines were skipped:
// with 12 entries and a count of 15, index 11 is chosen if lastWhenBeyond is set, otherwise the
// selection is left alone.
void KvAllXmls::SelectShowUpto(int count, bool lastWhenBeyond) {
  const int entries = cbxUpto.ListCount();
  if (count <= entries) {
    ui::ComboBoxSetCurSel(cbxUpto, count - 1);
  } else if (lastWhenBeyond) {
    ui::ComboBoxSetCurSel(cbxUpto, entries - 1);
  }
}

// LfkListLoaded is set at the very end, so after a failed first load the next call runs the whole
// first load again. Reading and placing come before any change to the grid; by then only lbxAfresh
// may have been refilled.
void KvAllXmls::LoadLfkList(std::u16string_view kind) {
  if (LfkListLoaded) {
    ReloadLfkList(kind);
    return;
  }
  int rowCounter = 0;
  try {
    const TextFileContent languages = ReadTextFile(LangNamesFilePath());
    ScanKeymapFolder();
    const TextFileContent file = ReadTextFile(LfkListFilePath(kind));
    const LfkListText list = ParseLfkListText(file.text);
    const Placement placement = PlaceLines(list, true, rowCounter);

    // The file is sound: from here on the list and the grid change.
    lbxLangNames.Clear();
    for (auto& language : SplitCrLf(languages.text)) lbxLangNames.AddItem(std::move(language));
    for (const auto& name : placement.absent) lbxAbsent.AddItem(name);
    flx1.SetRedraw(false);
    const int listed = static_cast<int>(placement.rows.size());
    const int rows = listed + static_cast<int>(placement.unlisted.size());
    flx1.SetRows(rows + 1);
    for (int r = 1; r <= listed; ++r) {
      const PlacedRow& placed = placement.rows[static_cast<std::size_t>(r - 1)];
      WriteListedRow(r, placed, true);
      // A language the names file lacks is added, so that GetLfkLanguageIndex finds it for this
      // row.
      if (lbxLangNames.FindExact(placed.parts.language) < 0) lbxLangNames.AddItem(placed.parts.language);
    }
    for (int r = listed + 1; r <= rows; ++r) {
      WriteAppendedRow(r, placement.unlisted[static_cast<std::size_t>(r - listed - 1)], true);
    }
    // Until here the list held every accepted keymap file; from now on it holds the unlisted ones,
    // which PlaceLines expects on a reload.
    lbxAfresh.Clear();
    for (const auto& name : placement.unlisted) lbxAfresh.AddItem(name);
    FormatLfkRows(1);
    flx1.AutoSize(0, kColumns - 1, false, 0, true);
    flx1.SetRedraw(true);
    if (kind == kFinalized) SkipIntermediateSave = true;

    cbxUpto.Clear();
    cbxGoTo.Clear();
    for (int n = 1; n <= rows; ++n) {
      cbxUpto.AddItem(NumberText(n));
      cbxGoTo.AddItem(NumberText(n));
    }
    SelectShowUpto(*list.count, true);
    if (rows >= 1) ui::ComboBoxSetCurSel(cbxGoTo, 0);
    LfkListLoaded = true;
  } catch (const std::exception& e) {
    ui::Quietly([&] { flx1.SetRedraw(true); });
    ReportLoadFailure(u"fl-fnl", rowCounter, e);
  }
}

void KvAllXmls::ReloadLfkList(std::u16string_view kind) {
  int rowCounter = 0;
  try {
    const TextFileContent file = ReadTextFile(LfkListFilePath(kind));
    const LfkListText list = ParseLfkListText(file.text);
    const Placement placement = PlaceLines(list, false, rowCounter);

    ClearLfkCells();
    // ClearLfkCells ends by turning redraw on, so it is turned off again for the writing.
    flx1.SetRedraw(false);
    // Taken before SetRows changes it. The heading row is included, so the value is also the first
    // added row: 13 for 12 LFKs, and rows 13 to 15 are new when the list now has 15.
    const int previousRows = flx1.Rows();
    const int listed = static_cast<int>(placement.rows.size());
    const int rows = listed + static_cast<int>(placement.unlisted.size());
    flx1.SetRows(rows + 1);
    for (int r = 1; r <= listed; ++r) WriteListedRow(r, placement.rows[static_cast<std::size_t>(r - 1)], false);
    for (int r = listed + 1; r <= rows; ++r) {
      WriteAppendedRow(r, placement.unlisted[static_cast<std::size_t>(r - listed - 1)], false);
    }
    // Rows the grid did not have before get what every LFK row shows.
    for (int r = std::max(1, previousRows); r <= rows; ++r) WriteFixedCells(r);
    FormatLfkRows(std::max(1, previousRows));
    if (kind == kFinalized) SkipIntermediateSave = true;
    if (*list.count <= rows) SelectShowUpto(*list.count, false);
    flx1.SetRedraw(true);
  } catch (const std::exception& e) {
    ui::Quietly([&] { flx1.SetRedraw(true); });
    ReportLoadFailure(u"fl-fnlfast", rowCounter, e);
  }
}

// Empties the number, language, encoding and layout columns of the LFK rows. Each step is guarded
// by itself, so a failure in one does not stop those after it, above all the return of redraw.
void KvAllXmls::ClearLfkCells() {
  ui::Quietly([&] { flx1.SetRedraw(false); });
  ui::Quietly([&] {
    flx1.Select(1, 0, flx1.Rows() - 1, 3);
    flx1.SetFillStyle(ui::FillStyle::Repeat);
    flx1.SetText(u"");
  });
  ui::Quietly([&] { flx1.SetCol(0); });
  ui::Quietly([&] { flx1.SetRedraw(true); });
}

// Writes the rows in grid order, hidden ones included, as name, blank and hotkey, then the Show
// Upto number as the last line, where a load looks for the count. Lines skipped at loading have no
// row and so drop out of the saved file.
void KvAllXmls::SaveLfkList(std::u16string_view kind) {
  // A list that never loaded would overwrite the file with nothing.
  if (!LfkListLoaded) return;
  StringConcat text;
  for (int r = 1; r < flx1.Rows(); ++r) {
    text.Add(LfkNameOfRow(r));
    text.Add(u" ");
    text.Add(flx1.TextMatrix(r, kColHotkey));
    text.Add(u"\r\n");
  }
  // Without a Show Upto entry (no LFK rows), 0 keeps the file readable.
  const std::u16string upto = ShowUptoText();
  text.Add(upto.empty() ? u"0" : upto);
  WriteTextFile(LfkListFilePath(kind), text.GetStr(), TextEncoding::kUtf16Le);
}

// Makes the current row order the numbering: a row at position 12 gets 12 as number and hotkey and
// loses its cue, one at position 9 gets 9 and the cue. Each row is guarded separately, but errors
// in the final save reach the caller.
void KvAllXmls::RenumberLfks() {
  ui::Quietly([&] { flx1.SetRedraw(false); });
  for (int r = 1; r < flx1.Rows(); ++r) {
    ui::Quietly([&] {
      flx1.SetTextMatrix(r, kColNumber, NumberText(r));
      flx1.SetTextMatrix(r, kColHotkey, NumberText(r));
      flx1.SetCellComboCue({r, kColHotkey, r, kColHotkey}, r < 10);
    });
  }
  ui::Quietly([&] { flx1.SetRedraw(true); });
  SaveLfkList(u"Intermediate");
}

std::u16string KvAllXmls::LfkNameOfRow(int row) const {
  return JoinLfkName(flx1.TextMatrix(row, kColLanguage), flx1.TextMatrix(row, kColEncoding),
                     flx1.TextMatrix(row, kColLayout));
}

// The comparison is exact, case included. 0 is returned for a row outside the grid and for an
// unknown language as well as for the first language, so callers cannot tell these apart.
int KvAllXmls::GetLfkLanguageIndex(int row) const {
  if (row < 0 || row >= flx1.Rows()) return 0;
  const std::u16string& language = flx1.TextMatrix(row, kColLanguage);
  for (int i = 0; i < lbxLangNames.ListCount(); ++i) {
    if (lbxLangNames.List(i) == language) return i;
  }
  return 0;
}

std::u16string KvAllXmls::ShowUptoText() const {
  const int selected = cbxUpto.ListIndex();
  return selected >= 0 && selected < cbxUpto.ListCount() ? cbxUpto.List(selected) : std::u16string();
}

void KvAllXmls::AddLfkListChangedHandler(std::function<void()> handler) {
  // The flag is dropped in a wrapper, so both kinds of handler share one vector and run in the
  // order they were added; an empty function is ignored.
  if (handler) listChangedHandlers_.push_back([handler = std::move(handler)](bool) { handler(); });
}

void KvAllXmls::AddLfkListChangedHandler(std::function<void(bool firstRowBecomesCurrent)> handler) {
  if (handler) listChangedHandlers_.push_back(std::move(handler));
}

void KvAllXmls::NotifyLfkListChanged() { RunListChangedHandlers(true); }

void KvAllXmls::RefreshLfkListViews() { RunListChangedHandlers(false); }

void KvAllXmls::RunListChangedHandlers(bool firstRowBecomesCurrent) {
  const auto handlers = listChangedHandlers_;  // a handler may add another
  for (const auto& handler : handlers) {
    // An exception in one handler is swallowed so that the remaining ones still run.
    try {
      handler(firstRowBecomesCurrent);
    } catch (...) {
    }
  }
}

std::u16string LfkGridView::Cell(int row, int col) const {
  const ui::Grid& grid = lfks_.flx1;
  // A cell outside the grid reads as empty, and row 0 gives the headings.
  if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return {};
  return grid.TextMatrix(row, col);
}

}  // namespace kovira
