// The test target: a plain window with a multi-line edit control that end-to-end
// scenarios type into. kvprobe reads its exact UTF-16 text back with WM_GETTEXT.
// With KV_TARGET_RECEIPTS set to a file path, it stamps every key message it takes
// from its queue (the performance counter in microseconds, the message, its wParam,
// the key event's extra information) and writes them there when it ends:
// benchmarks match them to the sender's keys.
// Then the text is kept by a plain child window (characters appended, Backspace
// taking the last one off, WM_GETTEXT answering it) instead of an edit control,
// whose layout of Tamil text is slow enough under Wine to hold up the keys.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kClass[] = L"KoviraTestTarget";
// kvprobe reads the text of a child whose class name begins with "RichEdit".
constexpr wchar_t kPlainTextClass[] = L"RichEditPlainText";
HWND g_edit = nullptr;
bool g_plainText = false;  // receipts mode: the plain child keeps the text
std::wstring g_text;

LRESULT CALLBACK PlainTextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CHAR:
      if (wp == VK_BACK) {
        if (!g_text.empty()) g_text.pop_back();
      } else if (wp == VK_RETURN) {
        g_text += L"\r\n";
      } else {
        g_text += static_cast<wchar_t>(wp);
      }
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(g_text.size());
    case WM_GETTEXT: {
      const std::size_t room = static_cast<std::size_t>(wp);
      if (room == 0) return 0;
      const std::size_t n = std::min(room - 1, g_text.size());
      g_text.copy(reinterpret_cast<wchar_t*>(lp), n);
      reinterpret_cast<wchar_t*>(lp)[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
      g_text = lp ? reinterpret_cast<const wchar_t*>(lp) : L"";
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      g_edit = CreateWindowExW(WS_EX_CLIENTEDGE, g_plainText ? kPlainTextClass : L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0,
                               100, 100, hwnd, reinterpret_cast<HMENU>(100), nullptr, nullptr);
      SendMessageW(g_edit, EM_SETLIMITTEXT, 0, 0);  // no 32K limit for stress runs
      return 0;
    case WM_SIZE:
      MoveWindow(g_edit, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(g_edit);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) SetFocus(g_edit);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// Receipts are kept in memory while keys come and written once at the end.
class Receipts {
 public:
  Receipts() {
    wchar_t path[MAX_PATH]{};
    const DWORD n = GetEnvironmentVariableW(L"KV_TARGET_RECEIPTS", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    path_ = path;
    QueryPerformanceFrequency(&frequency_);
    stamps_ = std::make_unique<Stamp[]>(kCapacity);
  }
  bool On() const { return stamps_ != nullptr; }
  void Note(const MSG& msg) {
    if (!stamps_ || count_ >= kCapacity) return;
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // The extra information of the message just taken: a sender's mark on its key.
    const auto extra = static_cast<unsigned>(GetMessageExtraInfo());
    stamps_[count_++] = {now.QuadPart, msg.message, static_cast<unsigned>(msg.wParam), extra};
  }
  ~Receipts() {
    if (!stamps_) return;
    FILE* out = _wfopen(path_.c_str(), L"wb");
    if (!out) return;
    for (std::size_t i = 0; i < count_; ++i) {
      const Stamp& s = stamps_[i];
      std::fprintf(out, "%lld %u %u %u\n",
                   static_cast<long long>(static_cast<long double>(s.counter) * 1e6L / frequency_.QuadPart), s.message,
                   s.wParam, s.extra);
    }
    std::fclose(out);
  }

 private:
  struct Stamp {
    long long counter;
    UINT message;
    unsigned wParam;
    unsigned extra;
  };
  static constexpr std::size_t kCapacity = 1u << 18;
  std::wstring path_;
  LARGE_INTEGER frequency_{};
  std::unique_ptr<Stamp[]> stamps_;
  std::size_t count_ = 0;
};

}  // namespace

namespace {

void RegisterWindowClass(HINSTANCE instance, WNDPROC proc, LPCWSTR cursor, const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR cmd, int) {
  const wchar_t* title = (cmd && *cmd) ? cmd : L"Kovira Test Target";
  RegisterWindowClass(instance, TargetProc, IDC_ARROW, kClass);
  Receipts receipts;
  g_plainText = receipts.On();
  if (g_plainText) RegisterWindowClass(instance, PlainTextProc, IDC_IBEAM, kPlainTextClass);
  HWND hwnd = CreateWindowExW(0, kClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 500, 300, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    receipts.Note(msg);
    // Ctrl+A selects all, as in most editors, so scenarios can see shortcuts arrive.
    if (msg.message == WM_KEYDOWN && msg.wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
      SendMessageW(g_edit, EM_SETSEL, 0, -1);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
