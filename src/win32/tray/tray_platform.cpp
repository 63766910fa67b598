#include "win32/tray/tray_platform.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <map>

#include "resource_ids.h"
#include "shell/tray_texts.h"
#include "win32/shared/services.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {

namespace {

constexpr UINT_PTR kOwnerSubclassId = 0x7A11;
// The timer that watches the front after an icon appeared: its id on the owner window
// (the forms' own timers count from 1), how often it looks, and for how long.
constexpr UINT_PTR kFrontTimerId = 0x7A12;
constexpr UINT kFrontCheckMs = 10;
constexpr DWORD kFrontWatchMs = 5000;

HWND AsHwnd(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }

int ResourceOfPicture(const shell::IndicatorPicture& picture) {
  static const std::map<std::u16string, int> kResources = {{u"Image1", IDI_KOVIRA},
                                                           {u"imgTamGlobal", IDI_TRAY_TAM_GLOBAL},
                                                           {u"imgTamSingle", IDI_TRAY_TAM_SINGLE},
                                                           {u"imgOL", IDI_TRAY_OL_GLOBAL},
                                                           {u"imgOLSingle", IDI_TRAY_OL_SINGLE},
                                                           {u"imgIndics", IDI_TRAY_INDIC_GLOBAL},
                                                           {u"imgSingles", IDI_TRAY_INDIC_SINGLE}};
  const auto it = kResources.find(picture.image);
  return it == kResources.end() ? IDI_KOVIRA : it->second;
}

// An icon of the program's resources at the system's small-icon size for the screen's
// DPI: scaled down from the icon's largest picture where the system can (a crisp icon
// at 150 % and 200 %), else the picture the loader picks for that size.
HICON LoadSmallIcon(int id) {
  const int dpi = SystemDpi();
  const int cx = SystemMetricForDpi(SM_CXSMICON, dpi), cy = SystemMetricForDpi(SM_CYSMICON, dpi);
  using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = [] {
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    return comctl ? reinterpret_cast<LoadIconWithScaleDownFn>(
                        reinterpret_cast<void (*)()>(GetProcAddress(comctl, "LoadIconWithScaleDown")))
                  : nullptr;
  }();
  HICON icon = nullptr;
  if (scaleDown && FAILED(scaleDown(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), cx, cy, &icon))) icon = nullptr;
  if (!icon) {
    icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
  }
  return icon;
}

LRESULT CALLBACK OwnerSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  try {
    if (reinterpret_cast<Win32TrayPlatform*>(data)->HandleOwnerMessage(hwnd, msg, wp, lp)) return 0;
  } catch (...) {
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, OwnerSubclassProc, kOwnerSubclassId);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

bool Notify(DWORD what, NOTIFYICONDATAW& record) { return Shell_NotifyIconW(what, &record) != FALSE; }

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  if (window) GetWindowThreadProcessId(window, &process);
  return process;
}

// A docked icon's window in front: a child window (never the foreground one on Windows)
// of the process that holds the notification area.
bool IsDockedIconWindow(HWND window) {
  if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return false;
  const DWORD tray = ProcessOf(FindWindowW(L"Shell_TrayWnd", nullptr));
  return tray != 0 && ProcessOf(window) == tray;
}

