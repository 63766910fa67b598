#pragma once
// The common error report for the exception being handled, with a location tag.
#include <string_view>

namespace kovira {

// Call only inside a catch block.
void ReportCurrentException(std::u16string_view tag);

}  // namespace kovira
