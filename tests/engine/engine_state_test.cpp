/*
 * Drives an Engine key by key and compares three views of the same word: the text on a simulated
 * screen, the composed text, and the key count with its history. Small fake schemes stand in for
 * the real letter and modifier tables, so the expected text can be read straight from the keys
 * typed. Keys enter by TypeChar or by TypeCharPad, which treat digits differently, and reach a
 * scheme chosen by script index and LFK name. The scheme then calls back into the engine to record
 * the key and change the word. Other tests cover the script table, the bounds of the key history
 * and the choice of engine kind from an LFK name.
 */
#include "engine/engine_state.h"

#include <gtest/gtest.h>

#include "engine/testing/screen_simulator.h"
#include "engine/xml_matcher.h"

namespace kovira {
namespace {

using testing::ScreenSimulator;

// A scheme that types the upper-case letter for each key, as a scheme would
// through the word's emit operations.
class UpperCaseScheme : public LetterScheme {
 public:
  // Records the key first, then appends its letter with a replace count of 0. For 'k' (107) the
  // history gets 'k' while the word and the screen get 'K' (107 - 32 = 75), so tests can tell keys
  // from text.
  void TypeLetter(Engine& engine, char16_t code) override {
    engine.EnterKey(code);
    const char16_t upper = (code >= u'a' && code <= u'z') ? static_cast<char16_t>(code - 32) : code;
    engine.ChangeWord(0, std::u16string_view(&upper, 1));
  }
  void ClearWordFlags() override { ++flag_clears; }
  int flag_clears = 0;
};

// Modifiers that replace the word's last character by "*" when there is one.
class StarModifier : public ModifierKeys {
 public:
  explicit StarModifier(int code) : code_(code) {}
  int ModifierCharCode() const override { return code_; }
  // Returning false on an empty word tells the engine that nothing was replaced, and it then types
  // the modifier character itself. The counter goes up before that check, so it counts refused
  // calls too.
  bool ApplyXmod(Engine& engine) override {
    ++applied;
    if (engine.ComposedText().empty()) return false;
    engine.ChangeWord(1, u"*");
    return true;
  }
  int applied = 0;

