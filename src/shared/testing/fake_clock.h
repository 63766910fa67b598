#pragma once
// A clock that moves only when the test moves it.
#include <cstdint>

#include "shared/clock.h"

namespace kovira::testing {

class FakeClock final : public MonotonicClock {
 public:
  std::int64_t now = 1000;
  std::int64_t NowMs() override { return now; }
  void Advance(std::int64_t ms) { now += ms; }
};

}  // namespace kovira::testing
