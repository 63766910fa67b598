// A test program whose outcome outcomes_check.py plants, to see what ctest makes of each
// (KOVIRA_PLANTED_OUTCOME): "skip", "fail" or, in a Windows program, "no-window-in-front"
// (a test that needs a window in front and gets none). Unset, every test passes: the
// program is registered like every other, so the whole run has it too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include "testing/window_in_front.h"
#endif

namespace {

std::string_view PlantedOutcome() {
  const char* outcome = std::getenv("KOVIRA_PLANTED_OUTCOME");
  return outcome ? outcome : "";
}

// Passes whatever is planted: where each case is a test of its own, a skip or failure
// beside it leaves it passed.
TEST(PlantedOutcome, Passes) { SUCCEED(); }

TEST(PlantedOutcome, EndsAsPlanted) {
  const std::string_view outcome = PlantedOutcome();
  if (outcome.empty() || outcome == "pass") return;
  if (outcome == "skip") GTEST_SKIP() << "planted skip";
  if (outcome == "fail") FAIL() << "planted failure";
#ifdef _WIN32
  if (outcome == "no-window-in-front") KOVIRA_NO_WINDOW_IN_FRONT("planted: no window in front");
#endif
  FAIL() << "no such planted outcome: " << outcome;
}

}  // namespace
