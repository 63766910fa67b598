#pragma once
// FontsViewer, the fonts viewer: every character an installed font has a glyph for,
// in a large box, in one of four layouts, with a description of the character at
// the caret. It helps to build keymaps for Tamil font encodings the program does
// not carry.
#include <string>

#include "fonttools/char_listing.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace kovira::fonttools {

class FontsViewer : public ui::Form {
 public:
  FontsViewer();

  // Lists above this many items show the progress line.
  static constexpr int kProgressAbove = 5001;

  ui::ComboBox cmbFonts{*this, u"cmbFonts", ui::ComboStyle::Simple};
  ui::TextBox tsize{*this, u"tsize"};
  ui::CommandButton bplus0{*this, u"bplus", u"-", 0};
  ui::CommandButton bplus1{*this, u"bplus", u"+", 1};
  ui::CheckBox chbAscii{*this, u"chbAscii", u"Show values"};
  ui::CheckBox chbVertical{*this, u"chbVertical", u"Show each character in a separate line"};
  ui::RichTextBox tChars{*this, u"tChars"};
  ui::RichTextBox tDisp{*this, u"tDisp"};
  ui::TextBox tCount{*this, u"tCount"};
  ui::TextBox tInfo{*this, u"tInfo"};
  // The information text; a rich text box wraps its long lines.
  ui::RichTextBox Text1{*this, u"Text1"};

  ui::MenuItem mnuCharacters{*this, u"mnuCharacters", u"Copy Characters"};
  ui::MenuItem mnuOptions{*this, u"mnuOptions", u"Options"};
  ui::MenuItem mnuOptionsAsciiOnly{*this, u"mnuOptionsAsciiOnly", u"Values upto 255 only ", &mnuOptions};
  ui::MenuItem mnuOptionsEditableArea{*this, u"mnuOptionsEditableArea", u"Allow for editing of characters",
                                      &mnuOptions};
  ui::MenuItem mnuOptionsNoVertical{*this, u"mnuOptionsNoVertical", u"Do not show vertically-oriented fonts",
                                    &mnuOptions};
  ui::MenuItem mnuTools{*this, u"mnuTools", u"Tools"};
  ui::MenuItem mnuToolsFontConverter{*this, u"mnuToolsFontConverter", u"Font Encodings Converter (A Related Tool)",
                                     &mnuTools};

  // 1 while a font's characters are listed: font clicks and the caret display wait.
  int LoadingChars = 0;
  // Set while a font click relists in the "values upto 255" mode.
  bool RerunFromFontList = false;

  ui::CommandButton& bplus(int index);
  static std::u16string InformationText();

  // Lists every character of the font from U+0021 up. Errors: report "GFM".
  void LoadFontCharacters(const std::u16string& fontName);
  // Marks the single bytes 33..255 the font has. Errors: report "GFM255".
  PresentBytes ScanAnsiRangeGlyphs(const std::u16string& fontName);
  void ApplyFontToAllChars();
  std::u16string CurrentFontName() const;

  // Handlers.
  void cmbFonts_Click();
  void cmbFonts_KeyPress(char16_t& key);
  void bplus_Click(int index);
  void chbAscii_Click();
  void chbVertical_Click();
  void mnuCharacters_Click();
  void mnuOptionsAsciiOnly_Click();
  void mnuOptionsEditableArea_Click();
  void mnuOptionsNoVertical_Click();
  void mnuToolsFontConverter_Click();
  void tChars_SelChange();

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  // The four layout conversions of the shown list.
  void AddCodeValuesVertical();
  void RemoveCodeValuesVertical();
  void LayoutCharsVertical();
  void LayoutCharsInline();
  template <typename Build>
  void ConvertList(const Pieces& pieces, Build build);
  ValueOf CurrentValueOf() const;
  void ShowProgress(std::u16string text);
  void EndListingWithError();
};

}  // namespace kovira::fonttools
