// winword.exe for the scenarios: a stand-in word processor. A frame "Kovira
// Fake Word" whose focus is a document window of class "_WwG" that shows the
// document and a caret; typed keys go into the document at the caret, a click
// moves the caret. While it runs, its automation object is in the running
// object table under the class that "Word.Application" names, so a client
// finds it with GetActiveObject as it would find the word processor.
//
//   winword.exe [/load FILE] [/fault MEMBER:KIND:COUNT] [/dialog] [/norot]
//   winword.exe /regserver | /unregserver     the ProgID "Word.Application" in HKCR
//
// /dialog also shows "Kovira Fake Word Dialog", a window of the same process
// with an edit control, which is no document. /norot leaves the automation
// object out of the running object table: a word processor that runs but
// cannot be reached yet, as one just started again.
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "automation.h"
#include "shared/utf.h"
#include "standin_identity.h"

namespace kovira::standin {
namespace {

using win32::ComScope;

constexpr int kMargin = 8;
constexpr int kLineHeight = 24;
constexpr int kFontHeight = -18;

Server* g_server = nullptr;
HWND g_document = nullptr;
HWND g_dialog_edit = nullptr;

// Fonts by face, bold and italic, made once.
class FontCache {
 public:
  HFONT Get(const std::u16string& face, bool bold, bool italic) {
    auto& font = fonts_[{face, bold, italic}];
    if (!font) {
      LOGFONTW lf{};
      lf.lfHeight = kFontHeight;
      lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
      lf.lfItalic = italic;
      lf.lfCharSet = DEFAULT_CHARSET;
      lstrcpynW(lf.lfFaceName, reinterpret_cast<const wchar_t*>(face.c_str()), LF_FACESIZE);
      font.reset(CreateFontIndirectW(&lf));
    }
    return font.get();
  }

 private:
  struct FontDeleter {
    void operator()(HFONT f) const { DeleteObject(f); }
  };
  std::map<std::tuple<std::u16string, bool, bool>, std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>> fonts_;
};

FontCache g_fonts;

bool IsComplexScript(char16_t c) { return c >= 0x0900 && c <= 0x0DFF; }

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool IsInstalled(const std::u16string& face) {
  static std::map<std::u16string, bool> known;
  auto [entry, added] = known.try_emplace(face, false);
  if (added) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, reinterpret_cast<const wchar_t*>(face.c_str()), LF_FACESIZE);
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, NoteFontFound, reinterpret_cast<LPARAM>(&entry->second), 0);
    ReleaseDC(nullptr, dc);
  }
  return entry->second;
}

// The face a character is drawn in: Word draws Indic text in the complex-script
// font; Indic text in a font this machine lacks is shown in one that has the letters.
const std::u16string& FaceFor(char16_t c, const word::CharFormat& f) {
  static const std::u16string latin = u"Tahoma";
  static const std::u16string indic = u"Lohit Tamil";
  const bool complex = IsComplexScript(c);
  const std::u16string& face = complex && !f.fontBi.empty() ? f.fontBi : f.font;
  if (complex && (face.empty() || !IsInstalled(face))) return indic;
  return face.empty() ? latin : face;
}

// Where each caret position of the visible text lies: left edge and line.
struct Layout {
  std::vector<POINT> positions;  // position p -> x and line top; x < 0: not shown
};

// One stretch drawn with one font and colour.
struct Piece {
  std::int32_t start;
  std::int32_t end;
  int x;
  int y;
};

