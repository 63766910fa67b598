// The Tamil letter tables, the emit operations and the shared steps.
#include "engine/tamil/tamil_letters.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/engine_state.h"
#include "shared/options/option_holders.h"
#include "engine/testing/screen_simulator.h"
#include "shared/options/option_files_support.h"

namespace kovira::tamil {
namespace {

using kovira::testing::ScreenSimulator;

// Checks the letter tables by index, and runs the emit operations, the shared steps and the option
// readers on an Engine that types into a ScreenSimulator. The fixture loads the program-wide
// option holders from the installed files and selects script 0 before a test, then sets the
// holders back to empty, so ticks made in one test do not reach the next. Many tests put the same
// word on the screen and in the engine, call an operation and look at both again, since an
// operation has to change the two alike.
class EmitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kovira::testing::ReportLog log;
    kovira::testing::LoadProgramHoldersFromInstalledFiles(log);
    engine_.SelectScript(0);
  }
  void TearDown() override { ProgramOptionHolders() = OptionHolders{}; }

  // The engine is told of word only, so before stands for text that an erase must not reach: with
  // abc and ச் the screen holds five UTF-16 units and the engine two.
  void StartWord(std::u16string_view before, std::u16string_view word) {
    screen_.SetText(std::u16string(before) + std::u16string(word));
    engine_.SetComposedText(word);
  }

  ScreenSimulator screen_;
  // Built with the address of screen_, so it is declared after it: members are built in this order
  // and destroyed in reverse.
  Engine engine_{&screen_};
};

TEST(LetterTables, VowelsConsonantsAndSigns) {
  EXPECT_EQ(VowelTable(kA), u"அ");
  EXPECT_EQ(VowelTable(kAu), u"ஔ");
  EXPECT_EQ(VowelTable(kTamilDigitZero + 7), u"௭");
  // An index without a letter gives empty text, not an error: 0 and 13 here, 24 and 99 among the
  // consonants.
  EXPECT_EQ(VowelTable(0), u"");
  EXPECT_EQ(VowelTable(13), u"");
  EXPECT_EQ(ConsonantTable(kKa), u"க்");
  EXPECT_EQ(ConsonantTable(kNnna), u"ன்");
  EXPECT_EQ(ConsonantTable(kKssa), u"க்ஷ்");
  EXPECT_EQ(ConsonantTable(kSha), u"ஶ்");
  EXPECT_EQ(ConsonantTable(24), u"");
  EXPECT_EQ(ConsonantTable(99), u"");
  EXPECT_EQ(SignTable(kAytham), u"ஃ");
  // அ is already part of a bare consonant and has no sign, so its entry is empty.
  EXPECT_EQ(SignTable(kA), u"");
  EXPECT_EQ(SignTable(kOm), u"ௐ");
  EXPECT_EQ(SignTable(kVirama), u"்");
  // A vowel's sign shares the vowel's index.
  EXPECT_EQ(SignTable(kAa), u"ா");
  EXPECT_EQ(SignTable(kAu), u"ௌ");
  EXPECT_EQ(SignTable(30), u"\u0BE5");
}

TEST_F(EmitTest, ReplaceLetter4TakesBackKssaWithFourBackspaces) {
  StartWord(u"", u"க்ஷ்");
  ReplaceLetter4(engine_, kKssa);
  ASSERT_EQ(screen_.Events().size(), 1u);
  // க்ஷ் is four UTF-16 units (க, virama, ஷ, virama); the backspaces and the new text travel in
  // one event.
  EXPECT_EQ(screen_.Events()[0].backspaces, 4);
  EXPECT_EQ(screen_.Events()[0].text, u"க்ஷ்");
  EXPECT_EQ(screen_.Text(), u"க்ஷ்");
  EXPECT_EQ(engine_.ComposedText(), u"க்ஷ்");
}

TEST_F(EmitTest, EmitVowelTypesTamilDigit) {
  EmitVowel(engine_, kTamilDigitZero + 3);
  EXPECT_EQ(screen_.Text(), u"௩");
}

TEST_F(EmitTest, EmitSignOfInherentVowelTypesNothing) {
  StartWord(u"", u"க");
  EmitSign(engine_, kA);
  EXPECT_TRUE(screen_.Events().empty());
  EXPECT_EQ(engine_.ComposedText(), u"க");
}

TEST_F(EmitTest, EraseBeyondTheWordKeepsTheTextBeforeIt) {
  StartWord(u"abc", u"ச்");
  // Four units are asked for but the word holds two, so erasing stops at its start.
  EraseN(engine_, 4);
  EXPECT_EQ(screen_.Text(), u"abc");
  EXPECT_EQ(engine_.ComposedText(), u"");
  // The word is empty by now: the two units to take back come to none, and ஸ் is only added.
  ReplaceText(engine_, u"ஸ்", 2);
  EXPECT_EQ(screen_.Text(), u"abcஸ்");
}

TEST_F(EmitTest, JoinersAndReplacements) {
  StartWord(u"", u"கொ");
  // The steps run கொ, கோ, then two joiners, which ReplaceVowel takes back for இ; EraseOne removes
  // that, and ர் is added and swapped for ற்.
  ReplaceSign(engine_, kOo, 1);
  EmitZwnj(engine_);
  EmitZwj(engine_);
  ReplaceVowel(engine_, kI, 2);
  EraseOne(engine_);
  EmitLetter(engine_, kRa);
  ReplaceLetter2(engine_, kRra);
  EXPECT_EQ(screen_.Text(), u"கோற்");
  EXPECT_EQ(engine_.ComposedText(), u"கோற்");
}

