/*
 * Checks how text output becomes batches of key-down and key-up events. A recorder keeps each
 * batch and can replay them all onto a starting text, so tests compare both the exact events and
 * the text they leave behind. Some tests call KeyEventOutput directly, while others put an Engine
 * in front of it to cover suppressed output and whole typed words.
 */
#include "engine/key_events.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_keymap.h"
#include "engine/xml_matcher.h"
#include "test_keymaps.h"

namespace kovira {
namespace {

using testing::KeyEventRecorder;

// One backspace is two events, down and up, and a batch holds at most 30. So 15 backspaces fill
// one batch, and 16 make 32 events, sent as 30 and 2.
struct BatchCase {
  int backspaces;
  std::vector<std::size_t> batches;
};

class BackspaceBatches : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BackspaceBatches, GoOutInBlocksOfThirtyEvents) {
  KeyEventRecorder recorder;
  KeyEventOutput output(recorder);
  output.OutputText(GetParam().backspaces, u"");
  EXPECT_EQ(recorder.BatchSizes(), GetParam().batches);
  for (const auto& batch : recorder.Batches()) {
    for (std::size_t i = 0; i < batch.size(); ++i) {
      EXPECT_EQ(batch[i].vk, KeyEvent::kVkBack);
      EXPECT_EQ(batch[i].scan, 0);
      // Thirty is even, so no down/up pair is split between batches and even positions are
      // key-downs.
      EXPECT_EQ(batch[i].flags, (i % 2 == 0) ? 0u : KeyEvent::kKeyUp) << "each batch starts with a key-down";
    }
  }
  // Fifty characters outlast the largest case, 46, so the length left over shows exactly how many
  // were erased.
  EXPECT_EQ(recorder.ApplyTo(std::u16string(50, u'x')).size(), 50u - GetParam().backspaces);
}

INSTANTIATE_TEST_SUITE_P(Counts, BackspaceBatches,
                         ::testing::Values(BatchCase{0, {}}, BatchCase{1, {2}}, BatchCase{15, {30}},
                                           BatchCase{16, {30, 2}}, BatchCase{30, {30, 30}}, BatchCase{45, {30, 30, 30}},
                                           BatchCase{46, {30, 30, 30, 2}}));

TEST(KeyEventOutput, EachUnitIsOneUnicodePairAfterTheBackspaces) {
  KeyEventRecorder recorder;
  KeyEventOutput output(recorder);
  output.OutputText(1, u"\u0B95\u0BCD\U0001F600");
  const auto& batches = recorder.Batches();
  ASSERT_EQ(batches.size(), 5u);  // backspace pair, then four units
  EXPECT_EQ(batches[0].size(), 2u);
  const char16_t units[] = {0x0B95, 0x0BCD, 0xD83D, 0xDE00};  // the emoji as its two surrogates
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(batches[i + 1].size(), 2u);
    EXPECT_EQ(batches[i + 1][0], (KeyEvent{0, units[i], KeyEvent::kUnicode}));
    EXPECT_EQ(batches[i + 1][1], (KeyEvent{0, units[i], KeyEvent::kUnicode | KeyEvent::kKeyUp}));
  }
  EXPECT_EQ(recorder.ApplyTo(u"ab"), u"a\u0B95\u0BCD\U0001F600");
}

TEST(KeyEventOutput, NothingForNothing) {
  KeyEventRecorder recorder;
  KeyEventOutput output(recorder);
  output.OutputText(0, u"");
  // A negative backspace count acts as zero and does not send an empty batch.
  output.OutputText(-4, u"");
  EXPECT_TRUE(recorder.Batches().empty());
}

TEST(KeyEventOutput, AsciiKeyIsOneKeyDown) {
  KeyEventRecorder recorder;
  KeyEventOutput output(recorder);
  output.SendAsciiKey(u' ');
  output.SendAsciiKey(u'\u0B95');  // never prepared
  ASSERT_EQ(recorder.Batches().size(), 1u);
  EXPECT_EQ(recorder.Batches()[0], (std::vector<KeyEvent>{{0, 32, KeyEvent::kUnicode}}));
}

TEST(KeyEventOutput, OutputModeTwoSendsNothing) {
  KeyEventRecorder recorder;
  KeyEventOutput sink(recorder);
  Engine engine(&sink);
  // The mode belongs to the engine: the sink stays attached, and the engine holds back text, ASCII
  // keys and word changes alike.
  engine.SetOutputMode(kOutputSuppressed);
  engine.OutputText(45, u"abc");
  engine.SendAsciiKey(u' ');
  engine.ChangeWord(0, u"x");
  EXPECT_TRUE(recorder.Batches().empty());
  engine.SetOutputMode(kOutputNormal);
  engine.OutputText(0, u"a");
  EXPECT_EQ(recorder.Batches().size(), 1u);
}

class ThrowingSender : public KeyEventSender {
 public:
  void Send(std::span<const KeyEvent>) override {
    // Only the second call throws, so later calls show whether output recovers.
    if (++calls == 2) throw std::runtime_error("send failed");
  }
  int calls = 0;
};

TEST(KeyEventOutput, AFailureDropsTheRestOfThatCall) {
  ThrowingSender sender;
  KeyEventOutput output(sender);
  // 'a' is sent, 'b' throws, and 'c' and 'd' are not tried, which leaves the count at 2. The
  // exception stays inside OutputText, and the next call sends as usual.
  EXPECT_NO_THROW(output.OutputText(0, u"abcd"));
  EXPECT_EQ(sender.calls, 2);
  EXPECT_NO_THROW(output.OutputText(0, u"e"));
  EXPECT_EQ(sender.calls, 3);
}

}  // namespace
}  // namespace kovira

namespace kovira {
namespace {

// The key events a target application receives give the same text as the
// engine's own account of the screen.
TEST(KeyEventOutput, EventsGiveTheTextOfTheWord) {
  testing::KeyEventRecorder recorder;
  KeyEventOutput sink(recorder);
  Engine engine(&sink);
  engine.SelectScript(1);
  // The script must be selected first, because the keymap is built from engine.Script().
  engine.Xml().SetKeymap(BuildXmlKeymap(testing::HindiKeymapText(), engine.Script()));
  // Characters taken back while typing are recorded as backspaces, so a wrong count would eat into
  // the "> " prefix or leave a stray letter. In "kt" the virama joins the two consonants.
  testing::Typist(engine).Type(u"kha kt khA");
  EXPECT_EQ(recorder.ApplyTo(u"> "), u"> \u0916 \u0915\u094D\u0924 \u0916\u093E");
}

}  // namespace
}  // namespace kovira
