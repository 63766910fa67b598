#include "shell/typing_session.h"

#include <algorithm>

#include "engine/datafile/datafile_tables.h"
#include "engine/tamil/tamil_letters.h"
#include "engine/xml_lfk_file.h"
#include "engine/xmods/xmods_file.h"
#include "keymaps/lfk_manager.h"
#include "shared/error_report.h"
#include "shared/msgbox.h"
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

ErrorInfo HookFailure(std::u16string_view hook) {
  ErrorInfo info;
  info.number = 5;
  info.description = std::u16string(hook) + u" could not be installed";
  return info;
}

}  // namespace

// The hooks, the engine, the focus and the tray as the LFK choice drives them.
// What they change reaches the key side when the choice's call is done.
class TypingSession::Ports final : public SwitchingPorts {
 public:
  explicit Ports(TypingSession& session) : s_(session), platform_(session.platform_) {}

  bool Ready() const override { return s_.initialised_; }
  bool Exiting() const override {
    const MainWindow* main = LoadedMainWindow();
    return ui::FormRuntime::Get().Exiting() || (main && main->Exiting);
  }
  int PrefNumber(int setting) const override { return shell::PrefNumber(setting); }
  std::u16string LfkNameOfRow(int row) const override { return LfkListNameOfRow(row); }

  // The hooks are the key side's to put in: the choice says which it wants.
  void InstallTypingHooks() override { s_.next_.hooks = HooksWanted::kTyping; }
  void RemoveTypingHooks() override {
    if (s_.next_.hooks == HooksWanted::kTyping) s_.next_.hooks = HooksWanted::kNone;
  }
  void InstallHotkeyHook() override {
    if (s_.next_.hooks != HooksWanted::kTyping) s_.next_.hooks = HooksWanted::kHotkeyWatch;
  }
  void RemoveHotkeyHook() override {
    if (s_.next_.hooks == HooksWanted::kHotkeyWatch) s_.next_.hooks = HooksWanted::kNone;
  }
  void ResetHotkeyDigits() override { ++s_.next_.hotkey_digit_resets; }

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
  void SetHookedWindow(ui::WindowHandle window) override { platform_.SetHookedWindow(window); }
  void AutoFocusTypingWindow() override { shell::AutoFocusTypingWindow(); }

  // The LFK's file is read here, on the GUI side; the key side takes the
  // tables whole.
  void SelectBuiltIn(std::u16string_view name) override {
    Use(LoadedLfk{std::u16string(name), EngineKind::kBuiltInTamil, 0, nullptr, nullptr});
  }
  void SelectDataFile(std::u16string_view name) override {
    // A file that is not in order is reported by the loader; typing stays on
    // with the letters the scheme had, and its own special codes: none.
    Use(LoadedLfk{std::u16string(name), EngineKind::kTamilDataFile, 0, nullptr, ReadLfkDataFile(LfkDataFile(name))});
  }
  void SelectScript(std::u16string_view name, int script) override {
    Use(LoadedLfk{std::u16string(name), EngineKind::kXml, script, nullptr, nullptr});
  }
  void LoadLfkXml(std::u16string_view name) override {
    LoadedLfk lfk = *s_.next_.lfk;
    XmlKeymapLoad load = LoadXmlKeymapByName(name, lfk.script);
    if (!load.keymap) return;
    lfk.keymap = std::move(load.keymap);
    Use(std::move(lfk));
  }
  void ResetEngine() override { ++s_.next_.engine_resets; }
  int ScriptIndex() const override { return s_.ScriptIndex(); }
  int LfkLanguageIndex(int row) const override {
    const LfkManager* list = LoadedLfkList();
    return list ? list->GetLfkLanguageIndex(row) : 0;
  }

 private:
  void Use(LoadedLfk lfk) {
    s_.next_.lfk = std::make_shared<const LoadedLfk>(std::move(lfk));
    ++s_.next_.lfk_loads;
  }

  TypingSession& s_;
  GuiSidePlatform& platform_;
};

TypingSession::TypingSession(TypingPlatform& platform, OutputSink& sink)
    : platform_(platform),
      key_side_(platform, sink, channel_),
      ports_(std::make_unique<Ports>(*this)),
      choice_(*ports_) {
  // The key side follows the choice.
  published_ = choice_.Observe([this](const LfkChoiceState&, const LfkChoiceState&) { PublishKeySideState(); });
  platform_.AttachKeySide(key_side_);
}

// The key side's thread and its hooks end before the key side they call goes;
// the settings window's hotkey keys no longer reach this session.
TypingSession::~TypingSession() {
  try {
    platform_.DetachKeySide();
  } catch (...) {
  }
  if (initialised_) settings::SetHotkeyVkHook({});
}

