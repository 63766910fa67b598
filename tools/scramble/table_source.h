#pragma once
// The readable source form of a stored table: UTF-8 text (a leading mark is
// allowed), any line breaks. Stored tables separate lines by CR LF and have
// no line break after the last line.
#include <optional>
#include <string>
#include <string_view>

namespace kovira {

// The table text of a source file; nothing when the source is not well-formed UTF-8.
std::optional<std::u16string> TableTextFromSource(std::string_view utf8);

}  // namespace kovira