 private:
  int code_;
};

// The engine keeps writing to the screen given to its constructor, so screen is declared ahead of
// it. The schemes come after the engine and are registered in the constructor body, when they
// already exist. One scheme object serves both the built-in and the xmods role; data_file is
// separate.
struct BuiltInEngine {
  BuiltInEngine() : screen(u"pre "), engine(&screen) {
    engine.InitEngine();
    engine.SelectScript(0);
    engine.SetCurrentLfkName(kBuiltInLfkName);
    engine.SetBuiltInScheme(&scheme);
    engine.SetXmodsScheme(&scheme);
    engine.SetDataFileScheme(&data_file);
  }
  ScreenSimulator screen;
  Engine engine;
  UpperCaseScheme scheme;
  UpperCaseScheme data_file;
};

TEST(ScriptTable, RowsFollowTheTamilBlock) {
  struct Row {
    int index;
    char16_t virama;
    char16_t first_consonant;
    char16_t range2_last;
    bool held;
    int offset;
  };
  // The offset is the Tamil code minus the script's own code: 0x0B95 - 0x0915 = 640, and 0x0B95 -
  // 0x0C15 = -128. Rows 1 and 2 differ only in whether the virama is held. Index -1 gives the same
  // values as row 17 instead of failing.
  for (const Row& row : {Row{0, 0x0BCD, 0x0B95, 0x0BDF, false, 0}, Row{1, 0x094D, 0x0915, 0x095F, true, 640},
                         Row{2, 0x094D, 0x0915, 0x095F, false, 640}, Row{3, 0x0C4D, 0x0C15, 0x0C5F, false, -128},
                         Row{5, 0x0D4D, 0x0D15, 0x0D5F, false, -384}, Row{9, 0x09CD, 0x0995, 0x09DF, true, 512},
                         Row{11, 0x0B4D, 0x0B15, 0x0B5F, true, 128}, Row{12, 0x09CD, 0x0995, 0x09DF, true, 512},
                         Row{17, 0x094D, 0x0915, 0x095F, true, 640}, Row{-1, 0x094D, 0x0915, 0x095F, true, 640}}) {
    const ScriptInfo info = ScriptForIndex(row.index);
    EXPECT_EQ(info.virama, row.virama) << row.index;
    EXPECT_EQ(info.consonants1.first, row.first_consonant) << row.index;
    EXPECT_EQ(info.consonants2.last, row.range2_last) << row.index;
    EXPECT_EQ(info.held_virama, row.held) << row.index;
    EXPECT_EQ(info.offset, row.offset) << row.index;
  }
  EXPECT_EQ(ScriptIndexOfLanguage(u"Assamese"), 12);
  // An unknown language gives index 0, which is also the Tamil row, so the result alone can't show
  // that the lookup failed.
  EXPECT_EQ(ScriptIndexOfLanguage(u"Klingon"), 0);
}

TEST(Engine, ViramaTextIsEmptyUntilAScriptIsSelected) {
  Engine engine;
  EXPECT_TRUE(engine.ViramaText().empty());
  engine.SelectScript(17);
  EXPECT_EQ(engine.ViramaText(), u"\u094D");
  EXPECT_EQ(engine.GetScriptIndex(), 17);
}

// Slots run from 1 to 100. Writes outside that range are dropped, and reads outside it give
// kEmpty, as a slot never set gives empty text.
TEST(KeyHistory, ReadsAroundTheWordAreEmpty) {
  KeyHistoryTable history;
  history.Set(0, u'x');
  history.Set(-3, u'x');
  history.Set(101, u'x');
  history.Set(1, u'a');
  history.Set(100, u'z');
  EXPECT_EQ(history[0], KeyHistoryTable::kEmpty);
  EXPECT_EQ(history[-5], KeyHistoryTable::kEmpty);
  EXPECT_EQ(history[-6], KeyHistoryTable::kEmpty);
  EXPECT_EQ(history[101], KeyHistoryTable::kEmpty);
  EXPECT_EQ(history[1], u'a');
  EXPECT_EQ(history.Text(100), u"z");
  EXPECT_EQ(history.Text(2), u"");
}

TEST(Engine, DigitsAfterALetterFormRunsOfTwo) {
  BuiltInEngine b;
  b.engine.TypeChar('k');
  b.engine.TypeChar('1');
  EXPECT_EQ(b.engine.ComposedText(), u"K1");
  // The word already ends in a digit after its letter, so '2' starts a new word with a key count
  // of 1. '3' joins it as "23", and '4' starts over again.
  b.engine.TypeChar('2');
  EXPECT_EQ(b.engine.ComposedText(), u"2");
  EXPECT_EQ(b.engine.KeyCount(), 1);
  b.engine.TypeChar('3');
  EXPECT_EQ(b.engine.ComposedText(), u"23");
  b.engine.TypeChar('4');
  EXPECT_EQ(b.engine.ComposedText(), u"4");
  EXPECT_EQ(b.screen.Text(), u"pre K");  // the digits are typed by the caller
}

TEST(Engine, BackquoteModifierNeverJoinsTheWord) {
  BuiltInEngine b;
  StarModifier modifier('`');
  b.engine.SetModifierKeys(&modifier);
  b.engine.TypeChar('k');
  b.engine.TypeChar('`');
  EXPECT_EQ(b.engine.ComposedText(), u"*");
  // The count stays at 1 because the modifier changed the word without recording a key.
  EXPECT_EQ(b.engine.KeyCount(), 1);
  EXPECT_EQ(modifier.applied, 1);
}

TEST(Engine, BackquoteJoinsTheWordWithAnotherModifier) {
  BuiltInEngine b;
  StarModifier modifier('\\');
  b.engine.SetModifierKeys(&modifier);
  b.engine.TypeChar('k');
  b.engine.TypeChar('`');
  EXPECT_EQ(b.engine.ComposedText(), u"K`");
  // History slots count from 1, so the second key is in slot 2.
  EXPECT_EQ(b.engine.KeyHistory()[2], u'`');
}

TEST(Engine, ModifierKeyWithoutAnAlternativeTypesItself) {
  BuiltInEngine b;
  StarModifier modifier('\\');
  b.engine.SetModifierKeys(&modifier);
  // The word is empty, so ApplyXmod refuses and the backslash goes to the screen without joining
  // the word. After 'k' the same key finds a "K" to replace, and the earlier backslash stays where
  // it is.
  b.engine.TypeChar(220);
  EXPECT_EQ(b.screen.Text(), u"pre \\");
  EXPECT_TRUE(b.engine.ComposedText().empty());
  b.engine.TypeChar('k');
  b.engine.TypeChar(220);
  EXPECT_EQ(b.screen.Text(), u"pre \\*");
  EXPECT_EQ(b.engine.ComposedText(), u"*");
}

TEST(Engine, KeypadCodesOfDataFileLfks) {
  BuiltInEngine b;
  b.engine.SetCurrentLfkName(u"Tamil-TAM-Typewriter");
  b.engine.TypeChar('k');
  b.engine.TypeChar(kKeypadCodeOffset + '5');  // keypad 5 without a special code: the word ends, nothing typed
  EXPECT_EQ(b.screen.Text(), u"pre K");
  EXPECT_TRUE(b.engine.ComposedText().empty());
  SpecialCodeTable codes{};
  // Index 53 is the character code of '5'. The value 0x93 reaches the screen as U+201C, its
  // Windows-1252 meaning, not as U+0093.
  codes[53] = 0x93;
  b.engine.SetSpecialCodes(codes);
  b.engine.TypeChar(kKeypadCodeOffset + '5');
  EXPECT_EQ(b.screen.Text(), u"pre K\u201C");
}

// The LFK name is still the built-in one, yet with script 1 the letter is dropped: neither screen
// nor word changes.
TEST(Engine, LettersReachNoSchemeOutsideTamil) {
  BuiltInEngine b;
  b.engine.SelectScript(1);
  b.engine.TypeChar('k');
  EXPECT_EQ(b.screen.Text(), u"pre ");
  EXPECT_TRUE(b.engine.ComposedText().empty());
}

TEST(Engine, DataFileSchemeServesOtherLfkNames) {
  BuiltInEngine b;
  b.engine.SelectScript(1);
  // Script 1 stays selected, but this name is not the built-in one, so the letter goes to the data
  // file scheme.
  b.engine.SetCurrentLfkName(u"Tamil-TAB-Typewriter");
  b.engine.SelectDataFileScheme(0);
  b.engine.TypeChar('a');
  EXPECT_EQ(b.screen.Text(), u"pre A");
}

TEST(Engine, KeyCountPastTheHistory) {
  BuiltInEngine b;
  // TypeCharPad keeps a run of digits in one word. TypeChar would start a new word after two
  // digits, and the count would never reach 100.
  for (int i = 0; i < 100; ++i) b.engine.TypeCharPad('5');
  EXPECT_EQ(b.engine.KeyCount(), 100);
  b.engine.TypeCharPad('6');
  // The count goes on past the last history slot, so it is not by itself a valid slot number. Slot
  // 100 keeps its key.
  EXPECT_EQ(b.engine.KeyCount(), 101);
  EXPECT_EQ(b.engine.KeyHistory()[100], u'5');
}

TEST(Engine, ResetEngineEndsTheWord) {
  BuiltInEngine b;
  b.engine.TypeChar('k');
  b.engine.TypeChar('a');
  b.engine.ResetEngine();
  EXPECT_TRUE(b.engine.ComposedText().empty());
  EXPECT_EQ(b.engine.KeyCount(), 0);
  EXPECT_EQ(b.engine.KeyHistory()[1], KeyHistoryTable::kEmpty);
}

// No change of the word may take back more than the word holds.
TEST(Engine, ChangeWordNeverErasesBeforeTheWord) {
  BuiltInEngine b;
  b.engine.TypeChar('k');
  // The word holds one unit, so a request to take back 4 takes back 1 and "pre " survives.
  b.engine.ChangeWord(4, u"x");
  EXPECT_EQ(b.screen.Text(), u"pre x");
  EXPECT_EQ(b.engine.ComposedText(), u"x");
  // A negative count takes back nothing, so "y" is appended.
  b.engine.ChangeWord(-3, u"y");
  EXPECT_EQ(b.screen.Text(), u"pre xy");
}

// The pads drive the engine with output suppressed and read the word back.
TEST(Engine, PadsTypeNothing) {
  BuiltInEngine b;
  b.engine.SetOutputMode(kOutputSuppressed);
  b.engine.ResetEngine();
  for (char16_t key : std::u16string_view(u"ka1.2")) b.engine.TypeCharPad(key);
  EXPECT_EQ(b.engine.GetComposedText(), u"KA1.2");
  b.engine.TypeCharPad(' ');
  b.engine.SendAsciiKey(u' ');
  EXPECT_TRUE(b.screen.Events().empty());
  EXPECT_EQ(b.screen.Text(), u"pre ");
  // Text composed while output was suppressed is not sent afterwards. The space ended that word,
  // so only the new "K" appears.
  b.engine.SetOutputMode(kOutputNormal);
  b.engine.TypeCharPad('k');
  EXPECT_EQ(b.screen.Text(), u"pre K");
}

// ---------------------------------------------------------------- engine kinds by LFK name

struct KindCase {
  const char16_t* name;
  EngineKind atSwitch;
  EngineKind atStart;
};

TEST(EngineKindByLfkName, BuiltInDataFileOrXml) {
  const KindCase cases[] = {
      {u"Tamil-Unicode-PhoneticTransliteration", EngineKind::kBuiltInTamil, EngineKind::kBuiltInTamil},
      {u"tamil-unicode-phonetictransliteration", EngineKind::kTamilDataFile, EngineKind::kTamilDataFile},
      {u"Tamil-TSCII-PhoneticTransliteration", EngineKind::kTamilDataFile, EngineKind::kTamilDataFile},
      {u"TAMIL-Tab-PHONETICTRANSLITERATION", EngineKind::kTamilDataFile, EngineKind::kTamilDataFile},
      {u"Tamil-X-PhoneticTransliteration", EngineKind::kTamilDataFile, EngineKind::kTamilDataFile},
      {u"Tamil--PhoneticTransliteration", EngineKind::kXml, EngineKind::kXml},
      {u"Tamil-Unicode-Tamil99", EngineKind::kXml, EngineKind::kXml},
      {u"Tamilx-Enc-PhoneticTransliteration", EngineKind::kXml, EngineKind::kTamilDataFile},
      {u"Hindi-Unicode-PhoneticTransliteration", EngineKind::kXml, EngineKind::kXml},
      {u"Tamil-Unicode-PhoneticTransliteration-Old", EngineKind::kTamilDataFile, EngineKind::kTamilDataFile},
      {u"", EngineKind::kXml, EngineKind::kXml},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngineKindOf(c.name), c.atSwitch)
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(EngineKindAtStart(c.name), c.atStart);
  }
}

}  // namespace
}  // namespace kovira
