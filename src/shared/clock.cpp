/*
 * Supplies the default clock from steady_clock, which changes to the system time cannot move; its
 * epoch is unspecified, so only differences between readings mean anything.
 */
#include "shared/clock.h"

#include <chrono>

namespace kovira {
namespace {

class SteadyClock final : public MonotonicClock {
 public:
  std::int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

MonotonicClock& ServiceDefault<MonotonicClock>::Get() {
  static SteadyClock clock;
  return clock;
}

}  // namespace kovira
