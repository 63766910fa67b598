/*
 * Checks how an enumerated font is turned into a family name and how the loaded form lists those
 * names. A fake font source hands out a fixed set, so the results do not depend on the fonts of
 * the machine. It has to be installed as the service before the form is fetched, because loading
 * the form fills its list.
 */
#include "forms/font_families.h"

#include <gtest/gtest.h>

#include "forms/about_box.h"
#include "shared/testing/fake_msgbox.h"

namespace kovira::forms {
namespace {

class FakeFontFamilies final : public FontFamilySource {
 public:
  std::vector<EnumeratedFont> fonts;
  ui::WindowHandle askedOn = 1;
  std::vector<EnumeratedFont> EnumerateFamilies(ui::WindowHandle dcWindow) override {
    askedOn = dcWindow;
    return fonts;
  }
};

TEST(FontFamiliesHolder, FamilyNamesFollowTheNamingRule) {
  // The name has 42 characters. Its case pairs it with a second string cut to 31, and the full
  // name is expected back, not the cut one.
  const std::u16string longName = u"An Extraordinarily Long Family Name Indeed";
  struct Case {
    EnumeratedFont font;
    std::u16string expected;
  } cases[] = {
      {{u"Arial Bold", u"Arial"}, u"Arial"},
      {{u"@MS Mincho", u"@MS Mincho"}, u""},
      {{longName, longName.substr(0, 31)}, longName},
      {{u"Latha", u"Latha"}, u"Latha"},
  };
  for (const Case& c : cases) EXPECT_EQ(FamilyNameOf(c.font), c.expected);
}

TEST(FontFamiliesHolder, LoadListsEachFamilyOnceInEnumerationOrder) {
  ui::FormRuntime::Get().Reset();
  FakeFontFamilies families;
  // Six entries leave three: "@Latha" is dropped for its @, "TAHOMA" repeats "Tahoma" in another
  // letter case, and the second "Latha" is a plain repeat.
  families.fonts = {{u"Tahoma", u"Tahoma"}, {u"Latha", u"Latha"}, {u"@Latha", u"@Latha"},
                    {u"TAHOMA", u"TAHOMA"}, {u"Arial", u"Arial"}, {u"Latha", u"Latha"}};
  ScopedService<FontFamilySource> use(families);
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> quiet(boxes);
  FontFamiliesHolder& fonts = ui::TheForm<FontFamiliesHolder>();
  ASSERT_EQ(fonts.lAllFonts.ListCount(), 3);
  EXPECT_EQ(fonts.lAllFonts.List(0), u"Tahoma");
  EXPECT_EQ(fonts.lAllFonts.List(1), u"Latha");
  EXPECT_EQ(fonts.lAllFonts.List(2), u"Arial");
  // The about box was loaded (hidden) for its device context.
  EXPECT_NE(ui::FormRuntime::Get().IfLoaded<AboutBox>(), nullptr);
  EXPECT_FALSE(ui::FormRuntime::Get().Instance<AboutBox>().Visible());
  EXPECT_TRUE(boxes.shown.empty());
  ui::FormRuntime::Get().Reset();
}

}  // namespace
}  // namespace kovira::forms
