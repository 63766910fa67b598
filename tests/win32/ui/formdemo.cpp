// kovira-formdemo.exe: a form with one control of every kind, for the end-to-end
// scenario. It writes where its controls are on the screen (so a scenario can click
// them) and, on "Save State" and when it closes, what its models hold.
//   kovira-formdemo.exe STATE_FILE LAYOUT_FILE
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "demo_form.h"
#include "shared/utf.h"
#include "win32/ui/win32_ui.h"

namespace {

using kovira::demo::DemoForm;
using kovira::demo::HolderForm;

std::wstring g_statePath = L"formdemo-state.txt";
std::wstring g_layoutPath = L"formdemo-layout.txt";

void WriteUtf8(const std::wstring& path, const std::u16string& text) {
  const std::string bytes = kovira::Utf16ToUtf8(text);
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Writes to a temporary file first, so that a reader never sees half a file.
void WriteWhole(const std::wstring& path, const std::u16string& text) {
  const std::wstring temp = path + L".tmp";
  WriteUtf8(temp, text);
  MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::u16string Rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  using kovira::ui::NumberText;
  return NumberText(r.left) + u" " + NumberText(r.top) + u" " + NumberText(r.right - r.left) + u" " +
         NumberText(r.bottom - r.top);
}

void WriteLayout(DemoForm& form) {
  std::u16string s = u"title " + form.Caption() + u"\n";
  for (kovira::ui::Control* c : form.Controls()) {
    if (!c->Handle()) continue;
    std::u16string name = c->Name();
    if (c->Index() >= 0) name += kovira::ui::NumberText(c->Index());
    s += name + u" " + Rect(reinterpret_cast<HWND>(c->Handle())) + u"\n";
  }
  // The grid's cells (1,1) and (2,3) in screen pixels, from its client origin.
  HWND grid = reinterpret_cast<HWND>(form.flxGrid.Handle());
  POINT origin{0, 0};
  ClientToScreen(grid, &origin);
  auto cell = [&](const char16_t* name, int row, int col) {
    auto& g = form.flxGrid;
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c) x += g.ColHidden(c) ? 0 : g.ColWidth(c);
    for (int r = 0; r < row; ++r) y += g.RowHidden(r) ? 0 : g.RowHeight(r);
    const int tpp = 15;
    s += std::u16string(name) + u" " + kovira::ui::NumberText(origin.x + x / tpp) + u" " +
         kovira::ui::NumberText(origin.y + y / tpp) + u" " + kovira::ui::NumberText(g.ColWidth(col) / tpp) + u" " +
         kovira::ui::NumberText(g.RowHeight(row) / tpp) + u"\n";
  };
  cell(u"cell11", 1, 1);
  cell(u"cell23", 2, 3);
  WriteWhole(g_layoutPath, s);
}

class Demo : public DemoForm {
 protected:
  void OnUnload(bool&, kovira::ui::UnloadReason) override { WriteWhole(g_statePath, StateText()); }
  void OnTerminate() override { kovira::win32::QuitMessageLoop(0); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv && argc > 1) g_statePath = argv[1];
  if (argv && argc > 2) g_layoutPath = argv[2];
  if (argv) LocalFree(argv);

  kovira::win32::InstallWin32Ui();
  kovira::ui::TheForm<HolderForm>();  // loaded hidden, as data-holding forms are
  auto& demo = kovira::ui::FormRuntime::Get().Instance<Demo>();
  demo.onSaveState = [&demo] { WriteWhole(g_statePath, demo.StateText()); };
  demo.Show();
  WriteLayout(demo);
  return kovira::win32::RunMessageLoop();
}
