/*
 * Reduces each enumerated font to one listed name and fills a list box with the names not yet in
 * it, started by loading the form.
 */
#include "shell/font_families_holder.h"

#include "shared/error_report.h"
#include "shell/about_box.h"
#include "shell/shell_error.h"
#include "ui/window_utilities.h"

namespace kovira::shell {

std::u16string FamilyNameOf(const EnumeratedFont& font) {
  if (!font.fullName.empty() && font.fullName.front() == u'@') return {};
  // A full name of 31 characters or fewer is compared whole: "Arial Bold" with face name "Arial"
  // does not match and falls through to "Arial".
  if (font.fullName.substr(0, 31) == font.faceName) return font.fullName;
  return font.faceName;
}

FontFamiliesHolder::FontFamiliesHolder() : Form(u"allTheFonts", u"All Fonts") { SetHidesOnClose(true); }

void FontFamiliesHolder::OnLoad() {
  try {
    FillAllFontsList();
  } catch (...) {
    // The list loads with whatever it holds.
  }
}

void FontFamiliesHolder::FillAllFontsList() {
  try {
    lAllFonts.Clear();
    const ui::WindowHandle dcWindow = ui::TheForm<AboutBox>().Handle();
    for (const EnumeratedFont& font : Service<FontFamilySource>::Get().EnumerateFamilies(dcWindow)) {
      const std::u16string name = FamilyNameOf(font);
      // The empty name stands for a vertical-writing font.
      if (name.empty() || ui::ListFindExact(lAllFonts, name) >= 0) continue;
      ui::ListAddStringW(lAllFonts, name);
    }
  } catch (...) {
    ReportCurrentException(u"b-gafs");
  }
}

}  // namespace kovira::shell
