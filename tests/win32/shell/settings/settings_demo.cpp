// kovira-settings-demo.exe: the Settings window on the data tree beside the
// program (or in PROGRAM_FOLDER), for the end-to-end scenario. It writes
// where the grid's rows are on the screen, and the choices it shows after
// loading and after every pick; it ends when the window is closed.
//   kovira-settings-demo.exe STATE_FILE [PROGRAM_FOLDER]
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "shared/data_folders.h"
#include "shared/utf.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "win32/shared/services.h"
#include "win32/shared/settings/profile_writer.h"
#include "win32/ui/win32_ui.h"

namespace {

using kovira::settings::SettingsWindow;
using kovira::ui::NumberText;

std::wstring g_statePath = L"settings-demo-state.txt";
std::u16string g_hotkeys;

// Writes to a temporary file first, so that a reader never sees half a file.
void WriteWhole(const std::wstring& path, const std::u16string& text) {
  const std::wstring temp = path + L".tmp";
  {
    std::ofstream out(temp.c_str(), std::ios::binary | std::ios::trunc);
    out << kovira::Utf16ToUtf8(text);
  }
  MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// "title", every row's cell in column 1 (screen pixels: x y width height),
// every row's choice number and text, and the hotkey keys handed on.
void WriteState() {
  SettingsWindow& w = kovira::ui::TheForm<SettingsWindow>();
  auto& g = w.settingsGrid;
  std::u16string s = u"title " + w.Caption() + u"\n";
  HWND grid = reinterpret_cast<HWND>(g.Handle());
  POINT origin{0, 0};
  if (grid) ClientToScreen(grid, &origin);
  const int tppx = kovira::ui::TwipsPerPixelXValue(), tppy = kovira::ui::TwipsPerPixelYValue();
  for (int row = 1; row < g.Rows(); ++row) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += g.RowHidden(r) ? 0 : g.RowHeight(r);
    s += u"cell" + NumberText(row) + u" " + NumberText(origin.x + g.ColWidth(0) / tppx) + u" " +
         NumberText(origin.y + y / tppy) + u" " + NumberText(g.ColWidth(1) / tppx) + u" " +
         NumberText(g.RowHeight(row) / tppy) + u"\n";
    s += u"choice" + NumberText(row) + u"=" + NumberText(kovira::settings::GetPrefNumber(row)) + u" " +
         g.TextMatrix(row, 2) + u"\n";
  }
  s += u"hotkeys=" + g_hotkeys + u"\n";
  WriteWhole(g_statePath, s);
}

// Closing the Settings window only hides it; the demo then ends.
void CALLBACK WatchWindow(HWND, UINT, UINT_PTR, DWORD) {
  try {
    SettingsWindow* w = kovira::ui::FormRuntime::Get().IfLoaded<SettingsWindow>();
    if (!w || !w->Visible()) kovira::win32::QuitMessageLoop(0);
  } catch (...) {
    kovira::win32::QuitMessageLoop(1);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring programFolder;
  if (argv && argc > 1) g_statePath = argv[1];
  if (argv && argc > 2) programFolder = argv[2];
  if (argv) LocalFree(argv);

  kovira::win32::InstallSharedServices();
  if (!programFolder.empty()) kovira::SetProgramFolder(kovira::win32::FromWide(programFolder));
  kovira::win32::InstallSettingsServices();
  kovira::win32::InstallWin32Ui();
  kovira::settings::SetSettingsHooks({
      [](int selector, int vk) { g_hotkeys += NumberText(selector) + u":" + NumberText(vk) + u" "; },
      [](int) { WriteState(); },
  });

  SettingsWindow& window = kovira::ui::TheForm<SettingsWindow>();  // loaded hidden, as at start-up
  window.Show();
  WriteState();
  SetTimer(nullptr, 0, 200, WatchWindow);
  const int code = kovira::win32::RunMessageLoop();
  kovira::ui::FormRuntime::Get().SetExiting(true);
  window.Unload();
  return code;
}
