// Kovira++.exe: the Win32 start-up. One instance at a time; the first installs the
// Win32 services, composes the program over the Win32 platform, shows its main
// window (whose load sets up the rest) and runs the message loop.
#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <optional>
#include <string>

#include "shared/data_folders.h"
#include "shared/hook_profile.h"
#include "shared/msgbox.h"
#include "program/program.h"
#include "shared/startup_profile.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "shell/data_tree_check.h"
#include "shell/main_window.h"
#include "win32/char_and_style_viewers/char_and_style_viewers_win32.h"
#include "win32/fonts/win32_fonts.h"
#include "win32/shared/services.h"
#include "win32/shared/settings/profile_writer.h"
#include "win32/shell/main_timers_win32.h"
#include "win32/shell/win32_shell.h"
#include "win32/tray/tray_platform.h"
#include "win32/ui/win32_ui.h"
#include "win32/word/word_services.h"

namespace {

using kovira::shell::MainWindow;
using kovira::win32::Wide;

constexpr wchar_t kInstanceMutex[] = L"KoviraPP.SingleInstance";

// A second start brings the first instance's main window forward and ends; when
// that window cannot be found, it ends without doing anything.
void ForwardToRunningInstance() {
  HWND existing = FindWindowW(Wide(MainWindow::kWindowClass).c_str(), Wide(MainWindow::kCaption).c_str());
  if (!existing) return;
  ShowWindow(existing, SW_RESTORE);
  SetForegroundWindow(existing);
}

// Owns the single-instance mutex for the run.
class InstanceMutex {
 public:
  InstanceMutex() : handle_(CreateMutexW(nullptr, FALSE, kInstanceMutex)) {
    alreadyRunning_ = handle_ && GetLastError() == ERROR_ALREADY_EXISTS;
  }
  ~InstanceMutex() {
    if (handle_) CloseHandle(handle_);
  }
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;
  bool AlreadyRunning() const { return alreadyRunning_; }

 private:
  HANDLE handle_;
  bool alreadyRunning_ = false;
};

// How long this process ran before its own code began (Wine's loader, the DLLs).
double ProcessAgeMs() {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;  // 100 ns units
}

// The start-up profile is on when KOVIRA_STARTUP_PROFILE is "1".
bool StartupProfileWanted() {
  wchar_t value[8]{};
  const DWORD n = GetEnvironmentVariableW(Wide(kovira::startup_profile::kEnvironmentVariable).c_str(), value, 8);
  return n == 1 && value[0] == L'1';
}

// The hook profile is on when KOVIRA_HOOK_PROFILE is "1".
bool HookProfileWanted() {
  wchar_t value[8]{};
  const DWORD n = GetEnvironmentVariableW(Wide(kovira::hook_profile::kEnvironmentVariable).c_str(), value, 8);
  return n == 1 && value[0] == L'1';
}

// Test switch KOVIRA_TEST_HOLD_GUI_MS=N: the GUI thread is held N ms at a time
// (with N / 4 ms between), to show that the keys do not wait for it.
UINT HeldGuiMs() {
  wchar_t value[16]{};
  const DWORD n = GetEnvironmentVariableW(L"KOVIRA_TEST_HOLD_GUI_MS", value, 16);
  if (n == 0 || n >= 16) return 0;
  return static_cast<UINT>(
      kovira::ParseDecimal(kovira::win32::FromWide(std::wstring_view(value, n)), kovira::DecimalSign::kNone, 9)
          .value_or(0));
}

void CALLBACK HoldGuiThread(HWND, UINT, UINT_PTR, DWORD) { Sleep(HeldGuiMs()); }

void StartHookProfile() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  kovira::hook_profile::Program().Enable(frequency.QuadPart, []() noexcept {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::int64_t>(now.QuadPart);
  });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  namespace profile = kovira::startup_profile;
  if (StartupProfileWanted()) profile::Begin(ProcessAgeMs());
  if (HookProfileWanted()) StartHookProfile();
  kovira::win32::InstallSharedServices();  // program folder, files, message boxes, shell
  InstanceMutex instance;
  if (instance.AlreadyRunning()) {
    ForwardToRunningInstance();
    return 0;
  }
  if (!kovira::shell::CheckInstalledDataTree()) return 1;  // one message instead of one per missing file

  std::optional<profile::Step> services(std::in_place, "services and tools");
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  kovira::win32::InstallWin32Ui();
  kovira::win32::InstallSettingsServices();     // the startup link's profile writer
  kovira::win32::InstallShellServices();        // the global hotkey, the process list, the font families
  kovira::win32::InstallTimerServices();        // the desktop as the main window's timer sees it
  kovira::win32::InstallWordServices();         // the word processor's automation and its caret context
  kovira::win32::InstallTrayServices();         // the notification-area icons, the notes and their sounds
  kovira::win32::InstallFontServices();         // font styles and glyph ranges
  kovira::win32::InstallCharAndStyleViewers();  // the Ravid Oredi Deruvi's and the fonts-and-styles window's services

  kovira::win32::Win32ProgramPlatform platform;
  kovira::program::Program program(platform);
  services.reset();
  try {
    const profile::Step shown("main window load and show");
    program.Start();  // the main window's load handler runs first
  } catch (const std::exception& e) {
    // A window the system would not make (it has refused under heavy load):
    // one clear message instead of a crash.
    kovira::UniMsgBox(u"Kovira++ could not start: " + kovira::Utf8ToUtf16(e.what()),
                      kovira::kMsgOk | kovira::kMsgIconStop);
    return 1;
  }
  profile::Mark("message loop");
  profile::WriteLog(kovira::ProgramFolder() + u"\\" + std::u16string(profile::kLogFileName));
  if (const UINT held = HeldGuiMs()) SetTimer(nullptr, 0, held + held / 4, HoldGuiThread);
  const int exitCode = kovira::win32::RunMessageLoop();
  platform.StopKeySide();  // no hook call records into the profile while it is written
  kovira::hook_profile::Program().WriteLog(kovira::ProgramFolder() + u"\\" +
                                           std::u16string(kovira::hook_profile::kLogFileName));
  return exitCode;
}
