// The ui services on Win32: screen metrics, text measurement, window operations,
// the installed fonts and the user's string order.
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "shared/error_report.h"
#include "shared/tamil_font_names.h"
#include "shared/utf.h"
#include "ui/desktop.h"
#include "ui/services.h"
#include "win32/shared/font_families.h"
#include "win32/ui/foreground.h"
#include "win32/ui/win32_internal.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

int ReadScreenDpi(int index) {
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, index) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The screen's resolution holds for the program's run (a change takes a new log-on),
// and reading it costs a trip to the window server: it is read once. Every twips to
// pixels conversion asks for it.
int ScreenDpi(int index) {
  static const int x = ReadScreenDpi(LOGPIXELSX);
  static const int y = ReadScreenDpi(LOGPIXELSY);
  return index == LOGPIXELSX ? x : y;
}

// Calls of newer systems, looked up at run time: older Windows and Wine may lack them.
template <typename Fn>
Fn User32Call(const char* name) {
  static HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name))) : nullptr;
}

class Win32ScreenMetrics : public ui::ScreenMetrics {
 public:
  int TwipsPerPixelX() const override { return std::max(1, 1440 / ScreenDpi(LOGPIXELSX)); }
  int TwipsPerPixelY() const override { return std::max(1, 1440 / ScreenDpi(LOGPIXELSY)); }
  int WorkAreaLeftTwips() const override { return WorkArea().left * TwipsPerPixelX(); }
  int WorkAreaTopTwips() const override { return WorkArea().top * TwipsPerPixelY(); }
  int WorkAreaWidthTwips() const override {
    return WorkArea().right - WorkArea().left == 0 ? 0 : (WorkArea().right - WorkArea().left) * TwipsPerPixelX();
  }
  int WorkAreaHeightTwips() const override { return (WorkArea().bottom - WorkArea().top) * TwipsPerPixelY(); }
  int ScrollBarSizeTwips() const override { return GetSystemMetrics(SM_CXVSCROLL) * TwipsPerPixelX(); }
  int FrameWidthPixels() const override { return GetSystemMetrics(SM_CXFRAME); }
  int ScreenWidthPixels() const override { return GetSystemMetrics(SM_CXSCREEN); }

 private:
  static RECT WorkArea() {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
  }
};

// How far the ink of a line's last letter reaches past its advance (an italic or an
// "f" leans out), in pixels: a text is as wide as its ink, or its drawing is clipped.
int RightOverhang(HDC dc, std::u16string_view text) {
  int most = 0;
  for (const std::u16string_view line : ui::SplitLines(text)) {
    ABC abc{};
    if (!line.empty() && GetCharABCWidthsW(dc, line.back(), line.back(), &abc) && abc.abcC < 0) {
      most = std::max(most, -abc.abcC);
    }
  }
  return most;
}

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};

// How far a one-line text's ink reaches when drawn from 0 (pixels): some texts are
// drawn a few pixels wider than their advance says. 0 when it cannot be drawn here.
int InkRight(HDC dc, const std::u16string& text, const RECT& extent) {
  const LONG width = extent.right + (extent.bottom - extent.top) * 2, height = extent.bottom - extent.top;
  if (width <= 0 || height <= 0 || width * height > 4'000'000) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return 0;
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* pixels = static_cast<DWORD*>(bits);
  std::fill(pixels, pixels + width * height, 0x00FFFFFFu);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT area{0, 0, extent.right, height};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &area,
            DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP);
  GdiFlush();
  int right = 0;
  // From the right: the first column with a pixel of visible ink.
  for (LONG x = width - 1; x >= 0 && right == 0; --x) {
    for (LONG y = 0; y < height; ++y) {
      const DWORD p = pixels[y * width + x];
      if (std::min({p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu}) < 192) {
        right = static_cast<int>(x) + 1;
        break;
      }
    }
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  return right;
}

// Measures text as the screen draws it: the system's measure, widened by the ink of a
// last letter that leans out past its advance.
class Win32TextMeasurer : public ui::TextMeasurer {
 public:
  ui::TextExtent Measure(std::u16string_view text, const ui::FontSpec& font, int wrapWidthTwips) const override {
    HDC dc = dc_.get();
    if (!dc) return {};
    HGDIOBJ old = SelectObject(dc, FontFor(FontShowing(font, text)));
    const bool wrapped = wrapWidthTwips > 0;
    RECT r{0, 0, wrapped ? ToPixelsX(wrapWidthTwips) : 0, 0};
    UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
    if (wrapped) flags |= DT_WORDBREAK;
    std::u16string copy(text);
    if (copy.empty()) copy = u" ";
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(copy.c_str()), static_cast<int>(copy.size()), &r, flags);
    int width = r.right - r.left + RightOverhang(dc, copy);
    // A line as wide as its ink (a column fitted to its widest text shows all of it).
    if (!wrapped) width = std::max(width, InkRight(dc, copy, r));
    SelectObject(dc, old);
    return ui::TextExtent{ToTwipsX(width), ToTwipsY(r.bottom - r.top)};
  }

 private:
  // Kept for the program's life: a grid fitting its columns measures every cell,
  // and a context per measurement would cost more than the text.
  std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> dc_{CreateCompatibleDC(nullptr)};
};

