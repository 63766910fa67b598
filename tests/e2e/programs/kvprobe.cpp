// kvprobe: Wine's own view of the desktop for end-to-end scenarios.
// Every command prints its answer as UTF-8 on stdout and exits 0 on success,
// 1 when the thing asked for is not there, 2 on a usage error; stderr carries its reasons
// and the marks of its own answer (kvanswer.h).
//
//   kvprobe serve                           the commands below from stdin, one a line (words
//                                           apart by tabs), each answer ending in "\x1e" CODE
//   kvprobe foreground                      title of the foreground window
//   kvprobe wait-foreground TITLE [MS]      wait until TITLE is the foreground window
//   kvprobe exists TITLE                    exit 0 when a top-level window TITLE exists
//   kvprobe wait-gone TITLE [MS]            wait until no top-level window TITLE exists
//   kvprobe wait-hidden TITLE [MS]          wait until top-level window TITLE is hidden (there, not
//                                           visible); prints "hidden", "shown" (still visible at the
//                                           deadline) or "gone" (no such window: answered at once)
//   kvprobe wait-state TITLE STATE [MS]     wait until top-level window TITLE is in STATE: "normal" (shown,
//                                           neither minimised nor maximised), "minimized", "maximized" or
//                                           "hidden"; prints the last state seen ("gone": no such window)
//   kvprobe wait-held TITLE [MS]            wait until window TITLE's thread is busy: it leaves a
//                                           message unanswered for 200 ms (scaled by KV_SLOW, 1 s at most)
//   kvprobe gettext TITLE                   exact text of the window's edit control (or the window)
//   kvprobe settext TITLE TEXT              replace that text (empties it with "")
//   kvprobe dialog-text TITLE               texts of the static controls of dialog TITLE, one per line
//   kvprobe press TITLE BUTTON              click the button captioned BUTTON in window TITLE
//   kvprobe post-clicked TITLE BUTTON       posts the button's BN_CLICKED to its parent, as a click
//                                           tells it (no focus, no activation: the foreground stays)
//   kvprobe close TITLE                     post WM_CLOSE to window TITLE
//   kvprobe sendinput [--hex] TEXT          type TEXT with SendInput Unicode events (--hex: code points)
//   kvprobe classname TITLE                 the window class of TITLE
//   kvprobe tab-count TITLE                 the number of tabs its tab control shows
//   kvprobe menu TITLE                      the window's menu bar: "path<TAB>id<TAB>flags" per item,
//                                           the path's captions joined by '|' (the bar's items
//                                           with "at=LEFT,TOP,RIGHT,BOTTOM" on the screen among their flags)
//   kvprobe menu-open                       exit 0 while a menu is open (a popup menu window shown)
//   kvprobe wait-menu-open [MS]             wait until a menu is open
//   kvprobe menu-mode TITLE                 exit 0 while the thread of window TITLE is in a menu's loop
//                                           (a menu open, or its menu bar chosen from the keyboard)
//   kvprobe post-click TITLE CLASS Y X...   posts a left click at each X,Y of the child of class
//                                           CLASS (no activation: the foreground stays where it is)
//   kvprobe menu-command TITLE PATH [MS]    posts the WM_COMMAND of the menu item PATH ("Tools|URL Normalizer")
//   kvprobe wait-exists TITLE [MS]          wait until a top-level window TITLE exists
//   kvprobe wait-contains TITLE TEXT [MS]   wait until the edit text of TITLE holds TEXT
//   kvprobe wait-menu TITLE PATH [MS]       wait until the window's menu has an item PATH
//   kvprobe wait-text TITLE FILE [MS]       wait until the edit text equals FILE's UTF-8 text; prints the last text
//   kvprobe wait-focus-at X Y [MS [CLASS]]  wait until the window at that screen point has its thread's
//                                           focus (and the focused window is of CLASS)
//   kvprobe wait-length TITLE N MIN MAX [MS]
//                                           wait until the text of the window's N-th edit control (from 0,
//                                           shown or not, in creation order) is MIN to MAX characters long;
//                                           prints the last length
//   kvprobe settext-edit TITLE N [TEXT]     sets the text of the window's N-th edit control (as wait-length
//                                           counts them); empty without TEXT
//   kvprobe post-keys TITLE CLASS VK...     post key presses (hex virtual keys) to the first child of CLASS
//   kvprobe post-registered TITLE NAME      posts the registered window message NAME to window TITLE
//   kvprobe wait-registered TITLE NAME LEAST [MS]
//                                           wait until window TITLE answers the registered message NAME
//                                           (sent) with at least LEAST; prints the last answer
//   kvprobe wait-ticks TITLE N [MS]         wait until the window's timers have fired N times
//   kvprobe layout-check TITLE [MS [SHOWN=>ALSO...]]
//                                           measures, inside the program, every shown control of the window
//                                           with its own font (statics, one-line edits, buttons, tabs, status
//                                           panels, list rows, grid cells) and every picture: prints the
//                                           findings (kvlayout.h) and exits 1 when there is any; a control
//                                           whose text begins with SHOWN is measured with ALSO too (the
//                                           longest text it shows in its turn)
//   kvprobe record-open FILE ADDRESS        appends ADDRESS and a line feed to FILE (UTF-8): the scenarios
//                                           make it the prefix's web browser, to see what the shell was handed
//   kvprobe dpi-change TITLE OLD NEW [MS]   sends the window WM_DPICHANGED from inside its program, as a move
//                                           onto a screen of DPI NEW (from OLD) does; prints its new size
//   kvprobe list-items TITLE N              the items of the window's N-th list box (from 0), one per
//                                           line, the selected one marked with "* " in front
//   kvprobe dropped-item-point PREFIX [MS]  wait until a combo box's drop-down list is shown; print the
//                                           screen point of its first item that begins with PREFIX
//   kvprobe face-draws FACE TEXT            the face a font asked for by the name FACE gets, and whether it
//                                           has a glyph for every character of TEXT: "FACE draws" or
//                                           "GOT lacks"; exit 1 unless FACE is installed and draws it all
// Every MS is a quiet machine's: it is scaled by KV_SLOW (kvslow.h).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "kvanswer.h"
#include "kvmenu_shared.h"
#include "kvslow.h"

