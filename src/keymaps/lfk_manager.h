#pragma once
// LfkManager, the LFK manager, as the holder of the program's LFK list. It is
// loaded hidden at start-up and stays loaded: its grid `lfkGrid` is the one list
// of LFKs in the user's order (language, font encoding, keyboard layout,
// hotkey digit), rows not in use hidden. The main window, the floater and the
// key dispatcher read it; the manager's own operations change it in place.
//
// Grid columns: 0 "No.", 1 "Language", 2 "Font Encoding", 3 "Keyboard Layout",
// 4 "Move To", 5 "Top?", 6 "Bottom?", 7 "Up", 8 "Down", 9 and 10 "HotKey"
// (column 10 holds the hotkey digit), 11 "HELP".
//
// Shown from the main window, it is also the window where the user filters,
// finds, reorders and finalizes the list: kv_all_xmls_window.cpp (the window,
// its menus and size), lfk_finders.cpp (filter and finder entries, find and
// go-to), lfk_filters.cpp (filters and Show Upto), lfk_reordering.cpp (moves,
// hotkey digits, Finalize).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_dispatcher.h"
#include "keymaps/lfk_names.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace kovira {

class LfkManager : public ui::Form {
 public:
  static constexpr int kColumns = 12;
  // The column of the hotkey digits: the key dispatcher's HotkeyDigitColumn.
  static constexpr int kHotkeyDigitColumn = 10;
  // The other columns of the grid.
  static constexpr int kColNumber = 0, kColLanguage = 1, kColEncoding = 2, kColLayout = 3, kColMoveTo = 4, kColTop = 5,
                       kColBottom = 6, kColUp = 7, kColDown = 8, kColHotkeyText = 9, kColHelp = 11;

  LfkManager();

  ui::CommandButton cmdFinalize{*this, u"cmdFinalize", u"Finalize the LFKs List"};
  // The filter band (fra1) and the finder band (fra2) over the grid's columns
  // 1 to 3; element j of each combo array serves grid column j.
  ui::Frame fra1{*this, u"fra1"};
  ui::Label labFilterSearch1{*this, u"labFilterSearch", u"Filter By", 1};
  ui::ComboBox filterCombo1{*this, u"cbxFilters", ui::ComboStyle::DropDownList, 1};
  ui::ComboBox filterCombo2{*this, u"cbxFilters", ui::ComboStyle::DropDownList, 2};
  ui::ComboBox filterCombo3{*this, u"cbxFilters", ui::ComboStyle::DropDownList, 3};
  ui::Label labUpTo{*this, u"labUpTo", u"Show Upto"};
  ui::Frame fra2{*this, u"fra2"};
  ui::Label labFilterSearch2{*this, u"labFilterSearch", u"Find Lfk", 2};
  ui::ComboBox finderCombo1{*this, u"cbxFinders", ui::ComboStyle::DropDownList, 1};
  ui::ComboBox finderCombo2{*this, u"cbxFinders", ui::ComboStyle::DropDownList, 2};
  ui::ComboBox finderCombo3{*this, u"cbxFinders", ui::ComboStyle::DropDownList, 3};
  ui::Label labGoTo{*this, u"labGoTo", u"Go To LFK"};

  ui::Grid lfkGrid{*this, u"flx1", 1, kColumns};
  // Keymap files found by the folder scan; after the first load only those the
  // list did not name.
  ui::ListBox unlistedKeymapsList{*this, u"lbxAfresh"};
  // Listed LFKs whose keymap file was missing at the first load.
  ui::ListBox missingKeymapsList{*this, u"lbxAbsent"};
  // "LangNames.txt" in file order, then languages met in the list; an LFK's
  // position here is its script index.
  ui::ListBox languageNamesList{*this, u"lbxLangNames"};
  // Show Upto: the selected entry is the number of LFKs in use.
  ui::ComboBox showUptoCombo{*this, u"cbxUpto"};
  ui::ComboBox goToCombo{*this, u"cbxGoTo"};

