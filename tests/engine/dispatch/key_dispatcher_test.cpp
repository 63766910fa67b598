/*
 * Feeds key codes through KeyDispatcher into an Engine and checks two results: the output the
 * engine sends to a recording sink, and the requests HandleKey returns (row switch, key pulse,
 * error tag). The fake host builds a new snapshot before each key sent with Key(), so a test
 * changes the surroundings by setting host fields between keys. KeyHookState is shared with the
 * dispatcher, so tests can plant or read the last key, the click mark and the word start there.
 * The hotkey digit map is built ahead of the keys, so a changed list takes effect after
 * BuildHotkeyDigitMap runs again.
 */
#include "engine/dispatch/key_dispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_state.h"

namespace kovira {
namespace {

// Records every output call as "-n+text".
class RecordingSink : public OutputSink {
 public:
  // The count is written as one character, u'0' plus backspaces, so it reads as a digit for 0 to
  // 9. One backspace followed by "a" is logged as "-1+a|"; the closing bar keeps successive calls
  // apart.
  void OutputText(int backspaces, std::u16string_view text) override {
    log += u"-" + std::u16string(1, char16_t(u'0' + backspaces)) + u"+" + std::u16string(text) + u"|";
  }
  std::u16string log;
};

// A letter scheme that types each letter key as itself, so routing is visible.
class EchoScheme : public LetterScheme {
 public:
  // The tag tells the two schemes apart in the log: the fixture gives B to the built-in one and D
  // to the data-file one.
  explicit EchoScheme(char16_t tag) : tag_(tag) {}
  // EnterKey puts the code in the key history, then ChangeWord sends the tag and the code with no
  // backspaces. The code arrives with Shift already applied: key 'A' without Shift comes in as 'a'
  // and logs "-0+Ba|".
  void TypeLetter(Engine& engine, char16_t code) override {
    engine.EnterKey(code);
    engine.ChangeWord(0, std::u16string{tag_, code});
  }

 private:
  char16_t tag_;
};

// The program around the dispatcher: what it reads before each key (the
// snapshot and the lookups) and what it asked for.
class FakeHost : public KeyLookups {
 public:
  // Presence in the map is what hides a row; the stored bool is not looked at, so an entry set to
  // false would hide its row too.
  bool FloaterRowHidden(int row) const override { return hidden.count(row) > 0; }
  int HotkeyDigitsSetting() const override { return hotkeyDigitsChoice; }
  // Text without an entry gives an empty string, which stands for "no keys known".
  std::u16string ReverseKeys(std::u16string_view tamil) const override {
    auto it = reverse.find(std::u16string(tamil));
    return it == reverse.end() ? u"" : it->second;
  }

  // Plain values are copied, but caret and lookups point into this host. The host must therefore
  // outlive the snapshot, and hidden rows, the digits setting and reverse keys are read as they
  // stand when the dispatcher asks.
  KeySnapshot Snapshot() const {
    KeySnapshot snapshot;
    snapshot.typing_on = typing_on;
    snapshot.kind = kind;
    snapshot.current_lfk_row = current_row;
    snapshot.smart_editing = smart;
    snapshot.word_target_active = word_target;
    snapshot.caret = &caret;
    snapshot.lookups = this;
    return snapshot;
  }
  // A zero row, a zero key code and an empty tag mean that nothing was asked, so they leave the
  // lists alone. A switch is noted but not carried out: current_row and kind keep their values
  // until the test changes them.
  void Record(const KeyRequests& requests) {
    if (requests.switch_row != 0) switched.push_back(requests.switch_row);
    if (requests.pulse_vk != 0) pulses.push_back(requests.pulse_vk);
    if (!requests.error_tag.empty()) errors.emplace_back(requests.error_tag);
  }