// Lays out (and, with paint, draws) the visible lines; lines are ended by CR,
// and nothing wraps.
Layout LayOut(HDC dc, const RECT& area, bool paint) {
  Layout layout;
  if (!g_server->HasDocument()) return layout;
  word::MemoryDocument& doc = g_server->Document();
  const std::u16string text = doc.Text();
  const auto length = static_cast<std::int32_t>(text.size());
  const std::int32_t selStart = g_server->SelectionStart();
  const std::int32_t selEnd = g_server->SelectionEnd();
  layout.positions.assign(static_cast<std::size_t>(length) + 1, POINT{-1, 0});
  SetBkMode(dc, TRANSPARENT);
  int x = kMargin;
  int y = kMargin;
  std::int32_t i = 0;
  while (i <= length && y < area.bottom) {
    layout.positions[static_cast<std::size_t>(i)] = POINT{x, y};
    if (i == length) break;
    if (text[static_cast<std::size_t>(i)] == u'\r') {
      x = kMargin;
      y += kLineHeight;
      ++i;
      continue;
    }
    const word::CharFormat format = doc.FormatAt(i);
    const std::u16string& face = FaceFor(text[static_cast<std::size_t>(i)], format);
    std::int32_t end = i + 1;
    while (end < length && text[static_cast<std::size_t>(end)] != u'\r' && doc.FormatAt(end) == format &&
           FaceFor(text[static_cast<std::size_t>(end)], format) == face)
      ++end;
    SelectObject(dc, g_fonts.Get(face, format.bold || format.boldBi, format.italic));
    const int count = end - i;
    std::vector<int> widths(static_cast<std::size_t>(count));
    SIZE size{};
    GetTextExtentExPointW(dc, reinterpret_cast<const wchar_t*>(text.data() + i), count, 0, nullptr, widths.data(),
                          &size);
    for (int k = 1; k < count; ++k) layout.positions[static_cast<std::size_t>(i + k)] = POINT{x + widths[k - 1], y};
    if (paint) {
      for (int k = 0; k < count; ++k) {
        if (i + k < selStart || i + k >= selEnd) continue;
        RECT cell{k == 0 ? x : x + widths[k - 1], y, x + widths[k], y + kLineHeight};
        FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      SetTextColor(dc, static_cast<COLORREF>(format.color));
      TextOutW(dc, x, y, reinterpret_cast<const wchar_t*>(text.data() + i), count);
    }
    x += size.cx;
    i = end;
  }
  return layout;
}

void PlaceCaret(const Layout& layout) {
  if (GetFocus() != g_document) return;
  const auto at = static_cast<std::size_t>(g_server->SelectionEnd());
  if (at < layout.positions.size() && layout.positions[at].x >= 0) {
    SetCaretPos(layout.positions[at].x, layout.positions[at].y);
    ShowCaret(g_document);
  } else {
    HideCaret(g_document);
  }
}

Layout CurrentLayout() {
  RECT area{};
  GetClientRect(g_document, &area);
  HDC dc = GetDC(g_document);
  Layout layout = LayOut(dc, area, false);
  ReleaseDC(g_document, dc);
  return layout;
}

// The caret position nearest to a click.
std::int32_t PositionAt(const Layout& layout, int x, int y) {
  std::int32_t best = 0;
  long bestDistance = LONG_MAX;
  for (std::size_t p = 0; p < layout.positions.size(); ++p) {
    const POINT at = layout.positions[p];
    if (at.x < 0 || y < at.y || y >= at.y + kLineHeight) continue;
    const long distance = std::abs(at.x - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::int32_t>(p);
    }
  }
  if (bestDistance == LONG_MAX && !layout.positions.empty()) {
    best = static_cast<std::int32_t>(layout.positions.size()) - 1;  // below the text: its end
  }
  return best;
}

void OnChar(wchar_t c) {
  if (c == L'\b') {
    g_server->Backspace();
  } else if (c == L'\r') {
    g_server->Type(u"\r");
  } else if (c == L'\t' || (c >= 0x20 && c != 0x7F)) {
    g_server->Type(std::u16string(1, static_cast<char16_t>(c)));
  }
}

void OnArrow(WPARAM key) {
  if (!g_server->HasDocument()) return;
  const auto length = static_cast<std::int32_t>(g_server->Document().Text().size());
  std::int32_t at = g_server->SelectionEnd();
  at = key == VK_LEFT ? std::max(0, at - 1) : std::min(length, at + 1);
  g_server->Select(at, at);
}

LRESULT HandleDocument(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT area{};
      GetClientRect(hwnd, &area);
      const Layout layout = LayOut(dc, area, true);
      EndPaint(hwnd, &ps);
      PlaceCaret(layout);
      return 0;
    }
    case WM_SETFOCUS:
      CreateCaret(hwnd, nullptr, 2, kLineHeight);
      PlaceCaret(CurrentLayout());
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      if (g_server->HasDocument()) {
        const std::int32_t at =
            PositionAt(CurrentLayout(), static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        g_server->Select(at, at);
      }
      g_server->Clicked();
      return 0;
    }
    case WM_CHAR:
      OnChar(static_cast<wchar_t>(wp));
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_LEFT || wp == VK_RIGHT) OnArrow(wp);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK DocumentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  try {
    return HandleDocument(hwnd, msg, wp, lp);
  } catch (const std::exception&) {
    return DefWindowProcW(hwnd, msg, wp, lp);  // a failed edit leaves the document as it was
  }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      if (g_document) SetFocus(g_document);
      return 0;
    case WM_SIZE:
      if (g_document) MoveWindow(g_document, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETFOCUS && g_dialog_edit) {
    SetFocus(g_dialog_edit);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Register(const wchar_t* name, WNDPROC proc, HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, name == std::wstring(L"_WwG") ? IDC_IBEAM : IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return RegisterClassW(&wc) != 0;
}

std::u16string ReadUtf8File(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read the document file " + Utf16ToUtf8(std::u16string(path.begin(), path.end())));
  return Utf8ToUtf16(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The keys that make CLSIDFromProgID("Word.Application") name our class. They go
// into HKEY_CLASSES_ROOT itself: Wine does not look for classes under HKCU.
bool WriteRegistration(bool registering) {
  const std::wstring progIdKey = kProgId;
  const std::wstring classKey = std::wstring(L"CLSID\\") + kClassIdText;
  if (!registering) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, progIdKey.c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
    return true;
  }
  const auto setDefault = [](const std::wstring& key, const std::wstring& value) {
    return RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  };
  return setDefault(progIdKey + L"\\CLSID", kClassIdText) && setDefault(classKey, L"Kovira stand-in word processor") &&
         setDefault(classKey + L"\\ProgID", kProgId);
}

// Ends start-up with a reason on stderr (the scenario's log) and an exit code.
int Quit(int code, const std::string& reason) {
  const std::string line = "winword: " + reason + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  return code;
}

struct Options {
  std::wstring load;
  std::wstring fault;
  bool dialog = false;
  bool unreachable = false;  // not in the running object table
};

// Registers the application object as the running word processor for as long as it lives.
class RunningObject {
 public:
  RunningObject(IDispatch* application, bool registered) {
    if (registered && FAILED(RegisterActiveObject(application, kClassId, ACTIVEOBJECT_STRONG, &cookie_))) cookie_ = 0;
  }
  RunningObject(const RunningObject&) = delete;
  RunningObject& operator=(const RunningObject&) = delete;
  ~RunningObject() {
    if (cookie_) RevokeActiveObject(cookie_, nullptr);
  }
  bool Registered() const { return cookie_ != 0; }

 private:
  DWORD cookie_ = 0;
};

HWND CreateDialogWindow(HWND frame, HINSTANCE instance) {
  HWND dialog =
      CreateWindowExW(WS_EX_DLGMODALFRAME, L"KoviraFakeWordDialog", L"Kovira Fake Word Dialog",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU, 500, 40, 300, 150, frame, nullptr, instance, nullptr);
  if (!dialog) return nullptr;
  g_dialog_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 260, 24,
                                  dialog, nullptr, instance, nullptr);
  return dialog;
}

int Run(HINSTANCE instance, const Options& options) {
  Server server;
  g_server = &server;
  if (!options.load.empty()) server.Load(ReadUtf8File(options.load));
  if (!options.fault.empty() &&
      !ParseFault(std::u16string(reinterpret_cast<const char16_t*>(options.fault.c_str())), server.PlantedFault()))
    return Quit(2, "a fault is MEMBER:KIND:COUNT with KIND throw, wrongtype, exit or none");
  if (!Register(L"OpusApp", FrameProc, instance) || !Register(L"_WwG", DocumentProc, instance) ||
      !Register(L"KoviraFakeWordDialog", DialogProc, instance))
    return 1;
  HWND frame = CreateWindowExW(0, L"OpusApp", L"Kovira Fake Word", WS_OVERLAPPEDWINDOW, 40, 40, 520, 320, nullptr,
                               nullptr, instance, nullptr);
  if (!frame) return 1;
  g_document = CreateWindowExW(0, L"_WwG", L"Document", WS_CHILD | WS_VISIBLE, 0, 0, 500, 280, frame, nullptr, instance,
                               nullptr);
  if (!g_document) return 1;
  server.SetChangedHandler([] {
    if (g_server->Word().ScreenUpdating()) InvalidateRect(g_document, nullptr, TRUE);
  });
  HWND dialog = options.dialog ? CreateDialogWindow(frame, instance) : nullptr;
  if (options.dialog && !dialog) return 1;

  ComScope apartment;
  ComRef<IDispatch> application = MakeApplication(server);
  RunningObject running(application.Get(), !options.unreachable);
  if (!options.unreachable && !running.Registered()) return 4;
  ShowWindow(frame, SW_SHOW);
  if (dialog) ShowWindow(dialog, SW_SHOW);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace
}  // namespace kovira::standin

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace kovira::standin;
  int argc = 0;
  std::unique_ptr<LPWSTR, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &argc), &LocalFree);
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv.get()[i];
    const bool hasValue = i + 1 < argc;
    if (arg == L"/regserver" || arg == L"/unregserver") return WriteRegistration(arg == L"/regserver") ? 0 : 1;
    if (arg == L"/dialog") {
      options.dialog = true;
    } else if (arg == L"/norot") {
      options.unreachable = true;
    } else if (arg == L"/load" && hasValue) {
      options.load = argv.get()[++i];
    } else if (arg == L"/fault" && hasValue) {
      options.fault = argv.get()[++i];
    } else {
      return Quit(2, "usage: winword [/load FILE] [/fault MEMBER:KIND:COUNT] [/dialog] | /regserver | /unregserver");
    }
  }
  try {
    return Run(instance, options);
  } catch (const std::exception& e) {
    return Quit(3, e.what());  // an unreadable or malformed document file
  }
}
