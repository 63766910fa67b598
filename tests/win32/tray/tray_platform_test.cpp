// The indicator's icons' artwork, the icon record's layout, the main icon's mouse messages, and a note window that
// shows without taking the foreground.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"
#include "shared/service.h"
#include "testing/window_in_front.h"
#include "win32/tray/tray_platform.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

// A plain top-level window for the test's scope.
class TestWindow {
 public:
  explicit TestWindow(const wchar_t* title, DWORD exStyle = 0) {
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"KoviraTrayTestWindow";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    hwnd = CreateWindowExW(exStyle, L"KoviraTrayTestWindow", title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() {
    if (hwnd) DestroyWindow(hwnd);
  }
  ui::WindowHandle Handle() const { return reinterpret_cast<ui::WindowHandle>(hwnd); }
  HWND hwnd = nullptr;
};

struct Artwork {
  int width = 0;
  int bitsPerPixel = 0;
};

// The picture of an icon resource that the system takes for a size.
Artwork ArtworkFor(int id, int size) {
  HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (!group) return {};
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(nullptr, group)));
  const int picture = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceW(nullptr, MAKEINTRESOURCEW(picture), MAKEINTRESOURCEW(3));  // RT_ICON
  if (!image) return {};
  const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
  return header ? Artwork{header->biWidth, header->biBitCount} : Artwork{};
}

// Each indicator icon has artwork of its own for the small-icon size of every usual
// scale (100 %, 125 %, 150 %, 200 %): the notification area shows it unscaled. Above
// 100 % it is a 32-bit picture: Wine drew a 16-colour one of 24 pixels with stripes.
TEST(IndicatorIcons, HaveArtworkForTheSmallIconSizeOfEachScale) {
  for (const int id : {IDI_TRAY_TAM_GLOBAL, IDI_TRAY_TAM_SINGLE, IDI_TRAY_OL_GLOBAL, IDI_TRAY_OL_SINGLE,
                       IDI_TRAY_INDIC_GLOBAL, IDI_TRAY_INDIC_SINGLE}) {
    for (const int size : {16, 20, 24, 32}) {
      const Artwork artwork = ArtworkFor(id, size);
      EXPECT_EQ(artwork.width, size) << "icon " << id;
      if (size > 16) {
        EXPECT_EQ(artwork.bitsPerPixel, 32) << "icon " << id << " at " << size;
      }
    }
  }
}

TEST(IconRecord, FixedLayoutAndTipCut) {
  TestWindow owner(L"owner");
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  const NOTIFYICONDATAW r = MakeIconRecord(owner.hwnd, kIndicatorIconId, icon, std::u16string(300, u'x'));
  EXPECT_EQ(r.cbSize, offsetof(NOTIFYICONDATAW, guidItem));
  EXPECT_EQ(r.hWnd, owner.hwnd);
  EXPECT_EQ(r.uID, kIndicatorIconId);
  EXPECT_EQ(r.hIcon, icon);
  EXPECT_EQ(r.uFlags, 7u);
  EXPECT_EQ(r.uCallbackMessage, 512u);
  EXPECT_EQ(r.uVersion, 3u);
  EXPECT_EQ(std::wstring(r.szTip), std::wstring(127, L'x'));
}

TEST(IconMessages, MainIconClicksReachTheProgramAndIndicatorClicksDoNothing) {
  TestWindow mainOwner(L"frmTm"), indicatorOwner(L"frmIndics");
  Win32TrayPlatform platform;
  std::vector<int> messages;
  platform.onMainIconMessage = [&messages](int m) { messages.push_back(m); };
  platform.AddIcon(shell::TrayPlatform::Icon::Main, mainOwner.Handle(), shell::kMainIconPicture, u"tip");
  platform.AddIcon(shell::TrayPlatform::Icon::Indicator, indicatorOwner.Handle(), {u"imgTamGlobal", -1}, u"tip");
  const WPARAM mainId = kMainIconId;
  // The first layout: the icon's id in wParam, the message in lParam.
  SendMessageW(mainOwner.hwnd, WM_MOUSEMOVE, mainId, WM_MBUTTONDOWN);
  // The later layout: the message in the low word of lParam.
  SendMessageW(mainOwner.hwnd, WM_MOUSEMOVE, 0x00100010, MAKELPARAM(WM_LBUTTONUP, 7));
  SendMessageW(indicatorOwner.hwnd, WM_MOUSEMOVE, 0, WM_RBUTTONUP);
  EXPECT_EQ(messages, (std::vector<int>{WM_MBUTTONDOWN, WM_LBUTTONUP}));
  platform.RemoveIcon(shell::TrayPlatform::Icon::Main);
  SendMessageW(mainOwner.hwnd, WM_MOUSEMOVE, 0, WM_LBUTTONUP);
  EXPECT_EQ(messages.size(), 2u) << "a removed icon sends nothing on";
}

