// The Diz Izozoravuruzid: the key that ends a word converts the word before
// the caret; the box then inserts the key (the test plays the box's part).
#include "keymaps/pads/word_by_word_pad.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/output.h"
#include "keymaps/pads/pad_services.h"
#include "pad_fixture.h"

namespace kovira::pads {
namespace {

using testing::PadTest;
using testing::U8;

class WordByWordPadTest : public PadTest {
 protected:
  WordByWordPad& Pad() { return ui::TheForm<WordByWordPad>(); }
  // Types one character as the rich text box does: key press first, then the
  // character at the caret (Enter inserts CR LF).
  void Type(std::u16string_view keys) {
    ui::RichTextBox& box = Pad().rtbnw;
    for (char16_t k : keys) {
      box.UserKeyPress(k);
      if (k == 0) continue;
      const std::u16string inserted = k == u'\r' ? u"\r\n" : std::u16string(1, k);
      std::u16string text = box.Text();
      const int at = box.SelStart();
      text.insert(static_cast<std::size_t>(at), inserted);
      box.UserEdited(text);
      box.UserSelected(at + static_cast<int>(inserted.size()), 0);
    }
  }
};

struct WordCase {
  const char* name;
  std::u16string before;  // text already in the box, caret at its end
  std::u16string keys;
  std::u16string expected;
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class Words : public WordByWordPadTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(Words, SeparatorConvertsTheWordBeforeTheCaret) {
  const WordCase& c = GetParam();
  Pad().rtbnw.UserEdited(c.before);
  Pad().rtbnw.UserSelected(static_cast<int>(c.before.size()), 0);
  Type(c.keys);
  EXPECT_EQ(U8(Pad().rtbnw.Text()), U8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Words,
                         ::testing::Values(WordCase{"lettersStayUntilTheBlank", u"", u"naan", u"naan"},
                                           WordCase{"blankConverts", u"", u"naan ", u"நான் "},
                                           WordCase{"wordsOneByOne", u"", u"vaNakkam naan ", u"வணக்கம் நான் "},
                                           WordCase{"commaEndsTheWord", u"", u"naan,", u"நான்,"},
                                           WordCase{"fullStopAndDigitsStayInTheWord", u"", u"naan1.5 ", u"நான்1.5 "},
                                           WordCase{"afterTamilOnlyTheLatinRun", u"தமிழ்", u"naan ", u"தமிழ்நான் "},
                                           WordCase{"enterConvertsAndBreaksTheLine", u"", u"naan\r", u"நான்\r\n"},
                                           WordCase{"blankAtTheStartChangesNothing", u"", u" ", u" "},
                                           WordCase{"blankAfterABlank", u"நான் ", u" ", u"நான்  "},
                                           WordCase{"secondLineWord", u"நான்\r\n", u"nee ", u"நான்\r\nநீ "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordByWordPadTest, BackspaceNeverConverts) {
  Pad().rtbnw.UserEdited(u"naan");
  Pad().rtbnw.UserSelected(4, 0);
  char16_t backspace = 8;
  Pad().rtbnw.UserKeyPress(backspace);
  EXPECT_EQ(Pad().rtbnw.Text(), u"naan");
}

TEST_F(WordByWordPadTest, SeparatorInsideAWordConvertsOnlyThePartBeforeTheCaret) {
  Pad().rtbnw.UserEdited(u"naannee");
  Pad().rtbnw.UserSelected(4, 0);
  Type(u" ");
  EXPECT_EQ(U8(Pad().rtbnw.Text()), U8(u"நான் nee"));
}

TEST_F(WordByWordPadTest, EnterWhoseLineBreakIsAlreadyInTheBox) {
  // Some boxes insert Enter's line break before they report the key.
  Pad().rtbnw.UserEdited(u"naan\r\n");
  Pad().rtbnw.UserSelected(6, 0);
  char16_t enter = 13;
  Pad().rtbnw.UserKeyPress(enter);
  EXPECT_EQ(U8(Pad().rtbnw.Text()), U8(u"நான்\r\n"));
}

// Typing is silenced while the box has the focus, and again after the pad goes;
// no engine's output mode is touched for it (the pad converts with its own).
TEST_F(WordByWordPadTest, FocusSilencesTypingMeanwhile) {
  std::vector<bool> silenced;
  ThePadServices().silenceTyping = [&silenced](bool on) { silenced.push_back(on); };
  Pad().rtbnw.PeerFocusChanged(true);
  EXPECT_EQ(silenced, std::vector<bool>{true});
  Pad().rtbnw.PeerFocusChanged(false);
  EXPECT_EQ(silenced, (std::vector<bool>{true, false}));
  Pad().rtbnw.PeerFocusChanged(true);
  Pad().Unload();
  EXPECT_EQ(silenced, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(engine().OutputMode(), kOutputNormal);
  EXPECT_EQ(WordPadEngine().OutputMode(), kOutputNormal);
}

// A click in the box silences typing again, also when it was given back while the
// box kept the focus.
TEST_F(WordByWordPadTest, AClickInTheBoxSetsOutputModeTwo) {
  std::vector<bool> silenced;
  ThePadServices().silenceTyping = [&silenced](bool on) { silenced.push_back(on); };
  Pad().rtbnw.PeerFocusChanged(true);
  Pad().rtbnw.UserClick();
  EXPECT_EQ(silenced, (std::vector<bool>{true, true}));
  Pad().rtbnw.PeerFocusChanged(false);
  Pad().rtbnw.SetEnabled(false);
  Pad().rtbnw.UserClick();  // a disabled box takes no clicks
  EXPECT_EQ(silenced, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(WordPadEngine().OutputMode(), kOutputNormal);
}

TEST(WordCharacters, LettersDigitsFullStopAndTheModifier) {
  EXPECT_TRUE(IsWordCharacter(u'a', 0));
  EXPECT_TRUE(IsWordCharacter(u'Z', 0));
  EXPECT_TRUE(IsWordCharacter(u'7', 0));
  EXPECT_TRUE(IsWordCharacter(u'.', 0));
  EXPECT_FALSE(IsWordCharacter(u',', 0));
  EXPECT_FALSE(IsWordCharacter(u'\u0B95', 0));
  EXPECT_FALSE(IsWordCharacter(u'`', 0));
  EXPECT_TRUE(IsWordCharacter(u'`', 96));
}

}  // namespace
}  // namespace kovira::pads
