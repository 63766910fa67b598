// Kovira.exe entry point: single instance, then the main window and its message loop.
#include <windows.h>
#include <commctrl.h>

#include "resource_ids.h"
#include "win32/shared/services.h"

namespace {

constexpr wchar_t kMainWindowClass[] = L"KoviraPPMainWindow";
constexpr wchar_t kMainCaption[] =
    L"Kovira++ (nuvopelar) . Direct Tamil Typing (in a sole application even) . A potpourri of nifty Tools";
constexpr wchar_t kInstanceMutex[] = L"KoviraPP.SingleInstance";

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// A second start brings the first instance's main window forward and ends.
bool ForwardToRunningInstance() {
  HWND existing = FindWindowW(kMainWindowClass, kMainCaption);
  if (existing) {
    ShowWindow(existing, SW_RESTORE);
    SetForegroundWindow(existing);
  }
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  kovira::win32::InstallSharedServices();  // program folder, files, message boxes, shell
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstanceMutex);
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    ForwardToRunningInstance();
    CloseHandle(mutex);
    return 0;
  }

  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KOVIRA));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMainWindowClass;
  RegisterClassExW(&wc);

  HWND hwnd = CreateWindowExW(0, kMainWindowClass, kMainCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 760, 520, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  CloseHandle(mutex);
  return static_cast<int>(msg.wParam);
}
