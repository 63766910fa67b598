#include "shared/error_report.h"

namespace kovira {

// Placeholder until the report and its message-box service land.
void ShowErrorReport(std::u16string_view, const ErrorInfo&) {}

}  // namespace kovira
