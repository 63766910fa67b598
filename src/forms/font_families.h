#pragma once
// FontFamiliesHolder: the hidden holder of the installed font families, filled once when
// the main window loads it and then only read by the font lists of the tools; and
// the system's family enumeration behind it (the Win32 layer installs the real one).
#include <string>
#include <vector>

#include "shared/service.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/ui_types.h"

namespace kovira::forms {

// One font as the system's family enumeration delivers it.
struct EnumeratedFont {
  std::u16string fullName;
  std::u16string faceName;  // at most 31 characters
};
class FontFamilySource {
 public:
  virtual ~FontFamilySource() = default;
  // Every family in every character set, enumerated on the window's device context.
  virtual std::vector<EnumeratedFont> EnumerateFamilies(ui::WindowHandle dcWindow) = 0;
};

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

}  // namespace kovira::forms

namespace kovira {
template <>
struct ServiceDefault<forms::FontFamilySource> {
  static forms::FontFamilySource& Get();
};
}  // namespace kovira
