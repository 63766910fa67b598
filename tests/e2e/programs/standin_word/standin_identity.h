#pragma once
// The stand-in word processor's automation class: the ProgID the word processor
// registers, and a class id of our own behind it.
#include <windows.h>

namespace kovira::standin {

inline constexpr wchar_t kProgId[] = L"Word.Application";
inline constexpr wchar_t kClassIdText[] = L"{22A17BD7-90D8-4585-A8A1-0A132DC94AC9}";
inline constexpr CLSID kClassId = {0x22a17bd7, 0x90d8, 0x4585, {0xa8, 0xa1, 0x0a, 0x13, 0x2d, 0xc9, 0x4a, 0xc9}};

}  // namespace kovira::standin
