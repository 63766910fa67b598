// The scenarios' slow-machine factor (KV_SLOW, a whole number, 1 when unset): every
// wait of the scenarios' helper programs lasts this many times the milliseconds it is
// given, so that a busy machine has the time it needs.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace kvslow {

inline DWORD Factor() {
  const wchar_t* text = _wgetenv(L"KV_SLOW");
  const unsigned long factor = text ? wcstoul(text, nullptr, 10) : 0;
  return factor >= 1 && factor <= 100 ? static_cast<DWORD>(factor) : 1;
}

// MS milliseconds of a quiet machine, scaled.
inline DWORD Scaled(DWORD ms) { return ms * Factor(); }

}  // namespace kvslow