void TypingSession::AttachMainWindow(MainWindow& main) {
  main.caretAndFocusWatch.handlingKey = [this] { return HandlingKey(); };
  main.caretAndFocusWatch.resetEngine = [this] { ResetEngine(); };
  main.caretAndFocusWatch.keyboardHookHandle = [this] { return KeyboardHookValue(); };
  main.caretAndFocusWatch.ticked = [this] { PublishKeySideState(); };
}

// ---------------------------------------------------------------- the key side's state

namespace {

// The floater's hidden rows, by row.
std::vector<bool> FloaterHiddenRows() {
  std::vector<bool> hidden;
  if (const LfkFloater* floater = LoadedFloater()) {
    const int rows = floater->lfkGrid.Rows();
    hidden.resize(static_cast<std::size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r) hidden[static_cast<std::size_t>(r)] = floater->lfkGrid.RowHidden(r);
  }
  return hidden;
}

// The global hotkey as registered now (none while none holds).
void ReadGlobalHotkey(const MainWindow* main, KeySideState& state) {
  state.global_hotkey_flags = 0;
  state.global_hotkey_vk = 0;
  if (!main || !main->HotkeyRegistered()) return;
  const HotkeyChoice choice = ParseHotkeyText(main->PresentHotkey());
  state.global_hotkey_flags = HotkeyModifierFlags(choice);
  state.global_hotkey_vk = HotkeyKeyCode(choice.key);
}

}  // namespace

// The options, preferences and caret context the key side reads, as the forms
// and the main window's timer hold them now.
void TypingSession::ReadProgramState(KeySideState& state) const {
  state.current_lfk_row = choice_.State().row;
  const MainWindow* main = LoadedMainWindow();
  state.smart_editing = main && Ticked(main->chbSmart);
  ReadGlobalHotkey(main, state);
  state.copy_paste_editing = main && Ticked(main->chbCopyPaste);
  state.hotkey_digits_setting = PrefNumber(settings::kSettingHotkeyDigits);
  state.floater_hidden_rows = FloaterHiddenRows();
  const WordCaretFeed& feed = TheWordCaretFeed();
  state.caret.TextBeforeCaret = feed.TextBeforeCaret;
  state.caret.WordBeforeCaret = feed.WordBeforeCaret;
  state.caret.CharCodeBeforeCaret = static_cast<int>(feed.CharCodeBeforeCaret);
  state.word_target_active = feed.WordTargetActive;
  state.word_process_ids = Typing().WordProcessIds;
  // The holders keep what they read at start-up: a new copy only when they are loaded.
  if (TypingOptions options = tamil::ProgramTypingOptions(); options != *state.typing_options)
    state.typing_options = std::make_shared<const TypingOptions>(std::move(options));
  // The reverse-lookup table is built once, at start-up: shared from then on.
  if (!state.reverse_keys) {
    if (const auto* holder = ui::FormRuntime::Get().IfLoaded<ReverseLookupHolder>();
        holder && holder->Table().Size() > 0)
      state.reverse_keys = std::make_shared<const ReverseLookupTable>(holder->Table());
  }
}

void TypingSession::PublishKeySideState() {
  try {
    ReadProgramState(next_);
    Publish();
  } catch (...) {
    // What cannot be read now is read again at the next change or timer tick.
  }
}

void TypingSession::Publish() {
  const KeySideState* last = channel_.LatestPublished();
  if (last && *last == next_) return;
  channel_.Publish(std::make_unique<const KeySideState>(next_));
  platform_.WakeKeySide();
}

void TypingSession::ResetEngine() {
  ++next_.engine_resets;
  PublishKeySideState();
}

void TypingSession::SilenceTyping(bool silenced) {
  next_.typing_silenced = silenced;
  ++next_.context_breaks;
  PublishKeySideState();
}

// A switch the key side holds keys for, while it runs on the GUI side. The key
// side hears when it begins (the keys then wait a short while at most) and when
// it is done, whatever it did, and lets the keys go. Should it show a message
// box first (a data file not in order, an error report), the keys go before the
// box: typed in the window in front, they are typed there, and the keys typed
// under the box reach the box.
class TypingSession::SwitchRun final : public MessageBoxService {
 public:
  // done: the state's count of such switches carried out.
  SwitchRun(TypingSession& session, std::uint64_t& done)
      : session_(session), done_(done), outer_(session.switch_running_), boxes_(Service<MessageBoxService>::Get()) {
    session_.switch_running_ = this;
    ++session_.next_.switches_started;
    session_.PublishKeySideState();
  }
  ~SwitchRun() override {
    session_.switch_running_ = outer_;
    LetGo();
  }
  SwitchRun(const SwitchRun&) = delete;
  SwitchRun& operator=(const SwitchRun&) = delete;

  // The switch carried out as far as the held keys go; once.
  bool LetGo() {
    if (let_go_) return false;
    let_go_ = true;
    ++done_;
    session_.PublishKeySideState();
    return true;
  }
  int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) override {
    session_.LetHeldKeysGoBeforeAWindow();
    return boxes_.Show(prompt, style, title);
  }

 private:
  TypingSession& session_;
  std::uint64_t& done_;
  SwitchRun* outer_;
  MessageBoxService& boxes_;
  bool let_go_ = false;
};

