#include "win32/shell/win32_shell.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/typing_tables.h"
#include "shared/error_report.h"
#include "win32/engine/send_input_output.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/shared/services.h"

namespace kovira::win32 {

namespace {
constexpr int kGlobalHotkeyId = 1;
constexpr UINT kShowReportsMessage = WM_APP + 41;
constexpr UINT kSwitchLfkMessage = WM_APP + 42;
constexpr UINT_PTR kSubclassId = 1;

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

namespace {
int CALLBACK EnumAllFontsProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lp) {
  try {
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    auto* out = reinterpret_cast<std::vector<shell::EnumeratedFont>*>(lp);
    out->push_back({FromWide(full->elfFullName), FromWide(font->lfFaceName)});
  } catch (...) {
  }
  return 1;
}
}  // namespace

std::vector<shell::EnumeratedFont> Win32FontFamilies::EnumerateFamilies(ui::WindowHandle dcWindow) {
  std::vector<shell::EnumeratedFont> fonts;
  HWND hwnd = AsHwnd(dcWindow);
  HDC dc = GetDC(hwnd);
  if (!dc) return fonts;
  LOGFONTW request{};
  request.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &request, EnumAllFontsProc, reinterpret_cast<LPARAM>(&fonts), 0);
  ReleaseDC(hwnd, dc);
  return fonts;
}

// ---------------------------------------------------------------- typing

namespace {

// What the dispatcher asks of the program. The LFK list, the floater, the caret
// reader and the reverse lookup join here with their parts; until then their
// answers are the neutral ones below.
class ProgramDispatcherHost final : public DispatcherHost {
 public:
  const LowLevelHooks* hooks = nullptr;
  HWND main = nullptr;

  bool TypingOn() const override { return hooks && hooks->TypingOn(); }
  bool IsDataFileLfk() const override { return false; }
  // Called inside the keyboard hook: the switch itself runs on the main window's turn.
  void SwitchLfk(int row) override {
    if (main) PostMessageW(main, kSwitchLfkMessage, 0, static_cast<LPARAM>(row));
  }
  int CurrentLfkRow() const override { return 1; }
  bool FloaterRowHidden(int) const override { return false; }
  int PrefNumber(int) const override { return 0; }
  bool SmartEditing() const override { return false; }
  bool WordTargetActive() const override { return false; }
  CaretContext Caret() const override { return {}; }
  std::u16string GetRT(std::u16string_view) const override { return {}; }
  std::u16string ReverseTransliterateContext() override { return {}; }
  void PulseKey(int) override {}
  void ReportError(std::u16string_view tag) override { ShowErrorReport(tag); }
};

LRESULT CALLBACK MainWindowSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  try {
    auto* typing = reinterpret_cast<ProgramTyping*>(data);
    if (typing->HandleMainWindowMessage(msg, wp, lp)) return 0;
  } catch (...) {
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, MainWindowSubclassProc, kSubclassId);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

struct ProgramTyping::Parts {
  SendInputOutput sink;
  Engine engine{&sink};
  TamilPhoneticScheme builtin;
  KeyHookState state;
  ProgramDispatcherHost host;
  KeyDispatcher dispatcher{state, engine, host};
  KeyHooks logic{state, dispatcher};
  LowLevelHooks hooks{logic};
  bool initialised = false;
};

ProgramTyping::ProgramTyping() : parts_(std::make_unique<Parts>()) { parts_->host.hooks = &parts_->hooks; }
ProgramTyping::~ProgramTyping() = default;

void ProgramTyping::HookMainWindow(ui::WindowHandle window) {
  main_ = AsHwnd(window);
  parts_->host.main = main_;
  SetWindowSubclass(main_, MainWindowSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  HWND hwnd = main_;
  SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, kShowReportsMessage, 0, 0); });
}

void ProgramTyping::InitTyping() {
  Parts& p = *parts_;
  p.sink.SetAsciiInputs(InitAsciiInputs(AnsiCodeOfChar));
  p.engine.SetBuiltInScheme(&p.builtin);
  p.engine.InitEngine();
  p.initialised = true;
}

void ProgramTyping::InstallHotkeyHook() { parts_->hooks.InstallHotkeyHook(); }

bool ProgramTyping::TypingOn() const { return parts_->hooks.TypingOn(); }

// Until the LFK list and the floater are part of the program, every road that
// chooses an LFK switches typing with the built-in Tamil LFK: on when it is off,
// off when it is on.
void ProgramTyping::SwitchLfk(int) {
  Parts& p = *parts_;
  if (!p.initialised) return;
  if (p.hooks.TypingOn()) {
    p.hooks.RemoveKeyboardHook();
    p.hooks.RemoveMouseHook();
    p.engine.ResetEngine();
    p.hooks.InstallHotkeyHook();
    return;
  }
  p.engine.SelectScript(0);
  p.engine.SetCurrentLfkName(kBuiltInLfkName);
  p.engine.ResetEngine();
  p.hooks.RemoveHotkeyHook();
  p.hooks.InstallKeyboardHook();
  p.hooks.InstallMouseHook();
}

// The extended-modifier file joins the engine with its own part; the choice is
// stored by the main window meanwhile.
void ProgramTyping::SetExtendedMappings(int, bool) {}

bool ProgramTyping::HandleMainWindowMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HOTKEY:
      if (wp != kGlobalHotkeyId) return false;
      if (onGlobalHotkey) onGlobalHotkey();
      return true;
    case kSwitchLfkMessage:
      SwitchLfk(static_cast<int>(lp));
      return true;
    case kShowReportsMessage:
      ShowQueuedErrorReports();
      return true;
    default:
      return false;
  }
}

ProgramTyping& InstallShellServices() {
  static Win32HotkeyRegistrar registrar;
  static Win32ProcessLister processes;
  static Win32FontFamilies fonts;
  static ProgramTyping typing;
  Service<shell::HotkeyRegistrar>::Install(&registrar);
  Service<shell::ProcessLister>::Install(&processes);
  Service<shell::FontFamilySource>::Install(&fonts);
  Service<shell::TypingHost>::Install(&typing);
  return typing;
}

}  // namespace kovira::win32