  bool typing_on = true;
  EngineKind kind = EngineKind::kBuiltInTamil;
  int current_row = 1;
  std::map<int, bool> hidden;
  int hotkeyDigitsChoice = 0;
  bool smart = false;
  bool word_target = false;
  CaretContext caret;
  std::map<std::u16string, std::u16string> reverse;
  std::vector<int> switched;
  std::vector<int> pulses;
  std::vector<std::u16string> errors;
};

// An LFK list of rows with their hotkey digits in column 10.
class FakeList : public LfkListView {
 public:
  // Row 0 takes a place and the digits begin at row 1, so twelve digits give 13 rows.
  int Rows() const override { return static_cast<int>(digits.size()) + 1; }
  // Row r reads digits[r - 1]. Row 0, a row past the end or a column other than 10 gives empty
  // text, never an access outside the vector.
  std::u16string Cell(int row, int col) const override {
    if (col != 10 || row < 1 || row > static_cast<int>(digits.size())) return u"";
    return digits[static_cast<std::size_t>(row - 1)];
  }
  std::u16string ShowUptoText() const override { return upto; }
  std::vector<std::u16string> digits;
  std::u16string upto;
};

class KeyDispatcherTest : public ::testing::Test {
 protected:
  // Row n starts with digit n, for n from 1 to 12. A test that changes list or the digits setting
  // afterwards has to rebuild the map if the map is to follow.
  void SetUp() override {
    engine.SetBuiltInScheme(&builtin);
    engine.SetDataFileScheme(&datafile);
    engine.SetCurrentLfkName(kBuiltInLfkName);
    list.digits = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"};
    list.upto = u"12";
    dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  }
  void Key(int shift, int key) { host.Record(dispatcher.HandleKey(shift, key, host.Snapshot())); }
  // No key here carries Shift, so letters reach the schemes in lower case.
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) Key(0, k);
  }
  // The LFK chosen for typing and the kind the switch gave it.
  void Lfk(std::u16string_view name, EngineKind kind) {
    // The engine and the snapshot each hold the kind; setting just one would let them disagree
    // about the LFK in use.
    engine.SetCurrentLfk(name, kind);
    host.kind = kind;
  }

  // Declaration order matters: engine takes the address of sink, and dispatcher is built from
  // state and engine, so those come first.
  RecordingSink sink;
  Engine engine{&sink};
  EchoScheme builtin{u'B'};
  EchoScheme datafile{u'D'};
  KeyHookState state;
  FakeHost host;
  FakeList list;
  KeyDispatcher dispatcher{state, engine};
};

TEST_F(KeyDispatcherTest, RoutesLettersByEngineKind) {
  Keys({'A'});
  Lfk(u"Tamil-TSCII-PhoneticTransliteration", EngineKind::kTamilDataFile);
  Keys({'A'});
  EXPECT_EQ(sink.log, u"-0+Ba|-0+Da|");
}

TEST_F(KeyDispatcherTest, ShiftGivesTheCapitalLetter) {
  Key(1, 'T');
  EXPECT_EQ(sink.log, u"-0+BT|");
}

// The log has no B tag because a digit does not pass through the letter scheme. The key history
// counts from 1, hence index 1 for the first key.
TEST_F(KeyDispatcherTest, DigitStartsAWordOfItsOwn) {
  Keys({'7'});
  EXPECT_EQ(sink.log, u"-0+7|");
  EXPECT_EQ(engine.ComposedText(), u"7");
  EXPECT_EQ(engine.KeyCount(), 1);
  EXPECT_EQ(engine.KeyHistory()[1], u'7');
}

// Key code 1 is what the hooks send for a context break, such as an arrow key. It stays in LastKey
// until the next typed key sets that back to 0.
TEST_F(KeyDispatcherTest, ContextBreakEndsTheWordAtOnce) {
  Keys({'K', 'A'});
  Keys({1});
  EXPECT_EQ(engine.KeyCount(), 0);
  EXPECT_TRUE(engine.ComposedText().empty());
  EXPECT_EQ(state.LastKey, 1);
  Keys({'A'});
  EXPECT_EQ(state.LastKey, 0);
}

// With a Tamil letter before the caret, the first n after a break reaches the scheme as n and then
// H. After Tab the same caret gives n alone.
TEST_F(KeyDispatcherTest, NAfterBreakBeforeTamilTypesDentalN) {
  host.caret.CharCodeBeforeCaret = 0x0B95;
  Keys({37 /* any break */});
  state.LastKey = 1;
  Keys({'N'});
  EXPECT_EQ(sink.log, u"-0+Bn|-0+BH|");
  sink.log.clear();
  Keys({9, 'N'});  // after Tab: plain n
  EXPECT_EQ(sink.log, u"-0+Bn|");
}

