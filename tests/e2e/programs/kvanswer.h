// The marks by which the scenarios (tests/e2e/lib.sh, helper_call) tell a helper's own
// answer from a helper that Wine did not start, or that ended before it answered. On
// stderr: "kv-helper: started" as the helper's own code begins, and "kv-helper:
// answered N" as it returns exit code N. Wine's own lines may come before, between and
// after them.
#pragma once

#include <cstdio>

namespace kvanswer {

inline void Started() {
  std::fputws(L"kv-helper: started\n", stderr);
  std::fflush(stderr);
}

// Marks CODE as the helper's own answer and returns it (for wmain's return).
inline int Answered(int code) {
  std::fwprintf(stderr, L"kv-helper: answered %d\n", code);
  std::fflush(stderr);
  return code;
}

}  // namespace kvanswer
