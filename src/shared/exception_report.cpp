#include "shared/exception_report.h"

#include <exception>
#include <stdexcept>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {

void ReportCurrentException(std::u16string_view tag) {
  ErrorInfo info;
  try {
    throw;
  } catch (const std::exception& e) {
    info.number = 5;
    info.source = u"Kovira++";
    info.description = Utf8ToUtf16(e.what());
  } catch (...) {
    info.number = 5;
    info.source = u"Kovira++";
    info.description = u"Unknown error";
  }
  ShowErrorReport(tag, info);
}

}  // namespace kovira
