#include "shared/options/option_holders.h"

namespace kovira {

// Placeholder until the shared text-file reader lands: reads nothing.
OptionFileServices ProgramOptionFileServices() {
  return OptionFileServices{
      [](const std::u16string&) { return std::u16string(); },
      [](std::u16string_view tag, const ErrorInfo& err) { ShowErrorReport(tag, err); },
  };
}

}  // namespace kovira
