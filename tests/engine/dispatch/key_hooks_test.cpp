#include "engine/dispatch/key_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovira {
namespace {

// Records what the hooks hand to the dispatcher.
class RecordingHandler : public KeyHandler {
 public:
  void HandleKey(int shift, int key) override { calls.push_back({shift, key}); }
  void ResetEngine() override { calls.push_back({-1, -1}); }
  bool TypingSilenced() const override { return silenced; }
  bool silenced = false;
  struct Call {
    int shift, key;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
};

constexpr HeldModifiers kNone{};
constexpr HeldModifiers kShift{false, true};
constexpr HeldModifiers kCtrl{true, false};

KeyboardEvent Down(int vk) { return {0, KeyMessage::kKeyDown, vk, 0}; }
KeyboardEvent Up(int vk) { return {0, KeyMessage::kKeyUp, vk, 0x80}; }

class KeyHooksTest : public ::testing::Test {
 protected:
  KeyHookState state;
  RecordingHandler handler;
  KeyHooks hooks{state, handler};
  using Call = RecordingHandler::Call;
};

struct TypingCase {
  const char* name;
  KeyboardEvent event;
  HeldModifiers held;
  bool swallowed;
  std::vector<RecordingHandler::Call> calls;
};

class TypingHookTable : public KeyHooksTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingHookTable, ClassifiesKey) {
  const auto& c = GetParam();
  state.HotkeyKeys = {44, 20, 162};  // PrtScr, CapsLock, left Ctrl
  EXPECT_EQ(hooks.OnTypingHookEvent(c.event, c.held, 1000), c.swallowed);
  EXPECT_EQ(handler.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    NormalMode, TypingHookTable,
    ::testing::Values(
        TypingCase{"Letter", Down('A'), kNone, true, {{0, 'A'}}},
        TypingCase{"ShiftLetter", Down('A'), kShift, true, {{1, 'A'}}},
        TypingCase{"CtrlLetterPassesUntouched", Down('A'), kCtrl, false, {}},
        TypingCase{"SpaceDigitPunctuation", Down(186), kNone, true, {{0, 186}}},
        TypingCase{"ArrowBreaksContext", Down(37), kNone, false, {{0, 1}}},
        TypingCase{"TabReachesBoth", Down(9), kNone, false, {{0, 9}}},
        TypingCase{"EnterWithCtrl", Down(13), kCtrl, false, {{0, 13}}},
        TypingCase{"KeypadFiveSwallowed", Down(101), kNone, true, {{0, 101}}},
        TypingCase{"KeypadWithCtrlBreaks", Down(101), kCtrl, false, {{0, 1}}},
        TypingCase{"HotkeyKeyOne", Down(44), kNone, true, {{0, 44}}},
        TypingCase{"HotkeyKeyTwo", Down(20), kNone, true, {{0, 20}}},
        TypingCase{"HotkeyKeyThreeStillPasses", Down(162), kNone, false, {{0, 162}}},
        TypingCase{"OtherModifierUntouched", Down(160), kNone, false, {}},
        TypingCase{"OtherModifierWithCtrlBreaks", Down(160), kCtrl, false, {{0, 1}}},
        TypingCase{"BackspacePressBreaksContextAndPasses", Down(8), kNone, false, {{0, 1}}},
        TypingCase{"BackspaceReleaseBreaks", Up(8), kNone, false, {{0, 1}}},
        TypingCase{"LetterReleasePasses", Up('A'), kNone, false, {}},
        TypingCase{"InjectedPassesUntouched", KeyboardEvent{0, KeyMessage::kKeyDown, 'A', 0x10}, kNone, false, {}},
        TypingCase{"HookCodeNotZero", KeyboardEvent{1, KeyMessage::kKeyDown, 'A', 0}, kNone, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyHooksTest, AfterClickLetterIsTakenOnReleaseWithShiftFromPress) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kShift, 1000));
  EXPECT_TRUE(handler.calls.empty());
  // Shift released before the key: the press's Shift still counts.
  EXPECT_TRUE(hooks.OnTypingHookEvent(Up('A'), kNone, 1100));
  EXPECT_EQ(handler.calls, (std::vector<Call>{{1, 'A'}}));
}

TEST_F(KeyHooksTest, AfterClickPunctuationAndDigitKeepTheirOwnShift) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down(186), kShift, 1000));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Up(186), kNone, 1100));
  state.MouseClicked = 1;  // the dispatcher left it on for this test
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('3'), kNone, 2000));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Up('3'), kNone, 2100));
  EXPECT_EQ(handler.calls, (std::vector<Call>{{1, 186}, {0, '3'}}));
}

