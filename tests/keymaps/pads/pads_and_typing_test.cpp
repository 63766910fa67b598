// The pads beside the typing engine: the word pad converts with the LFK the
// user types with (in an engine of its own), keys typed into it are converted
// once, and the whole-text pads leave that LFK as the user chose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/datafile/datafile_scheme.h"
#include "engine/datafile/loaded_lfk.h"
#include "engine/datafile/datafile_test_support.h"
#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/testing/direct_keys.h"
#include "engine/testing/screen_simulator.h"
#include "engine/testing/typist.h"
#include "engine/xml_lfk_file.h"
#include "engine/xml_matcher.h"
#include "keymaps/pads/dual_screen_pad.h"
#include "keymaps/pads/pads_install.h"
#include "keymaps/pads/whole_text_pad.h"
#include "keymaps/pads/word_by_word_pad.h"
#include "pad_fixture.h"
#include "shared/utf.h"
#include "ui/controls.h"

namespace kovira::pads {
namespace {

using testing::PadTest;
using testing::U8;

enum class Kind { kBuiltIn, kDataFile, kXml };

struct Lfk {
  const char* name;
  Kind kind;
};
void PrintTo(const Lfk& lfk, std::ostream* os) { *os << lfk.name; }

constexpr Lfk kBuiltIn{"Tamil-Unicode-PhoneticTransliteration", Kind::kBuiltIn};
constexpr Lfk kTscii{"Tamil-TSCII-PhoneticTransliteration", Kind::kDataFile};
constexpr Lfk kHindi{"Hindi-Unicode-PhoneticTransliteration", Kind::kXml};
constexpr Lfk kTamilNet99{"Tamil-Unicode-TamilNet99", Kind::kXml};

std::string KeymapPath(const Lfk& lfk) {
  return (std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori" / "kvLFKs-txts-xmls" /
          (std::string("KoviraDazi-") + lfk.name + ".xml"))
      .string();
}

// The program's typing engine with the shipped keymaps, its output on a
// simulated screen; the LFK is chosen as the program's switch loads it.
class PadsAndTypingTest : public PadTest {
 protected:
  void SetUp() override {
    PadTest::SetUp();
    typing_.SetBuiltInScheme(&builtin_);
    typing_.SetDataFileScheme(&datafile_);
    typing_.InitEngine();
    // What the program's typing side gives the pads: the LFK as loaded, and
    // silencing as the key side carries it out.
    FollowTypingLfk([this] { return loaded_; },
                    [this](bool silenced) {
                      typing_.SetOutputMode(silenced ? kOutputSuppressed : kOutputNormal);
                      typing_.BreakContext();
                    });
    Choose(kBuiltIn);
  }
  void TearDown() override {
    FollowTypingLfk({}, {});
    PadTest::TearDown();
  }

  void Choose(const Lfk& lfk) {
    kind_ = lfk.kind;
    const std::u16string name = Utf8ToUtf16(lfk.name);
    typing_.SetCurrentLfkName(name);
    auto loaded = std::make_shared<LoadedLfk>();
    loaded->name = name;
    loaded->kind = typing_.Kind();
    switch (lfk.kind) {
      case Kind::kBuiltIn:
        typing_.SelectScript(0);
        break;
      case Kind::kDataFile: {
        typing_.SelectDataFileScheme(0);
        const std::u16string text = kovira::testing::ReadDataFileText(kovira::testing::InstalledDataFile(lfk.name));
        ASSERT_TRUE(datafile_.LoadDataText(typing_, text));
        auto data = std::make_shared<LoadedDataFile>();
        ASSERT_TRUE(ParseDataFile(text, data->tables, data->codes).ok());
        loaded->data_file = data;
        break;
      }
      case Kind::kXml: {
        typing_.SelectScript(ScriptIndexOfLfkName(name));
        ASSERT_EQ(LoadLfkXml(typing_, Utf8ToUtf16(KeymapPath(lfk))), XmlLoadStatus::kLoaded);
        loaded->script = typing_.GetScriptIndex();
        loaded->keymap = typing_.Xml().Keymap();
        break;
      }
    }
    typing_.BreakContext();
    loaded_ = loaded;
  }