// A Latin 'a' before the caret would leave the built-in scheme with a plain n; the data file still
// gets n and H.
TEST_F(KeyDispatcherTest, DataFileNRuleSkipsTheCaretTest) {
  Lfk(u"Tamil-TSCII-PhoneticTransliteration", EngineKind::kTamilDataFile);
  host.caret.CharCodeBeforeCaret = 'a';
  Keys({1, 'N'});
  EXPECT_EQ(sink.log, u"-0+Dn|-0+DH|");
}

// The first n after a hotkey key chose the LFK (LastKey still holds it), with
// or without the word start the switch set, before each kind of caret context:
// the word start wins only over the no-context code (and always for a data
// file, whose rule looks at no caret); a character read before the caret is
// read as after any break.
struct FirstNAfterSwitch {
  EngineKind kind;
  bool word_start;
  int caret_code;
  const char16_t* typed;
};

constexpr int kTamilKa = 0x0B95;
// Code 0 gives the built-in scheme a plain n with or without the word start, unlike kNoContext,
// where the word start decides.
constexpr int kDocumentStart = 0;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FirstNAfterSwitch; without it a failure would print the raw bytes of the struct.
void PrintTo(const FirstNAfterSwitch& c, std::ostream* os) {
  *os << (c.kind == EngineKind::kTamilDataFile ? "data file" : "built in") << (c.word_start ? ", word start" : "")
      << ", caret code " << c.caret_code;
}

class KeyDispatcherFirstN : public KeyDispatcherTest, public ::testing::WithParamInterface<FirstNAfterSwitch> {};

TEST_P(KeyDispatcherFirstN, WordStartYieldsToARealCharacterBeforeTheCaret) {
  const FirstNAfterSwitch& c = GetParam();
  if (c.kind == EngineKind::kTamilDataFile) Lfk(u"Tamil-TSCII-PhoneticTransliteration", c.kind);
  host.caret.CharCodeBeforeCaret = c.caret_code;
  state.LastKey = 44;
  state.WordStart = c.word_start;
  Keys({'N'});
  EXPECT_EQ(sink.log, c.typed);
  EXPECT_FALSE(state.WordStart) << "the word start ends with the key";
}

constexpr auto kBuiltIn = EngineKind::kBuiltInTamil;
constexpr auto kDataFile = EngineKind::kTamilDataFile;

// 0x0BFF is the last code of the Tamil block, so it tests the upper edge of the range that counts
// as Tamil.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDispatcherFirstN,
    ::testing::Values(FirstNAfterSwitch{kBuiltIn, true, CaretContext::kNoContext, u"-0+Bn|"},
                      FirstNAfterSwitch{kBuiltIn, true, kTamilKa, u"-0+Bn|-0+BH|"},
                      FirstNAfterSwitch{kBuiltIn, true, 0x0BFF, u"-0+Bn|-0+BH|"},
                      FirstNAfterSwitch{kBuiltIn, true, kDocumentStart, u"-0+Bn|"},
                      FirstNAfterSwitch{kBuiltIn, true, 'a', u"-0+Bn|"},
                      FirstNAfterSwitch{kBuiltIn, false, CaretContext::kNoContext, u"-0+Bn|-0+BH|"},
                      FirstNAfterSwitch{kBuiltIn, false, kTamilKa, u"-0+Bn|-0+BH|"},
                      FirstNAfterSwitch{kBuiltIn, false, kDocumentStart, u"-0+Bn|"},
                      FirstNAfterSwitch{kBuiltIn, false, 'a', u"-0+Bn|"},
                      FirstNAfterSwitch{kDataFile, true, CaretContext::kNoContext, u"-0+Dn|"},
                      FirstNAfterSwitch{kDataFile, true, kTamilKa, u"-0+Dn|"},
                      FirstNAfterSwitch{kDataFile, true, kDocumentStart, u"-0+Dn|"},
                      FirstNAfterSwitch{kDataFile, true, 'a', u"-0+Dn|"},
                      FirstNAfterSwitch{kDataFile, false, CaretContext::kNoContext, u"-0+Dn|-0+DH|"},
                      FirstNAfterSwitch{kDataFile, false, kTamilKa, u"-0+Dn|-0+DH|"},
                      FirstNAfterSwitch{kDataFile, false, kDocumentStart, u"-0+Dn|-0+DH|"},
                      FirstNAfterSwitch{kDataFile, false, 'a', u"-0+Dn|-0+DH|"}),
    [](const auto& info) {
      // GoogleTest needs unique names without punctuation. Kind, word start and caret code
      // together differ for each row: the built-in case with word start and 0x0B95 becomes
      // builtInWordStartCaretCode2965.
      const FirstNAfterSwitch& c = info.param;
      return std::string(c.kind == EngineKind::kTamilDataFile ? "dataFile" : "builtIn") +
             (c.word_start ? "WordStart" : "") + "CaretCode" + std::to_string(c.caret_code);
    });

