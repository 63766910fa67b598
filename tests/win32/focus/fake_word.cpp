// winword.exe for the scenarios: a frame "Kovira Fake Word" whose focus is a
// document window of class "_WwG", and a dialog "Kovira Fake Word Dialog" with
// an edit control, which is no document. Ends when the frame is closed.
#include <windows.h>

namespace {

// Both handles are null until wWinMain has created the windows, and messages already arrive while
// CreateWindowExW runs, so the procedures test them first.
HWND g_document = nullptr;
HWND g_dialog_edit = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      // Activating the frame gives it the focus by default; passing it on keeps the document as
      // the focus window.
      if (g_document) SetFocus(g_document);
      return 0;
    case WM_SIZE:
      if (g_document) MoveWindow(g_document, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_DESTROY:
      // Closing the frame destroys it through DefWindowProcW, and this ends the message loop. The
      // dialog's procedure posts no quit, so closing the dialog leaves the program running.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK DocumentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // DefWindowProcW does not focus a clicked child window, so the document takes the focus itself.
  if (msg == WM_LBUTTONDOWN) SetFocus(hwnd);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // This is an ordinary window without a dialog manager, so it has to hand the focus to its edit
  // control itself.
  if (msg == WM_SETFOCUS && g_dialog_edit) {
    SetFocus(g_dialog_edit);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

ATOM Register(const wchar_t* name, WNDPROC proc, HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour serves as a class brush when given as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (!Register(L"OpusApp", FrameProc, instance) || !Register(L"_WwG", DocumentProc, instance) ||
      !Register(L"KoviraFakeWordDialog", DialogProc, instance))
    return 1;
  HWND frame = CreateWindowExW(0, L"OpusApp", L"Kovira Fake Word", WS_OVERLAPPEDWINDOW, 40, 40, 420, 300, nullptr,
                               nullptr, instance, nullptr);
  if (!frame) return 1;
  g_document = CreateWindowExW(0, L"_WwG", L"Document", WS_CHILD | WS_VISIBLE, 0, 0, 400, 260, frame, nullptr, instance,
                               nullptr);
  // As a popup the dialog is owned by the frame, not its child, so it is a top-level window yet is
  // destroyed along with the frame.
  HWND dialog =
      CreateWindowExW(WS_EX_DLGMODALFRAME, L"KoviraFakeWordDialog", L"Kovira Fake Word Dialog",
                      WS_POPUP | WS_CAPTION | WS_SYSMENU, 500, 40, 300, 150, frame, nullptr, instance, nullptr);
  if (!g_document || !dialog) return 1;
  g_dialog_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 260, 24,
                                  dialog, nullptr, instance, nullptr);
  ShowWindow(frame, SW_SHOW);
  ShowWindow(dialog, SW_SHOW);
  MSG msg;
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
