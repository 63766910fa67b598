/*
 * Collects the installed fonts by letting GDI call back once per font, with the result vector
 * passed through the callback's LPARAM.
 */
#include "win32/shared/font_families.h"

#include <windows.h>

#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

int CALLBACK CollectFontProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lp) {
  // No exception may cross the system's frames; a font that cannot be stored is skipped, and
  // returning 1 keeps the enumeration going.
  try {
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    auto* out = reinterpret_cast<std::vector<forms::EnumeratedFont>*>(lp);
    out->push_back({FromWide(full->elfFullName), FromWide(font->lfFaceName)});
  } catch (...) {
  }
  return 1;
}

}  // namespace

std::vector<forms::EnumeratedFont> EnumerateFonts(ui::WindowHandle dcWindow, std::u16string_view faceName) {
  std::vector<forms::EnumeratedFont> fonts;
  ScreenDc dc(reinterpret_cast<HWND>(dcWindow));
  if (!dc.get()) return fonts;
  LOGFONTW request{};
  request.lfCharSet = DEFAULT_CHARSET;
  // At most 31 characters are copied, so the zeroed struct keeps its terminating null.
  faceName.substr(0, LF_FACESIZE - 1).copy(reinterpret_cast<char16_t*>(request.lfFaceName), LF_FACESIZE - 1);
  EnumFontFamiliesExW(dc.get(), &request, CollectFontProc, reinterpret_cast<LPARAM>(&fonts), 0);
  return fonts;
}

std::vector<forms::EnumeratedFont> Win32FontFamilies::EnumerateFamilies(ui::WindowHandle dcWindow) {
  return EnumerateFonts(dcWindow, {});
}

}  // namespace kovira::win32
