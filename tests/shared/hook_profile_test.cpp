#include "shared/hook_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/service.h"
#include "shared/testing/fake_files.h"

namespace kovira {
namespace {

using hook_profile::Recorder;
using hook_profile::Sample;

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
  recorder.Enable(1000000, 3);
  for (std::uint32_t ms = 1; ms <= 5; ++ms) recorder.Record(KeyAt(ms));
  ASSERT_EQ(recorder.Count(), 3u);
  EXPECT_EQ(recorder.At(0).eventTimeMs, 3u);
  EXPECT_EQ(recorder.At(2).eventTimeMs, 5u);
}

TEST(HookProfile, TheLogGivesCounterTimesInMicroseconds) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  Recorder recorder;
  recorder.Enable(10000000, 4);  // a 10 MHz counter: 10 counts per microsecond
  recorder.Record(KeyAt(7));
  recorder.WriteLog(u"C:\\Kovira-hook-profile.txt");
  const auto bytes = files.Get(u"C:\\Kovira-hook-profile.txt");
  ASSERT_TRUE(bytes.has_value());
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("\r\n7 8 700 725 65 256 0 1\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace kovira
