#pragma once
// AllUnicode, the Unicode character viewer: every code unit of the Basic
// Multilingual Plane in a grid, in a font and size the user picks, with a search by
// value and by character, code-point tool tips, cells that grow or shrink while a
// size button is held, and copying to the clipboard. Font, size and cell size are
// kept in the tool's "Settings.txt".
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/timer.h"
#include "texttools/unicode_viewer/char_grid.h"

namespace kovira::texttools {

inline constexpr std::u16string_view kUnicodeViewerFolder = u"Unicode Viewer";

std::u16string ViewerSettingsPath();
// The trimmed value of key; nothing when the key (or the file) is missing.
std::optional<std::u16string> GetViewerSetting(std::u16string_view key);
// Replaces the value of key and rewrites the file (a key not in the file is not added).
bool SaveViewerSetting(std::u16string_view key, std::u16string_view value);

class AllUnicode : public ui::Form {
 public:
  AllUnicode();

  ui::CommandButton cmdCopy{*this, u"cmdCopy", u"Copy Characters"};
  ui::CheckBox chkCopyAll{*this, u"chkCopyAll", u"All"};
  ui::Label labByValue{*this, u"labSrchByVal", u"Search by Value", 0};
  ui::TextBox tUnival{*this, u"tUnival"};
  ui::Label labByChar{*this, u"labSrchByVal", u"Search by Character", 1};
  ui::RichTextBox rtbUniChar{*this, u"rtbUniChar"};
  ui::Label labHas{*this, u"labSrchByVal", u"Constituents", 2};
  ui::RichTextBox rtbUniCharHas{*this, u"rtbUniCharHas"};
  ui::ListBox lFont{*this, u"lFont"};
  ui::Label labSize{*this, u"labSrchByVal", u"Size", 3};
  ui::ListBox lSize{*this, u"lSize"};
  ui::Label labW{*this, u"labSrchByVal", u"W", 4};
  ui::Label labH{*this, u"labSrchByVal", u"H", 5};
  ui::CommandButton cmdShrink{*this, u"cmdWh", u"-", 0};
  ui::CommandButton cmdGrow{*this, u"cmdWh", u"+", 1};
  ui::Timer cellSizeTimer{*this, u"cellSizeTimer", 0, true};
  ui::Grid charGrid{*this, u"flx1", 1100, 61};

  // The font names of the program's all-fonts list; set before the window loads.
  static std::function<const ui::ListBox&()> allFonts;

  int MaxCodePoint() const { return maxCodePoint_; }
  int CharColumns() const { return charGrid.Cols() - 1; }
  // The largest column width a cell may take (0: no cap); set by shrinking.
  int ColWidthMax() const { return colWidthMax_; }

  GridCell CodePointToCell(int value) const;
  void tUnival_KeyUp();
  void rtbUniChar_KeyUp();
  void cmdWh_MouseDown(int index);
  void cmdWh_MouseUp(int index);
  void cellSizeTimer_Timer();
  void charGrid_MouseMove(int x, int y);
  void cmdCopy_Click();

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void Layout();
  void ConnectHandlers();
  void FillCodeUnits();
  void ApplyColumnWidths();
  void CentreColumns();
  void ScrollToRow(int row);
  void SaveSizeSettings();

  int maxCodePoint_ = 0;
  int heldButton_ = 0;
  // Set by a mouse press's release, so that the click which follows it does not
  // change the size once more.
  bool pressJustEnded_ = false;
  int colWidthMax_ = 0;
};

void OpenUnicodeViewer();

}  // namespace kovira::texttools
