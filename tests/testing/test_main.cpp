// The main of every test program. GoogleTest's own main ends a run in which tests
// skipped themselves as one that passed, and ctest would count it so: this one ends it
// with KOVIRA_TEST_SKIPPED_EXIT_CODE when a test skipped and none failed, which ctest
// shows as skipped (SKIP_RETURN_CODE, cmake/KoviraCommon.cmake). A failure, wherever
// it came, still ends the run as failed.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (result != 0) return result;
  return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? KOVIRA_TEST_SKIPPED_EXIT_CODE : 0;
}
