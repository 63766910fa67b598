// The Win32 services of the main window against the real system (under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/forms/font_families.h"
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
    if (!font.fullName.empty() && font.fullName[0] != u'@') EXPECT_FALSE(forms::FamilyNameOf(font).empty());
  }
}

}  // namespace
}  // namespace kovira::win32
