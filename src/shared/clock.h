#pragma once
// The time that waits and time-outs are measured by: milliseconds that only ever
// grow. Tests install a clock they move themselves.
#include <cstdint>

#include "shared/service.h"

namespace kovira {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::int64_t NowMs() = 0;
};

// The default: the C++ library's steady clock.
template <>
struct ServiceDefault<MonotonicClock> {
  static MonotonicClock& Get();
};

inline std::int64_t NowMs() { return Service<MonotonicClock>::Get().NowMs(); }

}  // namespace kovira
