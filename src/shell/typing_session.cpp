#include "shell/typing_session.h"

#include "engine/datafile/datafile_scheme.h"
#include "engine/datafile/datafile_tables.h"
#include "engine/typing_tables.h"
#include "engine/xml_lfk_file.h"
#include "engine/xmods/xmods_file.h"
#include "keymaps/lfk_manager.h"
#include "shared/error_report.h"
#include "shell/floater.h"
#include "shell/main_window.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "shell/typing_state.h"
#include "shell/word_caret_feed.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/form.h"

namespace kovira::shell {

namespace {

LfkManager* LoadedLfkList() { return ui::FormRuntime::Get().IfLoaded<LfkManager>(); }
LfkFloater* LoadedFloater() { return ui::FormRuntime::Get().IfLoaded<LfkFloater>(); }
MainWindow* LoadedMainWindow() { return ui::FormRuntime::Get().IfLoaded<MainWindow>(); }

bool Ticked(const ui::CheckBox& box) { return box.Value() == ui::CheckBox::kChecked; }

// The two mapping boxes of the main window as they stand now.
XmodsLoadOptions MappingBoxes() {
  XmodsLoadOptions options;
  if (const MainWindow* main = LoadedMainWindow()) {
    options.extended_mappings = Ticked(main->chbwExtMaps1);
    options.alternate_mappings = Ticked(main->chbwExtMaps2);
  }
  return options;
}

int PrefNumber(int setting) { return static_cast<int>(settings::GetPrefNumber(setting)); }

}  // namespace

// The copy-paste form of the extended scheme: the main window's box, and the
// focus in a word-processor document (asked per key; no blocking calls).
class TypingSession::CopyPaste final : public CopyPasteTarget {
 public:
  explicit CopyPaste(TypingPlatform& platform) : platform_(platform) {}
  bool CopyPasteEditingOn() override {
    const MainWindow* main = LoadedMainWindow();
    return main && Ticked(main->chbCopyPaste);
  }
  bool DetectWordTarget() override { return platform_.DetectWordTarget(Typing().WordProcessIds); }

 private:
  TypingPlatform& platform_;
};

// The floater's hidden rows and the reverse-lookup table, as the dispatcher reads them.
class TypingSession::Lookups final : public KeyLookups {
 public:
  bool FloaterRowHidden(int row) const override {
    const LfkFloater* floater = LoadedFloater();
    return floater && row >= 0 && row < floater->lfkGrid.Rows() && floater->lfkGrid.RowHidden(row);
  }
  int HotkeyDigitsSetting() const override { return PrefNumber(settings::kSettingHotkeyDigits); }
  std::u16string ReverseKeys(std::u16string_view tamil) const override { return ProgramGetRT(tamil); }
};

// The hooks, the engine, the focus and the floater as the LFK switch drives them.
class TypingSession::Ports final : public SwitchingPorts {
 public:
  explicit Ports(TypingSession& session) : s_(session), platform_(session.platform_) {}

  int HookingType() const override { return Typing().HookingType; }
  bool Exiting() const override {
    const MainWindow* main = LoadedMainWindow();
    return ui::FormRuntime::Get().Exiting() || (main && main->Exiting);
  }
  int PrefNumber(int setting) const override { return shell::PrefNumber(setting); }

  bool TypingOn() const override { return platform_.KeyboardHookInstalled(); }
  void InstallTypingHooks() override {
    platform_.InstallKeyboardHook();
    platform_.InstallMouseHook();
  }
  void RemoveKeyboardHook() override { platform_.RemoveKeyboardHook(); }
  void RemoveMouseHook() override { platform_.RemoveMouseHook(); }
  void InstallHotkeyHook() override { platform_.InstallHotkeyHook(); }
  void RemoveHotkeyHook() override { platform_.RemoveHotkeyHook(); }

  // Typing is never tied to the floater or the note.
  void RememberTargetWindow() override {
    platform_.RememberTargetWindow(Service<FloaterAccess>::Get().Window(), Service<TrayNotes>::Get().NoteWindow());
  }
  void SaveForegroundAndFocus() override { platform_.SaveForegroundAndFocus(); }
  bool HookedAndFocusElsewhere() const override { return platform_.HookedAndFocusElsewhere(); }
  bool LfkManagerInFront() const override {
    // A window not made yet is not in front: it is not made just to be compared.
    const LfkManager* list = LoadedLfkList();
    const ui::FormPeer* window = list ? list->Peer() : nullptr;
    return window && window->Handle() != 0 && window->Handle() == platform_.ForegroundWindow();
  }

