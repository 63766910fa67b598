/*
 * Connects the holders to the shared reader, keeping only the text of its result, and to the error
 * report.
 */
#include "shared/options/option_holders.h"
#include "shared/text_file.h"

namespace kovira {

OptionFileServices ProgramOptionFileServices() {
  return OptionFileServices{
      [](const std::u16string& path) { return ReadTextFile(path).text; },
      [](std::u16string_view tag, const ErrorInfo& err) { ShowErrorReport(tag, err); },
  };
}

}  // namespace kovira
