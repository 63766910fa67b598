/*
 * Checks how a hotkey passes from its stored text to a verdict. The tests parse texts such as
 * Ctrl+Alt+K into a HotkeyChoice of four modifier switches and a key name, then write the choice
 * back, validate it and turn its modifiers into flag bits. The key lists supply the key names and
 * their codes. Verdicts that refuse a choice are turned into messages quoting the text tried. Each
 * test builds its own choices, so no state or order of running ties them together.
 */
#include "shell/hotkey.h"

#include <gtest/gtest.h>

namespace kovira::shell {
namespace {

TEST(HotkeyKeys, ListsHoldTheKeysWithTheirCodes) {
  // The sizes are asserted, not just expected, because the lookups at fixed positions below would
  // read past the end of a shorter list.
  ASSERT_EQ(BaseHotkeyKeys().size(), 38u);
  ASSERT_EQ(AddedHotkeyKeys().size(), 22u);
  struct Row {
    std::u16string_view text;
    int vk;
  } rows[] = {{u"None", 0}, {u"`", 192}, {u"\\", 220}, {u"/", 191},   {u"A", 65},  {u"Z", 90}, {u"1", 49},
              {u"9", 57},   {u"0", 48},  {u"F1", 112}, {u"F12", 123}, {u"F13", 0}, {u"k", 0}};
  // Zero is the answer for None and also for texts that name no key, such as F13. Case counts: A
  // gives 65 but k gives 0.
  for (const Row& row : rows)
    EXPECT_EQ(HotkeyKeyCode(row.text), row.vk) << std::string(row.text.begin(), row.text.end());
  EXPECT_EQ(BaseHotkeyKeys()[12].text, u"A");
  EXPECT_EQ(AddedHotkeyKeys()[9].text, u"0");
  EXPECT_EQ(AddedHotkeyKeys()[10].text, u"F1");
}

struct ParseCase {
  std::u16string text;
  // In the order Ctrl, Alt, Shift, Win.
  std::array<bool, 4> modifiers;
  std::u16string key;
  std::u16string written;  // HotkeyText of the parsed choice
};

TEST(HotkeyText, ParsesAndWritesTheStoredForm) {
  const ParseCase cases[] = {
      {u"Ctrl+Alt+K", {true, true, false, false}, u"K", u"Ctrl+Alt+K"},
      {u"Shift+F5", {false, false, true, false}, u"F5", u"Shift+F5"},
      {u"None", {false, false, false, false}, u"None", u"None"},
      {u"Win+Ctrl+ ` ", {true, false, false, true}, u"`", u"Ctrl+Win+`"},  // boxes in their order
      {u"Ctrl+Foo+K", {true, false, false, false}, u"K", u"Ctrl+K"},       // unknown parts ignored
      {u"Ctrl+Alt+", {true, true, false, false}, u"", u"Ctrl+Alt+"},       // no key chosen
      {u"ctrl+K", {false, false, false, false}, u"K", u"K"},               // names are exact
      {u"F7", {false, false, false, false}, u"F7", u"F7"},
  };
  for (const ParseCase& c : cases) {
    const HotkeyChoice choice = ParseHotkeyText(c.text);
    EXPECT_EQ(choice.modifiers, c.modifiers) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(choice.key, c.key);
    EXPECT_EQ(HotkeyText(choice), c.written);
  }
}

struct VerdictCase {
  std::u16string text;
  HotkeyVerdict verdict;
  int flags;
};

TEST(HotkeyValidation, FunctionKeysAloneOthersNeedCtrlAltOrWin) {
  const VerdictCase cases[] = {
      {u"K", HotkeyVerdict::kSolitaryKey, 0},
      {u"Shift+K", HotkeyVerdict::kShiftCombination, 4},
      {u"Shift+5", HotkeyVerdict::kShiftCombination, 4},
      {u"Shift+/", HotkeyVerdict::kShiftCombination, 4},
      {u"F5", HotkeyVerdict::kValid, 0},
      {u"Shift+F5", HotkeyVerdict::kValid, 4},
      {u"Ctrl+K", HotkeyVerdict::kValid, 2},
      {u"Alt+`", HotkeyVerdict::kValid, 1},
      {u"Win+Shift+Q", HotkeyVerdict::kValid, 12},
      {u"Ctrl+Alt+Shift+Win+F12", HotkeyVerdict::kValid, 15},
      {u"None", HotkeyVerdict::kNone, 0},
      {u"Ctrl+None", HotkeyVerdict::kNoneWithModifier, 2},
      {u"Ctrl+", HotkeyVerdict::kNoKey, 2},
  };
  for (const VerdictCase& c : cases) {
    const HotkeyChoice choice = ParseHotkeyText(c.text);
    EXPECT_EQ(ValidateHotkey(choice), c.verdict) << std::string(c.text.begin(), c.text.end());
    // The bits are Alt 1, Ctrl 2, Shift 4 and Win 8, which is not the order of the modifiers
    // array. Win+Shift+Q gives 8 + 4 = 12. Refused choices have their flags too: Ctrl+None still
    // gives 2.
    EXPECT_EQ(HotkeyModifierFlags(choice), c.flags) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HotkeyValidation, RefusalsNameTheHotkeyTried) {
  EXPECT_EQ(HotkeyRefusalMessage(HotkeyVerdict::kNoneWithModifier, u"Ctrl+None"),
            u"Ctrl+None is not a valid hotkey. Choose some other hotkey.");
  // For the longer messages only a telling fragment is looked for, so the rest of their wording is
  // not fixed here.
  EXPECT_NE(HotkeyRefusalMessage(HotkeyVerdict::kShiftCombination, u"Shift+K").find(u"'Shift+[Alphabet"),
            std::u16string::npos);
  EXPECT_NE(HotkeyRefusalMessage(HotkeyVerdict::kSolitaryKey, u"K").find(u"('K' being the hotkey"),
            std::u16string::npos);
  EXPECT_TRUE(HotkeyRefusalMessage(HotkeyVerdict::kValid, u"Ctrl+K").empty());
}

}  // namespace
}  // namespace kovira::shell