  void SelectBuiltIn(std::u16string_view name) override {
    s_.engine_.SetCurrentLfk(name, EngineKind::kBuiltInTamil);
    s_.engine_.SelectScript(0);
    s_.engine_.BreakContext();
  }
  void SelectDataFile(std::u16string_view name) override {
    s_.engine_.SetCurrentLfk(name, EngineKind::kTamilDataFile);
    s_.engine_.SelectDataFileScheme(0);
    s_.engine_.BreakContext();
    // A file that is not in order is reported by the loader; typing stays on.
    s_.datafile_->LoadDataFile(s_.engine_, LfkDataFile(name));
  }
  void SelectScript(std::u16string_view name, int script) override {
    s_.engine_.SetCurrentLfk(name, EngineKind::kXml);
    s_.engine_.SelectScript(script);
    s_.engine_.BreakContext();
  }
  void LoadLfkXml(std::u16string_view name) override { LoadLfkXmlByName(s_.engine_, name); }
  void ResetEngine() override { s_.engine_.ResetEngine(); }
  int ScriptIndex() const override { return s_.engine_.GetScriptIndex(); }
  int LfkLanguageIndex(int row) const override {
    const LfkManager* list = LoadedLfkList();
    return list ? list->GetLfkLanguageIndex(row) : 0;
  }

  bool FloaterRowJustSelected() const override {
    const LfkFloater* floater = LoadedFloater();
    return floater && floater->RowJustSelected();
  }
  void SetFloaterRowJustSelected(bool value) override {
    if (LfkFloater* floater = LoadedFloater()) floater->SetRowJustSelected(value);
  }
  int FloaterCurrentRow() const override { return Service<FloaterAccess>::Get().CurrentLfkRow(); }
  // Without a floater the row's LFK is made current from the LFK list itself.
  void ClickFloater(int row, int col) override {
    if (LfkFloater* floater = LoadedFloater()) {
      floater->lfkGrid_CellClick(row, col, 1);
      return;
    }
    const LfkManager* list = LoadedLfkList();
    if (list && row >= 1 && row < list->lfkGrid.Rows()) s_.switching_.MakeLfkCurrent(list->LfkNameOfRow(row));
  }
  void SetStartStopCaption(std::u16string_view caption) override {
    if (MainWindow* main = LoadedMainWindow()) main->StartStopGlobalTyping.SetCaption(std::u16string(caption));
  }

