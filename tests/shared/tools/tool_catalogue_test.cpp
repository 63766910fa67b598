// The catalogue of the Tools menu: one entry for every menu number, each tool's
// window under one entry, and the openers the tools register there.
#include "shared/tools/tool_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/testing/fake_msgbox.h"

namespace kovira::tools {
namespace {

TEST(ToolCatalogue, EveryMenuNumberHasExactlyOneEntryInMenuOrder) {
  for (int number = 1; number <= kToolCount; ++number) {
    // An entry's menu number is its index plus one, which is what lets the catalogue index the
    // table directly. An entry inserted without renumbering those after it fails here for each
    // shifted number.
    EXPECT_EQ(kToolMenu[number - 1].number, number);
    EXPECT_TRUE(IsToolNumber(number)) << number;
  }
  EXPECT_FALSE(IsToolNumber(0));
  EXPECT_FALSE(IsToolNumber(kToolCount + 1));
}

TEST(ToolCatalogue, EveryToolHasItsOwnWindowAndCaption) {
  std::set<std::u16string_view> windows;
  std::set<std::u16string_view> captions;
  for (const ToolEntry& tool : kToolMenu) {
    // A separator takes up a menu number but has no window of its own. It is skipped because
    // several entries captioned "-" would otherwise count as duplicates.
    if (tool.IsSeparator()) {
      EXPECT_EQ(tool.caption, u"-") << tool.number;
      continue;
    }
    // insert gives false in second when the name is already in the set, so the failure prints the
    // number of the later of the two entries.
    EXPECT_TRUE(windows.insert(tool.formName).second) << tool.number;
    EXPECT_TRUE(captions.insert(tool.caption).second) << tool.number;
  }
  EXPECT_EQ(windows.size(), 12u);
}

TEST(ToolCatalogue, NamedToolsStandAtTheirMenuNumbers) {
  for (const ToolEntry& tool :
       {kFontsConverter, kColorizer, kWordByWordPad, kWholeTextPad, kReverseTransliterator, kDualScreenPad,
        kFontsViewer, kFontCharacterViewer, kFontsAndStyles, kUnicodeFontsLister, kUnicodeViewer, kUrlNormaliser}) {
    // The entry is looked up by the constant's own number, so a constant whose number no longer
    // matches the menu is compared with another tool's entry and fails.
    const ToolEntry& listed = kToolMenu[tool.number - 1];
    EXPECT_EQ(listed.caption, tool.caption) << tool.number;
    EXPECT_EQ(listed.formName, tool.formName) << tool.number;
  }
  EXPECT_EQ(ToolCaption(kFontsViewer.number), u"Fonts Viewer");
  // 0 is below the first menu number, and the answer is an empty caption.
  EXPECT_EQ(ToolCaption(0), u"");
}

TEST(ToolCatalogue, ARegisteredToolOpensByItsEntryAndItsNumber) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  ToolCatalogue catalogue;
  int opened = 0;
  catalogue.Register(kUrlNormaliser, [&] { ++opened; });
  EXPECT_TRUE(catalogue.Available(kUrlNormaliser.number));
  EXPECT_TRUE(catalogue.Open(kUrlNormaliser));
  // 15 is the number kUrlNormaliser carries, so both ways of opening run the same opener and the
  // count reaches 2.
  EXPECT_TRUE(catalogue.Open(15));
  EXPECT_EQ(opened, 2);
  catalogue.Unregister(kUrlNormaliser.number);
  EXPECT_FALSE(catalogue.Open(kUrlNormaliser));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, u"The tool 'URL Normalizer' is not part of this build of Kovira++ yet.");
}

TEST(ToolCatalogue, TheTechnicalMenuKeepsItsOwnOpeners) {
  int table = 0;
  TechnicalTools().Register(kWin1252TableItem, [&] { ++table; });
  EXPECT_FALSE(Tools().Available(kWin1252TableItem));
  EXPECT_TRUE(TechnicalTools().Open(kWin1252TableItem));
  EXPECT_EQ(table, 1);
  // The opener holds a reference to the local table, and TechnicalTools() outlives this test, so
  // the opener has to be taken out before the test returns.
  TechnicalTools().Unregister(kWin1252TableItem);
}

}  // namespace
}  // namespace kovira::tools