// True while the notification area holds the icon of that owner and id.
bool IconShown(HWND owner, UINT id) {
  NOTIFYICONDATAW record = MakeIconRecord(owner, id, nullptr, u"");
  record.uFlags = 0;  // changes nothing of an icon that is there
  return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

HWND OwnerOf(ui::Form* form) { return form ? reinterpret_cast<HWND>(form->Handle()) : nullptr; }

// A restarted shell starts with an empty notification area and tells every top-level
// window so by broadcasting the registered "TaskbarCreated" message: the program's icons,
// on the program's own hidden windows, come back.
TEST(IconMessages, ShellRestartAddsTheIconsAgain) {
  InstallWin32Ui();
  InstallTrayServices();
  shell::TrayNotes& tray = Service<shell::TrayNotes>::Get();
  const shell::IndicatorPicture indicatorPicture{u"imgTamGlobal", -1};
  tray.AddMainTrayIcon();
  tray.AddIndicatorIcon(indicatorPicture);
  const HWND mainOwner = OwnerOf(ui::FormRuntime::Get().IfLoaded<shell::TrayIconWindow>());
  const HWND indicatorOwner = OwnerOf(ui::FormRuntime::Get().IfLoaded<shell::LanguageIndicatorWindow>());
  ASSERT_TRUE(mainOwner && indicatorOwner);
  const auto bothShown = [&] {
    return IconShown(mainOwner, kMainIconId) && IconShown(indicatorOwner, kIndicatorIconId);
  };
  ASSERT_TRUE(bothShown()) << "the notification area does not hold the icons the program added";

  // What a restarted shell has forgotten.
  for (const auto& [owner, id] : {std::pair{mainOwner, kMainIconId}, {indicatorOwner, kIndicatorIconId}}) {
    NOTIFYICONDATAW record = MakeIconRecord(owner, id, nullptr, u"");
    Shell_NotifyIconW(NIM_DELETE, &record);
    ASSERT_FALSE(IconShown(owner, id));
  }
  // As a shell tells it: sent on to every top-level window without waiting for them.
  SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  const DWORD start = GetTickCount();
  while (!bothShown() && GetTickCount() - start < 10000) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  EXPECT_TRUE(IconShown(mainOwner, kMainIconId)) << "the main icon did not come back";
  EXPECT_TRUE(IconShown(indicatorOwner, kIndicatorIconId)) << "the language indicator did not come back";

  tray.RemoveIndicatorIcon();
  tray.RemoveMainTrayIcon();
  EXPECT_FALSE(IconShown(mainOwner, kMainIconId));
  EXPECT_FALSE(IconShown(indicatorOwner, kIndicatorIconId));
}

TEST(NoteWindow, ShowsTopmostWithoutTakingTheForeground) {
  TestWindow typing(L"the program the user types in");
  ShowWindow(typing.hwnd, SW_SHOW);
  SetForegroundWindow(typing.hwnd);
  if (GetForegroundWindow() != typing.hwnd) KOVIRA_NO_WINDOW_IN_FRONT("no foreground window on this display");
  TestWindow note(L"note");
  Win32TrayPlatform platform;
  platform.ShowWithoutActivating(note.Handle(), 50, 60, 300, 150);
  EXPECT_TRUE(IsWindowVisible(note.hwnd));
  EXPECT_EQ(GetForegroundWindow(), typing.hwnd);
  const LONG_PTR ex = GetWindowLongPtrW(note.hwnd, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  platform.HideWindow(note.Handle());
  EXPECT_FALSE(IsWindowVisible(note.hwnd));
  EXPECT_EQ(GetForegroundWindow(), typing.hwnd);
}

// The sound plays asynchronously: a note never waits for it, even for a file that is not there.
TEST(Sounds, PlayingNeverWaits) {
  Win32TrayPlatform platform;
  const DWORD start = GetTickCount();
  platform.PlaySoundFile(u"C:\\no such folder\\none.wav");
  platform.StopSound();
  EXPECT_LT(GetTickCount() - start, 1000u);
}

}  // namespace
}  // namespace kovira::win32
