#include "win32/shell/win32_shell.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include "engine/typing_tables.h"
#include "shared/error_report.h"
#include "win32/focus/focus.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/shared/font_families.h"
#include "win32/shared/services.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {

namespace {
constexpr int kGlobalHotkeyId = 1;
constexpr UINT kShowReportsMessage = WM_APP + 41;
constexpr UINT kSwitchLfkMessage = WM_APP + 42;

HWND AsHwnd(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }
}  // namespace

// ---------------------------------------------------------------- hotkey, processes, fonts

bool Win32HotkeyRegistrar::Register(ui::WindowHandle window, int flags, int vk) {
  return RegisterHotKey(AsHwnd(window), kGlobalHotkeyId, static_cast<UINT>(flags), static_cast<UINT>(vk)) != 0;
}

bool Win32HotkeyRegistrar::Unregister(ui::WindowHandle window) {
  return UnregisterHotKey(AsHwnd(window), kGlobalHotkeyId) != 0;
}

std::optional<std::vector<shell::ProcessEntry>> Win32ProcessLister::Processes() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<shell::ProcessEntry> list;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    list.push_back({entry.th32ProcessID, FromWide(entry.szExeFile)});
  }
  CloseHandle(snapshot);
  return list;
}

// ---------------------------------------------------------------- typing

namespace {

HWND AsHwndOrNull(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }
ui::WindowHandle AsHandle(HWND h) { return reinterpret_cast<ui::WindowHandle>(h); }

// Lets the injected key events through this thread's own hooks, without
// dispatching any posted message (no handler runs inside the hook).
void LetHookMessagesRun() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

Win32TypingPlatform::Win32TypingPlatform() = default;
Win32TypingPlatform::~Win32TypingPlatform() = default;

void Win32TypingPlatform::AttachKeyLogic(KeyHooks& logic) { hooks_ = std::make_unique<LowLevelHooks>(logic); }

void Win32TypingPlatform::InstallKeyboardHook() { hooks_->InstallKeyboardHook(); }
void Win32TypingPlatform::RemoveKeyboardHook() { hooks_->RemoveKeyboardHook(); }
void Win32TypingPlatform::InstallMouseHook() { hooks_->InstallMouseHook(); }
void Win32TypingPlatform::RemoveMouseHook() { hooks_->RemoveMouseHook(); }
void Win32TypingPlatform::InstallHotkeyHook() { hooks_->InstallHotkeyHook(); }
void Win32TypingPlatform::RemoveHotkeyHook() { hooks_->RemoveHotkeyHook(); }
bool Win32TypingPlatform::KeyboardHookInstalled() const { return hooks_ && hooks_->TypingOn(); }
bool Win32TypingPlatform::HotkeyHookInstalled() const { return hooks_ && hooks_->HotkeyWatchOn(); }
std::intptr_t Win32TypingPlatform::KeyboardHookValue() const { return hooks_ ? hooks_->KeyboardHookValue() : 0; }

void Win32TypingPlatform::HookMainWindow(ui::WindowHandle window, shell::MainWindowEvents& events) {
  main_ = AsHwnd(window);
  HookForm(main_, {[&events] { events.OnGlobalHotkey(); },
                   [&events](UINT msg, WPARAM, LPARAM lp) {
                     switch (msg) {
                       case kSwitchLfkMessage:
                         events.OnPostedLfkSwitch(static_cast<int>(lp));
                         return true;
                       case kShowReportsMessage:
                         ShowQueuedErrorReports();
                         return true;
                       default:
                         return false;
                     }
                   }});
  HWND hwnd = main_;
  SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, kShowReportsMessage, 0, 0); });
}
bool Win32TypingPlatform::PostLfkSwitch(int row) {
  return main_ && PostMessageW(main_, kSwitchLfkMessage, 0, static_cast<LPARAM>(row));
}

std::uint32_t Win32TypingPlatform::NowMs() const { return GetTickCount(); }
void Win32TypingPlatform::PulseKey(int vk) {
  keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
  LetHookMessagesRun();
  keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
  LetHookMessagesRun();
}
void Win32TypingPlatform::SendKeyOn(const KeyboardEvent& event) { SendKeyEventOn(event); }

void Win32TypingPlatform::RememberTargetWindow(ui::WindowHandle floater, ui::WindowHandle note) {
  win32::RememberTargetWindow({AsHwndOrNull(floater), AsHwndOrNull(note)});
}
void Win32TypingPlatform::SaveForegroundAndFocus() {
  FocusState& focus = TheFocusState();
  focus.SavedForegroundWindow = GetForegroundWindow();
  focus.SavedFocusWindow = GetFocusWindowOf(focus.SavedForegroundWindow);
}
bool Win32TypingPlatform::HookedAndFocusElsewhere() const {
  const FocusState& focus = TheFocusState();
  if (!focus.HookedWindow) return false;
  return GetWindowThreadProcessId(focus.SavedFocusWindow, nullptr) !=
         GetWindowThreadProcessId(focus.HookedWindow, nullptr);
}
ui::WindowHandle Win32TypingPlatform::ForegroundWindow() const { return AsHandle(GetForegroundWindow()); }
bool Win32TypingPlatform::DetectWordTarget(const std::vector<std::int32_t>& ids) {
  return win32::DetectWordTarget(ids);
}
ui::WindowHandle Win32TypingPlatform::HookedWindow() const { return AsHandle(TheFocusState().HookedWindow); }
void Win32TypingPlatform::SetHookedWindow(ui::WindowHandle window) {
  TheFocusState().HookedWindow = AsHwndOrNull(window);
}
ui::WindowHandle Win32TypingPlatform::LastOtherAppWindow() const {
  return AsHandle(TheFocusState().LastOtherAppWindow);
}
void Win32TypingPlatform::SetLastOtherAppWindow(ui::WindowHandle window) {
  TheFocusState().LastOtherAppWindow = AsHwndOrNull(window);
}
ui::WindowHandle Win32TypingPlatform::FocusWindowOfApplication(ui::WindowHandle window) {
  TheFocusState().LastOtherAppWindow = AsHwndOrNull(window);
  return AsHandle(GetGuiThreadInfoVar());
}

Win32ProgramPlatform::Win32ProgramPlatform() { sink_.SetAsciiInputs(InitAsciiInputs(AnsiCodeOfChar)); }

void Win32ProgramPlatform::EndMessageLoop(int exitCode) { QuitMessageLoop(exitCode); }

void InstallShellServices() {
  static Win32HotkeyRegistrar registrar;
  static Win32ProcessLister processes;
  static Win32FontFamilies fonts;
  Service<shell::HotkeyRegistrar>::Install(&registrar);
  Service<shell::ProcessLister>::Install(&processes);
  Service<forms::FontFamilySource>::Install(&fonts);
}

}  // namespace kovira::win32