TEST_F(KeyHooksTest, SecondPressWithin56msEndsDeferredModeAndTypesAtOnce) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kNone, 1000));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('B'), kShift, 1030));
  EXPECT_EQ(state.MouseClicked, 0);
  EXPECT_EQ(handler.calls, (std::vector<Call>{{-1, -1}, {0, 1}, {0, 'B'}}));
  // The first key's release now arrives in normal mode: passed on, not typed.
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('A'), kNone, 1100));
  EXPECT_EQ(handler.calls.size(), 3u);
}

TEST_F(KeyHooksTest, FastNonTypingKeyAfterClickStillReachesTheApplication) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kNone, 1000));
  // Esc pressed 20 ms later must not be swallowed.
  EXPECT_FALSE(hooks.OnTypingHookEvent(Down(27), kNone, 1020));
  EXPECT_EQ(handler.calls, (std::vector<Call>{{-1, -1}, {0, 1}, {0, 1}}));
}

TEST_F(KeyHooksTest, CtrlInDeferredModeLeavesIt) {
  hooks.OnLeftButton(0);
  EXPECT_FALSE(hooks.OnTypingHookEvent(Down('C'), kCtrl, 1000));
  EXPECT_EQ(state.MouseClicked, 0);
  EXPECT_TRUE(handler.calls.empty());
}

// Typing went off after a click (and a press taken for its release); typing on
// again meets a letter's release whose press it never saw: it passes, untyped.
TEST_F(KeyHooksTest, TheDeferredModeEndsWithTheTypingHook) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kShift, 1000));
  hooks.EndDeferredMode();
  EXPECT_EQ(state.MouseClicked, 0);
  EXPECT_EQ(state.DeferredShiftLetter, 0);
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('K'), kNone, 2000));
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(KeyHooksTest, MouseHookOnlyCountsHookCodeZero) {
  hooks.OnLeftButton(3);
  EXPECT_EQ(state.MouseClicked, 0);
  hooks.OnLeftButton(0);
  EXPECT_EQ(state.MouseClicked, 1);
}

TEST_F(KeyHooksTest, HotkeyWatchDigitOnlyAfterHotkeyKey) {
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down('3'), kNone));  // nothing pending: passes
  EXPECT_TRUE(handler.calls.empty());

  state.HotkeyPending = true;
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down('3'), kShift));  // Shift+3 passes, keeps pending
  EXPECT_TRUE(state.HotkeyPending);
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down('3'), kNone));
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, '3'}}));

  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down('K'), kNone));  // a letter clears it
  EXPECT_FALSE(state.HotkeyPending);
}

TEST_F(KeyHooksTest, HotkeyWatchKeypadAlwaysAndHotkeyKeys) {
  state.HotkeyKeys = {44, -1000, 162};
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down(103), kNone));
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down(44), kNone));
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down(162), kNone));  // modifier hotkey key passes too
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down(44), kCtrl));   // with Ctrl: untouched
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, 103}, {0, 44}, {0, 162}}));
}

TEST_F(KeyHooksTest, HotkeyWatchKeyUpsKeepPendingOnlyForHotkeyAndDigitKeys) {
  state.HotkeyPending = true;
  hooks.OnHotkeyWatchEvent(Up(44), kNone);
  EXPECT_TRUE(state.HotkeyPending);
  hooks.OnHotkeyWatchEvent(Up('5'), kNone);
  EXPECT_TRUE(state.HotkeyPending);
  hooks.OnHotkeyWatchEvent(KeyboardEvent{1, KeyMessage::kKeyDown, '5', 0}, kNone);
  EXPECT_FALSE(state.HotkeyPending);
}

// A window of the program that converts the keys typed into it has silenced
// the engine: with typing on, keys reach it untouched (also after a click),
// and only the hotkey keys and the digits after them act.
struct SilencedCase {
  const char* name;
  std::vector<KeyboardEvent> events;
  HeldModifiers held;
  std::vector<bool> swallowed;
  std::vector<RecordingHandler::Call> calls;
  bool hotkeyPending = false;  // a hotkey key came just before
};