namespace {

void WriteUtf8(const std::wstring& text) {
  if (text.empty()) return;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

std::wstring WindowText(HWND hwnd) {
  int len = static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<size_t>(len) + 1, L'\0');
  int got = static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(len + 1), reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<size_t>(got));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

HWND FindTopLevel(const wchar_t* title) { return FindWindowW(nullptr, title); }

struct ChildSearch {
  const wchar_t* caption;  // nullptr: first edit-like child
  HWND found;
};

// An edit or rich edit control.
bool IsEdit(HWND hwnd) {
  std::wstring cls = ClassOf(hwnd);
  for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
  return cls == L"edit" || cls.rfind(L"richedit", 0) == 0;
}

BOOL CALLBACK FindEditChild(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  if (IsEdit(hwnd)) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindButtonChild(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  std::wstring text = WindowText(hwnd);
  std::wstring plain;
  for (wchar_t c : text)
    if (c != L'&') plain.push_back(c);
  if (plain == s->caption) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectStatics(HWND hwnd, LPARAM lp) {
  auto* texts = reinterpret_cast<std::vector<std::wstring>*>(lp);
  std::wstring cls = ClassOf(hwnd);
  for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
  if (cls == L"static") {
    std::wstring t = WindowText(hwnd);
    if (!t.empty()) texts->push_back(t);
  }
  return TRUE;
}

// The texts of the visible edit and rich edit children (the page a tab shows).
BOOL CALLBACK CollectVisibleEdits(HWND hwnd, LPARAM lp) {
  auto* texts = reinterpret_cast<std::vector<std::wstring>*>(lp);
  if (IsEdit(hwnd) && IsWindowVisible(hwnd)) texts->push_back(WindowText(hwnd));
  return TRUE;
}

// The edit and rich edit children, shown or not, in creation order.
BOOL CALLBACK CollectEdits(HWND hwnd, LPARAM lp) {
  if (IsEdit(hwnd)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

// The list boxes among a window's children, in creation order.
BOOL CALLBACK CollectListBoxes(HWND hwnd, LPARAM lp) {
  std::wstring cls = ClassOf(hwnd);
  for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
  if (cls == L"listbox") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

struct ClassSearch {
  std::wstring cls;  // lower case
  HWND found;
};

BOOL CALLBACK FindClassChild(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ClassSearch*>(lp);
  std::wstring cls = ClassOf(hwnd);
  for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
  if (cls == s->cls) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindCheckList(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ClassSearch*>(lp);
  std::wstring cls = ClassOf(hwnd);
  for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
  if (cls == s->cls && (GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

int Fail(const wchar_t* what, const wchar_t* title) {
  std::fwprintf(stderr, L"kvprobe: %ls: %ls\n", what, title);
  return 1;
}

// The N-th child (from 0, in creation order) that COLLECT gathers from the window TITLE;
// nullptr, with the reason on stderr, when there is none.
HWND NthChild(const wchar_t* title, const wchar_t* n, WNDENUMPROC collect, const wchar_t* none) {
  HWND w = FindTopLevel(title);
  if (!w) {
    Fail(L"no window", title);
    return nullptr;
  }
  std::vector<HWND> children;
  EnumChildWindows(w, collect, reinterpret_cast<LPARAM>(&children));
  const std::size_t i = wcstoul(n, nullptr, 10);
  if (i < children.size()) return children[i];
  Fail(none, title);
  return nullptr;
}

BOOL CALLBACK FindShownMenu(HWND hwnd, LPARAM lp) {
  if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32768") {
    *reinterpret_cast<bool*>(lp) = true;
    return FALSE;
  }
  return TRUE;
}

// A menu is open: the system's popup menu window (class #32768) is shown.
bool AnyMenuOpen() {
  bool found = false;
  EnumWindows(FindShownMenu, reinterpret_cast<LPARAM>(&found));
  return found;
}

DWORD ParseMs(int argc, wchar_t** argv, int i, DWORD fallback) {
  return kvslow::Scaled(argc > i ? static_cast<DWORD>(wcstoul(argv[i], nullptr, 10)) : fallback);
}

// The tick count MS milliseconds (argument I, 10 s when not given) from now.
DWORD DeadlineOf(int argc, wchar_t** argv, int i) { return GetTickCount() + ParseMs(argc, argv, i, 10000); }

// Asks `done` until it holds (true) or the deadline has passed (false); it is asked
// at least once and once more after the last pause, with `pauseMs` between two asks.
template <class Predicate>
bool WaitUntil(DWORD deadline, Predicate done, DWORD pauseMs = 50) {
  for (;;) {
    if (done()) return true;
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return false;
    Sleep(pauseMs);
  }
}

std::wstring FromHex(const wchar_t* spec) {
  std::wstring out;
  const wchar_t* p = spec;
  while (*p) {
    wchar_t* end = nullptr;
    unsigned long cp = wcstoul(p, &end, 16);
    if (end == p) {
      ++p;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(cp));
    }
    p = end;
  }
  return out;
}

int SendText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = c;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  return sent == inputs.size() ? 0 : 1;
}

std::wstring FromUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

std::wstring ReadUtf8File(const wchar_t* path, bool& ok) {
  ok = false;
  HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof(buf), &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(f);
  ok = true;
  return FromUtf8(bytes);
}

HWND EditOf(HWND w) {
  ChildSearch s{nullptr, nullptr};
  EnumChildWindows(w, FindEditChild, reinterpret_cast<LPARAM>(&s));
  return s.found ? s.found : w;
}

// The menu tree (or the layout report) of another program's window, made inside that
// program by kvmenuhook.
// REQUEST, when given, is handed to the hook in the same memory (what it is asked with).
bool AskHook(HWND w, DWORD ms, LPARAM ask, std::wstring& tree, const std::wstring& request = {}) {
  const std::wstring name = std::wstring(kvmenu::kMappingPrefix) + std::to_wstring(GetCurrentProcessId());
  HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(kvmenu::Shared), name.c_str());
  if (!mapping) return false;
  auto* shared = static_cast<kvmenu::Shared*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(kvmenu::Shared)));
  bool ok = false;
  wchar_t dll[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, dll, MAX_PATH);
  std::wstring path = dll;
  path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"kvmenuhook.dll";
  HMODULE module = LoadLibraryW(path.c_str());
  auto procOf =
      module ? reinterpret_cast<HOOKPROC (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "KvMenuHookProc")))
             : nullptr;
  const DWORD thread = GetWindowThreadProcessId(w, nullptr);
  HHOOK hook = procOf && shared ? SetWindowsHookExW(WH_GETMESSAGE, procOf(), module, thread) : nullptr;
  if (!hook) std::fwprintf(stderr, L"kvprobe: no message hook on the window's thread (%lu)\n", GetLastError());
  if (hook) {
    shared->done = 0;
    const size_t n = std::min<size_t>(request.size(), kvmenu::kTextUnits - 1);
    request.copy(shared->text, n);
    shared->text[n] = L'\0';
    PostMessageW(w, RegisterWindowMessageW(kvmenu::kRequestMessage), GetCurrentProcessId(), ask);
    const auto answered = [&] { return InterlockedCompareExchange(const_cast<LONG*>(&shared->done), 0, 0) != 0; };
    ok = WaitUntil(GetTickCount() + ms, answered, 10);
    if (ok) tree = shared->text;
    UnhookWindowsHookEx(hook);
  }
  if (shared) UnmapViewOfFile(shared);
  CloseHandle(mapping);
  return ok;
}

bool ReadMenu(HWND w, DWORD ms, std::wstring& tree) { return AskHook(w, ms, kvmenu::kAskMenu, tree); }

// The id of the item whose path is PATH in a tree from ReadMenu; false when none.
bool FindMenuId(const std::wstring& tree, const std::wstring& path, UINT& id, std::wstring& flags) {
  size_t start = 0;
  while (start < tree.size()) {
    size_t end = tree.find(L'\n', start);
    if (end == std::wstring::npos) end = tree.size();
    const std::wstring line = tree.substr(start, end - start);
    start = end + 1;
    const size_t tab1 = line.find(L'\t');
    const size_t tab2 = line.find(L'\t', tab1 + 1);
    if (tab1 == std::wstring::npos || tab2 == std::wstring::npos) continue;
    if (line.substr(0, tab1) != path) continue;
    id = static_cast<UINT>(wcstoul(line.substr(tab1 + 1, tab2 - tab1 - 1).c_str(), nullptr, 10));
    flags = line.substr(tab2 + 1);
    return true;
  }
  return false;
}

UINT KeyOf(const std::wstring& name) {
  if (name == L"home") return VK_HOME;
  if (name == L"end") return VK_END;
  if (name == L"left") return VK_LEFT;
  if (name == L"right") return VK_RIGHT;
  if (name == L"up") return VK_UP;
  if (name == L"down") return VK_DOWN;
  if (name == L"space") return VK_SPACE;
  if (name == L"return") return VK_RETURN;
  return static_cast<UINT>(wcstoul(name.c_str(), nullptr, 16));
}

}  // namespace

int RunCommand(int argc, wchar_t** argv);

// serve: runs the commands that come on standard input, one a line, their arguments
// apart by tabs (UTF-8); after each, what it wrote and then "\x1e" and its exit code on
// a line. For a driver that asks many questions: a process start costs Wine's server
// as much as a thousand questions.
int Serve() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buffer[4096];
  for (;;) {
    std::size_t end = pending.find('\n');
    DWORD got = 0;
    while (end == std::string::npos && ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      pending.append(buffer, got);
      end = pending.find('\n');
    }
    if (end == std::string::npos && pending.empty()) return 0;  // the driver is done
    const std::string line = pending.substr(0, end);
    pending.erase(0, end == std::string::npos ? pending.size() : end + 1);
    std::vector<std::wstring> words{L"kvprobe"};
    std::size_t at = 0;
    while (at <= line.size()) {
      std::size_t tab = line.find('\t', at);
      if (tab == std::string::npos) tab = line.size();
      words.push_back(FromUtf8(line.substr(at, tab - at)));
      at = tab + 1;
    }
    std::vector<wchar_t*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    const int rc = words.size() < 2 ? 2 : RunCommand(static_cast<int>(words.size()), args.data());
    WriteUtf8(L"\x1e" + std::to_wstring(rc) + L"\n");
  }
}

