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
#include "engine/xmods/xmods_file.h"
#include "engine/xmods/xmods_scheme.h"
#include "keymaps/lfk_manager.h"
#include "shared/error_report.h"
#include "shell/floater.h"
#include "shell/lfk_switching.h"
#include "shell/main_window.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "shell/word_caret_feed.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/form.h"
#include "win32/engine/send_input_output.h"
#include "win32/focus/focus.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/shared/font_families.h"
#include "win32/shared/services.h"

namespace kovira::win32 {

namespace {
constexpr int kGlobalHotkeyId = 1;
constexpr UINT kShowReportsMessage = WM_APP + 41;
constexpr UINT kSwitchLfkMessage = WM_APP + 42;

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

// ---------------------------------------------------------------- typing

namespace {

// The program's LFK list, once its hidden holder is loaded.
LfkManager* LoadedLfkList() { return ui::FormRuntime::Get().IfLoaded<LfkManager>(); }
shell::LfkFloater* LoadedFloater() { return ui::FormRuntime::Get().IfLoaded<shell::LfkFloater>(); }
shell::MainWindow* LoadedMainWindow() { return ui::FormRuntime::Get().IfLoaded<shell::MainWindow>(); }

HWND AsHwndOrNull(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }
ui::WindowHandle AsHandle(HWND h) { return reinterpret_cast<ui::WindowHandle>(h); }

// What the dispatcher asks of the program.
class ProgramDispatcherHost final : public DispatcherHost {
 public:
  const LowLevelHooks* hooks = nullptr;
  KeyHooks* key_hooks = nullptr;
  const shell::LfkSwitching* switching = nullptr;
  HWND main = nullptr;

  bool TypingOn() const override { return hooks && hooks->TypingOn(); }
  bool IsDataFileLfk() const override { return switching && switching->IsDataFileLfk; }
  // Called inside the keyboard hook: the switch itself runs on the main window's
  // turn, and the keys typed until then wait for it.
  void SwitchLfk(int row) override {
    if (main && PostMessageW(main, kSwitchLfkMessage, 0, static_cast<LPARAM>(row)) && key_hooks)
      key_hooks->HoldKeysForSwitch(GetTickCount());
  }
  int CurrentLfkRow() const override { return Service<shell::FloaterAccess>::Get().CurrentLfkRow(); }
  bool FloaterRowHidden(int row) const override {
    const shell::LfkFloater* floater = LoadedFloater();
    return floater && row >= 0 && row < floater->lfkGrid.Rows() && floater->lfkGrid.RowHidden(row);
  }
  int PrefNumber(int setting) const override { return settings::GetPrefNumber(setting); }
  bool SmartEditing() const override { return false; }
  // What the main window's timer last read before the word processor's caret.
  bool WordTargetActive() const override { return shell::TheWordCaretFeed().WordTargetActive; }
  const CaretContext& Caret() const override {
    // Assigning into the kept strings reuses their storage: no allocation per key.
    const shell::WordCaretFeed& feed = shell::TheWordCaretFeed();
    caret_.TextBeforeCaret = feed.TextBeforeCaret;
    caret_.WordBeforeCaret = feed.WordBeforeCaret;
    caret_.CharCodeBeforeCaret = static_cast<int>(feed.CharCodeBeforeCaret);
    return caret_;
  }
  std::u16string GetRT(std::u16string_view tamil) const override { return ProgramGetRT(tamil); }
  std::u16string ReverseTransliterateContext() override { return {}; }
  void PulseKey(int) override {}
  void ReportError(std::u16string_view tag) override { ShowErrorReport(tag); }