class SilencedTypingHook : public KeyHooksTest, public ::testing::WithParamInterface<SilencedCase> {};

TEST_P(SilencedTypingHook, PassesKeysOn) {
  const auto& c = GetParam();
  handler.silenced = true;
  state.HotkeyPending = c.hotkeyPending;
  std::vector<bool> swallowed;
  for (const KeyboardEvent& e : c.events) swallowed.push_back(hooks.OnTypingHookEvent(e, c.held, 1000));
  EXPECT_EQ(swallowed, c.swallowed);
  EXPECT_EQ(handler.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    WhileSilenced, SilencedTypingHook,
    ::testing::Values(SilencedCase{"Letter", {Down('A')}, kNone, {false}, {}},
                      SilencedCase{"ShiftLetter", {Down('A')}, kShift, {false}, {}},
                      SilencedCase{"SpaceAndPunctuation", {Down(32), Down(188)}, kNone, {false, false}, {}},
                      SilencedCase{"DigitWithoutHotkey", {Down('3')}, kNone, {false}, {}},
                      SilencedCase{"ArrowTouchesNoWord", {Down(37)}, kNone, {false}, {}},
                      SilencedCase{"HotkeyKey", {Down(44)}, kNone, {true}, {{0, 44}}},
                      SilencedCase{"DigitAfterHotkeyKey", {Down('3')}, kNone, {true}, {{0, '3'}}, true},
                      SilencedCase{"KeypadDigitGoesToTheDispatcher", {Down(101)}, kNone, {true}, {{0, 101}}},
                      SilencedCase{"ReleasesPass", {Up('A'), Up(8)}, kNone, {false, false}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyHooksTest, SilencedKeysAfterAClickAreNotDeferred) {
  handler.silenced = true;
  hooks.OnLeftButton(0);
  EXPECT_FALSE(hooks.OnTypingHookEvent(Down('A'), kNone, 1000));
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('A'), kNone, 1010));
  EXPECT_TRUE(handler.calls.empty());
}

// Keys typed between a hotkey digit and the LFK switch it asked for wait, and
// then go through the hook in place after the switch, in their order.
class HeldKeysTest : public KeyHooksTest {
 protected:
  std::vector<KeyboardEvent> passed_on;
  std::vector<int> PassedVks() const {
    std::vector<int> vks;
    for (const KeyboardEvent& e : passed_on) vks.push_back(e.vk);
    return vks;
  }
  void Release(HookInPlace hook) {
    hooks.ReleaseHeldKeys(hook, 5000, [this](const KeyboardEvent& e) { passed_on.push_back(e); });
  }
};

TEST_F(HeldKeysTest, KeysWaitForTheSwitchThenMeetTheTypingHookInOrder) {
  hooks.HoldKeysForSwitch(1000);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('N'), kNone, 1010));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Up('N'), kNone, 1020));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kShift, 1030));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('C'), kCtrl, 1040));
  EXPECT_TRUE(handler.calls.empty());  // nothing typed while the switch is pending
  EXPECT_EQ(hooks.HeldKeyCount(), 4u);

  Release(HookInPlace::kTyping);
  EXPECT_FALSE(hooks.HoldingKeys());
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, 'N'}, {1, 'A'}}));  // with the Shift they were typed with
  // The release of N and Ctrl+C are not the typing hook's: they reach the application.
  EXPECT_EQ(PassedVks(), (std::vector<int>{'N', 'C'}));
  EXPECT_EQ(passed_on[0].message, KeyMessage::kKeyUp);
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('A'), kNone, 1100));  // no longer held
}

TEST_F(HeldKeysTest, AfterASwitchToTypingOffEveryHeldKeyIsSentOn) {
  hooks.HoldKeysForSwitch(5);
  KeyboardEvent extended{0, KeyMessage::kKeyDown, 0x2E, 0x01, 0x53};  // Delete, an extended key
  for (const KeyboardEvent& e : {Down('T'), Up('T'), extended}) EXPECT_TRUE(hooks.OnTypingHookEvent(e, kNone, 6));
  Release(HookInPlace::kHotkeyWatch);
  EXPECT_TRUE(handler.calls.empty());
  ASSERT_EQ(PassedVks(), (std::vector<int>{'T', 'T', 0x2E}));
  EXPECT_EQ(passed_on[2].scan, 0x53u);
  EXPECT_EQ(passed_on[2].flags, 0x01u);
}

