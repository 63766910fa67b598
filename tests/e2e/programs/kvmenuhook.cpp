// kvmenuhook: a message hook that kvprobe sets on the thread of another program's
// window, so that the menu bar of that window is read inside its own process
// (Wine hands menus of other processes to no one), and so that the window's layout
// is checked with its own fonts and cells. The hook answers one registered message:
// it writes the menu tree or the layout report into kvprobe's shared memory (which
// holds, for the layout, the texts the controls show in their turn), or
// answers once the window's timers have fired a given number of times.
#include <windows.h>

#include <string>

#include "kvlayout.h"
#include "kvmenu_shared.h"

namespace {

std::wstring PlainCaption(const wchar_t* text) {
  std::wstring plain;
  for (const wchar_t* p = text; *p && *p != L'\t'; ++p) {
    if (*p == L'&') {
      if (p[1] != L'&') continue;
      ++p;
    }
    plain.push_back(*p);
  }
  const size_t first = plain.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return plain.substr(first, plain.find_last_not_of(L' ') - first + 1);
}

// One line per item: "path<TAB>id<TAB>flags", the path's captions (without '&', the
// accelerator text and the blanks around them) joined by '|'. The items of the menu bar
// of BAR_OWNER (none below it) carry their place on the screen: "at=LEFT,TOP,RIGHT,BOTTOM".
void DumpMenu(HMENU menu, const std::wstring& prefix, std::wstring& out, HWND barOwner = nullptr) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 511;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.fType & MFT_SEPARATOR) {
      out += prefix + L"-\t0\tseparator\n";
      continue;
    }
    const std::wstring path = prefix + PlainCaption(text);
    std::wstring flags;
    if (info.fState & MFS_CHECKED) flags += L"checked ";
    if (info.fState & MFS_DISABLED) flags += L"disabled ";
    if (info.hSubMenu) flags += L"submenu ";
    RECT r{};
    if (barOwner && GetMenuItemRect(barOwner, menu, static_cast<UINT>(i), &r)) {
      flags += L"at=" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) +
               L"," + std::to_wstring(r.bottom) + L" ";
    }
    out += path + L"\t" + std::to_wstring(info.wID) + L"\t" + flags + L"\n";
    if (info.hSubMenu) DumpMenu(info.hSubMenu, path + L"|", out);
  }
}

// WM_DPICHANGED as the system sends it when a window moves onto a screen of another
// DPI: the new DPI and the window's rectangle scaled about its top left corner.
std::wstring ChangeDpi(HWND hwnd, int oldDpi, int newDpi) {
  if (oldDpi <= 0 || newDpi <= 0) return L"bad DPI\n";
  RECT r{};
  GetWindowRect(hwnd, &r);
  RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, newDpi, oldDpi),
                 r.top + MulDiv(r.bottom - r.top, newDpi, oldDpi)};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
  GetWindowRect(hwnd, &r);
  return L"window " + std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L" at " +
         std::to_wstring(newDpi) + L" dpi\n";
}

void Answer(HWND hwnd, DWORD requester, LPARAM ask) {
  const std::wstring name = std::wstring(kvmenu::kMappingPrefix) + std::to_wstring(requester);
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
  if (!mapping) return;
  auto* shared = static_cast<kvmenu::Shared*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(kvmenu::Shared)));
  if (shared) {
    std::wstring out;
    HMENU menu = GetMenu(hwnd);
    if (ask == kvmenu::kAskTicks) {
      out = L"ticked\n";
    } else if (ask == kvmenu::kAskLayout) {
      out = kvlayout::CheckWindow(hwnd, std::wstring(shared->text));
    } else if ((ask & 0xFF) == kvmenu::kAskDpiChange) {
      out = ChangeDpi(hwnd, static_cast<int>((ask >> 8) & 0xFFF), static_cast<int>((ask >> 20) & 0xFFF));
    } else if (menu) {
      DumpMenu(menu, L"", out, hwnd);
    }
    const size_t n = out.size() < kvmenu::kTextUnits - 1 ? out.size() : kvmenu::kTextUnits - 1;
    out.copy(shared->text, n);
    shared->text[n] = L'\0';
    shared->hasMenu = menu ? 1 : 0;
    InterlockedExchange(&shared->done, 1);
    UnmapViewOfFile(shared);
  }
  CloseHandle(mapping);
}

// A wait for the window's timers: the window, who asked, and how many more WM_TIMERs.
struct TicksAsked {
  HWND hwnd = nullptr;
  DWORD requester = 0;
  unsigned left = 0;
};
TicksAsked g_ticks;

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK KvMenuGetMsgProc(int code, WPARAM wp, LPARAM lp) {
  static const UINT request = RegisterWindowMessageW(kvmenu::kRequestMessage);
  if (code == HC_ACTION && wp == PM_REMOVE) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (msg->message == request && (msg->lParam & 0xFF) == kvmenu::kAskTicks) {
      g_ticks = {msg->hwnd, static_cast<DWORD>(msg->wParam), static_cast<unsigned>((msg->lParam >> 8) & 0xFFFF)};
      msg->message = WM_NULL;
    } else if (msg->message == request) {
      Answer(msg->hwnd, static_cast<DWORD>(msg->wParam), msg->lParam);
      msg->message = WM_NULL;
    } else if (msg->message == WM_TIMER && g_ticks.left > 0 && msg->hwnd == g_ticks.hwnd && --g_ticks.left == 0) {
      Answer(g_ticks.hwnd, g_ticks.requester, kvmenu::kAskTicks);
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// The hook procedure's address, without the decorated name of a stdcall export.
extern "C" __declspec(dllexport) HOOKPROC KvMenuHookProc() { return KvMenuGetMsgProc; }