  // What typing the keys (letters only) and Space with the current LFK puts
  // into another program.
  std::u16string TypedElsewhere(std::u16string_view letters) {
    screen_.SetText(u"");
    kovira::testing::Typist(typing_).Type(letters);
    typing_.ResetXmlMatcher();
    typing_.ResetEngine();
    screen_.ClearEvents();
    return screen_.Text() + u" ";
  }

  WordByWordPad& WordPad() { return ui::TheForm<WordByWordPad>(); }

  // One character reaching the word pad's box: key press, then the box inserts it.
  void BoxReceives(char16_t k) {
    ui::RichTextBox& box = WordPad().rtbnw;
    box.UserKeyPress(k);
    std::u16string text = box.Text();
    const int at = box.SelStart();
    text.insert(static_cast<std::size_t>(at), 1, k);
    box.UserEdited(text);
    box.UserSelected(at + 1, 0);
  }

  kovira::testing::ScreenSimulator screen_;
  Engine typing_{&screen_};
  TamilPhoneticScheme builtin_;
  TamilDataFileScheme datafile_;
  Kind kind_ = Kind::kBuiltIn;
  std::shared_ptr<const LoadedLfk> loaded_;
};

// ---- the word pad types with the current LFK

struct WordCase {
  Lfk lfk;
  const char16_t* letters;
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.lfk.name; }

class WordPadLfk : public PadsAndTypingTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordPadLfk, AWordComesOutAsTypingItWithThatLfkGives) {
  const WordCase& c = GetParam();
  Choose(c.lfk);
  const std::u16string expected = TypedElsewhere(c.letters);
  ASSERT_NE(expected, std::u16string(c.letters) + u" ");  // the LFK converts these letters
  for (const char16_t k : std::u16string(c.letters) + u" ") BoxReceives(k);
  EXPECT_EQ(U8(WordPad().rtbnw.Text()), U8(expected));
  EXPECT_EQ(typing_.CurrentLfkName(), Utf8ToUtf16(c.lfk.name));
  EXPECT_TRUE(screen_.Events().empty());        // nothing went to another program
  EXPECT_TRUE(typing_.ComposedText().empty());  // the typing engine was not touched
}

INSTANTIATE_TEST_SUITE_P(Lfks, WordPadLfk,
                         ::testing::Values(WordCase{kBuiltIn, u"vaNakkam"}, WordCase{kTscii, u"amma"},
                                           WordCase{kHindi, u"namaste"}, WordCase{kTamilNet99, u"kqm"}),
                         [](const auto& info) {
                           std::string name = info.param.lfk.name;
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(PadsAndTypingTest, TheWordPadFollowsAnLfkSwitch) {
  for (const char16_t k : std::u16string(u"naan ")) BoxReceives(k);
  Choose(kHindi);
  const std::u16string hindi = TypedElsewhere(u"naan");
  for (const char16_t k : std::u16string(u"naan ")) BoxReceives(k);
  EXPECT_EQ(U8(WordPad().rtbnw.Text()), U8(u"நான் " + hindi));
}

// ---- keys typed into the word pad with typing on are converted once

class TypingIntoTheWordPad : public PadsAndTypingTest, public ::testing::WithParamInterface<Lfk> {
 protected:
  // The keyboard hook with typing on: a key it does not swallow reaches the
  // focused box, and so does whatever the typing engine sends.
  void Press(char16_t k) {
    const int vk = k == u' ' ? 32 : (k >= u'a' && k <= u'z' ? k - 32 : k);
    const bool swallowed = hooks_.OnTypingHookEvent({0, KeyMessage::kKeyDown, vk, 0}, {}, 1000);
    if (!swallowed) BoxReceives(k);
    hooks_.OnTypingHookEvent({0, KeyMessage::kKeyUp, vk, 0x80}, {}, 1010);
  }

  KeyHookState state_;
  KeyDispatcher dispatcher_{state_, typing_};
  kovira::testing::DirectKeys keys_{dispatcher_, typing_, true};
  KeyHooks hooks_{state_, keys_};
};

TEST_P(TypingIntoTheWordPad, LettersStayLatinUntilTheBlankConvertsThemOnce) {
  Choose(GetParam());
  const std::u16string expected = TypedElsewhere(u"naan");
  WordPad().rtbnw.PeerFocusChanged(true);
  for (const char16_t k : std::u16string(u"naan")) Press(k);
  EXPECT_EQ(WordPad().rtbnw.Text(), u"naan");
  Press(u' ');
  EXPECT_EQ(U8(WordPad().rtbnw.Text()), U8(expected));
  EXPECT_TRUE(screen_.Events().empty());  // the typing engine sent nothing into the box
  // Out of the box, typing converts as before.
  WordPad().rtbnw.PeerFocusChanged(false);
  Press(u'n');
  EXPECT_FALSE(screen_.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Lfks, TypingIntoTheWordPad, ::testing::Values(kBuiltIn, kTscii, kHindi), [](const auto& info) {
  std::string name = info.param.name;
  std::erase(name, '-');
  return name;
});

// ---- the whole-text pads convert with the built-in scheme and leave the LFK

struct RunCase {
  const char* name;
  void (*run)();
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

void RunWholeTextPad() {
  WholeTextPad& pad = ui::TheForm<WholeTextPad>();
  pad.teng.SetText(u"naan");
  pad.bAT.Click();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"நான்"));
}

void RunDualScreenPad() {
  DualScreenPad& pad = ui::TheForm<DualScreenPad>();
  pad.rtbeng.UserEdited(u"naan");
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(u"நான் 4"));
}

// The dual-screen pad's tip gives an example ("Example: KEYS") and promises it in
// Tamil in the lower box, with the number of characters typed: typed into the upper
// box, it comes out as the Tamil a reader of those keys expects.
TEST_F(PadsAndTypingTest, TheDualScreenTipsExampleComesOutInTamil) {
  std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/Dual_Screen Transliterator/tips/tip1.rtf", std::ios::binary);
  const std::string rtf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::u16string tip = ui::PlainTextOfRtf(rtf);
  constexpr std::u16string_view kExample = u"Example: ";
  const auto at = tip.find(kExample);
  ASSERT_NE(at, std::u16string::npos) << U8(tip);
  const auto from = at + kExample.size();
  const std::u16string keys = tip.substr(from, tip.find(u'\r', from) - from);
  // The examples the tip may give, and their Tamil.
  const std::map<std::u16string, std::u16string> reading = {
      {u"vaNakkam naan thamizh", u"வணக்கம் நான் தமிழ்"},
  };
  ASSERT_TRUE(reading.contains(keys)) << "a new example in the tip: " << U8(keys);
  DualScreenPad& pad = ui::TheForm<DualScreenPad>();
  pad.rtbeng.UserEdited(keys);
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(reading.at(keys) + u" " + Utf8ToUtf16(std::to_string(keys.size()))));
}

class WholeTextRun : public PadsAndTypingTest, public ::testing::WithParamInterface<std::tuple<RunCase, Lfk>> {};

TEST_P(WholeTextRun, TypingGoesOnWithTheLfkTheUserChose) {
  const auto& [run, lfk] = GetParam();
  Choose(lfk);
  const int script = typing_.GetScriptIndex();
  const std::u16string typedBefore = TypedElsewhere(u"naan");
  run.run();
  EXPECT_EQ(typing_.CurrentLfkName(), Utf8ToUtf16(lfk.name));
  EXPECT_EQ(typing_.GetScriptIndex(), script);
  EXPECT_EQ(typing_.OutputMode(), kOutputNormal);
  EXPECT_EQ(U8(TypedElsewhere(u"naan")), U8(typedBefore));
}

INSTANTIATE_TEST_SUITE_P(Runs, WholeTextRun,
                         ::testing::Combine(::testing::Values(RunCase{"WholeText", RunWholeTextPad},
                                                              RunCase{"DualScreen", RunDualScreenPad}),
                                            ::testing::Values(kBuiltIn, kTscii, kHindi)),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace kovira::pads