// Row 1 now carries digit 3, so pressing 3 asks for row 1: the digit is looked up in the map, not
// used as a row number.
TEST_F(KeyDispatcherTest, HotkeyThenDigitSelectsRowOfThatDigit) {
  list.digits[0] = u"3";
  list.digits[2] = u"1";
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  Keys({44, '3'});
  EXPECT_EQ(host.switched, (std::vector<int>{1}));
  EXPECT_TRUE(sink.log.empty());
}

// The first digit acts at once instead of waiting for a second: 1 asks for row 1, then 2 makes the
// number 12 and asks for row 12.
TEST_F(KeyDispatcherTest, SecondDigitExtendsTheNumber) {
  Keys({44, '1', '2'});
  EXPECT_EQ(host.switched, (std::vector<int>{1, 12}));
}

// Keypad digits 0 to 9 have the key codes 96 to 105.
TEST_F(KeyDispatcherTest, KeypadDigitsCountLikeTopRowDigits) {
  Keys({44, 96 + 4});
  EXPECT_EQ(host.switched, (std::vector<int>{4}));
}

// Switching off is requested by naming the row already in use, here 5. With typing off there is no
// request, yet the 0 is still taken.
TEST_F(KeyDispatcherTest, ZeroSwitchesTypingOffOnlyWhenOn) {
  host.current_row = 5;
  Keys({44, '0'});
  EXPECT_EQ(host.switched, (std::vector<int>{5}));
  host.typing_on = false;
  Keys({44, '0'});
  EXPECT_EQ(host.switched.size(), 1u);
  EXPECT_TRUE(sink.log.empty());  // the 0 is never typed
}

TEST_F(KeyDispatcherTest, NumberBeyondLfkCountIsTyped) {
  list.upto = u"3";
  list.digits = {u"1", u"2", u"3"};
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  EXPECT_EQ(dispatcher.LfkCount(), 3);
  Keys({44, '5'});
  EXPECT_TRUE(host.switched.empty());
  EXPECT_EQ(sink.log, u"-0+5|");
}

// The map is not rebuilt between the two halves: the hidden mark and the setting are looked up
// when the digit arrives.
TEST_F(KeyDispatcherTest, HiddenRowIsTypedUnlessSetting19) {
  host.hidden[2] = true;
  Keys({44, '2'});
  EXPECT_TRUE(host.switched.empty());
  EXPECT_EQ(sink.log, u"-0+2|");
  host.hotkeyDigitsChoice = 1;
  Keys({44, '2'});
  EXPECT_EQ(host.switched, (std::vector<int>{2}));
}

// Digit 3 lies within the count of 4, but row 3 has an empty cell. RowOfDigit returns 0 for such a
// digit, as rows start at 1.
TEST_F(KeyDispatcherTest, DigitNoRowCarriesSelectsNothingAndIsTyped) {
  list.digits = {u"1", u"2", u"", u"4"};
  list.upto = u"4";
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  EXPECT_EQ(dispatcher.RowOfDigit(3), 0);
  Keys({44, '3'});
  EXPECT_TRUE(host.switched.empty());
  EXPECT_EQ(sink.log, u"-0+3|");
}

TEST_F(KeyDispatcherTest, MapForgetsDigitsAfterTheListChanges) {
  EXPECT_EQ(dispatcher.RowOfDigit(9), 9);
  list.digits = {u"1", u"2"};
  list.upto = u"2";
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  EXPECT_EQ(dispatcher.RowOfDigit(9), 0);
  EXPECT_EQ(dispatcher.RowOfDigit(2), 2);
  EXPECT_EQ(dispatcher.LfkCount(), 2);
}

