/*
 * Joins the typing session to Windows: a key thread holds the low-level hooks, and the main
 * window's subclass receives what that thread reports. Hook calls go through Hooks() and have no
 * effect until AttachKeySide has made the thread. News comes back as posted messages, which need
 * the window that HookMainWindow stores in the atomic main_; they carry plain numbers in wParam
 * and lParam, so the receiver has nothing to free. Window and focus bookkeeping goes to the shared
 * TheFocusState(). The global hotkey, the process list and the installation of the shell services
 * stand beside this.
 */
#include "win32/shell/win32_shell.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>

#include "engine/typing_tables.h"
#include "shared/error_report.h"
#include "shell/key_side.h"
#include "shell/word_caret_feed.h"
#include "win32/focus/focus.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/hooks/key_thread.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/shared/font_families.h"
#include "win32/shared/services.h"
#include "win32/ui/foreground.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {

namespace {
constexpr int kGlobalHotkeyId = 1;
// The subclass handler in HookMainWindow picks its action by number alone, so these must differ
// from one another and from other private messages sent to the main window.
constexpr UINT kShowReportsMessage = WM_APP + 41;
constexpr UINT kSwitchLfkMessage = WM_APP + 42;
constexpr UINT kHookNewsMessage = WM_APP + 43;
constexpr UINT kHookFailedMessage = WM_APP + 44;

HWND AsHwnd(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }
}  // namespace

// ---------------------------------------------------------------- hotkey, processes, fonts

bool Win32HotkeyRegistrar::Register(ui::WindowHandle window, int flags, int vk) {
  // Windows identifies the hotkey by window and id together, so Unregister has to be given the
  // same window as this call.
  return RegisterHotKey(AsHwnd(window), kGlobalHotkeyId, static_cast<UINT>(flags), static_cast<UINT>(vk)) != 0;
}

bool Win32HotkeyRegistrar::Unregister(ui::WindowHandle window) {
  return UnregisterHotKey(AsHwnd(window), kGlobalHotkeyId) != 0;
}

std::optional<std::vector<shell::ProcessEntry>> Win32ProcessLister::Processes() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // No value means the snapshot failed, which a caller can tell apart from an empty list.
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<shell::ProcessEntry> list;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is filled in beforehand.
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
  // A peek is enough for the system to deliver waiting hook calls; PM_NOREMOVE leaves the message
  // it finds in the queue for the normal loop.
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

Win32TypingPlatform::Win32TypingPlatform() = default;
// Stops the thread while main_ still exists: members are destroyed in reverse order, so main_
// would otherwise go before the thread whose callback reads it.
Win32TypingPlatform::~Win32TypingPlatform() { DetachKeySide(); }

namespace {

// A test switch: its environment variable is "1".
bool TestSwitchOn(const wchar_t* name) {
  wchar_t value[8]{};
  // The result is the length without the terminator: "1" gives 1, "10" gives 2, an unset variable
  // gives 0, and a value too long for the buffer gives the size it needs. Everything but the first
  // counts as off.
  const DWORD n = GetEnvironmentVariableW(name, value, 8);
  return n == 1 && value[0] == L'1';
}

// The key thread's news of its hooks, as the stall log shows it.
void LogHookNews(HookNews news, DWORD ms) {
  char line[160];
  switch (news) {
    case HookNews::kReinstalled:
      std::snprintf(line, sizeof line, "keyboard hooks reinstalled: the probe was not seen in %lu ms",
                    static_cast<unsigned long>(ms));
      break;
    case HookNews::kLostForTest:
      std::snprintf(line, sizeof line, "keyboard hooks taken out without notice (test switch)");
      break;
    case HookNews::kProbeAnswered:
      std::snprintf(line, sizeof line, "keyboard hooks checked after a resume or unlock: in place (%lu ms)",
                    static_cast<unsigned long>(ms));
      break;
    // The number is a count of key presses here, not milliseconds; NoteHeldKeysDropped posts it in
    // the same parameter.
    case HookNews::kHeldKeysDropped:
      std::snprintf(
          line, sizeof line,
          "%lu key presses held for an LFK switch dropped: the window they were typed in was no longer in front",
          static_cast<unsigned long>(ms));
      break;
  }
  AppendToStallLog(line);
}

}  // namespace

void Win32TypingPlatform::AttachKeySide(shell::KeySide& keys) {
  // The callbacks hold keys by reference, so it must stay alive until DetachKeySide has stopped
  // the thread.
  key_thread_ = std::make_unique<KeyThread>(
      keys, [&keys] { keys.TakeState(); }, [&keys] { keys.SendQueuedOutput(); },
      [this](HookNews news, DWORD ms) {
        // Posted: the key thread never waits for the GUI side.
        if (HWND main = main_.load()) PostMessageW(main, kHookNewsMessage, static_cast<WPARAM>(news), ms);
      });
}