  // The menu bar: loads and saves of the list, Finalize, and scrolling.
  ui::MenuItem mnuLoad1{*this, u"mnuLoad", u"Load Sorted", nullptr, 1};
  ui::MenuItem mnuLoad2{*this, u"mnuLoad", u"Load Original", nullptr, 2};
  ui::MenuItem mnuLoad3{*this, u"mnuLoad", u"Load Finalized", nullptr, 3};
  ui::MenuItem mnuLoad4{*this, u"mnuLoad", u"|", nullptr, 4};
  ui::MenuItem mnuLoad5{*this, u"mnuLoad", u"Load Choices", nullptr, 5};
  ui::MenuItem mnuLoad6{*this, u"mnuLoad", u"Save Choices", nullptr, 6};
  ui::MenuItem mnuLoad7{*this, u"mnuLoad", u"|", nullptr, 7};
  ui::MenuItem mnuLoad8{*this, u"mnuLoad", u"FINALIZE", nullptr, 8};
  ui::MenuItem mnuLoad9{*this, u"mnuLoad", u"|", nullptr, 9};
  ui::MenuItem mnuLoad10{*this, u"mnuLoad", u"Go to Top", nullptr, 10};
  ui::MenuItem mnuLoad11{*this, u"mnuLoad", u"Go to Bottom", nullptr, 11};
  ui::MenuItem mniLoadChoice1{*this, u"mniLoadChoice", u"My Choice 1", &mnuLoad5, 1};
  ui::MenuItem mniLoadChoice2{*this, u"mniLoadChoice", u"My Choice 2", &mnuLoad5, 2};
  ui::MenuItem mniLoadChoice3{*this, u"mniLoadChoice", u"My Choice 3", &mnuLoad5, 3};
  ui::MenuItem mniLoadChoice4{*this, u"mniLoadChoice", u"My Choice 4", &mnuLoad5, 4};
  ui::MenuItem mniLoadChoice5{*this, u"mniLoadChoice", u"My Choice 5", &mnuLoad5, 5};
  ui::MenuItem mniSaveChoice1{*this, u"mniSaveChoice", u"My Choice 1", &mnuLoad6, 1};
  ui::MenuItem mniSaveChoice2{*this, u"mniSaveChoice", u"My Choice 2", &mnuLoad6, 2};
  ui::MenuItem mniSaveChoice3{*this, u"mniSaveChoice", u"My Choice 3", &mnuLoad6, 3};
  ui::MenuItem mniSaveChoice4{*this, u"mniSaveChoice", u"My Choice 4", &mnuLoad6, 4};
  ui::MenuItem mniSaveChoice5{*this, u"mniSaveChoice", u"My Choice 5", &mnuLoad6, 5};

  // Element j (1 to 3) of the combo arrays.
  ui::ComboBox& FilterCombo(int j);
  ui::ComboBox& FinderCombo(int j);

  // The window's outer size (twips) and whether it was maximized, kept in
  // "Settings-Lfks-Screen.txt".
  int LastScreenWidth = 0;
  int LastScreenHeight = 0;
  int MaximizedState = 0;

  // The row drag by the "No." cell: armed by a press there, each step moves
  // the row to the row under the pointer.
  bool DraggingLfk = false;
  int DraggedLfkRow = 0;
  // The hotkey digit a row had when its edit began.
  std::u16string HotkeyDigitBeforeEdit;

  // True once a first load has run to its end; later loads are reloads.
  bool LfkListLoaded = false;
  // Set by every load of "Finalized"; the Show Upto handler reads and clears it.
  bool SkipIntermediateSave = false;

  // Refills unlistedKeymapsList from the keymap files in the keymap folder.
  void ScanKeymapFolder();
  // The first load while LfkListLoaded is false, a reload afterwards.
  void LoadLfkList(std::u16string_view kind);
  void ReloadLfkList(std::u16string_view kind);
  // Empties columns 0 to 3 of every LFK row.
  void ClearLfkCells();
  // Writes every LFK row, hidden ones too, and the Show Upto count.
  void SaveLfkList(std::u16string_view kind);
  // Row numbers into columns 0 and 10, then saves "Intermediate".
  void RenumberLfks();

