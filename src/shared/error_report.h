#pragma once
// The common error report: every error handler of the program shows it with a
// short location tag. On the keystroke path it is queued, never shown.
#include <cstdint>
#include <string>
#include <string_view>

namespace kovira {

// The error being reported: number, source and description.
struct ErrorInfo {
  std::int32_t number = 0;
  std::u16string source;
  std::u16string description;
};

// Shows (or, inside a hook, queues) the common error report for err.
void ShowErrorReport(std::u16string_view tag, const ErrorInfo& err = {});

}  // namespace kovira
