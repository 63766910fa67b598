#pragma once
// `kvAllXmls`, the LFK manager, as the holder of the program's LFK list. It is
// loaded hidden at start-up and stays loaded: its grid `flx1` is the one list
// of LFKs in the user's order (language, font encoding, keyboard layout,
// hotkey digit), rows not in use hidden. The main window, the floater and the
// key dispatcher read it; the manager's own operations change it in place.
//
// Grid columns: 0 "No.", 1 "Language", 2 "Font Encoding", 3 "Keyboard Layout",
// 4 "Move To", 5 "Top?", 6 "Bottom?", 7 "Up", 8 "Down", 9 and 10 "HotKey"
// (column 10 holds the hotkey digit), 11 "HELP".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_dispatcher.h"
#include "keymaps/lfk_names.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"

namespace kovira {

class KvAllXmls : public ui::Form {
 public:
  static constexpr int kColumns = 12;
  // The column of the hotkey digits: the key dispatcher's HotkeyDigitColumn.
  static constexpr int kHotkeyDigitColumn = 10;

  KvAllXmls();

  ui::Grid flx1{*this, u"flx1", 1, kColumns};
  // Keymap files found by the folder scan; after the first load only those the
  // list did not name.
  ui::ListBox lbxAfresh{*this, u"lbxAfresh"};
  // Listed LFKs whose keymap file was missing at the first load.
  ui::ListBox lbxAbsent{*this, u"lbxAbsent"};
  // "LangNames.txt" in file order, then languages met in the list; an LFK's
  // position here is its script index.
  ui::ListBox lbxLangNames{*this, u"lbxLangNames"};
  // Show Upto: the selected entry is the number of LFKs in use.
  ui::ComboBox cbxUpto{*this, u"cbxUpto"};
  ui::ComboBox cbxGoTo{*this, u"cbxGoTo"};

  // True once a first load has run to its end; later loads are reloads.
  bool LfkListLoaded = false;
  // Set by every load of "Finalized"; the Show Upto handler reads and clears it.
  bool SkipIntermediateSave = false;

  // Refills lbxAfresh from the keymap files in the keymap folder.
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
  // The position of the row's language in lbxLangNames (exact match); 0 when
  // it is not there or the row does not exist.
  int GetLfkLanguageIndex(int row) const;
  // The selected Show Upto entry; empty when none is selected.
  std::u16string ShowUptoText() const;

  // The main window and the floater register here to rebuild their LFK grids
  // and the hotkey-digit map after every change of the list.
  void AddLfkListChangedHandler(std::function<void()> handler);
  // Runs the handlers in the order they were added; one that fails is passed over.
  void NotifyLfkListChanged();

 protected:
  void OnLoad() override;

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

  std::vector<std::function<void()>> listChangedHandlers_;
};

// The LFK list as the key dispatcher reads it: the grid of kvAllXmls and its
// Show Upto entry.
class LfkGridView final : public LfkListView {
 public:
  explicit LfkGridView(const KvAllXmls& lfks) : lfks_(lfks) {}
  int Rows() const override { return lfks_.flx1.Rows(); }
  // Empty for a cell that does not exist.
  std::u16string Cell(int row, int col) const override;
  std::u16string ShowUptoText() const override { return lfks_.ShowUptoText(); }

 private:
  const KvAllXmls& lfks_;
};

}  // namespace kovira
