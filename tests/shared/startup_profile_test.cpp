/*
 * Checks the record of startup steps: what is measured, how steps nest and what the log says.
 * Begin turns recording on; after that a Step adds an entry when it is made and completes it when
 * it leaves its scope, while a Mark adds a single point at the current depth. LogText turns the
 * entries into text and WriteLog stores that text through the file service. The entries outlive a
 * single test, so the fixture resets them after each one.
 */
#include "shared/startup_profile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shared/service.h"
#include "shared/testing/fake_files.h"

namespace kovira {
namespace {

namespace profile = startup_profile;
using testing::MemoryFileSystem;

class StartupProfileTest : public ::testing::Test {
 protected:
  // Without this reset, a test that called Begin would leave recording on for the test that
  // expects it off.
  void TearDown() override { profile::Reset(); }
};

TEST_F(StartupProfileTest, OffByDefaultRecordsNothingAndWritesNoFile) {
  MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  {
    // Begin has not been called, so the steps and the mark must leave no entry.
    const profile::Step step("load");
    const profile::Step form("form load: ", u"kvset");
    profile::Mark("shown");
  }
  profile::WriteLog(u"C:\\Kovira-startup-profile.txt");
  EXPECT_FALSE(profile::Enabled());
  EXPECT_TRUE(profile::Entries().empty());
  EXPECT_TRUE(files.files.empty());
}

// An entry takes its place when its step begins, not when it ends: "load" closes after "form load:
// kvAllXmls" but stands before it.
TEST_F(StartupProfileTest, StepsNestInTheOrderTheyBeganWithTheirDurations) {
  profile::Begin(12.5);
  {
    const profile::Step load("load");
    { const profile::Step form("form load: ", u"kvAllXmls"); }
    profile::Mark("inside");
  }
  profile::Mark("message loop");
  const auto& e = profile::Entries();
  ASSERT_EQ(e.size(), 4u);
  const struct {
    const char* name;
    int depth;
  } expected[] = {{"load", 0}, {"form load: kvAllXmls", 1}, {"inside", 1}, {"message loop", 0}};
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].name, expected[i].name) << i;
    EXPECT_EQ(e[i].depth, expected[i].depth) << i;
    if (i > 0) {
      // Equal times are accepted, since two entries may fall on the same clock reading.
      EXPECT_GE(e[i].startMs, e[i - 1].startMs) << i;
    }
  }
  EXPECT_GE(e[0].durationMs, e[1].durationMs);
  // The inner step must end within the outer one; 0.001 ms allows for rounding in the sum.
  EXPECT_LE(e[1].startMs + e[1].durationMs, e[0].startMs + e[0].durationMs + 0.001);
}

TEST_F(StartupProfileTest, AStepLeftByAnExceptionStillGetsItsDuration) {
  profile::Begin();
  try {
    // Unwinding destroys this step, and that closes it.
    const profile::Step failing("failing step");
    throw std::runtime_error("load error");
  } catch (const std::runtime_error&) {
  }
  profile::Mark("after");
  ASSERT_EQ(profile::Entries().size(), 2u);
  EXPECT_EQ(profile::Entries()[1].depth, 0);  // the nesting was undone
}

TEST_F(StartupProfileTest, TheLogHasOneLinePerEntryIndentedByDepth) {
  MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  profile::Begin(250);
  {
    const profile::Step load("load");
    profile::Mark("hook");
  }
  profile::WriteLog(u"C:\\Kovira-startup-profile.txt");
  const auto bytes = files.Get(u"C:\\Kovira-startup-profile.txt");
  ASSERT_TRUE(bytes.has_value());
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_EQ(text, profile::LogText());
  EXPECT_NE(text.find("had run 250.0 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("  load\r\n"), std::string::npos) << text;
  // Each depth adds two blanks: "load" at depth 0 has two before it and "hook" at depth 1 has
  // four.
  EXPECT_NE(text.find("    hook\r\n"), std::string::npos) << text;
}

TEST_F(StartupProfileTest, AFailedWriteIsQuiet) {
  MemoryFileSystem inner;
  testing::FaultyFileSystem files(inner);
  // The write fails at its last stage, when the new file should take the place of the old.
  files.fail_replace = true;
  ScopedService<FileSystem> use(files);
  profile::Begin();
  profile::Mark("x");
  EXPECT_NO_THROW(profile::WriteLog(u"C:\\Kovira-startup-profile.txt"));
}

}  // namespace
}  // namespace kovira
