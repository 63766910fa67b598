/*
 * Checks the recorder that keeps timing samples of keyboard hook calls and writes them out as a
 * text log. A recorder keeps samples only once it is enabled with a counter frequency, a counter
 * function and a ring size. Most tests build their own recorder and hand it finished samples,
 * while the test of timed parts uses the shared one from Program(), whose current sample receives
 * the times. The last tests follow key numbers and output marks, which link output sent later to
 * the key it came from.
 */
#include "shared/hook_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/service.h"
#include "shared/testing/fake_files.h"

namespace kovira {
namespace {

using hook_profile::Recorder;
using hook_profile::Sample;

// Derives all times from one number, so a sample can be recognised by it: 7 gives event time 7,
// entry tick 8 and counts 7000 to 7250.
Sample KeyAt(std::uint32_t ms) {
  Sample s;
  s.eventTimeMs = ms;
  s.entryTickMs = ms + 1;
  s.entryCount = 1000 * ms;
  s.exitCount = 1000 * ms + 250;
  s.vk = 0x41;
  s.message = 0x100;
  s.swallowed = true;
  return s;
}

TEST(HookProfile, OffByDefaultKeepsNothingAndWritesNoFile) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  Recorder recorder;
  recorder.Record(KeyAt(1));
  EXPECT_EQ(recorder.Count(), 0u);
  recorder.WriteLog(u"C:\\Kovira-hook-profile.txt");
  EXPECT_FALSE(files.Get(u"C:\\Kovira-hook-profile.txt").has_value());
}

TEST(HookProfile, AFullRingKeepsTheNewestSamplesOldestFirst) {
  Recorder recorder;
  // The counter function may be null here because the samples bring their own counts. With room
  // for 3, samples 4 and 5 push out 1 and 2, so At(0) is 3 and At(2) is 5.
  recorder.Enable(1000000, nullptr, 3);
  for (std::uint32_t ms = 1; ms <= 5; ++ms) recorder.Record(KeyAt(ms));
  ASSERT_EQ(recorder.Count(), 3u);
  EXPECT_EQ(recorder.At(0).eventTimeMs, 3u);
  EXPECT_EQ(recorder.At(2).eventTimeMs, 5u);
}

TEST(HookProfile, TheLogGivesCounterTimesInMicroseconds) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  Recorder recorder;
  recorder.Enable(10000000, nullptr, 4);  // a 10 MHz counter: 10 counts per microsecond
  Sample key = KeyAt(7);
  key.partCounts[static_cast<std::size_t>(hook_profile::Part::kSend)] = 120;
  key.scan = 0x0B85;
  key.extraInfo = 0x4B700001u;
  key.foregroundOurs = true;
  key.key = 42;
  recorder.Record(key);
  recorder.WriteLog(u"C:\\Kovira-hook-profile.txt");
  const auto bytes = files.Get(u"C:\\Kovira-hook-profile.txt");
  ASSERT_TRUE(bytes.has_value());
  const std::string text(bytes->begin(), bytes->end());
  // At 10 counts per microsecond 7000, 7250 and 120 become 700, 725 and 12; scan and extraInfo are
  // written in decimal. The line breaks at both ends of the search text make it match a whole
  // line, not part of a longer one.
  EXPECT_NE(text.find("\r\n7 8 700 725 65 256 0 1 0 0 12 0 2949 1265631233 1 42\r\n"), std::string::npos) << text;
}

// Time moves only when a test adds to this counter, so the timed parts come out exact.
std::int64_t g_counter = 0;
std::int64_t FakeCounter() noexcept { return g_counter; }

// A hook call runs again inside its own SendInput: each part goes to the call it
// was timed in, and a part timed outside any call goes nowhere.
TEST(HookProfile, PartsGoToTheCallTheyWereTimedIn) {
  Recorder& recorder = hook_profile::Program();
  recorder.Enable(1000000, FakeCounter, 8);
  Sample outer;
  Sample inner;
  {
    hook_profile::PartTiming nowhere(hook_profile::Part::kModifiers);
    g_counter += 5;
  }
  // SetCurrent hands back the sample it replaces. Each caller must put that one back, innermost
  // first, or later parts would go to the wrong call.
  Sample* before = recorder.SetCurrent(&outer);
  {
    hook_profile::PartTiming send(hook_profile::Part::kSend);
    g_counter += 100;
    Sample* around = recorder.SetCurrent(&inner);
    {
      hook_profile::PartTiming take(hook_profile::Part::kTakeState);
      g_counter += 3;
    }
    recorder.SetCurrent(around);
    g_counter += 10;
  }
  recorder.SetCurrent(before);
  // 100 + 3 + 10: the outer part keeps running through the nested call, so the inner 3 counts here
  // too, but under kSend and not under kTakeState.
  EXPECT_EQ(outer.partCounts[static_cast<std::size_t>(hook_profile::Part::kSend)], 113);
  EXPECT_EQ(outer.partCounts[static_cast<std::size_t>(hook_profile::Part::kTakeState)], 0);
  EXPECT_EQ(inner.partCounts[static_cast<std::size_t>(hook_profile::Part::kTakeState)], 3);
  EXPECT_EQ(inner.partCounts[static_cast<std::size_t>(hook_profile::Part::kSend)], 0);
  EXPECT_EQ(recorder.Current(), nullptr);
}

TEST(HookProfile, OutputMarksAreNeverZeroAndDiffer) {
  Recorder recorder;
  const std::uint32_t first = recorder.NextOutputMark();
  const std::uint32_t second = recorder.NextOutputMark();
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
}

// The output of a key is sent after its hook call has returned: each mark tells
// which pressed key its output came of, also after the marks have wrapped round.
TEST(HookProfile, EachMarkTellsTheKeyItsOutputCameOf) {
  Recorder recorder;
  recorder.Enable(1000000, nullptr, 4);
  const std::uint32_t a = recorder.NextKeyNumber();
  const std::uint32_t b = recorder.NextKeyNumber();
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  recorder.SetOutputOrigin(a);
  const std::uint32_t ofA = recorder.NextOutputMark();
  recorder.SetOutputOrigin(b);
  const std::uint32_t ofB = recorder.NextOutputMark();
  EXPECT_EQ(recorder.OriginOfMark(ofA), a);
  EXPECT_EQ(recorder.OriginOfMark(ofB), b);
  EXPECT_EQ(recorder.OriginOfMark(0), 0u) << "not a mark";
  // Takes 1048575 marks, one fewer than 2 to the power of 20, so the next mark is the one that
  // meets ofB again. The origin is changed before it is taken, which shows that the old entry for
  // b is replaced.
  for (std::uint32_t i = 0; i + 1 < (1u << 20); ++i) recorder.NextOutputMark();
  recorder.SetOutputOrigin(a);
  const std::uint32_t wrapped = recorder.NextOutputMark();
  EXPECT_EQ(wrapped, ofB) << "the marks wrap round";
  EXPECT_EQ(recorder.OriginOfMark(wrapped), a) << "the latest origin of that mark";
}

TEST(HookProfile, TheKeyOfTheCallBeingTimed) {
  Recorder recorder;
  EXPECT_EQ(recorder.CurrentKey(), 0u);
  Sample key;
  key.key = 7;
  recorder.SetCurrent(&key);
  EXPECT_EQ(recorder.CurrentKey(), 7u);
  // The recorder holds a pointer to the local sample, so it is cleared before the sample goes.
  recorder.SetCurrent(nullptr);
}

}  // namespace
}  // namespace kovira