TEST_F(HeldKeysTest, HotkeyWatchHoldsTooAndNoHookSendsAllOn) {
  hooks.HoldKeysForSwitch(0);
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down('K'), kNone, 1));
  Release(HookInPlace::kNone);
  EXPECT_EQ(PassedVks(), (std::vector<int>{'K'}));
}

// A second PrtScr + digit among the held keys asks for the next switch: the keys
// after it wait again instead of meeting the LFK in between.
TEST_F(HeldKeysTest, ASecondSwitchAmongTheHeldKeysHoldsTheRest) {
  class SwitchingHandler : public KeyHandler {
   public:
    KeyHooks* hooks = nullptr;
    std::vector<int> typed;
    void HandleKey(int, int key) override {
      typed.push_back(key);
      if (key == '2') hooks->HoldKeysForSwitch(9000);
    }
    void ResetEngine() override {}
  } switching;
  KeyHooks logic{state, switching};
  switching.hooks = &logic;
  logic.HoldKeysForSwitch(100);
  for (int vk : {'A', '2', 'B', 'C'}) EXPECT_TRUE(logic.OnTypingHookEvent(Down(vk), kNone, 110));
  logic.ReleaseHeldKeys(HookInPlace::kTyping, 200, [](const KeyboardEvent&) { FAIL() << "nothing to send on"; });
  EXPECT_EQ(switching.typed, (std::vector<int>{'A', '2'}));
  EXPECT_TRUE(logic.HoldingKeys());
  EXPECT_EQ(logic.HeldKeyCount(), 2u);
  logic.ReleaseHeldKeys(HookInPlace::kTyping, 9500, nullptr);
  EXPECT_EQ(switching.typed, (std::vector<int>{'A', '2', 'B', 'C'}));
}

// Sending the output can let the hooks run again before it returns (Wine waits
// for its own hook): a key that comes in then waits behind the held ones.
TEST_F(HeldKeysTest, KeysArrivingWhileTheHeldOnesGoWaitBehindThem) {
  class NestingHandler : public KeyHandler {
   public:
    KeyHooks* hooks = nullptr;
    std::vector<int> typed;
    void HandleKey(int, int key) override {
      typed.push_back(key);
      if (key == 'A') {
        EXPECT_TRUE(hooks->OnTypingHookEvent(Down('C'), kNone, 130));
      }
    }
    void ResetEngine() override {}
  } nesting;
  KeyHooks logic{state, nesting};
  nesting.hooks = &logic;
  logic.HoldKeysForSwitch(100);
  for (int vk : {'A', 'B'}) EXPECT_TRUE(logic.OnTypingHookEvent(Down(vk), kNone, 110));
  logic.ReleaseHeldKeys(HookInPlace::kTyping, 120, nullptr);
  EXPECT_EQ(nesting.typed, (std::vector<int>{'A', 'B', 'C'}));
  EXPECT_FALSE(logic.HoldingKeys());
  EXPECT_EQ(logic.HeldKeyCount(), 0u);
}

// A held Shift press never reaches the system's key state: the letters held
// after it are still typed with Shift, and those after its release without.
TEST_F(HeldKeysTest, HeldLettersKeepTheShiftTheyWereTypedWith) {
  hooks.HoldKeysForSwitch(0);
  const KeyboardEvent keys[] = {Down(160), Down('N'), Up('N'), Up(160), Down('A'), Down(162), Down('C')};
  for (const KeyboardEvent& e : keys) EXPECT_TRUE(hooks.OnTypingHookEvent(e, kNone, 1));
  Release(HookInPlace::kTyping);
  EXPECT_EQ(handler.calls, (std::vector<Call>{{1, 'N'}, {0, 'A'}}));  // Ctrl+C is not typed
  EXPECT_EQ(PassedVks(), (std::vector<int>{160, 'N', 160, 162, 'C'}));
  // Once let go, the system's key state counts again.
  handler.calls.clear();
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('B'), kShift, 2));
  EXPECT_EQ(handler.calls, (std::vector<Call>{{1, 'B'}}));
}