 private:
  mutable CaretContext caret_;
};

}  // namespace

// The copy-paste form of the extended scheme: the main window's box, and the
// focus in a word-processor document (asked per key; no blocking calls).
class ProgramCopyPaste final : public CopyPasteTarget {
 public:
  bool CopyPasteEditingOn() override {
    const shell::MainWindow* main = LoadedMainWindow();
    return main && main->chbCopyPaste.Value() == ui::CheckBox::kChecked;
  }
  bool DetectWordTarget() override { return win32::DetectWordTarget(shell::Typing().WordProcessIds); }
};

// The two mapping boxes of the main window as they stand now.
XmodsLoadOptions MappingBoxes() {
  XmodsLoadOptions options;
  if (const shell::MainWindow* main = LoadedMainWindow()) {
    options.extended_mappings = main->chbwExtMaps1.Value() == ui::CheckBox::kChecked;
    options.alternate_mappings = main->chbwExtMaps2.Value() == ui::CheckBox::kChecked;
  }
  return options;
}

struct ProgramTyping::Parts {
  SendInputOutput sink;
  Engine engine{&sink};
  TamilPhoneticScheme builtin;
  TamilDataFileScheme* datafile = nullptr;
  ProgramCopyPaste copy_paste;
  KeyHookState state;
  ProgramDispatcherHost host;
  KeyDispatcher dispatcher{state, engine, host};
  KeyHooks logic{state, dispatcher};
  LowLevelHooks hooks{logic};
  std::unique_ptr<Ports> ports;
  std::unique_ptr<shell::LfkSwitching> switching;
  bool initialised = false;
};

// The hooks, the engine, the focus and the floater as the LFK switch drives them.
class ProgramTyping::Ports final : public shell::SwitchingPorts {
 public:
  explicit Ports(Parts& parts) : p_(parts) {}

  int HookingType() const override { return shell::Typing().HookingType; }
  bool Exiting() const override {
    const shell::MainWindow* main = LoadedMainWindow();
    return ui::FormRuntime::Get().Exiting() || (main && main->Exiting);
  }
  int PrefNumber(int setting) const override { return settings::GetPrefNumber(setting); }

  bool TypingOn() const override { return p_.hooks.TypingOn(); }
  void InstallTypingHooks() override {
    p_.hooks.InstallKeyboardHook();
    p_.hooks.InstallMouseHook();
  }
  void RemoveKeyboardHook() override { p_.hooks.RemoveKeyboardHook(); }
  void RemoveMouseHook() override { p_.hooks.RemoveMouseHook(); }
  void InstallHotkeyHook() override { p_.hooks.InstallHotkeyHook(); }
  void RemoveHotkeyHook() override { p_.hooks.RemoveHotkeyHook(); }

  // Typing is never tied to the floater or the note.
  void RememberTargetWindow() override {
    OwnTopWindows own;
    own.floater = AsHwndOrNull(Service<shell::FloaterAccess>::Get().Window());
    own.note = AsHwndOrNull(Service<shell::TrayNotes>::Get().NoteWindow());
    win32::RememberTargetWindow(own);
  }
  void SaveForegroundAndFocus() override {
    FocusState& focus = TheFocusState();
    focus.SavedForegroundWindow = GetForegroundWindow();
    focus.SavedFocusWindow = GetFocusWindowOf(focus.SavedForegroundWindow);
  }
  bool HookedAndFocusElsewhere() const override {
    const FocusState& focus = TheFocusState();
    if (!focus.HookedWindow) return false;
    return GetWindowThreadProcessId(focus.SavedFocusWindow, nullptr) !=
           GetWindowThreadProcessId(focus.HookedWindow, nullptr);
  }
  bool LfkManagerInFront() const override {
    // A window not made yet is not in front: it is not made just to be compared.
    const LfkManager* list = LoadedLfkList();
    const ui::FormPeer* window = list ? list->Peer() : nullptr;
    return window && window->Handle() != 0 && AsHwndOrNull(window->Handle()) == GetForegroundWindow();
  }

  void SelectBuiltIn(std::u16string_view name) override {
    p_.engine.SetCurrentLfkName(name);
    p_.engine.SelectScript(0);
    p_.engine.BreakContext();
  }
  void SelectDataFile(std::u16string_view name) override {
    p_.engine.SetCurrentLfkName(name);
    p_.engine.SelectDataFileScheme(0);
    p_.engine.BreakContext();
    // A file that is not in order is reported by the loader; typing stays on.
    p_.datafile->LoadDataFile(p_.engine, LfkDataFile(name));
  }
  void SelectScript(std::u16string_view name, int script) override {
    p_.engine.SetCurrentLfkName(name);
    p_.engine.SelectScript(script);
    p_.engine.BreakContext();
  }
  void LoadLfkXml(std::u16string_view name) override { LoadLfkXmlByName(p_.engine, name); }
  void ResetEngine() override { p_.engine.ResetEngine(); }
  int ScriptIndex() const override { return p_.engine.GetScriptIndex(); }
  int LfkLanguageIndex(int row) const override {
    const LfkManager* list = LoadedLfkList();
    return list ? list->GetLfkLanguageIndex(row) : 0;
  }