int wmain(int argc, wchar_t** argv) {
  kvanswer::Started();
  if (argc >= 2 && std::wstring(argv[1]) == L"serve") return kvanswer::Answered(Serve());
  return kvanswer::Answered(RunCommand(argc, argv));
}

int RunCommand(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring cmd = argv[1];
  if (cmd == L"foreground") {
    HWND fg = GetForegroundWindow();
    if (!fg) return 1;
    WriteUtf8(WindowText(fg) + L"\n");
    return 0;
  }
  if (cmd == L"wait-foreground" && argc >= 3) {
    const auto inFront = [&] {
      HWND fg = GetForegroundWindow();
      return fg && WindowText(fg) == argv[2];
    };
    if (WaitUntil(DeadlineOf(argc, argv, 3), inFront)) return 0;
    return Fail(L"not in the foreground in time", argv[2]);
  }
  if (cmd == L"exists" && argc >= 3) return FindTopLevel(argv[2]) ? 0 : 1;
  if (cmd == L"menu-open") return AnyMenuOpen() ? 0 : 1;
  if (cmd == L"menu-mode" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) return Fail(L"no thread information", argv[2]);
    return (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) ? 0 : 1;
  }
  if (cmd == L"wait-menu-open") {
    if (WaitUntil(DeadlineOf(argc, argv, 2), AnyMenuOpen)) return 0;
    return Fail(L"no menu open in time", L"");
  }
  if (cmd == L"wait-gone" && argc >= 3) {
    if (WaitUntil(DeadlineOf(argc, argv, 3), [&] { return !FindTopLevel(argv[2]); })) return 0;
    return Fail(L"window still there", argv[2]);
  }
  if (cmd == L"wait-hidden" && argc >= 3) {
    // A window that is gone does not come back: that is the answer, not a reason to wait.
    std::wstring state;
    const auto settled = [&] {
      HWND w = FindTopLevel(argv[2]);
      state = !w ? L"gone" : IsWindowVisible(w) ? L"shown" : L"hidden";
      return state != L"shown";
    };
    WaitUntil(DeadlineOf(argc, argv, 3), settled);
    WriteUtf8(state + L"\n");
    return state == L"hidden" ? 0 : 1;
  }
  if (cmd == L"wait-state" && argc >= 4) {
    const std::wstring wanted = argv[3];
    std::wstring state;
    const auto reached = [&] {
      HWND w = FindTopLevel(argv[2]);
      state = !w                    ? L"gone"
              : !IsWindowVisible(w) ? L"hidden"
              : IsIconic(w)         ? L"minimized"
              : IsZoomed(w)         ? L"maximized"
                                    : L"normal";
      return state == wanted;
    };
    const bool reachedInTime = WaitUntil(DeadlineOf(argc, argv, 4), reached);
    WriteUtf8(state + L"\n");
    return reachedInTime ? 0 : 1;
  }
  if (cmd == L"wait-held" && argc >= 3) {
    const auto unanswered = [&] {
      HWND w = FindTopLevel(argv[2]);
      DWORD_PTR result = 0;
      // A thread that is free answers within 200 ms on a quiet machine; on a busy one it may
      // take longer, and would be taken for held: scaled like every wait, up to 1 s (the
      // holds the scenarios ask for last several seconds).
      return w &&
             !SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, std::min<DWORD>(kvslow::Scaled(200), 1000), &result);
    };
    if (WaitUntil(DeadlineOf(argc, argv, 3), unanswered)) return 0;
    return Fail(L"window answered every time", argv[2]);
  }
  if (cmd == L"classname" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    WriteUtf8(ClassOf(w) + L"\n");
    return 0;
  }
  if ((cmd == L"gettext" || cmd == L"settext") && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ChildSearch s{nullptr, nullptr};
    EnumChildWindows(w, FindEditChild, reinterpret_cast<LPARAM>(&s));
    HWND target = s.found ? s.found : w;
    if (cmd == L"gettext") {
      WriteUtf8(WindowText(target));
    } else {
      SendMessageW(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argc >= 4 ? argv[3] : L""));
    }
    return 0;
  }
  if (cmd == L"dialog-text" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    std::vector<std::wstring> texts;
    EnumChildWindows(w, CollectStatics, reinterpret_cast<LPARAM>(&texts));
    for (const auto& t : texts) WriteUtf8(t + L"\n");
    return 0;
  }
  if (cmd == L"visible-edits" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    std::vector<std::wstring> texts;
    EnumChildWindows(w, CollectVisibleEdits, reinterpret_cast<LPARAM>(&texts));
    for (const auto& t : texts) WriteUtf8(t + L"\n");
    return 0;
  }
  // child-rect TITLE CLASS: "left top right bottom" of the first child of that class, on the screen.
  if (cmd == L"child-rect" && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ClassSearch s{argv[3], nullptr};
    for (auto& c : s.cls) c = static_cast<wchar_t>(towlower(c));
    EnumChildWindows(w, FindClassChild, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no child of class", argv[3]);
    RECT r{};
    GetWindowRect(s.found, &r);
    WriteUtf8(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right) + L" " +
              std::to_wstring(r.bottom) + L"\n");
    return 0;
  }
  if (cmd == L"face-draws" && argc >= 4) {
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, argv[2], LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t got[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, got);
    const std::wstring text = argv[3];
    std::vector<WORD> glyphs(text.size());
    const bool draws = _wcsicmp(got, argv[2]) == 0 &&
                       GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                        GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                       std::none_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; });
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    WriteUtf8(std::wstring(got) + (draws ? L" draws\n" : L" lacks\n"));
    return draws ? 0 : 1;
  }
  // tab-select TITLE INDEX: chooses a tab of the window's tab control as a user's
  // keyboard does (the control tells its parent), then prints the selected index.
  // tab-count TITLE: the number of tabs the window's tab control shows.
  if ((cmd == L"tab-select" && argc >= 4) || (cmd == L"tab-count" && argc >= 3)) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ClassSearch s{L"systabcontrol32", nullptr};
    EnumChildWindows(w, FindClassChild, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no tab control", argv[2]);
    // Tab texts cannot be read from another process (the control writes them into
    // the asker's buffer); the count can.
    if (cmd == L"tab-count") {
      WriteUtf8(std::to_wstring(SendMessageW(s.found, TCM_GETITEMCOUNT, 0, 0)) + L"\n");
      return 0;
    }
    const WPARAM index = wcstoul(argv[3], nullptr, 10);
    SendMessageW(s.found, 0x1330 /* TCM_SETCURFOCUS */, index, 0);
    const LRESULT selected = SendMessageW(s.found, 0x130B /* TCM_GETCURSEL */, 0, 0);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WriteUtf8(std::to_wstring(selected) + L"\n");
    return selected == static_cast<LRESULT>(index) ? 0 : 1;
  }
  // check-item-point TITLE INDEX: the screen point of that item of the window's
  // check list (an owner-drawn list box), at its check box.
  if (cmd == L"check-item-point" && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ClassSearch s{L"listbox", nullptr};
    EnumChildWindows(w, FindCheckList, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no check list", argv[2]);
    const LRESULT index = static_cast<LRESULT>(wcstoul(argv[3], nullptr, 10));
    const LRESULT height = SendMessageW(s.found, LB_GETITEMHEIGHT, 0, 0);
    const LRESULT top = SendMessageW(s.found, LB_GETTOPINDEX, 0, 0);
    POINT p{8, static_cast<LONG>((index - top) * height + height / 2)};
    ClientToScreen(s.found, &p);
    WriteUtf8(std::to_wstring(p.x) + L" " + std::to_wstring(p.y) + L"\n");
    return 0;
  }
  if ((cmd == L"press" || cmd == L"post-clicked") && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ChildSearch s{argv[3], nullptr};
    EnumChildWindows(w, FindButtonChild, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no button", argv[3]);
    if (cmd == L"press") {
      PostMessageW(s.found, BM_CLICK, 0, 0);
      return 0;
    }
    const WPARAM clicked = MAKEWPARAM(GetDlgCtrlID(s.found), BN_CLICKED);
    return PostMessageW(GetParent(s.found), WM_COMMAND, clicked, reinterpret_cast<LPARAM>(s.found)) ? 0 : 1;
  }
  if (cmd == L"close" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
  }
  if (cmd == L"sendinput" && argc >= 3) {
    if (std::wstring(argv[2]) == L"--hex") return argc >= 4 ? SendText(FromHex(argv[3])) : 2;
    return SendText(argv[2]);
  }
  if (cmd == L"menu" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    std::wstring tree;
    if (!ReadMenu(w, ParseMs(argc, argv, 3, 10000), tree)) return Fail(L"the menu could not be read", argv[2]);
    WriteUtf8(tree);
    return 0;
  }
  if (cmd == L"menu-command" && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    std::wstring tree, flags;
    UINT id = 0;
    if (!ReadMenu(w, ParseMs(argc, argv, 4, 10000), tree)) return Fail(L"the menu could not be read", argv[2]);
    if (!FindMenuId(tree, argv[3], id, flags)) {
      std::fwprintf(stderr, L"kvprobe: menu items of '%ls':\n%ls", argv[2], tree.c_str());
      return Fail(L"no menu item", argv[3]);
    }
    if (flags.find(L"disabled") != std::wstring::npos) return Fail(L"the menu item is disabled", argv[3]);
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    WriteUtf8(std::to_wstring(id) + L"\n");
    return 0;
  }
  if (cmd == L"wait-exists" && argc >= 3) {
    if (WaitUntil(DeadlineOf(argc, argv, 3), [&] { return FindTopLevel(argv[2]) != nullptr; })) return 0;
    return Fail(L"no window in time", argv[2]);
  }
  if (cmd == L"wait-contains" && argc >= 4) {
    std::wstring got;
    const auto holds = [&] {
      HWND w = FindTopLevel(argv[2]);
      if (w) got = WindowText(EditOf(w));
      return w && got.find(argv[3]) != std::wstring::npos;
    };
    if (WaitUntil(DeadlineOf(argc, argv, 4), holds)) return 0;
    WriteUtf8(got);
    return 1;
  }
  if (cmd == L"wait-menu" && argc >= 4) {
    std::wstring tree, flags;
    UINT id = 0;
    const auto hasItem = [&] {
      HWND w = FindTopLevel(argv[2]);
      return w && ReadMenu(w, kvslow::Scaled(2000), tree) && FindMenuId(tree, argv[3], id, flags);
    };
    if (WaitUntil(DeadlineOf(argc, argv, 4), hasItem)) return 0;
    WriteUtf8(tree);
    return 1;
  }
  if (cmd == L"wait-text" && argc >= 4) {
    bool ok = false;
    const std::wstring expected = ReadUtf8File(argv[3], ok);
    if (!ok) return Fail(L"cannot read", argv[3]);
    std::wstring got;
    const auto equals = [&] {
      HWND w = FindTopLevel(argv[2]);
      if (w) got = WindowText(EditOf(w));
      return w && got == expected;
    };
    if (WaitUntil(DeadlineOf(argc, argv, 4), equals)) return 0;
    WriteUtf8(got);
    return 1;
  }
  if (cmd == L"wait-focus-at" && argc >= 4) {
    POINT p{static_cast<LONG>(wcstol(argv[2], nullptr, 10)), static_cast<LONG>(wcstol(argv[3], nullptr, 10))};
    std::wstring cls = argc >= 6 ? argv[5] : L"";
    for (auto& c : cls) c = static_cast<wchar_t>(towlower(c));
    const auto focused = [&] {
      HWND at = WindowFromPoint(p);
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      if (!at || !GetGUIThreadInfo(GetWindowThreadProcessId(at, nullptr), &info) || !info.hwndFocus ||
          (info.hwndFocus != at && !IsChild(at, info.hwndFocus)))
        return false;
      std::wstring focusClass = ClassOf(info.hwndFocus);
      for (auto& c : focusClass) c = static_cast<wchar_t>(towlower(c));
      return cls.empty() || focusClass == cls;
    };
    if (WaitUntil(DeadlineOf(argc, argv, 4), focused, 30)) return 0;
    return Fail(L"no focus at the point", argv[2]);
  }
  if (cmd == L"post-click" && argc >= 6) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ClassSearch s{argv[3], nullptr};
    for (auto& c : s.cls) c = static_cast<wchar_t>(towlower(c));
    EnumChildWindows(w, FindClassChild, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no child of class", argv[3]);
    for (int i = 5; i < argc; ++i) {
      const LPARAM at = MAKELPARAM(_wtoi(argv[i]), _wtoi(argv[4]));
      PostMessageW(s.found, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageW(s.found, WM_LBUTTONUP, 0, at);
    }
    return 0;
  }
  if (cmd == L"dropped-item-point" && argc >= 3) {
    HWND list = nullptr;
    const auto dropped = [&] {
      list = nullptr;
      while ((list = FindWindowExW(nullptr, list, L"ComboLBox", nullptr)) != nullptr) {
        if (IsWindowVisible(list)) return true;
      }
      return false;
    };
    if (!WaitUntil(DeadlineOf(argc, argv, 3), dropped)) return Fail(L"no drop-down list shown", argv[2]);
    const std::wstring prefix = argv[2];
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
      std::wstring item(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
      const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(got > 0 ? got : 0));
      if (item.compare(0, prefix.size(), prefix) != 0) continue;
      const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
      const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
      RECT client{};
      GetClientRect(list, &client);
      POINT p{client.right / 2, static_cast<LONG>((i - top) * height + height / 2)};
      if (i < top || p.y >= client.bottom) return Fail(L"the item is scrolled out of the list", argv[2]);
      ClientToScreen(list, &p);
      WriteUtf8(std::to_wstring(p.x) + L" " + std::to_wstring(p.y) + L"\n");
      return 0;
    }
    return Fail(L"no item of the drop-down list begins with", argv[2]);
  }
  if (cmd == L"list-items" && argc >= 4) {
    HWND list = NthChild(argv[2], argv[3], CollectListBoxes, L"no such list box");
    if (!list) return 1;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::wstring out;
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
      std::wstring item(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
      const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(got > 0 ? got : 0));
      out += (i == selected ? L"* " : L"") + item + L"\n";
    }
    WriteUtf8(out);
    return 0;
  }
  if (cmd == L"wait-length" && argc >= 6) {
    HWND edit = NthChild(argv[2], argv[3], CollectEdits, L"no such edit control");
    if (!edit) return 1;
    const DWORD_PTR least = wcstoul(argv[4], nullptr, 10);
    const DWORD_PTR most = wcstoul(argv[5], nullptr, 10);
    // Asks the length alone: a long text is not copied at every look.
    DWORD_PTR length = 0;
    const auto within = [&] {
      return SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) && length >= least &&
             length <= most;
    };
    const bool ok = WaitUntil(DeadlineOf(argc, argv, 6), within);
    WriteUtf8(std::to_wstring(length) + L"\n");
    return ok ? 0 : 1;
  }
  if (cmd == L"settext-edit" && argc >= 4) {
    HWND edit = NthChild(argv[2], argv[3], CollectEdits, L"no such edit control");
    if (!edit) return 1;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argc >= 5 ? argv[4] : L""));
    return 0;
  }
  if (cmd == L"post-keys" && argc >= 5) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    ClassSearch s{argv[3], nullptr};
    for (auto& c : s.cls) c = static_cast<wchar_t>(towlower(c));
    EnumChildWindows(w, FindClassChild, reinterpret_cast<LPARAM>(&s));
    if (!s.found) return Fail(L"no child of class", argv[3]);
    for (int i = 4; i < argc; ++i) {
      const UINT vk = KeyOf(argv[i]);
      if (!vk) return Fail(L"unknown key", argv[i]);
      const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
      PostMessageW(s.found, WM_KEYDOWN, vk, 1 | (scan << 16));
      PostMessageW(s.found, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
    }
    return 0;
  }
  if (cmd == L"wait-registered" && argc >= 5) {
    const UINT message = RegisterWindowMessageW(argv[3]);
    const DWORD_PTR least = wcstoul(argv[4], nullptr, 10);
    DWORD_PTR answer = 0;
    bool answered = false;
    // The window's thread may be busy a while (a tick reading a word processor answers
    // sent messages only as it waits): each ask has a second, scaled.
    const auto enough = [&] {
      HWND w = FindTopLevel(argv[2]);
      answered = w && SendMessageTimeoutW(w, message, 0, 0, SMTO_ABORTIFHUNG, kvslow::Scaled(1000), &answer);
      return answered && answer >= least;
    };
    const bool ok = WaitUntil(DeadlineOf(argc, argv, 5), enough);
    if (!answered) return Fail(L"no answer from the window", argv[2]);
    WriteUtf8(std::to_wstring(answer) + L"\n");
    return ok ? 0 : 1;
  }
  if (cmd == L"post-registered" && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    return PostMessageW(w, RegisterWindowMessageW(argv[3]), 0, 0) ? 0 : 1;
  }
  if (cmd == L"dpi-change" && argc >= 5) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    const LPARAM ask = kvmenu::kAskDpiChange | (static_cast<LPARAM>(wcstoul(argv[3], nullptr, 10) & 0xFFF) << 8) |
                       (static_cast<LPARAM>(wcstoul(argv[4], nullptr, 10) & 0xFFF) << 20);
    std::wstring answer;
    if (!AskHook(w, ParseMs(argc, argv, 5, 10000), ask, answer)) return Fail(L"the DPI change was not taken", argv[2]);
    WriteUtf8(answer);
    return 0;
  }
  if (cmd == L"wait-ticks" && argc >= 4) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    const LPARAM ask = kvmenu::kAskTicks | (static_cast<LPARAM>(wcstoul(argv[3], nullptr, 10) & 0xFFFF) << 8);
    std::wstring answer;
    if (!AskHook(w, ParseMs(argc, argv, 4, 10000), ask, answer)) return Fail(L"its timers did not fire", argv[2]);
    return 0;
  }
  if (cmd == L"layout-check" && argc >= 3) {
    HWND w = FindTopLevel(argv[2]);
    if (!w) return Fail(L"no window", argv[2]);
    std::wstring report, alsoShown;
    for (int i = 4; i < argc; ++i) {
      const std::wstring rule = argv[i];
      const size_t arrow = rule.find(L"=>");
      if (arrow == std::wstring::npos) return Fail(L"a rule is not SHOWN=>ALSO", argv[i]);
      alsoShown += rule.substr(0, arrow) + L"\t" + rule.substr(arrow + 2) + L"\n";
    }
    if (!AskHook(w, ParseMs(argc, argv, 3, 10000), kvmenu::kAskLayout, report, alsoShown))
      return Fail(L"the layout could not be checked", argv[2]);
    WriteUtf8(report);
    for (const wchar_t* finding :
         {L"\nOFFSCREEN ", L"\nOUTSIDE ", L"\nCLIPPED ", L"\nNOTAMIL ", L"\nCUT ", L"\nBLURRY ", L"\nNOIMAGE "}) {
      if (report.find(finding) != std::wstring::npos) return 1;
    }
    return 0;
  }
  if (cmd == L"record-open" && argc >= 4) {
    // Started by the shell in place of a web browser: the address it was handed.
    HANDLE log = CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return Fail(L"cannot write", argv[2]);
    const std::wstring line = std::wstring(argv[3]) + L"\n";
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(log);
    return 0;
  }
  std::fwprintf(stderr, L"kvprobe: unknown command or missing arguments: %ls\n", cmd.c_str());
  return 2;
}
