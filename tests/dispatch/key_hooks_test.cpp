/*
 * Drives the two keyboard hooks and the mouse hook with made-up events and checks two results:
 * whether the hook swallowed the event (true) or let it pass, and what it handed to the handler.
 * The hooks, their shared state and a recording handler live in one fixture, so each test starts
 * from fresh state. A parameterised table covers single events in normal mode. The later tests
 * send sequences, where a click, a press time or a pending hotkey set by one step changes the
 * outcome of the next, so their steps cannot be reordered.
 */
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
  // Stored in the same list as the keys, so a test can check that a reset came before or after a
  // given key; -1 is no key code, which keeps the two apart.
  void ResetEngine() override { calls.push_back({-1, -1}); }
  struct Call {
    int shift, key;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
};

constexpr HeldModifiers kNone{};
// The first member is Ctrl and the second is Shift; swapping them would silently change which rule
// each case exercises.
constexpr HeldModifiers kShift{false, true};
constexpr HeldModifiers kCtrl{true, false};

KeyboardEvent Down(int vk) { return {0, KeyMessage::kKeyDown, vk, 0}; }
// 0x80 is the flag bit Windows sets on a key release in low-level hook data.
KeyboardEvent Up(int vk) { return {0, KeyMessage::kKeyUp, vk, 0x80}; }

class KeyHooksTest : public ::testing::Test {
 protected:
  KeyHookState state;
  RecordingHandler handler;
  // Must stay declared after state and handler, because members are initialised in declaration
  // order and the hooks are built from both.
  KeyHooks hooks{state, handler};
  using Call = RecordingHandler::Call;
};

struct TypingCase {
  const char* name;
  KeyboardEvent event;
  HeldModifiers held;
  // True means the application never sees the key. This is independent of calls: Tab, for example,
  // is dispatched as {0, 9} and still passes.
  bool swallowed;
  // Expected handler calls in order; empty means nothing was dispatched. {0, 1} is the mark that
  // breaks the typing context, not a typed key.
  std::vector<RecordingHandler::Call> calls;
};

class TypingHookTable : public KeyHooksTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingHookTable, ClassifiesKey) {
  const auto& c = GetParam();
  state.HotkeyKeys = {44, 20, 162};  // PrtScr, CapsLock, left Ctrl
  // No click came first, so the event is judged in normal mode and the time of 1000 has no earlier
  // press to be compared with.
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
        TypingCase{"BackspacePressNotDispatched", Down(8), kNone, false, {{0, 1}}},
        TypingCase{"BackspaceReleaseBreaks", Up(8), kNone, false, {{0, 1}}},
        TypingCase{"LetterReleasePasses", Up('A'), kNone, false, {}},
        TypingCase{"InjectedPassesUntouched", KeyboardEvent{0, KeyMessage::kKeyDown, 'A', 0x10}, kNone, false, {}},
        TypingCase{"HookCodeNotZero", KeyboardEvent{1, KeyMessage::kKeyDown, 'A', 0}, kNone, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyHooksTest, AfterClickLetterIsTakenOnReleaseWithShiftFromPress) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kShift, 1000));
  // The press is swallowed but only remembered; the handler hears of the key when its release
  // arrives.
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
  // The second key yields shift 0, which shows that the Shift remembered for the first press is
  // not carried over to the next.
  EXPECT_EQ(handler.calls, (std::vector<Call>{{1, 186}, {0, '3'}}));
}

TEST_F(KeyHooksTest, SecondPressWithin56msEndsDeferredModeAndTypesAtOnce) {
  hooks.OnLeftButton(0);
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('A'), kNone, 1000));
  EXPECT_TRUE(hooks.OnTypingHookEvent(Down('B'), kShift, 1030));
  EXPECT_EQ(state.MouseClicked, 0);
  // The presses are 30 ms apart, under the 56 ms limit. Leaving deferred mode gives a reset and a
  // context break, and 'A' is dropped. 'B' then follows at once, expected with shift 0 although
  // Shift is held.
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
  // The reset and first break come from leaving deferred mode, as with a fast letter; the second
  // break is Esc's own, handled as in normal mode.
  EXPECT_EQ(handler.calls, (std::vector<Call>{{-1, -1}, {0, 1}, {0, 1}}));
}

TEST_F(KeyHooksTest, CtrlInDeferredModeLeavesIt) {
  hooks.OnLeftButton(0);
  EXPECT_FALSE(hooks.OnTypingHookEvent(Down('C'), kCtrl, 1000));
  EXPECT_EQ(state.MouseClicked, 0);
  // Unlike a fast second press, Ctrl ends the mode without a reset or a break.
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
  // A single call: Shift+3 passed without being dispatched, so only the plain digit was recorded.
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, '3'}}));

  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down('K'), kNone));  // a letter clears it
  EXPECT_FALSE(state.HotkeyPending);
}

TEST_F(KeyHooksTest, HotkeyWatchKeypadAlwaysAndHotkeyKeys) {
  // The middle slot holds a value that matches none of the keys sent below.
  state.HotkeyKeys = {44, -1000, 162};
  // Keypad 7 is taken although this test never sets HotkeyPending, which the top-row digits need.
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down(103), kNone));
  EXPECT_TRUE(hooks.OnHotkeyWatchEvent(Down(44), kNone));
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down(162), kNone));  // modifier hotkey key passes too
  EXPECT_FALSE(hooks.OnHotkeyWatchEvent(Down(44), kCtrl));   // with Ctrl: untouched
  // Four events give three calls: 162 is dispatched even though it passes, while 44 with Ctrl is
  // not dispatched at all.
  EXPECT_EQ(handler.calls, (std::vector<Call>{{0, 103}, {0, 44}, {0, 162}}));
}

TEST_F(KeyHooksTest, HotkeyWatchKeyUpsKeepPendingOnlyForHotkeyAndDigitKeys) {
  state.HotkeyPending = true;
  hooks.OnHotkeyWatchEvent(Up(44), kNone);
  EXPECT_TRUE(state.HotkeyPending);
  hooks.OnHotkeyWatchEvent(Up('5'), kNone);
  EXPECT_TRUE(state.HotkeyPending);
  // A nonzero hook code clears the flag even for a digit key. It has to come last, since the two
  // checks before it need the flag still set.
  hooks.OnHotkeyWatchEvent(KeyboardEvent{1, KeyMessage::kKeyDown, '5', 0}, kNone);
  EXPECT_FALSE(state.HotkeyPending);
}

}  // namespace
}  // namespace kovira
