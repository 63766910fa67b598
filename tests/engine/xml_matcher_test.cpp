#include "engine/xml_matcher.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_keymap.h"
#include "shared/utf.h"
#include "test_keymaps.h"

namespace kovira {
namespace {

using testing::HindiKeymapText;
using testing::KeymapText;
using testing::ScreenSimulator;

// An engine with a keymap loaded, typing onto a screen that already shows
// "pre " before the caret (text that is no part of any word).
struct Typist {
  explicit Typist(int script, const std::u16string& keymap) : screen(u"pre "), engine(&screen), keys(engine) {
    engine.InitEngine();
    engine.SelectScript(script);
    engine.Xml().SetKeymap(BuildXmlKeymap(keymap, engine.Script()));
  }
  std::string Type(std::string_view keys) {
    this->keys.Type(Utf8ToUtf16(keys));
    return screen.TextUtf8();
  }
  ScreenSimulator screen;
  Engine engine;
  testing::Typist keys;
};

struct TypingCase {
  const char* keys;
  const char* screen;  // after "pre "
};

class HindiTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(HindiTyping, ShowsTheWordWithTheViramaHeld) {
  Typist typist(1, HindiKeymapText());
  EXPECT_EQ(typist.Type(GetParam().keys), std::string("pre ") + GetParam().screen) << GetParam().keys;
  EXPECT_EQ(typist.screen.ErasedPastStart(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HindiTyping,
    ::testing::Values(TypingCase{"k", "क"},   // the virama is held back
                      TypingCase{"kh", "ख"},  // typed back, then both replaced
                      TypingCase{"kA", "का"}, TypingCase{"kha", "ख"},
                      TypingCase{"k ", "क "},   // Space drops the held virama
                      TypingCase{"kt", "क्त"},   // a consonant joins through the virama
                      TypingCase{"kta", "क्त"},  // the word goes on from the joined consonant
                      TypingCase{"kR", "कृ"},    // a sign drops the held virama
                      TypingCase{"ka ka", "क क"}, TypingCase{"k.D", "क्ड़"},  // a two-key consonant after a held virama
                      TypingCase{"k.Da", "क्ड़"},
                      TypingCase{"k.a.D", "क.अड़"},  // the two-key correction is for the next key only
                      TypingCase{"zzk", "क"},       // unmapped keys type nothing
                      TypingCase{"//", "\n"},       // the line-break escape
                      TypingCase{"k/", "क"}, TypingCase{"kM", "कं"}));

// A key whose text is the virama alone (the halant key of InScript) puts the
// virama on the screen for good; a consonant that carries the virama (the
// phonetic k) still holds it back.
class HalantKeyTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(HalantKeyTyping, ShowsTheVirama) {
  Typist typist(1, KeymapText({"k क", "j र", "d ्", "dd ्\u200C", "K क्", "a अ"}));
  EXPECT_EQ(typist.Type(GetParam().keys), std::string("pre ") + GetParam().screen) << GetParam().keys;
  EXPECT_EQ(typist.screen.ErasedPastStart(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, HalantKeyTyping,
                         ::testing::Values(TypingCase{"kd", "क्"},         // on the screen at once
                                           TypingCase{"kd ", "क् "},       // Space keeps it
                                           TypingCase{"kdj", "क्र"},       // a conjunct through the typed halant
                                           TypingCase{"kdd", "क्\u200C"},  // the longer key adds the ZWNJ
                                           TypingCase{"kdda", "क्\u200Cअ"},
                                           TypingCase{"Kd ", "क् "},  // after a held virama: shown once
                                           TypingCase{"K ", "क "},   // the phonetic virama stays held
                                           TypingCase{"d ", "् "}));

TEST(XmlMatcher, HalantKeyHoldsNothing) {
  Typist typist(1, KeymapText({"k क", "d ्"}));
  typist.Type("kd");
  EXPECT_FALSE(typist.engine.Xml().ViramaHeld());
  EXPECT_EQ(typist.engine.Xml().Output(), u"\u094D");  // the sequence restarted with d
  EXPECT_EQ(typist.screen.TextUtf8(), "pre क्");
}

TEST(XmlMatcher, TamilKeepsItsVirama) {
  Typist typist(0, KeymapText({"k க்", "ka க", "kA கா"}));
  EXPECT_EQ(typist.Type("k"), "pre க்");
  EXPECT_FALSE(typist.engine.Xml().ViramaHeld());
  EXPECT_EQ(typist.Type("A"), "pre கா");
}

TEST(XmlMatcher, LongerKeysCorrectOnlyAfterTheCommonBeginning) {
  Typist typist(0, KeymapText({"ab XY", "abc XZW", "a Q"}));
  typist.Type("ab");
  typist.screen.ClearEvents();
  EXPECT_EQ(typist.Type("c"), "pre XZW");
  ASSERT_EQ(typist.screen.Events().size(), 1u);
  EXPECT_EQ(typist.screen.Events()[0].backspaces, 1);  // takes back one character
  EXPECT_EQ(typist.screen.Events()[0].text, u"ZW");
}

TEST(XmlMatcher, HeldViramaEvents) {
  Typist typist(1, HindiKeymapText());
  typist.Type("k");
  using Event = ScreenSimulator::Event;
  EXPECT_EQ(typist.screen.Events(), (std::vector<Event>{{0, u"क्"}, {1, u""}}));
  typist.screen.ClearEvents();
  typist.Type("h");
  EXPECT_EQ(typist.screen.Events(), (std::vector<Event>{{0, u"्"}, {2, u"ख्"}, {1, u""}}));
}

TEST(XmlMatcher, DuplicateKeysUseOneMapping) {
  Typist typist(0, KeymapText({"x A", "x B"}));
  EXPECT_EQ(typist.Type("x"), "pre A");
}

TEST(XmlMatcher, NoKeymapTypesNothing) {
  ScreenSimulator screen;
  Engine engine(&screen);
  engine.SelectScript(1);
  testing::Typist(engine).Type(u"kh a");
  EXPECT_EQ(screen.TextUtf8(), " ");
}

TEST(XmlMatcher, KeysOutsideTheKeymapRangeAreHarmless) {
  Typist typist(1, HindiKeymapText());
  typist.engine.XmlKeyInput(u'\u00AC');
  typist.engine.XmlKeyInput(0);
  typist.engine.XmlKeyInput(u'\uFFFF');
  EXPECT_EQ(typist.Type("k"), "pre क");
}

// After a break of the caret context the old keys must not reach the screen:
// the next key starts a new sequence.
TEST(XmlMatcher, BreakContextStartsANewSequence) {
  Typist typist(1, HindiKeymapText());
  typist.Type("k");
  typist.screen.SetText(u"pre क|");  // the caret moved: another character is now before it
  typist.engine.BreakContext();
  EXPECT_EQ(typist.Type("h"), "pre क|ह");
  EXPECT_TRUE(typist.engine.Xml().KeyBuffer() == u"h");
}

// A word reset forgets the held virama: the next correction must not take back
// a character that is not on the screen.
TEST(XmlMatcher, WordResetNeverErasesBeforeTheWord) {
  Typist typist(1, HindiKeymapText());
  typist.Type("k");
  typist.engine.ResetEngine();
  EXPECT_EQ(typist.Type("h"), "pre ख");
  EXPECT_EQ(typist.screen.ErasedPastStart(), 0);
}

TEST(XmlMatcher, LongBuffersStayCheap) {
  Typist typist(1, HindiKeymapText());
  std::string keys;
  for (int i = 0; i < 20000; ++i) keys += (i % 3 == 0) ? "k" : (i % 3 == 1 ? "z" : "A");
  typist.Type(keys);
  EXPECT_EQ(typist.screen.ErasedPastStart(), 0);
  EXPECT_EQ(typist.screen.Text().substr(0, 4), u"pre ");
}

}  // namespace
}  // namespace kovira

namespace kovira {
namespace {

// Random keymaps and keys, with word resets and context breaks between: the
// text before the current key sequence is never touched.
TEST(XmlMatcher, RandomTypingNeverErasesBeforeTheSequence) {
  std::mt19937 random(20261213);
  const std::u16string key_chars = u"kha.D~tA";
  const std::u16string text_chars = u"\u0915\u0916\u094D\u093E\u0902.~a\u095C";
  auto pick = [&](const std::u16string& from, int max_length) {
    std::u16string s;
    const int length = 1 + static_cast<int>(random() % max_length);
    for (int i = 0; i < length; ++i) s.push_back(from[random() % from.size()]);
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    std::u16string keymap = u"head\r\n";
    for (int line = 0; line < 12; ++line)
      keymap += u"<om>" + pick(key_chars, 3) + u" " + pick(text_chars, 3) + u"</om>\r\n";
    keymap += u"foot";
    ScreenSimulator screen(u"pre ");
    Engine engine(&screen);
    engine.SelectScript(static_cast<int>(random() % 3));
    engine.Xml().SetKeymap(BuildXmlKeymap(keymap, engine.Script()));
    std::u16string before = screen.Text();
    for (int step = 0; step < 60; ++step) {
      const unsigned action = random() % 20;
      if (action == 0) {
        engine.BreakContext();
        before = screen.Text();
      } else if (action == 1) {
        engine.ResetEngine();
      } else {
        engine.XmlKeyInput(key_chars[random() % key_chars.size()]);
      }
      ASSERT_EQ(screen.Text().substr(0, before.size()), before) << "round " << round << " step " << step;
    }
    ASSERT_EQ(screen.ErasedPastStart(), 0);
  }
}

}  // namespace
}  // namespace kovira
