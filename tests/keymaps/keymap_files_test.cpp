// The shipped keymap files: their bytes, their lines and their loading.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/engine_state.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_keymap.h"
#include "engine/xml_lfk_file.h"
#include "engine/xml_matcher.h"
#include "keymap_data.h"
#include "shared/msgbox.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira::keymap_test {
namespace {

// The LFKs the program ships as XML keymaps.
const std::vector<std::string> kExpectedLfks = {
    "Assamese-Unicode-InScript",
    "Assamese-Unicode-PhoneticTransliteration",
    "Bengali-Unicode-InScript",
    "Bengali-Unicode-PhoneticTransliteration",
    "Gujarati-Unicode-InScript",
    "Gujarati-Unicode-PhoneticTransliteration",
    "Hindi-Unicode-InScript",
    "Hindi-Unicode-PhoneticTransliteration",
    "Kannada-Unicode-InScript",
    "Kannada-Unicode-PhoneticTransliteration",
    "Konkani-Unicode-InScript",
    "Konkani-Unicode-PhoneticTransliteration",
    "Malayalam-Unicode-InScript",
    "Malayalam-Unicode-PhoneticTransliteration",
    "Marathi-Unicode-InScript",
    "Marathi-Unicode-PhoneticTransliteration",
    "Oriya-Unicode-InScript",
    "Oriya-Unicode-PhoneticTransliteration",
    "Punjabi-Unicode-InScript",
    "Punjabi-Unicode-PhoneticTransliteration",
    "Sanskrit-Unicode-InScript",
    "Sanskrit-Unicode-PhoneticTransliteration",
    "Tamil-Unicode-TamilNet99",
    "Tamil-Unicode-TypeWriterNew",
    "Tamil-Unicode-TypeWriterOld",
    "Telugu-Unicode-InScript",
    "Telugu-Unicode-PhoneticTransliteration",
};

// Checked in both directions: a keymap needs a word list and a word list needs a keymap. The scan
// returns sorted names and the vectors are compared in order, so a new entry in the expected list
// must go in at its sorted place.
TEST(ShippedKeymaps, AreTheExpectedSetEachWithAWordList) {
  EXPECT_EQ(ShippedXmlLfks(), kExpectedLfks);
  for (const std::string& lfk : kExpectedLfks) {
    EXPECT_TRUE(std::filesystem::exists(kWordsFolder / (lfk + ".tsv"))) << lfk;
  }
  for (const auto& entry : std::filesystem::directory_iterator(kWordsFolder)) {
    const std::string lfk = entry.path().stem().string();
    EXPECT_TRUE(std::filesystem::exists(kKeymapFolder / ("KoviraDazi-" + lfk + ".xml")))
        << "word list without keymap: " << lfk;
  }
}

// The file's text split at CR LF, after its byte-order mark.
std::vector<std::u16string> Lines(const std::string& bytes) {
  // The UTF-8 mark takes three bytes. With fewer bytes than that, substr throws.
  const std::u16string text = Utf8ToUtf16(std::string_view(bytes).substr(3));
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // The search resumes two characters past each break, and what follows the last break is added
  // after the loop. So n breaks give n + 1 lines, and a text ending in a break would give an empty
  // last line.
  for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string::npos; start = at + 2) {
    lines.push_back(text.substr(start, at - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Covers the printable ASCII characters without the blank, plus the not sign U+00AC. The blank
// cannot be a key here because it separates the keys from the text in a mapping line.
bool IsKeyCharacter(char16_t c) { return (c >= 33 && c <= 126) || c == 0xAC; }

// The blanks inside the marks are required, so "<!--x-->" is no comment. The shortest accepted
// line is "<!-- -->", where both marks share the one blank.
bool IsComment(std::u16string_view line) { return line.starts_with(u"<!-- ") && line.ends_with(u" -->"); }

class KeymapFile : public ::testing::TestWithParam<std::string> {
 protected:
  std::string Lfk() const { return GetParam(); }
  std::string Bytes() const { return ReadBytes(kKeymapFolder / ("KoviraDazi-" + Lfk() + ".xml")); }
};

TEST_P(KeymapFile, IsUtf8WithMarkAndCrLfAndNoBreakAfterTheLastLine) {
  const std::string bytes = Bytes();
  ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
  EXPECT_TRUE(IsWellFormedUtf8(bytes));
  // Each CR is checked for an LF after it and each LF for a CR before it. The bounds tests come
  // first, so a break character at either end of the file is reported and not read past.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
    }
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
    }
  }
  EXPECT_FALSE(bytes.ends_with("\n"));
}

TEST_P(KeymapFile, FirstAndLastLinesFrameTheMappings) {
  const std::vector<std::u16string> lines = Lines(Bytes());
  // Three lines are the opening tag, one line between and the closing tag.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), u"<KoviraDazi lfk=\"" + Utf8ToUtf16(Lfk()) + u"\">");
  EXPECT_EQ(lines.back(), u"</KoviraDazi>");
}

TEST_P(KeymapFile, EveryLineIsAMappingOrAComment) {
  const std::vector<std::u16string> lines = Lines(Bytes());
  // The first and last lines are the frame and are left out. Index i is line i + 1 in an editor,
  // which is the number the messages use.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Utf16ToUtf8(line));
    if (IsComment(line)) {
      // A comment may not hold the mapping tag, so a line is a comment or a mapping but not both.
      EXPECT_EQ(line.find(u"<om>"), std::u16string::npos);
      continue;
    }
    std::u16string from, to;
    ASSERT_TRUE(ParseXmlMappingLine(line, from, to));
    // Exactly "<om>", the keys, one blank, the text, "</om>": nothing is lost
    // or added by the reader's treatment of blanks.
    EXPECT_EQ(line, u"<om>" + from + u" " + to + u"</om>");
    ASSERT_FALSE(from.empty());
    for (char16_t c : from) EXPECT_TRUE(IsKeyCharacter(c)) << "a key the dispatcher never passes";
    EXPECT_FALSE(to.empty());
    // Characters up to 32 are the controls and the blank; 0xFFFD is the Unicode replacement
    // character, a sign of text that was not decoded properly.
    for (char16_t c : to) EXPECT_TRUE(c > 32 && c != 0xFFFD) << "blank or control character in the text";
  }
}