  // The LFK name of a row: columns 1, 2 and 3 joined with "-".
  std::u16string LfkNameOfRow(int row) const;
  // The position of the row's language in languageNamesList (exact match); 0 when
  // it is not there or the row does not exist.
  int GetLfkLanguageIndex(int row) const;
  // The selected Show Upto entry; empty when none is selected.
  std::u16string ShowUptoText() const;

  // The main window, the floater and the typing side register here to rebuild
  // their LFK grids and the hotkey-digit map after a change of the list. A
  // handler taking a flag is told whether the LFK of row 1 is to become the
  // current LFK (after a change) or not (when the window is only left).
  void AddLfkListChangedHandler(std::function<void()> handler);
  void AddLfkListChangedHandler(std::function<void(bool firstRowBecomesCurrent)> handler);
  // Every handler, in the order they were added, with the first row made
  // current; one that fails is passed over.
  void NotifyLfkListChanged();
  // The same without making the first row current (the window was left).
  void RefreshLfkListViews();

  // ---- the window ----
  void mnuLoad_Click(int index);
  void mniLoadChoice_Click(int n);
  void mniSaveChoice_Click(int n);
  void LoadLfkScreenSettings();
  // Writes the window's size and maximized state at program exit.
  void SaveLfkScreenSettings();

  // ---- filter and finder entries, find and go-to ----
  void FillLfkFilterCombos();
  void finderCombo_Click();
  void goToCombo_Click();
  // The two texts of the find's messages.
  static std::u16string NoMatchingLfkMessage(std::u16string_view displayKey);
  static std::u16string FirstOfLanguageMessage(std::u16string_view displayKey, std::u16string_view language);

  // ---- filters and Show Upto ----
  void filterCombo_Click();
  void ApplyLfkFilters();
  void showUptoCombo_Click();

  // ---- reordering, hotkey digits and Finalize ----
  void lfkGrid_BeforeEdit(int row, int col, bool& cancel);
  void lfkGrid_AfterEdit(int row, int col);
  void lfkGrid_CellClick(int row, int col);
  void lfkGrid_CellCheck(int row, int col);
  void lfkGrid_MouseDown();
  void lfkGrid_MouseMove(int button);
  void lfkGrid_MouseUp();
  void lfkGrid_MouseLeave();
  void cmdFinalize_Click();
  // Why Finalize refuses a list with no LFK in use.
  static std::u16string NoLfkInUseMessage();
  // The page about the finalizer on the maker's site.
  static std::u16string FinalizerHelpPageUrl();

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnDeactivate() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  struct PlacedRow;
  struct Placement;
  void SetUpGridHeader();
  Placement PlaceLines(const LfkListText& list, bool firstLoad, int& rowCounter) const;
  void WriteListedRow(int row, const PlacedRow& placed, bool firstLoad);
  void WriteAppendedRow(int row, std::u16string_view name, bool firstLoad);
  void WriteFixedCells(int row);
  void FormatLfkRows(int fromRow);
  void SelectShowUpto(int count, bool lastWhenBeyond);
  void RunListChangedHandlers(bool firstRowBecomesCurrent);

  // The window (kv_all_xmls_window.cpp).
  void ConnectWindowEvents();
  void PlaceControls();
  void ApplyRememberedSize();
  // Filters (lfk_filters.cpp).
  struct FilterTexts;
  int KeepAndHide(const std::function<bool(int row)>& passes, int lastRow, bool skipHidden);
  void NumberRow(int row);
  // Reordering (lfk_reordering.cpp).
  void MoveRowUpOrDown(int row, int step);
  void SortByHeader(int col);
  void DragStep();
  void ShowMoveToCue(bool overMoveTo);

  std::vector<std::function<void(bool)>> listChangedHandlers_;
};

// The LFK list as the key dispatcher reads it: the grid of LfkManager and its
// Show Upto entry.
class LfkGridView final : public LfkListView {
 public:
  explicit LfkGridView(const LfkManager& lfks) : lfks_(lfks) {}
  int Rows() const override { return lfks_.lfkGrid.Rows(); }
  // Empty for a cell that does not exist.
  std::u16string Cell(int row, int col) const override;
  std::u16string ShowUptoText() const override { return lfks_.ShowUptoText(); }

 private:
  const LfkManager& lfks_;
};

}  // namespace kovira