// The owner lets the keys go once the hold has expired; an expired hold takes
// no key after them, so nothing typed later overtakes them.
TEST_F(HeldKeysTest, TheKeyboardIsNeverKeptLongerThanTheLimits) {
  // Waiting for the switch to begin: long, as a stream of keys can delay it.
  hooks.HoldKeysForSwitch(1000);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kNone, 1000 + KeyHooks::kMaxWaitForSwitchMs));
  EXPECT_FALSE(hooks.HoldExpired(1000 + KeyHooks::kMaxWaitForSwitchMs));
  EXPECT_TRUE(hooks.HoldExpired(1001 + KeyHooks::kMaxWaitForSwitchMs));
  Release(HookInPlace::kTyping);
  EXPECT_FALSE(hooks.HoldingKeys());
  EXPECT_EQ(hooks.HeldKeyCount(), 0u);
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, 'A'}}));
  EXPECT_FALSE(hooks.HoldExpired(1002 + KeyHooks::kMaxWaitForSwitchMs));

  // Once the switch runs, a short while: an error box it shows gets the keys.
  handler.calls.clear();
  hooks.HoldKeysForSwitch(50000);
  hooks.SwitchStarting(60000);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kNone, 60000 + KeyHooks::kMaxHoldMs));
  EXPECT_TRUE(hooks.HoldExpired(60001 + KeyHooks::kMaxHoldMs));
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('A'), kNone, 60001 + KeyHooks::kMaxHoldMs))
      << "not held behind an expired hold";
  EXPECT_EQ(hooks.HeldKeyCount(), 1u) << "the owner lets the held ones go first";
  Release(HookInPlace::kTyping);

  hooks.HoldKeysForSwitch(0);
  for (std::size_t i = 0; i < KeyHooks::kMaxHeldKeys; ++i) ASSERT_TRUE(hooks.OnTypingHookEvent(Down('B'), kNone, 1));
  EXPECT_TRUE(hooks.HoldExpired(1));
  EXPECT_FALSE(hooks.OnTypingHookEvent(Up('B'), kNone, 1));
}

// Held keys go to the window they were typed in: a press typed in a window no
// longer in front is dropped and counted, and its release goes on untouched.
TEST_F(HeldKeysTest, PressesWhoseWindowLeftTheFrontAreDropped) {
  std::uintptr_t front = 501;
  hooks.SetWindowInFront([&front] { return front; });
  hooks.HoldKeysForSwitch(0);
  for (const KeyboardEvent& e : {Down('A'), Up('A')}) EXPECT_TRUE(hooks.OnTypingHookEvent(e, kNone, 1));
  front = 502;
  for (const KeyboardEvent& e : {Down('B'), Up('B')}) EXPECT_TRUE(hooks.OnTypingHookEvent(e, kNone, 2));
  const std::size_t dropped = hooks.ReleaseHeldKeys(
      HookInPlace::kTyping, 3, [this](const KeyboardEvent& e) { passed_on.push_back(e); },
      [&front](std::uintptr_t window) { return window == front; });
  EXPECT_EQ(dropped, 1u);
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, 'B'}})) << "B was typed in the window in front";
  ASSERT_EQ(PassedVks(), (std::vector<int>{'A', 'B'})) << "the releases, as the typing hook lets them pass";
  EXPECT_EQ(passed_on[0].message, KeyMessage::kKeyUp);
  EXPECT_EQ(passed_on[1].message, KeyMessage::kKeyUp);
  EXPECT_FALSE(hooks.HoldingKeys());
}

TEST_F(HeldKeysTest, OwnInjectedKeysAndOtherHookCodesAreNeverHeld) {
  hooks.HoldKeysForSwitch(0);
  EXPECT_FALSE(hooks.OnTypingHookEvent(KeyboardEvent{0, KeyMessage::kKeyDown, 'A', 0x10}, kNone, 1));
  EXPECT_FALSE(hooks.OnTypingHookEvent(KeyboardEvent{3, KeyMessage::kKeyDown, 'A', 0}, kNone, 1));
  EXPECT_EQ(hooks.HeldKeyCount(), 0u);
  EXPECT_TRUE(hooks.HoldingKeys());
}

}  // namespace
}  // namespace kovira
