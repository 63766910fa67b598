#pragma once
// Win1252TableWindow, "Win1252 Table": a reference table of the Windows-1252 code
// page from the installed "inps\win1252.txt" of the "Techs" data folder (one
// line a byte: hex byte, tab, hex Unicode code point or nothing, tab, name).
// A left click on the header of the Unicode column sorts by it, down then up.
#include <string>
#include <string_view>

#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::converter {

class Win1252TableWindow : public ui::Form {
 public:
  static constexpr int kDataRows = 256;

  Win1252TableWindow();

  ui::Grid win1252Grid{*this, u"flx1", 2, 5};

  // Fills the grid from the file's text (CR LF or CR between lines).
  void FillTable(std::u16string_view text);
  void win1252Grid_CellClick(int row, int col, int button);

 protected:
  void OnLoad() override;
  void OnResize() override;
};

// The Technical menu's "Win1252 Table".
void OpenWin1252Table();

}  // namespace kovira::converter
