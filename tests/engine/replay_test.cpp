#include "replay.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kovira {
namespace {

const std::string kFixtureData = KOVIRA_ENGINE_FIXTURES "/Kuvo";
constexpr const char* kLfk = "Hindi-Unicode-TestPhonetic";

struct ReplayRun {
  int code;
  std::string out;
  std::string err;
};

ReplayRun Replay(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunReplay(args, kFixtureData, out, err);
  return {code, out.str(), err.str()};
}

TEST(Replay, OneLinePerKeyString) {
  const ReplayRun run = Replay({kLfk, "kh", "kha kt", "", "//"});
  EXPECT_EQ(run.code, kReplayOk);
  EXPECT_EQ(run.out, "ख\nख क्त\n\n\\x0A\n");
  EXPECT_EQ(run.err, "");
}

TEST(Replay, EachArgumentStartsAFreshWord) { EXPECT_EQ(Replay({kLfk, "k", "h"}).out, "क\nह\n"); }

TEST(Replay, Events) {
  const ReplayRun run = Replay({"--events", kLfk, "k "});
  EXPECT_EQ(run.out, "क \n  OutputText(0, \"क्\")\n  OutputText(1, \"\")\n  SendAsciiKey(\" \")\n");
}

TEST(Replay, KeysAfterTheEndOfOptionsMayBeginWithDashes) {
  // "--" after the end of options is a key string (its keys type nothing here), not an option.
  const ReplayRun run = Replay({"--", kLfk, "--", "k"});
  EXPECT_EQ(run.code, kReplayOk);
  EXPECT_EQ(run.out, "\nक\n");
}

TEST(Replay, FailuresExitTwoWithOneLine) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"Hindi-Unicode-NoSuchLfk", "k"}, {}, {"--data"}, {"--bogus", kLfk}, {"--data", "/no/such/folder", kLfk}}) {
    const ReplayRun run = Replay(args);
    EXPECT_EQ(run.code, kReplayFailed);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
}  // namespace kovira