  bool FloaterRowJustSelected() const override {
    const shell::LfkFloater* floater = LoadedFloater();
    return floater && floater->RowJustSelected();
  }
  void SetFloaterRowJustSelected(bool value) override {
    if (shell::LfkFloater* floater = LoadedFloater()) floater->SetRowJustSelected(value);
  }
  int FloaterCurrentRow() const override { return Service<shell::FloaterAccess>::Get().CurrentLfkRow(); }
  // Without a floater the row's LFK is made current from the LFK list itself.
  void ClickFloater(int row, int col) override {
    if (shell::LfkFloater* floater = LoadedFloater()) {
      floater->lfkGrid_CellClick(row, col, 1);
      return;
    }
    const LfkManager* list = LoadedLfkList();
    if (list && row >= 1 && row < list->lfkGrid.Rows()) p_.switching->MakeLfkCurrent(list->LfkNameOfRow(row));
  }
  void SetStartStopCaption(std::u16string_view caption) override {
    if (shell::MainWindow* main = LoadedMainWindow()) main->StartStopGlobalTyping.SetCaption(std::u16string(caption));
  }

 private:
  Parts& p_;
};

ProgramTyping::ProgramTyping() : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.ports = std::make_unique<Ports>(p);
  p.switching = std::make_unique<shell::LfkSwitching>(*p.ports);
  p.host.hooks = &p.hooks;
  p.host.key_hooks = &p.logic;
  p.host.switching = p.switching.get();
}
ProgramTyping::~ProgramTyping() = default;

void ProgramTyping::HookMainWindow(ui::WindowHandle window) {
  main_ = AsHwnd(window);
  parts_->host.main = main_;
  HookForm(main_, {[this] {
                     if (onGlobalHotkey) onGlobalHotkey();
                   },
                   [this](UINT msg, WPARAM wp, LPARAM lp) { return HandleMainWindowMessage(msg, wp, lp); }});
  HWND hwnd = main_;
  SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, kShowReportsMessage, 0, 0); });
}

void ProgramTyping::InitTyping() {
  Parts& p = *parts_;
  p.sink.SetAsciiInputs(InitAsciiInputs(AnsiCodeOfChar));
  p.engine.SetBuiltInScheme(&p.builtin);
  p.datafile = &RegisterDataFileScheme(p.engine);
  RegisterXmodsScheme(p.engine, p.builtin, &p.copy_paste);
  p.engine.InitEngine();
  LoadXmodsFile(MappingBoxes());
  p.engine.SelectScript(0);
  p.engine.SetCurrentLfkName(kBuiltInLfkName);
  // The hotkey keys follow settings 10 to 12, now and whenever one is picked.
  settings::SetSettingsHooks({[this](int selector, int vk) { parts_->dispatcher.SetHotkeyVk(selector, vk); }, {}});
  settings::ApplyLfkHotkeySettings();
  if (LfkManager* list = LoadedLfkList()) {
    RebuildHotkeyDigitMap();
    list->AddLfkListChangedHandler([this] { RebuildHotkeyDigitMap(); });
  }
  p.initialised = true;
}

void ProgramTyping::RebuildHotkeyDigitMap() {
  if (LfkManager* list = LoadedLfkList()) parts_->dispatcher.BuildHotkeyDigitMap(LfkGridView(*list));
}

void ProgramTyping::InstallHotkeyHook() { parts_->hooks.InstallHotkeyHook(); }

bool ProgramTyping::TypingOn() const { return parts_->hooks.TypingOn(); }

void ProgramTyping::SwitchLfk(int row) {
  if (parts_->initialised) parts_->switching->SwitchLfk(row, true);
}

void ProgramTyping::SwitchLfkFromFloater(int row) {
  if (parts_->initialised) parts_->switching->SwitchLfk(row, false);
}

