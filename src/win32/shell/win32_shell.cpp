#include "win32/shell/win32_shell.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include "engine/datafile/datafile_scheme.h"
#include "engine/datafile/datafile_tables.h"
#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/typing_tables.h"
#include "engine/xml_lfk_file.h"
#include "keymaps/kv_all_xmls.h"
#include "shared/settings/prefs.h"
#include "shared/settings/settings_window.h"
#include "texttools/kvprt2.h"
#include "ui/form.h"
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

// What the dispatcher asks of the program. The floater and the caret reader
// join here with their parts; until then their answers are the neutral ones.
class ProgramDispatcherHost final : public DispatcherHost {
 public:
  const LowLevelHooks* hooks = nullptr;
  HWND main = nullptr;
  bool data_file_lfk = false;
  int current_row = 1;

  bool TypingOn() const override { return hooks && hooks->TypingOn(); }
  bool IsDataFileLfk() const override { return data_file_lfk; }
  // Called inside the keyboard hook: the switch itself runs on the main window's turn.
  void SwitchLfk(int row) override {
    if (main) PostMessageW(main, kSwitchLfkMessage, 0, static_cast<LPARAM>(row));
  }
  int CurrentLfkRow() const override { return current_row; }
  bool FloaterRowHidden(int) const override { return false; }
  int PrefNumber(int setting) const override { return settings::GetPrefNumber(setting); }
  bool SmartEditing() const override { return false; }
  bool WordTargetActive() const override { return false; }
  CaretContext Caret() const override { return {}; }
  std::u16string GetRT(std::u16string_view tamil) const override { return ProgramGetRT(tamil); }
  std::u16string ReverseTransliterateContext() override { return {}; }
  void PulseKey(int) override {}
  void ReportError(std::u16string_view tag) override { ShowErrorReport(tag); }
};

// The program's LFK list, once its hidden holder is loaded.
KvAllXmls* LoadedLfkList() {
  return ui::FormRuntime::Get().IfLoaded<KvAllXmls>();
}

bool IsTamilDataFileName(std::u16string_view name) {
  return name != kBuiltInLfkName && LfkLanguage(name) == u"Tamil" &&
         KeymapFileExists(LfkDataFile(name));
}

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
  TamilDataFileScheme* datafile = nullptr;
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
  p.datafile = &RegisterDataFileScheme(p.engine);
  p.engine.InitEngine();
  p.engine.SelectScript(0);
  p.engine.SetCurrentLfkName(kBuiltInLfkName);
  // The hotkey keys follow settings 10 to 12, now and whenever one is picked.
  settings::SetSettingsHooks({[this](int selector, int vk) { parts_->dispatcher.SetHotkeyVk(selector, vk); }, {}});
  settings::ApplyLfkHotkeySettings();
  if (KvAllXmls* list = LoadedLfkList()) {
    RebuildHotkeyDigitMap();
    list->AddLfkListChangedHandler([this] { RebuildHotkeyDigitMap(); });
  }
  p.initialised = true;
}

void ProgramTyping::RebuildHotkeyDigitMap() {
  if (KvAllXmls* list = LoadedLfkList()) parts_->dispatcher.BuildHotkeyDigitMap(LfkGridView(*list));
}

void ProgramTyping::InstallHotkeyHook() { parts_->hooks.InstallHotkeyHook(); }

bool ProgramTyping::TypingOn() const { return parts_->hooks.TypingOn(); }

// Choosing the LFK of a row of the LFK list: the current one again while typing
// is on switches typing off; any other is loaded and typing goes on with it.
// The floater's row selection takes this road over when it exists.
void ProgramTyping::SwitchLfk(int row) {
  Parts& p = *parts_;
  if (!p.initialised) return;
  KvAllXmls* list = LoadedLfkList();
  std::u16string name = list ? list->LfkNameOfRow(row) : std::u16string();
  if (name.empty()) name = std::u16string(kBuiltInLfkName);
  if (p.hooks.TypingOn() && name == p.engine.CurrentLfkName()) {
    StopTyping();
    return;
  }
  if (!LoadLfkForTyping(name, list ? list->GetLfkLanguageIndex(row) : 0)) return;
  p.host.current_row = row;
  StartTyping();
}

// Loads the LFK into the engine; false (and the previous LFK kept) when its file fails.
bool ProgramTyping::LoadLfkForTyping(const std::u16string& name, int script) {
  Parts& p = *parts_;
  const std::u16string previous = p.engine.CurrentLfkName();
  const bool was_data_file = p.host.data_file_lfk;
  if (name == kBuiltInLfkName) {
    p.engine.SelectScript(0);
    p.host.data_file_lfk = false;
  } else if (IsTamilDataFileName(name)) {
    p.engine.SelectDataFileScheme(0);
    if (!p.datafile->LoadDataFile(p.engine, LfkDataFile(name))) {
      p.engine.SetCurrentLfkName(previous);
      return false;
    }
    p.host.data_file_lfk = true;
  } else {
    p.engine.SelectScript(script);
    const XmlLoadStatus status = LoadLfkXmlByName(p.engine, name);
    if (status == XmlLoadStatus::kMissing || status == XmlLoadStatus::kUnreadable) {
      p.host.data_file_lfk = was_data_file;
      return false;
    }
    p.host.data_file_lfk = false;
  }
  p.engine.SetCurrentLfkName(name);
  p.engine.BreakContext();
  return true;
}

void ProgramTyping::StartTyping() {
  Parts& p = *parts_;
  if (p.hooks.TypingOn()) return;
  p.hooks.RemoveHotkeyHook();
  p.hooks.InstallKeyboardHook();
  p.hooks.InstallMouseHook();
}

void ProgramTyping::StopTyping() {
  Parts& p = *parts_;
  p.hooks.RemoveKeyboardHook();
  p.hooks.RemoveMouseHook();
  p.engine.ResetEngine();
  p.hooks.InstallHotkeyHook();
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