TEST_P(KeymapFile, NoKeySequenceIsMappedTwice) {
  const std::vector<std::u16string> lines = Lines(Bytes());
  std::map<std::u16string, std::size_t> first_line;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::u16string from, to;
    if (!ParseXmlMappingLine(lines[i], from, to)) continue;
    // emplace leaves an existing entry alone, so a sequence that occurs three times is reported
    // twice, both times against its first line.
    const auto [it, inserted] = first_line.emplace(from, i + 1);
    EXPECT_TRUE(inserted) << Utf16ToUtf8(from) << " on lines " << it->second << " and " << i + 1;
  }
}

TEST_P(KeymapFile, KeepsItsScriptsLanguageName) {
  const std::u16string lfk = Utf8ToUtf16(Lfk());
  // Goes from the LFK name to a script index and back to a language name. A name that ended up on
  // another script would come back as a different language.
  EXPECT_EQ(ScriptLanguageName(ScriptIndexOfLfkName(lfk)), LfkLanguage(lfk));
}

TEST_P(KeymapFile, LoadsWithoutAnyReport) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes(boxes);
  kovira::testing::ScreenSimulator screen;
  Engine engine(&screen);
  engine.InitEngine();
  const std::u16string lfk = Utf8ToUtf16(Lfk());
  // The script is selected after the engine is initialised and before the keymap is loaded, the
  // same order the word tests use.
  engine.SelectScript(ScriptIndexOfLfkName(lfk));
  // The folder constant has no separator at its end, so one is added before the file path is built
  // from it.
  const std::u16string folder = Utf8ToUtf16(kKeymapFolder.string() + "/");
  ASSERT_EQ(LoadLfkXml(engine, XmlLfkPath(folder, lfk)), XmlLoadStatus::kLoaded);
  EXPECT_TRUE(boxes.shown.empty());

  // The mappings are counted again from the file's own lines. Comparing that with the size of the
  // loaded keymap catches a line that the loader dropped without a message.
  std::size_t mappings = 0;
  const std::vector<std::u16string> lines = Lines(Bytes());
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::u16string from, to;
    if (ParseXmlMappingLine(lines[i], from, to)) ++mappings;
  }
  ASSERT_NE(engine.Xml().Keymap(), nullptr);
  EXPECT_EQ(engine.Xml().Keymap()->size(), mappings);
}

// The parameters come from the folder and not from the expected list, so a newly added keymap file
// is checked by these tests at once.
INSTANTIATE_TEST_SUITE_P(Shipped, KeymapFile, ::testing::ValuesIn(ShippedXmlLfks()), LfkTestName());

}  // namespace
}  // namespace kovira::keymap_test
