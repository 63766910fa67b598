/*
 * Collects the font families through the FontFamilySource service, turns each delivered font into
 * a family name and adds the names not yet in the list; the built-in default source delivers none.
 */
#include "forms/font_families.h"

#include "shared/exception_report.h"
#include "forms/about_box.h"
#include "ui/window_utilities.h"

namespace kovira::forms {

std::u16string FamilyNameOf(const EnumeratedFont& font) {
  if (!font.fullName.empty() && font.fullName.front() == u'@') return {};
  // A 40-character full name whose first 31 characters equal the face name is kept whole; "Arial
  // Bold" with the face name "Arial" fails the comparison and gives "Arial".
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
      // An empty name is skipped: it marks a vertical font or one with no name at all.
      if (name.empty() || ui::ListFindExact(lAllFonts, name) >= 0) continue;
      ui::ListAddStringW(lAllFonts, name);
    }
  } catch (...) {
    ReportCurrentException(u"b-gafs");
  }
}

}  // namespace kovira::forms

namespace kovira {
namespace {

// No system fonts (native programs): no families.
class NoFonts final : public forms::FontFamilySource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateFamilies(ui::WindowHandle) override { return {}; }
};

}  // namespace

forms::FontFamilySource& ServiceDefault<forms::FontFamilySource>::Get() {
  static NoFonts none;
  return none;
}

}  // namespace kovira