void Win32TypingPlatform::DetachKeySide() {
  // The stopped object is kept, not reset, so key_thread_ stays non-null. Stop can be reached
  // twice, through StopKeySide at exit and again from the destructor, and has to allow that.
  if (key_thread_) key_thread_->Stop();
}

void Win32TypingPlatform::WakeKeySide() {
  if (key_thread_) key_thread_->Wake();
}

// Null before AttachKeySide. The callers below test for it: installing then reports false,
// removing does nothing, and the queries answer false or 0.
LowLevelHooks* Win32TypingPlatform::Hooks() const { return key_thread_ ? key_thread_->Hooks() : nullptr; }

bool Win32TypingPlatform::InstallKeyboardHook() {
  auto* hooks = Hooks();
  return hooks && hooks->InstallKeyboardHook();
}
void Win32TypingPlatform::RemoveKeyboardHook() {
  if (auto* hooks = Hooks()) hooks->RemoveKeyboardHook();
}
bool Win32TypingPlatform::InstallMouseHook() {
  auto* hooks = Hooks();
  return hooks && hooks->InstallMouseHook();
}
void Win32TypingPlatform::RemoveMouseHook() {
  if (auto* hooks = Hooks()) hooks->RemoveMouseHook();
}
bool Win32TypingPlatform::InstallHotkeyHook() {
  auto* hooks = Hooks();
  return hooks && hooks->InstallHotkeyHook();
}
void Win32TypingPlatform::RemoveHotkeyHook() {
  if (auto* hooks = Hooks()) hooks->RemoveHotkeyHook();
}
bool Win32TypingPlatform::KeyboardHookInstalled() const {
  const auto* hooks = Hooks();
  return hooks && hooks->TypingOn();
}
bool Win32TypingPlatform::HotkeyHookInstalled() const {
  const auto* hooks = Hooks();
  return hooks && hooks->HotkeyWatchOn();
}
std::intptr_t Win32TypingPlatform::KeyboardHookValue() const {
  const auto* hooks = Hooks();
  return hooks ? hooks->KeyboardHookValue() : 0;
}

void Win32TypingPlatform::HookMainWindow(ui::WindowHandle window, shell::MainWindowEvents& events) {
  // Until this is set, the posting methods find a null window and drop their message;
  // PostLfkSwitch tells its caller so by returning false.
  main_ = AsHwnd(window);
  const UINT loseHooks = TestSwitchOn(L"KOVIRA_TEST_LOSE_HOOK") ? RegisterWindowMessageW(kLoseHooksMessageName) : 0;
  // The handlers keep a reference to events and a pointer to this object, so both must outlive the
  // window's use of them.
  HookForm(main_, {[&events] { events.OnGlobalHotkey(); },
                   [&events, loseHooks, this](UINT msg, WPARAM wp, LPARAM lp) {
                     // A registered message number is known only at run time and cannot be a case
                     // label. The test for 0 keeps WM_NULL from matching when the switch is off.
                     if (loseHooks != 0 && msg == loseHooks) {
                       if (key_thread_) key_thread_->LoseHooksSilently();
                       return true;
                     }
                     switch (msg) {
                       case kSwitchLfkMessage:
                         events.OnPostedLfkSwitch(static_cast<int>(lp));
                         return true;
                       case kShowReportsMessage:
                         ShowQueuedErrorReports();
                         return true;
                       case kHookNewsMessage:
                         LogHookNews(static_cast<HookNews>(wp), static_cast<DWORD>(lp));
                         return true;
                       case kHookFailedMessage:
                         events.OnHookFailed(static_cast<shell::HookKind>(wp));
                         return true;
                       default:
                         return false;
                     }
                   },
                   [] { return static_cast<LRESULT>(shell::TheWordCaretFeed().ReadingsTaken); }});
  HWND hwnd = main_;
  // Posting defers the display to the window's message loop, so no report is shown from inside the
  // code that queued it. The handler has its own copy of the handle and does not follow later
  // changes of main_.
  SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, kShowReportsMessage, 0, 0); });
}
bool Win32TypingPlatform::PostLfkSwitch(int row) {
  // Loaded once, so the null test and the post use the same handle even if another thread changes
  // main_ in between.
  HWND main = main_.load();
  return main && PostMessageW(main, kSwitchLfkMessage, 0, static_cast<LPARAM>(row));
}
void Win32TypingPlatform::PostHookFailed(shell::HookKind hook) {
  if (HWND main = main_.load()) PostMessageW(main, kHookFailedMessage, static_cast<WPARAM>(hook), 0);
}

