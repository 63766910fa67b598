#pragma once
// Test support: the program's reverse-lookup table as its readable source holds it.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "table_source.h"

namespace kovira::testing {

// The stored text of the table (lines joined by CR LF, no break after the last).
inline std::u16string RealReverseTableText() {
  std::ifstream in(KOVIRA_REVERSE_TABLE_SOURCE, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " KOVIRA_REVERSE_TABLE_SOURCE);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto text = TableTextFromSource(bytes);
  if (!text) throw std::runtime_error(KOVIRA_REVERSE_TABLE_SOURCE " is not UTF-8");
  return *text;
}

}  // namespace kovira::testing