// A window a user could have been typing in: shown, enabled, neither minimised nor a tool
// or no-activate window.
bool CanTakeTheFront(HWND window) {
  if (!window || !IsWindow(window) || !IsWindowVisible(window) || IsIconic(window) || !IsWindowEnabled(window)) {
    return false;
  }
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  return !(ex & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
}

BOOL CALLBACK FindTopmostCandidate(HWND window, LPARAM found) {
  if (!CanTakeTheFront(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The window that takes the front when the one in front goes away: the highest in the
// stacking order that can take it (the one last brought forward, by a click too).
HWND HighestWindowThatCanTakeTheFront() {
  HWND found = nullptr;
  EnumWindows(FindTopmostCandidate, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

HICON IconOfPicture(const shell::IndicatorPicture& picture) {
  static std::map<int, HICON> loaded;
  const int id = ResourceOfPicture(picture);
  auto it = loaded.find(id);
  if (it != loaded.end()) return it->second;
  HICON icon = LoadSmallIcon(id);
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  loaded[id] = icon;
  return icon;
}

NOTIFYICONDATAW MakeIconRecord(HWND owner, UINT id, HICON icon, std::u16string_view tip) {
  NOTIFYICONDATAW record{};
  record.cbSize = kIconRecordSize;
  record.hWnd = owner;
  record.uID = id;
  record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record.uCallbackMessage = kIconCallbackMessage;
  record.hIcon = icon;
  shell::CopyStringToFixedField(tip, reinterpret_cast<char16_t*>(record.szTip), std::size(record.szTip));
  record.uVersion = NOTIFYICON_VERSION;
  return record;
}

Win32TrayPlatform::Win32TrayPlatform() : taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

Win32TrayPlatform::~Win32TrayPlatform() {
  StopFrontWatch();
  for (Slot& slot : slots_) Delete(slot);
  for (HWND owner : watched_) RemoveWindowSubclass(owner, OwnerSubclassProc, kOwnerSubclassId);
}

void Win32TrayPlatform::Watch(HWND owner) {
  if (!watched_.insert(owner).second) return;
  SetWindowSubclass(owner, OwnerSubclassProc, kOwnerSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Win32TrayPlatform::Delete(Slot& slot) {
  if (!slot.added) return;
  slot.added = false;
  Notify(NIM_DELETE, slot.record);
}

void Win32TrayPlatform::AddIcon(Icon icon, ui::WindowHandle owner, const shell::IndicatorPicture& picture,
                                std::u16string_view tip) {
  Slot& slot = SlotOf(icon);
  HWND window = AsHwnd(owner);
  if (slot.added && slot.record.hWnd == window) {
    // The icon takes its new picture and tip in place: removed and added again it would
    // be docked anew (WatchFrontAfterDocking). One the shell has lost is added again.
    slot.record.hIcon = IconOfPicture(picture);
    shell::CopyStringToFixedField(tip, reinterpret_cast<char16_t*>(slot.record.szTip), std::size(slot.record.szTip));
    slot.record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    if (Notify(NIM_MODIFY, slot.record)) return;
  }
  Delete(slot);
  if (!window) return;
  Watch(window);
  slot.record =
      MakeIconRecord(window, icon == Icon::Main ? kMainIconId : kIndicatorIconId, IconOfPicture(picture), tip);
  WatchFrontAfterDocking(window);
  Notify(NIM_ADD, slot.record);
  Notify(NIM_SETVERSION, slot.record);
  slot.added = true;
}

void Win32TrayPlatform::WatchFrontAfterDocking(HWND owner) {
  const HWND front = GetForegroundWindow();
  if (front && !IsDockedIconWindow(front)) lastFront_ = front;
  frontWatchEnd_ = GetTickCount() + kFrontWatchMs;
  if (frontTimerOwner_ == owner) return;
  StopFrontWatch();
  if (SetTimer(owner, kFrontTimerId, kFrontCheckMs, nullptr)) frontTimerOwner_ = owner;
}

void Win32TrayPlatform::CheckFront() {
  const HWND front = GetForegroundWindow();
  if (IsDockedIconWindow(front)) {
    // The window last seen in front; when that one cannot take it (a hidden window, as
    // the tray menu's owner, or a tool window, as the floater), the window last brought forward.
    const HWND back = CanTakeTheFront(lastFront_) ? lastFront_ : HighestWindowThatCanTakeTheFront();
    if (back) SetForegroundWindow(back);
  } else if (front) {
    lastFront_ = front;
  }
  if (static_cast<LONG>(GetTickCount() - frontWatchEnd_) >= 0) StopFrontWatch();
}

void Win32TrayPlatform::StopFrontWatch() {
  if (frontTimerOwner_) KillTimer(frontTimerOwner_, kFrontTimerId);
  frontTimerOwner_ = nullptr;
}

void Win32TrayPlatform::SetIconTip(Icon icon, std::u16string_view tip) {
  Slot& slot = SlotOf(icon);
  if (!slot.added) return;
  shell::CopyStringToFixedField(tip, reinterpret_cast<char16_t*>(slot.record.szTip), std::size(slot.record.szTip));
  slot.record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  Notify(NIM_MODIFY, slot.record);
}

void Win32TrayPlatform::RemoveIcon(Icon icon) { Delete(SlotOf(icon)); }

bool Win32TrayPlatform::HandleOwnerMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
    // The shell restarted with an empty notification area: the icons come back.
    for (Slot& slot : slots_) {
      if (slot.added && slot.record.hWnd == hwnd) {
        Notify(NIM_ADD, slot.record);
        Notify(NIM_SETVERSION, slot.record);
      }
    }
    return false;
  }
  if (msg == WM_TIMER && wp == kFrontTimerId) {
    CheckFront();
    return true;
  }
  if (msg == WM_NCDESTROY) {
    if (hwnd == frontTimerOwner_) StopFrontWatch();
    // An icon never outlives the window its messages go to.
    for (Slot& slot : slots_) {
      if (slot.added && slot.record.hWnd == hwnd) Delete(slot);
    }
    watched_.erase(hwnd);
    return false;
  }
  if (msg != kIconCallbackMessage) return false;
  Slot& main = SlotOf(Icon::Main);
  const bool fromMain = main.added && main.record.hWnd == hwnd;
  const bool fromIndicator = SlotOf(Icon::Indicator).added && SlotOf(Icon::Indicator).record.hWnd == hwnd;
  if (!fromMain && !fromIndicator) return false;
  if (fromMain && onMainIconMessage) {
    // The first layout gives the icon's id in wParam and the message in lParam; the
    // later one the message in the low word of lParam.
    const int message = wp == main.record.uID ? static_cast<int>(lp) : static_cast<int>(LOWORD(lp));
    onMainIconMessage(message);
  }
  return true;
}

void Win32TrayPlatform::ShowWithoutActivating(ui::WindowHandle window, int x, int y, int width, int height) {
  HWND hwnd = AsHwnd(window);
  if (!hwnd) return;
  const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR wanted = ex | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
  if (wanted != ex) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
  SetWindowPos(hwnd, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32TrayPlatform::HideWindow(ui::WindowHandle window) {
  if (HWND hwnd = AsHwnd(window)) ShowWindow(hwnd, SW_HIDE);
}

bool Win32TrayPlatform::PlaySoundFile(std::u16string_view path) {
  const std::wstring wide = Wide(path);
  return PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC) != FALSE;
}

void Win32TrayPlatform::StopSound() { PlaySoundW(nullptr, nullptr, 0); }

void InstallTrayServices() {
  static Win32TrayPlatform platform;
  static const shell::SettingsAndLfkList ports;
  static shell::ProgramTrayNotes notes(ports);
  Service<shell::TrayPlatform>::Install(&platform);
  Service<shell::TrayNotes>::Install(&notes);
}

}  // namespace kovira::win32
