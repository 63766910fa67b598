#pragma once
// FontFamiliesHolder: the hidden holder of the installed font families, filled once when
// the main window loads it and then only read by the font lists of other windows.
#include <string>

#include "shell/shell_services.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace kovira::shell {

// The family name a font is listed under: nothing for a vertical-writing font
// (full name beginning with "@"); the full name when its first 31 characters are
// exactly the face name (the face name was cut there); else the face name.
std::u16string FamilyNameOf(const EnumeratedFont& font);

class FontFamiliesHolder : public ui::Form {
 public:
  FontFamiliesHolder();
  // One family per entry, in the enumeration's order; names differing only in
  // letter case count as one, the first one delivered stays.
  ui::ListBox lAllFonts{*this, u"lAllFonts"};

  // Refills the list, enumerating on the about box's device context. Errors: "b-gafs".
  void FillAllFontsList();

 protected:
  void OnLoad() override;
};

}  // namespace kovira::shell
