// The key side's output queue: what the hook calls queue goes out in order,
// what is queued while it goes follows it, and the modifiers queued to be sent
// on count for the keys after them.
#include "shell/key_output_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program/testing/fake_program_platform.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"

namespace kovira::shell::testing {
namespace {

// Everything the application receives, in one list: texts as "text:<bs>:<text>",
// ASCII keys as "ascii:<c>", keys sent on as "on:<vk>" and pulses as "pulse:<vk>".
struct Application final : OutputSink {
  std::vector<std::string> got;
  std::function<void()> during_next_text;
  void OutputText(int backspaces, std::u16string_view text) override {
    got.push_back("text:" + std::to_string(backspaces) + ":" + std::string(text.begin(), text.end()));
    // The callback is moved into a local before it runs. It therefore runs for one text only, and
    // stays alive while running even if it sets during_next_text again.
    std::function<void()> run;
    run.swap(during_next_text);
    if (run) run();
  }
  void SendAsciiKey(char16_t code) override { got.push_back(std::string("ascii:") + static_cast<char>(code)); }
};

KeyboardEvent Press(int vk) { return {0, KeyMessage::kKeyDown, vk, 0}; }
KeyboardEvent Release(int vk) { return {0, KeyMessage::kKeyUp, vk, 0x80}; }

class KeyOutputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keys sent on go through the platform and texts through the sink. Writing both into app.got
    // lets a test compare their order with each other.
    platform.keyOnSent = [this](const KeyboardEvent& e) { app.got.push_back("on:" + std::to_string(e.vk)); };
  }
  void SendAll() { queue.SendAll(app, platform); }

  KeyOutputQueue queue;
  Application app;
  program::testing::FakeTypingPlatform platform;
};

TEST_F(KeyOutputQueueTest, EverythingQueuedGoesInItsOrder) {
  EXPECT_FALSE(queue.Pending());
  queue.OutputText(0, u"ab");
  queue.AddKeyOn(Press(13));
  queue.SendAsciiKey(u' ');
  queue.OutputText(2, u"c");
  EXPECT_TRUE(queue.Pending());
  EXPECT_TRUE(app.got.empty()) << "nothing goes before it is sent";
  // OutputsSent counts what has gone out, not what was queued: still 0 here with four entries
  // waiting, and 4 after the send.
  EXPECT_EQ(queue.OutputsSent(), 0u);
  SendAll();
  EXPECT_EQ(app.got, (std::vector<std::string>{"text:0:ab", "on:13", "ascii: ", "text:2:c"}));
  EXPECT_EQ(queue.OutputsSent(), 4u);
  EXPECT_FALSE(queue.Pending());
  SendAll();
  EXPECT_EQ(app.got.size(), 4u) << "sent once";
}

TEST_F(KeyOutputQueueTest, WhatIsQueuedWhileItGoesFollowsIt) {
  queue.OutputText(0, u"a");
  queue.OutputText(0, u"b");
  // Runs while "a" is being delivered and "b" still waits. The two entries added here must land
  // behind "b", although they are queued before "b" has gone out.
  app.during_next_text = [&] {
    EXPECT_TRUE(queue.Pending()) << "output is still going";
    EXPECT_TRUE(queue.Sending());
    queue.OutputText(0, u"c");
    queue.AddKeyOn(Press(13));
    SendAll();  // inside the send: nothing, the outer call takes it
    // Only "a" has arrived, recorded just before this callback ran. A nested send that did deliver
    // would put "b" in the list here, in the middle of the output of "a".
    EXPECT_EQ(app.got.size(), 1u);
  };
  SendAll();
  EXPECT_EQ(app.got, (std::vector<std::string>{"text:0:a", "text:0:b", "text:0:c", "on:13"}));
  EXPECT_FALSE(queue.Pending());
}

TEST_F(KeyOutputQueueTest, APulseThatFailsIsReportedAndTheRestStillGoes) {
  kovira::testing::FakeMessageBox boxes;
  // Puts the fake in place of the real message box for this scope, so the failure's report is
  // recorded and does not wait for an answer.
  ScopedService<MessageBoxService> use(boxes);
  platform.pulseFails = true;
  queue.AddPulse(18);
  queue.AddKeyOn(Press(164));
  SendAll();
  // The failed pulse leaves no entry, and the key queued behind it is still sent.
  EXPECT_EQ(app.got, (std::vector<std::string>{"on:164"}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"WPT-Trans"), std::u16string::npos);
}

struct ModifierCase {
  const char* name;
  std::vector<KeyboardEvent> queued;
  HeldModifiers system;  // as the system's key state has them
  HeldModifiers expected;
};

class KeyOutputQueueModifiers : public KeyOutputQueueTest, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(KeyOutputQueueModifiers, CountForTheKeysAfterThemUntilSent) {
  const ModifierCase& c = GetParam();
  for (const KeyboardEvent& e : c.queued) queue.AddKeyOn(e);
  // The queued presses and releases are laid over the given system state in their order. This lets
  // a key be judged by modifiers that the system has not seen yet.
  const HeldModifiers after = queue.AfterQueuedModifiers(c.system);
  EXPECT_EQ(after.ctrl_alt_win, c.expected.ctrl_alt_win);
  EXPECT_EQ(after.shift, c.expected.shift);
  EXPECT_EQ(after.hotkey_flags, c.expected.hotkey_flags);
  SendAll();
  // The same system state is passed again, so getting it back unchanged shows that sent modifiers
  // are no longer laid over it. Otherwise a modifier would go on counting after the system had its
  // own record of it.
  const HeldModifiers sent = queue.AfterQueuedModifiers(c.system);
  EXPECT_EQ(sent.hotkey_flags, c.system.hotkey_flags) << "once sent, the system's state has them";
  EXPECT_EQ(sent.ctrl_alt_win, c.system.ctrl_alt_win);
}

// The third number uses the hotkey flag bits, Alt 1, Ctrl 2, Shift 4. With Ctrl held (2), a queued
// Alt press gives 2 + 1 = 3; with both held (3), a queued Ctrl release leaves 1. A press followed
// by its own release cancels out, and a plain letter changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyOutputQueueModifiers,
    ::testing::Values(ModifierCase{"none", {Press('A')}, {false, true, 4}, {false, true, 4}},
                      ModifierCase{"ctrlAlt", {Press(162), Press(164)}, {}, {true, false, 3}},
                      ModifierCase{"shiftReleased", {Release(160)}, {false, true, 4}, {false, false, 0}},
                      ModifierCase{"winThenReleased", {Press(91), Release(91)}, {}, {false, false, 0}},
                      ModifierCase{"altOverCtrlHeld", {Press(18)}, {true, false, 2}, {true, false, 3}},
                      ModifierCase{"ctrlReleasedAltHeld", {Release(17)}, {true, false, 3}, {true, false, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovira::shell::testing
