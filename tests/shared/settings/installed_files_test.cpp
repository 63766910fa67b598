// The installed settings files agree with each other: every key of
// "Settings.txt" from "TopTool Fixed" on is a header and finds its own row,
// every row has a prompt and a choices block whose choices are numbered by
// position, every stored choice exists, and "Tools.txt" numbers its tools.
#include <gtest/gtest.h>

#include <algorithm>

#include "installed_settings_files.h"

namespace kovira::settings::testing {
namespace {

// Adding a setting means changing this number together with the headers, prompts and settings
// files.
constexpr std::size_t kSettingCount = 21;

// Reads pairs of lines, a key line and then its value, from the first numbered key to the end. The
// first five characters of a key line are cut off to leave the bare name. If the first key is
// missing the result is empty, which the count test catches.
std::vector<std::pair<std::u16string, std::u16string>> NumberedKeys() {
  const auto lines = InstalledLines("Settings.txt");
  std::vector<std::pair<std::u16string, std::u16string>> keys;
  auto first = std::find(lines.begin(), lines.end(), KeyLine(kTopToolFixedKey));
  // A key without a value line at the end is left out, and the step of two cannot run past the
  // end.
  for (auto it = first; it != lines.end() && it + 1 != lines.end(); it += 2) {
    keys.emplace_back(it->substr(5), *(it + 1));
  }
  return keys;
}

TEST(InstalledFilesTest, LineCountsMatchTheNumberOfSettings) {
  EXPECT_EQ(InstalledLines("Settings-Headers.txt").size(), kSettingCount + 1);
  EXPECT_EQ(InstalledLines("Settings-Prompts.txt").size(), kSettingCount + 1);
  EXPECT_EQ(NumberedKeys().size(), kSettingCount);
  EXPECT_EQ(InstalledLines("Tools.txt").size(), 17u);  // a title, then tools 0 to 15
}

TEST(InstalledFilesTest, HeadersAreTheKeyNamesInRowOrder) {
  const auto headers = InstalledLines("Settings-Headers.txt");
  const auto keys = NumberedKeys();
  ASSERT_EQ(keys.size() + 1, headers.size());
  for (std::size_t row = 1; row < headers.size(); ++row) {
    EXPECT_EQ(keys[row - 1].first, headers[row]);
    // A setting is looked up by its name alone, so the search has to lead back to its own row and
    // not to another header.
    EXPECT_EQ(FindHeaderIndex(keys[row - 1].first, headers), static_cast<int>(row)) << "another header is part of it";
  }
  EXPECT_EQ(headers[1], kTopToolFixedKey);
  EXPECT_EQ(headers[2], kStartWithWindowsKey);
  EXPECT_EQ(headers[6], kCloseButtonKey);
}

TEST(InstalledFilesTest, ChoicesAreNumberedByPositionAndStoredChoicesExist) {
  const auto headers = InstalledLines("Settings-Headers.txt");
  const auto choice_lines = InstalledLines("Settings-Choices.txt");
  const auto keys = NumberedKeys();
  for (std::size_t row = 1; row < headers.size(); ++row) {
    const auto choices = ChoicesOf(headers[row], choice_lines);
    ASSERT_GE(choices.size(), 2u) << "setting " << row;
    for (std::size_t k = 0; k < choices.size(); ++k) {
      EXPECT_EQ(ChoiceNumber(choices[k]), static_cast<std::int32_t>(k)) << "setting " << row;
      if (row == 1) {
        EXPECT_GE(choices[k].size(), 6u) << "a short text would be read as a tool number";
      }
    }
    const std::u16string& stored = keys[row - 1].second;
    // std::stoi throws on empty text, so the test stops here first.
    ASSERT_FALSE(stored.empty());
    // Choices count from 0, so with three choices the largest valid stored number is 2. A negative
    // number becomes a huge size_t and fails as well.
    EXPECT_LT(static_cast<std::size_t>(std::stoi(Utf16ToUtf8(stored))), choices.size()) << "setting " << row;
  }
}

// Tools.txt has a title line before tool 0, so tool n stands at line n + 1 and must equal choice n
// word for word. A change to a tool's text therefore has to be made in both files.
TEST(InstalledFilesTest, EveryToolLineStartsWithItsNumberAndMatchesTheTopToolChoices) {
  const auto tools = InstalledLines("Tools.txt");
  const auto choices = ChoicesOf(kTopToolFixedKey, InstalledLines("Settings-Choices.txt"));
  ASSERT_EQ(tools.size(), choices.size() + 1);
  for (std::size_t n = 0; n + 1 < tools.size(); ++n) {
    EXPECT_EQ(ChoiceNumber(tools[n + 1]), static_cast<std::int32_t>(n));
    EXPECT_EQ(tools[n + 1], choices[n]);
  }
}

TEST(InstalledFilesTest, SettingsFileHoldsTheMainWindowKeysBeforeTheNumberedOnes) {
  const MarkerLineFile file = MarkerLineFile::Load(Utf8ToUtf16((InstalledTypingFolder() / "Settings.txt").string()));
  const auto& lines = file.lines();
  const auto numbered = std::find(lines.begin(), lines.end(), KeyLine(kTopToolFixedKey));
  for (std::u16string_view key :
       {u"Fast Editing", u"Present Hotkey", u"Include Hotkeys", u"Global Typing", u"Instant Typing",
        u"Extended Mappings", u"Alternate Mappings", u"Smart Editing", u"CopyPaste Editing", u"TopTool Selected"}) {
    const auto at = std::find(lines.begin(), lines.end(), KeyLine(key));
    // This also proves that the key exists: a missing one gives the end position, which is not
    // before the numbered keys.
    EXPECT_LT(at, numbered) << Utf16ToUtf8(key);
    EXPECT_TRUE(file.Value(key).has_value()) << Utf16ToUtf8(key);
  }
  EXPECT_EQ(file.Value(u"Present Hotkey").value_or(u""), u"Ctrl+Alt+K");
}

TEST(InstalledFilesTest, FilesEndWithoutALineBreak) {
  for (const std::string& name : SettingsFileNames()) {
    const auto lines = InstalledLines(name);
    ASSERT_FALSE(lines.empty());
    // A break at the end would add an empty last line and put the line counts checked above off by
    // one.
    EXPECT_FALSE(lines.back().empty()) << name << " would give an extra empty line";
  }
}

}  // namespace
}  // namespace kovira::settings::testing
