#include "fonttools/char_view_services.h"

#include <algorithm>

#include "shell/all_the_fonts.h"
#include "ui/form.h"
#include "ui/text_compare.h"

namespace kovira {
namespace {

class NoFontRanges final : public fonttools::FontRangeSource {
 public:
  std::optional<std::vector<fonttools::GlyphRange>> UnicodeRanges(std::u16string_view) override { return std::nullopt; }
};

class NoPrograms final : public fonttools::HiddenProgramRunner {
 public:
  bool RunAndWait(std::u16string_view, std::u16string_view, std::u16string_view, int) override { return false; }
};

class QuietDesk final : public fonttools::ToolDesk {};

class AllFontsFamilies final : public fonttools::UnicodeFontLists {
 public:
  std::vector<std::u16string> Families() override {
    const ui::ListBox& all = ui::TheForm<shell::AllTheFonts>().lAllFonts;
    std::vector<std::u16string> names;
    for (int i = 0; i < all.ListCount(); ++i) names.push_back(all.List(i));
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return ui::CompareIgnoreCase(a, b) < 0; });
    return names;
  }
  std::vector<fonttools::FontStyleEntry> Styles() override { return {}; }
};

}  // namespace

fonttools::FontRangeSource& ServiceDefault<fonttools::FontRangeSource>::Get() {
  static NoFontRanges none;
  return none;
}
fonttools::HiddenProgramRunner& ServiceDefault<fonttools::HiddenProgramRunner>::Get() {
  static NoPrograms none;
  return none;
}
fonttools::ToolDesk& ServiceDefault<fonttools::ToolDesk>::Get() {
  static QuietDesk desk;
  return desk;
}
fonttools::UnicodeFontLists& ServiceDefault<fonttools::UnicodeFontLists>::Get() {
  static AllFontsFamilies lists;
  return lists;
}

}  // namespace kovira