void TypingSession::LetHeldKeysGoBeforeAWindow() {
  if (!switch_running_) return;
  const std::uint64_t sentBefore = key_side_.OutputsSent();
  if (!switch_running_->LetGo()) return;
  // The key side sends them on its own thread: the box waits for that, so that
  // it does not take the front from under them; a while at most (under Wine on
  // a loaded machine a few keys' text took over 300 ms).
  // Keys held again for a later switch among them do not keep it waiting.
  constexpr int kStepMs = 5;
  constexpr int kMostMs = 2000;
  const std::uint64_t letGo = next_.switches_done + next_.global_hotkeys_done;
  for (int waited = 0; key_side_.HoldingKeys() && key_side_.SwitchesLetGo() < letGo && waited < kMostMs;
       waited += kStepMs)
    platform_.WaitMs(kStepMs);
  // Sent, they still wait in the application's queue; Wine drops what is left
  // there once the box has taken its focus. The application takes them first.
  if (key_side_.OutputsSent() != sentBefore) platform_.WaitUntilInputTaken(platform_.ForegroundWindow(), kMostMs);
}

// A hotkey digit's switch has its turn.
void TypingSession::OnPostedLfkSwitch(int row) {
  SwitchRun run(*this, next_.switches_done);
  ScopedService<MessageBoxService> boxesFirstLetKeysGo(run);
  choice_.ChooseByKey(row);
}

// The global hotkey has its turn; the keys typed after its press wait for it.
void TypingSession::OnGlobalHotkey() {
  SwitchRun run(*this, next_.global_hotkeys_done);
  ScopedService<MessageBoxService> boxesFirstLetKeysGo(run);
  if (MainWindow* main = LoadedMainWindow()) main->OnGlobalHotkey();
}

// The key side could not put a hook in. A typing hook refused means typing is
// off, whatever was asked: the choice, and so the floater, the tray and the
// main window, say so.
void TypingSession::OnHookFailed(HookKind hook) {
  switch (hook) {
    case HookKind::kKeyboard:
      ShowErrorReport(u"DT-HTI-Global", HookFailure(u"the typing keyboard hook"));
      choice_.TypingHookFailed();
      break;
    case HookKind::kMouse:
      ShowErrorReport(u"DT-HMI-Global", HookFailure(u"the mouse hook"));
      break;
    case HookKind::kHotkeyWatch:
      ShowErrorReport(u"DT-HHKS-Focal", HookFailure(u"the hotkey keys' keyboard hook"));
      break;
  }
}

// ---------------------------------------------------------------- start-up

void TypingSession::HookMainWindow(ui::WindowHandle window) { platform_.HookMainWindow(window, *this); }

void TypingSession::InitTyping() {
  LoadXmodsFile(MappingBoxes());
  next_.xmods = std::make_shared<const XmodsTables>(ProgramXmods());
  next_.lfk = std::make_shared<const LoadedLfk>();
  // The hotkey keys follow settings 10 to 12, now and whenever one is picked.
  settings::SetHotkeyVkHook([this](int selector, int vk) {
    if (selector < 1 || selector > 3) return;
    next_.hotkey_keys[static_cast<std::size_t>(selector - 1)] = vk;
    PublishKeySideState();
  });
  settings::ApplyLfkHotkeySettings();
  // Digits work from the start; the main window makes the map again at its first
  // activation and after every change of the LFK list.
  SetHotkeyOption(1);
  initialised_ = true;
  PublishKeySideState();
}

void TypingSession::SetHotkeyOption(int option) {
  if (option != 1) return;
  if (LfkManager* list = LoadedLfkList()) {
    next_.digits = ReadHotkeyDigitMap(LfkGridView(*list), PrefNumber(settings::kSettingHotkeyDigits),
                                      KeyDispatcher::kHotkeyDigitColumnDefault, next_.digits.lfk_count);
    PublishKeySideState();
  }
}

void TypingSession::InstallHotkeyHook() {
  ports_->InstallHotkeyHook();
  PublishKeySideState();
}

// ---------------------------------------------------------------- switching

int TypingSession::ScriptIndex() const { return next_.lfk->script; }

void TypingSession::RemoveAllHooks() {
  next_.hooks = HooksWanted::kNone;
  PublishKeySideState();
}

// A ticked box (re)loads the extended-modifier file as both boxes stand; an
// unticked one switches its part off without reading the file.
void TypingSession::SetExtendedMappings(int which, bool on) {
  if (on) {
    LoadXmodsFile(MappingBoxes());
  } else {
    ProgramXmods().ResetXmods(which == 1 ? kResetAlternatives : kResetKeyMappings);
  }
  next_.xmods = std::make_shared<const XmodsTables>(ProgramXmods());
  PublishKeySideState();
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