// With the setting at 1 the limit text "3" is passed over and all twelve rows count.
TEST_F(KeyDispatcherTest, Setting19MakesEveryRowReachable) {
  host.hotkeyDigitsChoice = 1;
  list.upto = u"3";
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  EXPECT_EQ(dispatcher.LfkCount(), 12);
}

TEST_F(KeyDispatcherTest, TypingOffDigitThatSelectsNothingIsTypedPlain) {
  host.typing_on = false;
  Lfk(u"Hindi-Unicode-InScript", EngineKind::kXml);  // an XML keymap must not see it
  list.upto = u"3";
  list.digits = {u"1", u"2", u"3"};
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  Keys({44, '7'});
  EXPECT_EQ(sink.log, u"-0+7|");
  sink.log.clear();
  Keys({103});  // keypad 7 after that: its own character
  EXPECT_EQ(sink.log, u"-0+7|");
}

// A window that converts the keys typed into it has silenced the engine: the
// keys the hooks still take (keypad digits, a digit after the hotkey key that
// selects nothing) reach it as pressed, typing on or off; the word is untouched.
TEST_F(KeyDispatcherTest, SilencedEngineKeysTheHooksTookGoOnAsPressed) {
  list.upto = u"3";
  list.digits = {u"1", u"2", u"3"};
  dispatcher.BuildHotkeyDigitMap(list, host.hotkeyDigitsChoice);
  engine.SetOutputMode(kOutputSuppressed);
  EXPECT_TRUE(dispatcher.TypingSilenced());
  for (const bool typingOn : {true, false}) {
    host.typing_on = typingOn;
    sink.log.clear();
    Keys({44, '7', 103});
    EXPECT_EQ(sink.log, u"-0+7|-0+7|") << "typing on: " << typingOn;
    EXPECT_TRUE(engine.ComposedText().empty());
  }
  // Typing is still off from the last round of the loop, and digit 2 selects its row all the same.
  Keys({44, '2'});
  EXPECT_EQ(host.switched, (std::vector<int>{2}));  // the digits still select
  engine.SetOutputMode(kOutputNormal);
  EXPECT_FALSE(dispatcher.TypingSilenced());
}

// 164 is the left Alt key and 18 the general Alt code, which is what the pulse asks for. The other
// hotkey key, 44, asks for none.
TEST_F(KeyDispatcherTest, AltAsHotkeyKeyThreeSendsOneAltPulse) {
  state.HotkeyKeys[2] = 164;
  Keys({164});
  EXPECT_EQ(host.pulses, (std::vector<int>{18}));
  Keys({44});
  EXPECT_EQ(host.pulses.size(), 1u);
}

TEST_F(KeyDispatcherTest, XmlSpaceResetsMatcherAndTypesSpace) {
  Lfk(u"Hindi-Unicode-PhoneticTransliteration", EngineKind::kXml);
  Keys({32});
  EXPECT_EQ(sink.log, u"-0+ |");
}

// The click is planted by hand, as the mouse hook would do it. Had the word not ended first, the
// count would be 2, for k and a.
TEST_F(KeyDispatcherTest, ClickBeforeKeyEndsTheWordAndCountsAsBreak) {
  Keys({'K'});
  state.MouseClicked = 1;
  state.LastKey = 0;
  Keys({'A'});
  EXPECT_EQ(state.MouseClicked, 0);
  EXPECT_EQ(engine.KeyCount(), 1);  // the new word holds only 'a'
}

// The bare consonant is completed with a virama, and that pair is what gets looked up: it gives
// "k", which enters the history ahead of the typed a.
TEST_F(KeyDispatcherTest, WordCaretContextFeedsTheHistoryWithSmartVirama) {
  host.word_target = true;
  host.smart = true;
  host.caret.TextBeforeCaret = u"\u0B95";
  host.caret.CharCodeBeforeCaret = 0x0B95;
  host.reverse[u"\u0B95\u0BCD"] = u"k";
  Keys({1, 'A'});
  // The consonant gets its virama on screen first, then 'a' continues "k".
  EXPECT_EQ(sink.log, u"-0+\u0BCD|-0+Ba|");
  EXPECT_EQ(engine.KeyHistory()[1], u'k');
  EXPECT_EQ(engine.KeyHistory()[2], u'a');
}

