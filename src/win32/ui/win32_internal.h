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

// Dots per inch: the screen's as the program started, and a window's own (its
// monitor's, as per-monitor awareness gives it; the screen's where the system cannot
// tell). Twips convert with the exact DPI, so that layouts scale without rounding
// drift (a twip is 1/1440 inch).
int SystemDpi();
int WindowDpi(HWND hwnd);
inline int ToPixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }
inline int ToTwips(int pixels, int dpi) { return MulDiv(pixels, 1440, dpi); }
inline int ToPixelsX(int twips) { return ToPixels(twips, SystemDpi()); }
inline int ToPixelsY(int twips) { return ToPixels(twips, SystemDpi()); }
inline int ToTwipsX(int pixels) { return ToTwips(pixels, SystemDpi()); }
inline int ToTwipsY(int pixels) { return ToTwips(pixels, SystemDpi()); }
// The system metric (SM_...) at a DPI, where the system can say; else scaled from the
// screen's own.
int SystemMetricForDpi(int index, int dpi);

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

// Fonts made once per description and DPI and kept for the program's life.
HFONT FontFor(const ui::FontSpec& font, int dpi = SystemDpi());

// The font to show text in: the given one, unless the text holds Tamil letters that
// the font lacks (or the font is not installed); then the system's Tamil interface
// font in the same size and style, so that Tamil never depends on font linking.
ui::FontSpec FontShowing(const ui::FontSpec& font, std::u16string_view text);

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

// Registers a window class of the program's own controls (arrow cursor, no
// background brush) unless it is registered already.
void RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT style = 0);

// True while a long operation shows the wait pointer (ui::WaitPointer).
bool WaitPointerShown();

// Loads the rich edit library once.
bool EnsureRichEdit();

}  // namespace kovira::win32