class Win32WindowService : public ui::WindowService {
 public:
  void SetTopMost(ui::WindowHandle window, bool topMost) override {
    SetWindowPos(reinterpret_cast<HWND>(window), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  void Place(ui::WindowHandle window, int x, int y, int width, int height, ui::WindowHandle after) override {
    SetWindowPos(reinterpret_cast<HWND>(window), reinterpret_cast<HWND>(after), x, y, width, height, SWP_SHOWWINDOW);
  }
  ui::WindowHandle Foreground() const override { return reinterpret_cast<ui::WindowHandle>(ForegroundWindowOrNull()); }
  void BringToForeground(ui::WindowHandle window) override { BringWindowToFront(reinterpret_cast<HWND>(window)); }
  std::optional<std::u16string> Text(ui::WindowHandle window) const override {
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (!IsWindow(hwnd)) return std::nullopt;
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return std::u16string();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const LRESULT got = SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return FromWide(buffer.data(), static_cast<std::size_t>(std::max<LRESULT>(0, got)));
  }
};

int CALLBACK CollectFontFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  try {
    auto& names = *reinterpret_cast<std::vector<std::u16string>*>(param);
    std::u16string name = FromWide(font->lfFaceName, wcslen(font->lfFaceName));
    for (const auto& known : names) {
      if (known == name) return 1;
    }
    names.push_back(std::move(name));
  } catch (...) {
    ReportCallbackFailure("font enumeration");
    return 0;
  }
  return 1;
}

class Win32FontEnumerator : public ui::FontEnumerator {
 public:
  std::vector<std::u16string> ScreenFontNames() const override {
    std::vector<std::u16string> names;
    HDC dc = GetDC(nullptr);
    if (!dc) return names;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &query, CollectFontFamily, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, dc);
    return names;
  }
};

class Win32Collator : public ui::Collator {
 public:
  int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const override {
    const int r =
        CompareStringW(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, reinterpret_cast<LPCWSTR>(a.data()),
                       static_cast<int>(a.size()), reinterpret_cast<LPCWSTR>(b.data()), static_cast<int>(b.size()));
    return r == 0 ? 0 : r - 2;  // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3
  }
};

struct FontKey {
  ui::FontSpec spec;
  int dpi = 96;
  bool operator<(const FontKey& o) const {
    const auto& a = spec;
    const auto& b = o.spec;
    return std::tie(a.name, a.size, a.bold, a.italic, a.underline, dpi) <
           std::tie(b.name, b.size, b.bold, b.italic, b.underline, o.dpi);
  }
};

bool IsTamil(char16_t c) { return c >= 0x0B80 && c <= 0x0BFF; }
bool HoldsTamil(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsTamil); }
bool IsLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool HoldsLatinLetter(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsLatinLetter); }

// Tamil letters, vowel signs and the virama; Latin letters.
constexpr std::wstring_view kTamilSample = L"\u0B85\u0B95\u0BAE\u0BA4\u0BBF\u0BCD";
constexpr std::wstring_view kLatinSample = L"AZaz";

// True when the face is installed under that name and has a glyph for every
// character of the sample.
bool FaceDraws(const std::u16string& face, std::wstring_view sample) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  face.copy(reinterpret_cast<char16_t*>(lf.lfFaceName), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  bool draws = false;
  if (font && dc) {
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    std::vector<WORD> glyphs(sample.size());
    draws = _wcsicmp(chosen, Wide(face)) == 0 &&
            GetGlyphIndicesW(dc, sample.data(), static_cast<int>(sample.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) == static_cast<DWORD>(sample.size()) &&
            std::none_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; });
    SelectObject(dc, old);
  }
  if (dc) DeleteDC(dc);
  if (font) DeleteObject(font);
  return draws;
}

bool FaceHas(const std::u16string& face, std::wstring_view sample) {
  static std::map<std::pair<std::u16string, std::wstring_view>, bool> known;
  auto it = known.find({face, sample});
  if (it == known.end()) it = known.emplace(std::pair{face, sample}, FaceDraws(face, sample)).first;
  return it->second;
}

bool FaceHasTamil(const std::u16string& face) { return FaceHas(face, kTamilSample); }

bool FaceHasLatin(const std::u16string& face) { return FaceHas(face, kLatinSample); }

