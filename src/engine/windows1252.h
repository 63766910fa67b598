#pragma once
// The Unicode character of a Windows-1252 code (the keys and the data-file
// LFKs' special codes are Windows-1252).
#include <cstdint>

namespace kovira {

char16_t Windows1252ToUnicode(std::uint8_t code);

}  // namespace kovira
