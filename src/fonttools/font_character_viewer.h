#pragma once
// FontCharacterViewer, the Ravid Oredi Deruvi: the installed fonts on the right,
// each drawn in its own face; on the left every character of the chosen font in a
// ten-column grid with its code number; below it the layout options, the search by
// number and by character, the navigation buttons and the copy of the selected
// characters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonttools/char_view_services.h"
#include "fonttools/font_chars.h"
#include "fonttools/number_painter.h"
#include "fonttools/win1252_layout.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace kovira::fonttools {

class FontCharacterViewer : public ui::Form {
 public:
  FontCharacterViewer();
  ~FontCharacterViewer() override;

  // ---- the font panel ----
  ui::Frame fraFontsArea{*this, u"fraFontsArea"};
  ui::CheckBox chkEnglish{*this, u"chkEnglish", u"Show all font names in English"};
  ui::TextBox tFont{*this, u"tFont"};
  ui::Grid fontGrid{*this, u"flxFonts", 0, 1};
  ui::Label lblFonts{*this, u"lblFonts"};
  // ---- the character grid and the bottom panel ----
  ui::Grid charGrid{*this, u"flx1", 2, 11};
  ui::Frame fraSuperb{*this, u"fraSuperb"};
  ui::Label lblChars{*this, u"lblChars", u"91234 characters"};
  ui::RichTextBox rtbChar{*this, u"rtbChar"};
  ui::TextBox tHex{*this, u"tHex"};
  ui::Label lblChangeFontSize{*this, u"lblChangeFontSize", u"Change Table Font Size"};
  ui::ListBox lSize{*this, u"lSize"};
  ui::Label lblDisplay{*this, u"lblDisplay", u"Display Layout"};
  ui::Frame fraDisplay{*this, u"fraDisplay"};
  ui::Frame fraEncoding{*this, u"fraEncoding"};
  ui::OptionGroup arrangementGroup;
  ui::OptionGroup encodingGroup;
  ui::OptionButton optConsolidated{*this, u"optDisplay", arrangementGroup, u"Consolidated ", 1};
  ui::OptionButton optPositional{*this, u"optDisplay", arrangementGroup, u"Positional", 2};
  ui::OptionButton optUnicode{*this, u"optDisplay", encodingGroup, u"Unicode", 3};
  ui::OptionButton optWin1252{*this, u"optDisplay", encodingGroup, u"Win1252+U", 4};
  ui::Label lblSrchNumber{*this, u"lblSrch", u"Search By Number", 0};
  ui::Label lblSrchChar{*this, u"lblSrch", u"Search By Character", 1};
  ui::Label lblSrchHas{*this, u"lblSrch", u"Constituent Characters", 2};
  ui::TextBox tUnival{*this, u"tUnival"};
  ui::RichTextBox rtbUniChar{*this, u"rtbUniChar"};
  ui::RichTextBox rtbUniCharHas{*this, u"rtbUniCharHas"};
  ui::CommandButton bwFirst{*this, u"bwSrch", u"First", 1};
  ui::CommandButton bwPrev{*this, u"bwSrch", u"Prev", 2};
  ui::CommandButton bwNext{*this, u"bwSrch", u"Next", 3};
  ui::CommandButton bwLast{*this, u"bwSrch", u"Last", 4};
  ui::CommandButton bCopy{*this, u"bCopy", u"Copy The Selected Characters"};
  ui::Timer numberPaintTimer{*this, u"numberPaintTimer", 0};
  // Looks at the glyph lister while the window waits for it.
  ui::Timer listerWaitTimer{*this, u"listerWaitTimer", 0};
  // ---- menus ----
  ui::MenuItem mnuOptions{*this, u"mnuOptions", u"Options"};
  ui::MenuItem mniFromBmpOnly{*this, u"mniFromBmpOnly", u"Show characters from BMP alone", &mnuOptions};
  ui::MenuItem mniAllStyles{*this, u"mniAllStyles", u"Show fonts' all styles", &mnuOptions};
  ui::MenuItem mnuHelp{*this, u"mnuHelp", u"Help"};

  // ---- what the character search reads ----
  const FontCharLayout& Layout() const { return layout_; }
  const Win1252Tables& Tables() const { return tables_; }
  int DetectingChars() const { return detectingChars_; }
  int RepaintNumbers() const { return repaintNumbers_; }
  // The painted number of each filled cell on screen.
  // The tool tip of a cell of the character grid (empty for an empty cell).
  std::u16string CharCellTip(int row, int col) const;
  std::u16string FontRowTip(int row) const;

  // ---- handlers ----
  void ShowFontList();
  void fontGrid_CellClick(int row, int col, int button);
  void fontGrid_EnterCell();
  void DetectFontChars(const std::u16string& fontName);
  void chkEnglish_Click();
  void tFont_Change();
  // Backspace (8), Delete (46) and Enter (13) in the font name box.
  void tFont_KeyDown(int keyCode);
  void mniAllStyles_Click();
  void mniFromBmpOnly_Click();
  void mnuHelp_Click();
  void optDisplay_Click(int index);
  void lSize_Click();
  void FormatCharPreview();
  void numberPaintTimer_Timer();
  void listerWaitTimer_Timer();
  // Whether a font's characters are still being found (the glyph lister is waited for).
  bool Detecting() const { return detection_ != nullptr; }

  // Character search and selection.
  void GoToCharCell(int index);
  void ShowCellPosition();
  void charGrid_EnterCell();
  void tUnival_KeyUp();
  void rtbUniChar_KeyUp();
  void bwSrch_Click(int index);
  void bCopy_Click();
  // The column of the current cell: the selection's moving end when a search selected a pair.
  int CurrentCharCol() const;

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void LayOutControls();
  void ConnectHandlers();
  void FillFontRows(const std::vector<std::u16string>& names);
  int FirstFontRowStartingWith(std::u16string_view text) const;
  Arrangement CurrentArrangement() const;
  bool Win1252Layout() const { return optWin1252.Value(); }
  void ScrollFoundCellIntoView();
  void SelectCharGridCell(int row, int col);
  struct Detection;
  std::u16string FaceNameForLister(const std::u16string& fontName);
  std::optional<ProgramWait> StartGlyphLister(const std::u16string& fontName);
  void ReadGlyphListAnswer(std::vector<std::int32_t>& codePoints, bool& listed);
  void ResetGlyphListAnswer();
  void ContinueDetection();
  void EndDetectionAfterError();
  void ShowCharCount();

  std::unique_ptr<Detection> detection_;
  Win1252Tables tables_;
  FontCharLayout layout_;
  Arrangement filledArrangement_ = Arrangement::Consolidated;
  NumberPainter painter_;
  std::vector<std::u16string> fontTips_;
  std::vector<std::u16string> savedFontNames_;
  bool fontNamesSaved_ = false;
  int detectingChars_ = 0;
  int repaintNumbers_ = 0;
  bool settingFontBox_ = false;
  bool skipAutoComplete_ = false;
  bool settingFontRow_ = false;
  bool enteringCell_ = false;
  bool searching_ = false;
  bool fontChosenByThisClick_ = false;
};

// Shows the Ravid Oredi Deruvi modeless (loading it first when needed).
void OpenFontCharacterViewer();

}  // namespace kovira::fonttools