// The system's Tamil interface font (ChooseTamilInterfaceFace); empty when no face qualifies.
std::u16string FindTamilInterfaceFace(bool withLatin) {
  std::vector<std::u16string> installed;
  for (forms::EnumeratedFont& font : EnumerateFonts(0, {})) installed.push_back(std::move(font.faceName));
  return ChooseTamilInterfaceFace(ReadTamilFontNames(std::move(installed)), withLatin, FaceHasTamil, FaceHasLatin);
}

const std::u16string& TamilInterfaceFace(bool withLatin) {
  static const std::u16string face = FindTamilInterfaceFace(false);
  static const std::u16string withLatinFace = FindTamilInterfaceFace(true);
  return withLatin ? withLatinFace : face;
}

struct FontDeleter {
  void operator()(HFONT f) const { DeleteObject(f); }
};

}  // namespace

int SystemDpi() {
  static const int dpi = ScreenDpi(LOGPIXELSY);
  return dpi;
}

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Call<GetDpiForWindowFn>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow && hwnd ? getDpiForWindow(hwnd) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = User32Call<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

std::u16string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
  const int got = GetWindowTextW(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return FromWide(buffer.data(), static_cast<std::size_t>(std::max(0, got)));
}

HFONT FontFor(const ui::FontSpec& font, int dpi) {
  static std::map<FontKey, std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>> fonts;
  const FontKey key{font, dpi};
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(static_cast<int>(font.size * 10 + 0.5), dpi, 720);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  lf.lfUnderline = font.underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  wcsncpy(lf.lfFaceName, Wide(font.name), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectW(&lf);
  fonts[key].reset(made);
  return made;
}

ui::FontSpec FontShowing(const ui::FontSpec& font, std::u16string_view text) {
  if (!HoldsTamil(text) || FaceHasTamil(font.name)) return font;
  const std::u16string& tamilFace = TamilInterfaceFace(HoldsLatinLetter(text));
  if (tamilFace.empty()) return font;
  ui::FontSpec shown = font;
  shown.name = tamilFace;
  return shown;
}

void ReportCallbackFailure(const char* where) noexcept {
  try {
    std::u16string description;
    try {
      throw;
    } catch (const std::exception& e) {
      description = Utf8ToUtf16(e.what());
    } catch (...) {
      description = u"unknown failure";
    }
    ShowErrorReport(u"ui-" + Utf8ToUtf16(where), ErrorInfo{0, u"Kovira++", description});
  } catch (...) {
    // The report never reports itself.
  }
}

bool EnsureRichEdit() {
  static HMODULE module = LoadLibraryW(L"Msftedit.dll");
  return module != nullptr;
}

namespace {

int g_waitPointers = 0;
int g_pausedWaits = 0;  // a message box waits for its answer meanwhile

// The system's colours, and the wait pointer: shown at once, and kept by the forms'
// windows while the mouse moves over them (WM_SETCURSOR asks WaitPointerShown).
class Win32Desktop final : public ui::Desktop {
 public:
  ui::Colour SystemColourOf(ui::SystemColour role) const override {
    return ui::Colour{static_cast<std::uint32_t>(GetSysColor(SystemColourIndex(role)))};
  }
  void SetWaitPointer(bool waiting) override {
    g_waitPointers = waiting ? g_waitPointers + 1 : std::max(0, g_waitPointers - 1);
    ShowPointer();
  }
  void PauseWaitPointer(bool paused) override {
    g_pausedWaits = paused ? g_pausedWaits + 1 : std::max(0, g_pausedWaits - 1);
    ShowPointer();
  }

 private:
  static void ShowPointer() { SetCursor(LoadCursorW(nullptr, WaitPointerShown() ? IDC_WAIT : IDC_ARROW)); }
  static int SystemColourIndex(ui::SystemColour role) {
    switch (role) {
      case ui::SystemColour::Highlight:
        return COLOR_HIGHLIGHT;
      case ui::SystemColour::HighlightText:
        return COLOR_HIGHLIGHTTEXT;
      case ui::SystemColour::ButtonFace:
        return COLOR_BTNFACE;
      case ui::SystemColour::WindowText:
        break;
    }
    return COLOR_WINDOWTEXT;
  }
};

}  // namespace

bool WaitPointerShown() { return g_waitPointers > 0 && g_pausedWaits == 0; }

void InstallWin32UiServices() {
  static Win32Desktop desktop;
  Service<ui::Desktop>::Install(&desktop);
  static Win32ScreenMetrics screen;
  static Win32TextMeasurer measurer;
  static Win32WindowService windows;
  static Win32FontEnumerator fonts;
  static Win32Collator collator;
  ui::SetPlatform({&screen, &measurer, &windows, &fonts, &collator});
  ui::SetMessagePump(PumpMessages);
}

}  // namespace kovira::win32
