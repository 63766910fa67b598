// The Win32 services of the main window against the real system (under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shared/error_report.h"
#include "forms/font_families.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/shared/font_families.h"
#include "win32/shared/services.h"
#include "win32/shell/win32_shell.h"

namespace kovira::win32 {
namespace {

class Window {
 public:
  Window()
      : hwnd_(
            CreateWindowExW(0, L"STATIC", L"shell test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
  ~Window() { DestroyWindow(hwnd_); }
  ui::WindowHandle Handle() const { return reinterpret_cast<ui::WindowHandle>(hwnd_); }
  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

TEST(Win32Hotkey, IdOneIsRegisteredOnceAndFreedAgain) {
  Window first, second;
  Win32HotkeyRegistrar registrar;
  ASSERT_TRUE(registrar.Register(first.Handle(), MOD_CONTROL | MOD_ALT, 'Q'));
  // The same keys cannot be held twice, also not by another window.
  EXPECT_FALSE(registrar.Register(second.Handle(), MOD_CONTROL | MOD_ALT, 'Q'));
  EXPECT_TRUE(registrar.Unregister(first.Handle()));
  EXPECT_FALSE(registrar.Unregister(first.Handle()));
  EXPECT_TRUE(registrar.Register(second.Handle(), MOD_CONTROL | MOD_ALT, 'Q'));
  EXPECT_TRUE(registrar.Unregister(second.Handle()));
}

TEST(Win32Processes, ListHoldsThisProgram) {
  Win32ProcessLister lister;
  const auto list = lister.Processes();
  ASSERT_TRUE(list);
  const DWORD self = GetCurrentProcessId();
  EXPECT_TRUE(std::any_of(list->begin(), list->end(), [self](const shell::ProcessEntry& p) { return p.id == self; }));
}

TEST(Win32Fonts, FamiliesAreEnumeratedOnAWindowsDeviceContext) {
  Window window;
  Win32FontFamilies families;
  const auto fonts = families.EnumerateFamilies(window.Handle());
  ASSERT_FALSE(fonts.empty());
  for (const auto& font : fonts) {
    EXPECT_LE(font.faceName.size(), 31u);
    if (!font.fullName.empty() && font.fullName[0] != u'@') {
      EXPECT_FALSE(forms::FamilyNameOf(font).empty());
    }
  }
}

// The program hooks its main window through the one subclass: the global hotkey
// reaches the typing session, and the window keeps its own answers.
TEST(Win32MainWindow, TheProgramsSubclassTurnsTheHotkeyIntoItsSwitch) {
  struct CountingEvents : shell::MainWindowEvents {
    int hotkeys = 0;
    std::vector<int> switches;
    void OnGlobalHotkey() override { ++hotkeys; }
    void OnPostedLfkSwitch(int row) override { switches.push_back(row); }
    void OnHookFailed(shell::HookKind) override {}
  } events;
  Win32TypingPlatform platform;
  {
    Window main;
    SetWindowTextW(main.Hwnd(), L"main");
    platform.HookMainWindow(main.Handle(), events);
    EXPECT_EQ(SendMessageW(main.Hwnd(), WM_HOTKEY, 1, 0), 1);
    EXPECT_EQ(events.hotkeys, 1);
    // A switch asked for inside the hook comes back on the main window's turn.
    ASSERT_TRUE(platform.PostLfkSwitch(4));
    MSG msg;
    while (PeekMessageW(&msg, main.Hwnd(), 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(events.switches, std::vector<int>{4});
    wchar_t text[16] = {};
    EXPECT_EQ(SendMessageW(main.Hwnd(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, L"main");
    Window other;
    EXPECT_FALSE(HookForm(other.Hwnd(), {})) << "the main window holds the subclass";
  }
  SetErrorReportQueuedHandler({});
  Window next;
  EXPECT_TRUE(HookForm(next.Hwnd(), {})) << "the destroyed main window gave it up";
  UnhookForm(next.Hwnd());
}

}  // namespace
}  // namespace kovira::win32