TEST_F(EmitTest, JoinSriWithBothPreferencesAddsOnlyZwnj) {
  ProgramOptionHolders().kvset2.SetTicked(11, true);
  ProgramOptionHolders().kvset2.SetTicked(14, true);
  StartWord(u"", u"ஸ்");
  JoinSri(engine_);
  EXPECT_EQ(screen_.Text(), u"ஸ்\u200C");
}

TEST_F(EmitTest, JoinSriWithPreference14TurnsSaIntoSha) {
  ProgramOptionHolders().kvset2.SetTicked(14, true);
  StartWord(u"", u"ஸ்");
  JoinSri(engine_);
  EXPECT_EQ(screen_.Text(), u"ஶ்");
}

TEST_F(EmitTest, JoinSriWithoutPreferencesDoesNothing) {
  StartWord(u"", u"ஸ்");
  JoinSri(engine_);
  // The events are checked because taking ஸ் back and typing it again would leave the same text.
  EXPECT_TRUE(screen_.Events().empty());
}

TEST_F(EmitTest, KeysBeforeAtSecondKeyIsTheFirstKeyAlone) {
  engine_.LoadWord(u"ka", engine_.ComposedText());
  // Only one key comes before the current a, so asking for three gives that one.
  EXPECT_EQ(KeysBefore(engine_, 3), u"k");
  EXPECT_EQ(KeysBefore(engine_, 0), u"");
  EXPECT_EQ(KeysBefore(engine_, 1), u"k");
}

TEST_F(EmitTest, IsAfterNHLooksThreeAndTwoKeysBack) {
  engine_.LoadWord(u"nHda", engine_.ComposedText());
  EXPECT_TRUE(IsAfterNH(engine_));  // at a: n and H three and two keys back
  // With d as the current key, n is two back and H one, so the same keys no longer match.
  engine_.DropLastKey();
  EXPECT_FALSE(IsAfterNH(engine_));
}

TEST_F(EmitTest, ConsonantPreStepTurnsSIntoSa) {
  StartWord(u"", u"ச்");
  engine_.LoadWord(u"st", engine_.ComposedText());
  // The result is false although the word has changed, so false must not be read as "nothing
  // done".
  EXPECT_FALSE(ConsonantPreStep(engine_, nullptr));
  EXPECT_EQ(screen_.Text(), u"ஸ்");
}

TEST_F(EmitTest, PreferenceBeyondTheKeysFileIsOff) {
  EXPECT_FALSE(IsPreferenceOn(engine_, 1000));
  EXPECT_FALSE(IsPreferenceOn(engine_, -1));
  // The first two checks read the holders, the next two the given options; both ways must take an
  // index outside the list as off.
  engine_.SetTypingOptions(std::make_shared<const TypingOptions>(ProgramTypingOptions()));
  EXPECT_FALSE(IsPreferenceOn(engine_, 1000));
  EXPECT_FALSE(IsPreferenceOn(engine_, -1));
}

// An engine given its typing options (the key side's, as published) reads them
// alone: what the holders say meanwhile does not count.
TEST_F(EmitTest, GivenTypingOptionsAreReadInPlaceOfTheHolders) {
  ProgramOptionHolders().kvset2.SetTicked(14, true);
  ProgramOptionHolders().kvset.tamilPhoneticOptions = {1, 1};
  TypingOptions given;
  // Fifteen entries make index 14 a real entry that is off, not one past the end.
  given.preferences.assign(15, false);
  given.preferences[11] = true;
  engine_.SetTypingOptions(std::make_shared<const TypingOptions>(given));
  EXPECT_TRUE(IsPreferenceOn(engine_, Preference::kSriWithZwnj));
  EXPECT_FALSE(IsPreferenceOn(engine_, Preference::kSriWithShaSign));
  EXPECT_FALSE(ExcludeHOn(engine_));
  EXPECT_FALSE(TamilNumeralsOn(engine_));
  StartWord(u"", u"ஸ்");
  JoinSri(engine_);
  EXPECT_EQ(screen_.Text(), u"ஸ்\u200C");
}

// The options read from the holders are what the holders' own accessors say,
// preference by preference (the independent truth: the engine without options).
TEST_F(EmitTest, ProgramTypingOptionsAreWhatTheLoadedHoldersHold) {
  // The two rounds are opposites, so options that were swapped, or a tick left over from the first
  // round, would show.
  for (const std::array<std::int16_t, 2> checks : {std::array<std::int16_t, 2>{0, 1}, {1, 0}}) {
    ProgramOptionHolders().kvset.tamilPhoneticOptions = checks;
    ProgramOptionHolders().kvset2.SetTicked(5, checks[0] == 1);
    ProgramOptionHolders().kvset2.SetTicked(9, checks[1] == 1);
    const TypingOptions options = ProgramTypingOptions();
    EXPECT_EQ(options.exclude_h, ExcludeHOn(engine_));
    EXPECT_EQ(options.tamil_numerals, TamilNumeralsOn(engine_));
    ASSERT_EQ(options.preferences.size(), SetKeyNames().size());
    for (int i = 0; i < static_cast<int>(options.preferences.size()); ++i)
      EXPECT_EQ(options.PreferenceOn(i), IsPreferenceOn(engine_, i)) << "preference " << i;
  }
  EXPECT_TRUE(ProgramTypingOptions().PreferenceOn(5));
  EXPECT_FALSE(ProgramTypingOptions().PreferenceOn(9));
  ProgramOptionHolders() = OptionHolders{};
  EXPECT_EQ(ProgramTypingOptions(), TypingOptions{}) << "holders not loaded: the defaults, nothing loaded";
  EXPECT_FALSE(ProgramOptionHolders().kvset.IsLoaded());
}

}  // namespace
}  // namespace kovira::tamil