// One backspace removes the short e and the letter a takes its place. The first five characters
// hold exactly that call; the output after it is not compared.
TEST_F(KeyDispatcherTest, SmartEditingTurnsShortEIntoA) {
  host.word_target = true;
  host.smart = true;
  host.caret.TextBeforeCaret = u"\u0B8E";
  host.caret.CharCodeBeforeCaret = 0x0B8E;
  Keys({1, 'E'});
  EXPECT_EQ(sink.log.substr(0, 5), u"-1+\u0B85|");
}

// Only the Tamil run at the end of the word is read back. It gives the keys "kA", so the history
// holds k and A before the x, and "abc" stays out of the composed text.
TEST_F(KeyDispatcherTest, XAfterBreakContinuesTheWordReadBackFromTheCaret) {
  host.word_target = true;
  host.caret.WordBeforeCaret = u"abc\u0B95\u0BBE";  // Latin before the Tamil part
  host.reverse[u"\u0B95\u0BBE"] = u"kA";
  Keys({1, 'X'});
  EXPECT_EQ(engine.ComposedText(), u"\u0B95\u0BBEBx");  // the echo scheme appends "Bx"
  EXPECT_EQ(engine.KeyHistory()[1], u'k');
  EXPECT_EQ(engine.KeyHistory()[2], u'A');
  EXPECT_EQ(host.caret.WordBeforeCaret, u"abc\u0B95\u0BBE") << "the program's context is only read";
}

TEST_F(KeyDispatcherTest, XWithNothingToReadBackIsTypedAlone) {
  host.word_target = true;
  host.caret.WordBeforeCaret = u"abc";
  Keys({1, 'X'});
  EXPECT_EQ(engine.ComposedText(), u"Bx");
  EXPECT_EQ(engine.KeyCount(), 1);
}

// The exception ends inside HandleKey and comes back as the error tag of the returned requests,
// which Record copies into errors.
TEST_F(KeyDispatcherTest, ErrorsNeverEscapeAndClearTheBusyFlag) {
  struct ThrowingScheme : LetterScheme {
    void TypeLetter(Engine&, char16_t) override { throw std::runtime_error("boom"); }
  } thrower;
  engine.SetBuiltInScheme(&thrower);
  EXPECT_NO_THROW(Keys({'A'}));
  EXPECT_FALSE(dispatcher.HandlingKey());
  EXPECT_EQ(host.errors, (std::vector<std::u16string>{u"WPT-Trans-WPT"}));
}

// HandleKey is called directly so the whole result can be compared: switch row, pulse key, error
// tag. Hotkey key 91 (left Windows) asks for a pulse of 92 (right Windows), and the 3 after it
// asks for row 3.
TEST_F(KeyDispatcherTest, AKeyAsksForNothingButWhatItNeeds) {
  state.HotkeyKeys[2] = 91;
  EXPECT_EQ(dispatcher.HandleKey(0, 'A', host.Snapshot()), KeyRequests{});
  EXPECT_EQ(dispatcher.HandleKey(0, 91, host.Snapshot()), (KeyRequests{0, 92, {}}));
  EXPECT_EQ(dispatcher.HandleKey(0, '3', host.Snapshot()), (KeyRequests{3, 0, {}}));
}

// The snapshot sets neither caret nor lookups although a word target is active, so x has nothing
// to read back and is typed alone. The B tags show that a kind left unset goes to the built-in
// scheme.
TEST_F(KeyDispatcherTest, NoCaretAndNoLookupsReadAsNoContext) {
  KeySnapshot bare;
  bare.typing_on = true;
  bare.word_target_active = true;
  dispatcher.HandleKey(0, 1, bare);
  dispatcher.HandleKey(0, 'X', bare);
  dispatcher.HandleKey(0, 'A', bare);
  EXPECT_EQ(sink.log, u"-0+Bx|-0+Ba|");
}

}  // namespace
}  // namespace kovira