// The counter wraps to 0 after about 49.7 days, so times are to be compared by unsigned
// subtraction: 5 minus 0xFFFFFFFB still gives 10 ms.
std::uint32_t Win32TypingPlatform::NowMs() const { return GetTickCount(); }
void Win32TypingPlatform::PulseKey(int vk) {
  // The peek after each half gives this thread's hooks the chance to see the press before the
  // release is injected.
  keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
  LetHookMessagesRun();
  keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
  LetHookMessagesRun();
}
void Win32TypingPlatform::SendKeyOn(const KeyboardEvent& event) { SendKeyEventOn(event); }
bool Win32TypingPlatform::AskToSendOutput() { return key_thread_ && key_thread_->AskToSend(); }
// Posted, as the key thread's other news: the key thread never waits for the GUI side.
void Win32TypingPlatform::NoteHeldKeysDropped(std::size_t count) {
  if (HWND main = main_.load())
    PostMessageW(main, kHookNewsMessage, static_cast<WPARAM>(HookNews::kHeldKeysDropped), static_cast<LPARAM>(count));
}
void Win32TypingPlatform::WaitMs(int ms) { Sleep(static_cast<DWORD>(ms)); }
// Taken too late, keys may have been lost: the stall log says when.
void Win32TypingPlatform::WaitUntilInputTaken(ui::WindowHandle window, int most_ms) {
  const DWORD start = GetTickCount();
  if (win32::WaitUntilInputTaken(AsHwndOrNull(window), static_cast<DWORD>(most_ms))) return;
  char line[160];
  // The logged time is measured, not copied from most_ms, so it can exceed the limit that was
  // asked for.
  std::snprintf(line, sizeof line, "the application in front had not taken the keys sent to it in %lu ms",
                static_cast<unsigned long>(GetTickCount() - start));
  AppendToStallLog(line);
}

void Win32TypingPlatform::RememberTargetWindow(ui::WindowHandle floater, ui::WindowHandle note) {
  win32::RememberTargetWindow({AsHwndOrNull(floater), AsHwndOrNull(note)});
}
void Win32TypingPlatform::SaveForegroundAndFocus() {
  FocusState& focus = TheFocusState();
  focus.SavedForegroundWindow = ForegroundWindowOrNull();
  // Asks about the window just saved, not the foreground again, so the two saved handles belong
  // together even if the front changes between the calls.
  focus.SavedFocusWindow = GetFocusWindowOf(focus.SavedForegroundWindow);
}
bool Win32TypingPlatform::HookedAndFocusElsewhere() const {
  const FocusState& focus = TheFocusState();
  if (!focus.HookedWindow) return false;
  // Compares threads, not windows, so focus in another control of the same thread is not
  // elsewhere. It reads the saved focus, which is only as fresh as the last save; a null one gives
  // thread 0 and counts as elsewhere while the hooked window exists.
  return GetWindowThreadProcessId(focus.SavedFocusWindow, nullptr) !=
         GetWindowThreadProcessId(focus.HookedWindow, nullptr);
}
ui::WindowHandle Win32TypingPlatform::ForegroundWindow() const { return AsHandle(ForegroundWindowOrNull()); }
// Asked by the key side, per key: nothing of the GUI side's focus state is written.
bool Win32TypingPlatform::DetectWordTarget(const std::vector<std::int32_t>& ids) {
  // A query that throws counts as no document in front, so no exception reaches the key side.
  try {
    return WordDocumentInFront(ids);
  } catch (...) {
    return false;
  }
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
  // More than a query: the window asked about becomes the shared last other application's window
  // before the focus lookup, which takes no argument.
  TheFocusState().LastOtherAppWindow = AsHwndOrNull(window);
  return AsHandle(GetGuiThreadInfoVar());
}

// The sink gets its table of ASCII inputs during construction, so Output() cannot hand out a sink
// without one.
Win32ProgramPlatform::Win32ProgramPlatform() { sink_.SetAsciiInputs(InitAsciiInputs(AnsiCodeOfChar)); }

void Win32ProgramPlatform::EndMessageLoop(int exitCode) { QuitMessageLoop(exitCode); }

void InstallShellServices() {
  // Static, because Install is given bare pointers that have to stay valid after this function
  // returns.
  static Win32HotkeyRegistrar registrar;
  static Win32ProcessLister processes;
  static Win32FontFamilies fonts;
  Service<shell::HotkeyRegistrar>::Install(&registrar);
  Service<shell::ProcessLister>::Install(&processes);
  Service<forms::FontFamilySource>::Install(&fonts);
}

}  // namespace kovira::win32
