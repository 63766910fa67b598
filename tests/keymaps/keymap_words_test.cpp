// Every shipped keymap types the words of its word list, as a user would type
// them with typing on: each word after Space, letters through the matcher.
#include <gtest/gtest.h>

#include <set>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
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

using kovira::testing::ScreenSimulator;

class KeymapWords : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    lfk_ = Utf8ToUtf16(GetParam());
    engine_.InitEngine();
    engine_.SetCurrentLfkName(lfk_);
    engine_.SelectScript(ScriptIndexOfLfkName(lfk_));
    const std::u16string folder = Utf8ToUtf16(kKeymapFolder.string() + "/");
    ASSERT_EQ(LoadLfkXml(engine_, XmlLfkPath(folder, lfk_)), XmlLoadStatus::kLoaded);
    rows_ = ReadWordList(GetParam());
  }

  // The screen after typing keys as a fresh word into an empty document.
  std::string TypeWord(const std::string& keys) {
    screen_.SetText(u"");
    engine_.BreakContext();
    typist_.Type(Utf8ToUtf16(keys));
    return screen_.TextUtf8();
  }

  testing::FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
  ScreenSimulator screen_;
  Engine engine_{&screen_};
  testing::Typist typist_{engine_};
  std::u16string lfk_;
  std::vector<WordRow> rows_;
};

TEST_P(KeymapWords, HasAtLeastThirtyWords) {
  EXPECT_GE(rows_.size(), 30u);
  for (const WordRow& row : rows_) {
    EXPECT_FALSE(row.keys.empty()) << "line " << row.line;
    EXPECT_EQ(row.keys.find(' '), std::string::npos) << "line " << row.line << ": one word per line";
    EXPECT_FALSE(row.text.empty()) << "line " << row.line;
  }
}

TEST_P(KeymapWords, TypeTheirText) {
  for (const WordRow& row : rows_) {
    EXPECT_EQ(TypeWord(row.keys), row.text) << "line " << row.line << ": keys " << row.keys;
    EXPECT_EQ(screen_.ErasedPastStart(), 0) << "line " << row.line << ": erased text before the word";
  }
}

TEST_P(KeymapWords, TypedOneAfterAnotherWithSpaces) {
  std::string keys, text;
  for (const WordRow& row : rows_) {
    keys += row.keys + " ";
    text += row.text + " ";
  }
  EXPECT_EQ(TypeWord(keys), text);
}

// Every letter, sign and digit of its script that the keymap can type occurs
// in the word list, so no mapping of the script goes untested.
TEST_P(KeymapWords, CoverEveryLetterTheKeymapTypes) {
  const ScriptInfo script = ScriptForIndex(ScriptIndexOfLfkName(lfk_));
  const char16_t block = static_cast<char16_t>(0x0B80 - script.offset);
  std::set<char16_t> typed;
  for (const WordRow& row : rows_) {
    for (char16_t c : Utf8ToUtf16(row.text)) typed.insert(c);
  }
  const auto& keymap = engine_.Xml().Keymap();
  ASSERT_NE(keymap, nullptr);
  for (const std::u16string& text : keymap->ToTexts) {
    for (char16_t c : text) {
      if (c >= block && c < block + 0x80) {
        EXPECT_TRUE(typed.count(c)) << "U+" << std::hex << static_cast<int>(c) << " ("
                                    << Utf16ToUtf8(std::u16string(1, c)) << ") is in no word";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, KeymapWords, ::testing::ValuesIn(ShippedXmlLfks()), LfkTestName());

}  // namespace
}  // namespace kovira::keymap_test