void ProgramTyping::StartGlobalTyping() {
  if (parts_->initialised) parts_->switching->StartGlobalTyping();
}

void ProgramTyping::StopGlobalTyping() { parts_->switching->StopGlobalTyping(); }

void ProgramTyping::ToggleGlobalTypingFromMenu() {
  if (parts_->initialised) parts_->switching->ToggleGlobalTypingFromMenu();
}

std::u16string ProgramTyping::CurrentLfkName() const { return parts_->switching->CurrentLfkName; }
std::u16string ProgramTyping::PreviousLfkName() const { return parts_->switching->PreviousLfkName; }
void ProgramTyping::MakeLfkCurrent(std::u16string name) { parts_->switching->MakeLfkCurrent(std::move(name)); }
int ProgramTyping::ScriptIndex() const { return parts_->engine.GetScriptIndex(); }
bool ProgramTyping::SwitchingLfk() const { return parts_->switching->SwitchingLfk; }
bool ProgramTyping::FloaterSelectingRow() const { return parts_->switching->FloaterSelectingRow; }
void ProgramTyping::ResetHotkeyDigits() { parts_->dispatcher.ResetHotkeyDigits(); }

ui::WindowHandle ProgramTyping::HookedWindow() const { return AsHandle(TheFocusState().HookedWindow); }
void ProgramTyping::SetHookedWindow(ui::WindowHandle window) { TheFocusState().HookedWindow = AsHwndOrNull(window); }
ui::WindowHandle ProgramTyping::LastOtherAppWindow() const { return AsHandle(TheFocusState().LastOtherAppWindow); }
void ProgramTyping::SetLastOtherAppWindow(ui::WindowHandle window) {
  TheFocusState().LastOtherAppWindow = AsHwndOrNull(window);
}
ui::WindowHandle ProgramTyping::FocusWindowOfApplication(ui::WindowHandle window) {
  TheFocusState().LastOtherAppWindow = AsHwndOrNull(window);
  return AsHandle(GetGuiThreadInfoVar());
}

void ProgramTyping::RemoveAllHooks() {
  Parts& p = *parts_;
  p.hooks.RemoveKeyboardHook();
  p.hooks.RemoveMouseHook();
  p.hooks.RemoveHotkeyHook();
}

// A ticked box (re)loads the extended-modifier file as both boxes stand; an
// unticked one switches its part off without reading the file.
void ProgramTyping::SetExtendedMappings(int which, bool on) {
  if (on) {
    LoadXmodsFile(MappingBoxes());
    return;
  }
  ProgramXmods().ResetXmods(which == 1 ? kResetAlternatives : kResetKeyMappings);
}

bool ProgramTyping::HandleMainWindowMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kSwitchLfkMessage: {
      struct LetHeldKeysGo {
        LowLevelHooks& hooks;
        ~LetHeldKeysGo() { hooks.ReleaseHeldKeys(); }
      } let_go{parts_->hooks};
      parts_->hooks.SwitchStarting();
      SwitchLfk(static_cast<int>(lp));
      return true;
    }
    case kShowReportsMessage:
      ShowQueuedErrorReports();
      return true;
    default:
      return false;
  }
}

bool ProgramTyping::HandlingKey() const { return parts_->dispatcher.HandlingKey(); }
void ProgramTyping::ResetEngine() { parts_->engine.ResetEngine(); }
std::intptr_t ProgramTyping::KeyboardHookValue() const { return parts_->hooks.KeyboardHookValue(); }
Engine& ProgramTyping::TypingEngine() { return parts_->engine; }
bool ProgramTyping::XmlLfkCurrent() const {
  return !parts_->engine.IsBuiltInLfk() && !parts_->switching->IsDataFileLfk;
}

ProgramTyping& InstallShellServices() {
  static Win32HotkeyRegistrar registrar;
  static Win32ProcessLister processes;
  static Win32FontFamilies fonts;
  static ProgramTyping typing;
  Service<shell::HotkeyRegistrar>::Install(&registrar);
  Service<shell::ProcessLister>::Install(&processes);
  Service<forms::FontFamilySource>::Install(&fonts);
  Service<shell::TypingHost>::Install(&typing);
  return typing;
}

}  // namespace kovira::win32
