#include "fonttools/char_view_services.h"

#include "fonttools/unicode_fonts_lister.h"
#include "ui/form.h"

namespace kovira {
namespace {

class NoPrograms final : public fonttools::HiddenProgramRunner {
 public:
  bool RunAndWait(std::u16string_view, std::u16string_view, std::u16string_view, int) override { return false; }
};

class LoadedLister final : public fonttools::UnicodeFontLists {
 public:
  std::vector<std::u16string> Families() override {
    const ui::ListBox& families = ui::TheForm<fonttools::UnicodeFontsLister>().lwFonts1;
    std::vector<std::u16string> names;
    for (int i = 0; i < families.ListCount(); ++i) names.push_back(families.List(i));
    return names;
  }
  std::vector<fonttools::FontStyleEntry> Styles() override {
    const ui::ListBox& styles = ui::TheForm<fonttools::UnicodeFontsLister>().lwFonts2;
    std::vector<fonttools::FontStyleEntry> entries;
    for (int i = 0; i < styles.ListCount(); ++i) entries.push_back({styles.List(i), styles.ItemData(i)});
    return entries;
  }
};

}  // namespace

fonttools::HiddenProgramRunner& ServiceDefault<fonttools::HiddenProgramRunner>::Get() {
  static NoPrograms none;
  return none;
}
fonttools::UnicodeFontLists& ServiceDefault<fonttools::UnicodeFontLists>::Get() {
  static LoadedLister lists;
  return lists;
}

}  // namespace kovira