 private:
  TypingSession& s_;
  TypingPlatform& platform_;
};

TypingSession::TypingSession(TypingPlatform& platform, OutputSink& sink)
    : platform_(platform),
      engine_(&sink),
      copy_paste_(std::make_unique<CopyPaste>(platform)),
      lookups_(std::make_unique<Lookups>()),
      ports_(std::make_unique<Ports>(*this)),
      switching_(*ports_) {
  platform_.AttachKeyLogic(key_hooks_);
}

TypingSession::~TypingSession() = default;

void TypingSession::AttachMainWindow(MainWindow& main) {
  main.caretAndFocusWatch.handlingKey = [this] { return HandlingKey(); };
  main.caretAndFocusWatch.resetEngine = [this] { ResetEngine(); };
  main.caretAndFocusWatch.keyboardHookHandle = [this] { return KeyboardHookValue(); };
}

// ---------------------------------------------------------------- the key path

// What the dispatcher reads, taken afresh for each key. Assigning into the
// kept caret strings reuses their storage: no allocation per key.
KeySnapshot TypingSession::SnapshotForKey() {
  const WordCaretFeed& feed = TheWordCaretFeed();
  caret_.TextBeforeCaret = feed.TextBeforeCaret;
  caret_.WordBeforeCaret = feed.WordBeforeCaret;
  caret_.CharCodeBeforeCaret = static_cast<int>(feed.CharCodeBeforeCaret);
  KeySnapshot snapshot;
  snapshot.typing_on = platform_.KeyboardHookInstalled();
  snapshot.kind = engine_.Kind();
  snapshot.current_lfk_row = Service<FloaterAccess>::Get().CurrentLfkRow();
  const MainWindow* main = LoadedMainWindow();
  snapshot.smart_editing = main && Ticked(main->chbSmart);
  snapshot.word_target_active = feed.WordTargetActive;
  snapshot.caret = &caret_;
  snapshot.lookups = lookups_.get();
  return snapshot;
}

void TypingSession::HandleKey(int shift, int key) {
  KeyRequests requests;
  try {
    requests = dispatcher_.HandleKey(shift, key, SnapshotForKey());
  } catch (...) {
    requests.error_tag = u"WPT-Trans";
  }
  Carry(requests);
}

// Does what the dispatcher asked for. A failure here is reported under the
// dispatcher's outer tag; nothing escapes into the hook.
void TypingSession::Carry(const KeyRequests& requests) {
  try {
    if (requests.pulse_vk != 0) platform_.PulseKey(requests.pulse_vk);
    // Inside the keyboard hook: the switch itself runs on the main window's
    // turn, and the keys typed until then wait for it.
    if (requests.switch_row != 0 && platform_.PostLfkSwitch(requests.switch_row))
      key_hooks_.HoldKeysForSwitch(platform_.NowMs());
    if (!requests.error_tag.empty()) ShowErrorReport(requests.error_tag);
  } catch (...) {
    try {
      ShowErrorReport(u"WPT-Trans");
    } catch (...) {
    }
  }
}

void TypingSession::OnPostedLfkSwitch(int row) {
  struct LetHeldKeysGo {
    TypingSession& session;
    ~LetHeldKeysGo() { session.ReleaseHeldKeys(); }
  } let_go{*this};
  key_hooks_.SwitchStarting(platform_.NowMs());
  SwitchLfk(row);
}

void TypingSession::ReleaseHeldKeys() noexcept {
  try {
    const HookInPlace hook = platform_.KeyboardHookInstalled() ? HookInPlace::kTyping
                             : platform_.HotkeyHookInstalled() ? HookInPlace::kHotkeyWatch
                                                               : HookInPlace::kNone;
    key_hooks_.ReleaseHeldKeys(hook, platform_.NowMs(),
                               [this](const KeyboardEvent& event) { platform_.SendKeyOn(event); });
  } catch (...) {
    try {
      ShowErrorReport(u"dt - rhk");
    } catch (...) {
    }
  }
}

void TypingSession::OnGlobalHotkey() {
  if (MainWindow* main = LoadedMainWindow()) main->OnGlobalHotkey();
}

// ---------------------------------------------------------------- start-up

void TypingSession::HookMainWindow(ui::WindowHandle window) { platform_.HookMainWindow(window, *this); }

void TypingSession::InitTyping() {
  engine_.SetBuiltInScheme(&builtin_);
  datafile_ = &RegisterDataFileScheme(engine_);
  RegisterXmodsScheme(engine_, builtin_, copy_paste_.get());
  engine_.InitEngine();
  LoadXmodsFile(MappingBoxes());
  engine_.SelectScript(0);
  engine_.SetCurrentLfk(kBuiltInLfkName, EngineKind::kBuiltInTamil);
  // The hotkey keys follow settings 10 to 12, now and whenever one is picked.
  settings::SetSettingsHooks({[this](int selector, int vk) { dispatcher_.SetHotkeyVk(selector, vk); }, {}});
  settings::ApplyLfkHotkeySettings();
  // Digits work from the start; the main window makes the map again at its first
  // activation and after every change of the LFK list.
  SetHotkeyOption(1);
  initialised_ = true;
}

void TypingSession::SetHotkeyOption(int option) {
  if (LfkManager* list = LoadedLfkList())
    dispatcher_.SetHotkeyOption(option, LfkGridView(*list), PrefNumber(settings::kSettingHotkeyDigits));
}

void TypingSession::InstallHotkeyHook() { platform_.InstallHotkeyHook(); }

// ---------------------------------------------------------------- switching

bool TypingSession::TypingOn() const { return platform_.KeyboardHookInstalled(); }

void TypingSession::SwitchLfk(int row) {
  if (initialised_) switching_.SwitchLfk(row, true);
}

void TypingSession::SwitchLfkFromFloater(int row) {
  if (initialised_) switching_.SwitchLfk(row, false);
}

void TypingSession::StartGlobalTyping() {
  if (initialised_) switching_.StartGlobalTyping();
}

void TypingSession::StopGlobalTyping() { switching_.StopGlobalTyping(); }

void TypingSession::ToggleGlobalTypingFromMenu() {
  if (initialised_) switching_.ToggleGlobalTypingFromMenu();
}

std::u16string TypingSession::CurrentLfkName() const { return switching_.CurrentLfkName; }
std::u16string TypingSession::PreviousLfkName() const { return switching_.PreviousLfkName; }
void TypingSession::MakeLfkCurrent(std::u16string name) { switching_.MakeLfkCurrent(std::move(name)); }
int TypingSession::ScriptIndex() const { return engine_.GetScriptIndex(); }
bool TypingSession::SwitchingLfk() const { return switching_.SwitchingLfk; }
bool TypingSession::FloaterSelectingRow() const { return switching_.FloaterSelectingRow; }
void TypingSession::ResetHotkeyDigits() { dispatcher_.ResetHotkeyDigits(); }

void TypingSession::RemoveAllHooks() {
  platform_.RemoveKeyboardHook();
  platform_.RemoveMouseHook();
  platform_.RemoveHotkeyHook();
}

// A ticked box (re)loads the extended-modifier file as both boxes stand; an
// unticked one switches its part off without reading the file.
void TypingSession::SetExtendedMappings(int which, bool on) {
  if (on) {
    LoadXmodsFile(MappingBoxes());
    return;
  }
  ProgramXmods().ResetXmods(which == 1 ? kResetAlternatives : kResetKeyMappings);
}

// ---------------------------------------------------------------- focus

ui::WindowHandle TypingSession::HookedWindow() const { return platform_.HookedWindow(); }
void TypingSession::SetHookedWindow(ui::WindowHandle window) { platform_.SetHookedWindow(window); }
ui::WindowHandle TypingSession::LastOtherAppWindow() const { return platform_.LastOtherAppWindow(); }
void TypingSession::SetLastOtherAppWindow(ui::WindowHandle window) { platform_.SetLastOtherAppWindow(window); }
ui::WindowHandle TypingSession::FocusWindowOfApplication(ui::WindowHandle window) {
  return platform_.FocusWindowOfApplication(window);
}

}  // namespace kovira::shell
