#pragma once
// Shared pieces of the Win32 peers: unit conversion, fonts, and the guard that keeps
// exceptions from leaving a window procedure.
#include <windows.h>

#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "ui/ui_types.h"

namespace kovira::win32 {

int TwipsPerPixelX();
int TwipsPerPixelY();
inline int ToPixelsX(int twips) { return MulDiv(twips, 1, TwipsPerPixelX()); }
inline int ToPixelsY(int twips) { return MulDiv(twips, 1, TwipsPerPixelY()); }
inline int ToTwipsX(int pixels) { return pixels * TwipsPerPixelX(); }
inline int ToTwipsY(int pixels) { return pixels * TwipsPerPixelY(); }

inline const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::u16string FromWide(const wchar_t* s, std::size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}
std::u16string WindowTextOf(HWND hwnd);
inline COLORREF ToColorRef(ui::Colour c) { return c.value; }

// The modifier keys held now, as the models' key events take them: 1 Shift, 2 Ctrl, 4 Alt.
inline int HeldShiftState() {
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// Fonts made once per description and kept for the program's life.
HFONT FontFor(const ui::FontSpec& font);

// Reports an exception that reached a window procedure or callback; never throws.
void ReportCallbackFailure(const char* where) noexcept;

// Runs fn; an exception is reported and fallback returned.
template <typename Fn>
LRESULT Guarded(const char* where, LRESULT fallback, Fn fn) noexcept {
  try {
    return fn();
  } catch (...) {
    ReportCallbackFailure(where);
    return fallback;
  }
}

// A typed character (WM_CHAR) handed to keyPress first, which returns the character
// to type or 0 to swallow it; true when it was swallowed.
template <typename Fn>
bool TypedCharSwallowed(const char* where, WPARAM& wp, Fn keyPress) noexcept {
  wp =
      static_cast<WPARAM>(Guarded(where, static_cast<LRESULT>(wp), [&] { return static_cast<LRESULT>(keyPress(wp)); }));
  return wp == 0;
}

// Loads the rich edit library once.
bool EnsureRichEdit();

}  // namespace kovira::win32
