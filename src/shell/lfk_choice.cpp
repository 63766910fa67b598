#include "shell/lfk_choice.h"

#include <algorithm>
#include <exception>

#include "keymaps/lfk_manager.h"
#include "shared/error_report.h"
#include "shared/msgbox.h"
#include "shared/settings/setting_numbers.h"
#include "shared/utf.h"
#include "shell/lfk_switching.h"
#include "shell/typing_state.h"
#include "ui/form.h"
#include "ui/quietly.h"

namespace kovira::shell {

namespace {

ErrorInfo InfoOf(const std::exception& e) {
  ErrorInfo info;
  info.number = 5;
  info.description = Utf8ToUtf16(e.what());
  return info;
}

// Runs step; a failure is reported with tag and ends only that step.
template <typename Step>
void Reported(std::u16string_view tag, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    ShowErrorReport(tag, InfoOf(e));
  } catch (...) {
    ShowErrorReport(tag);
  }
}

}  // namespace

std::u16string LfkListNameOfRow(int row) {
  const LfkManager* list = ui::FormRuntime::Get().IfLoaded<LfkManager>();
  if (!list || row < 1 || row >= list->lfkGrid.Rows()) return {};
  return list->LfkNameOfRow(row);
}

// ---------------------------------------------------------------- observing

LfkChoice::Subscription::~Subscription() {
  if (auto list = list_.lock()) {
    std::erase_if(*list, [this](const auto& entry) { return entry.first == id_; });
  }
}

LfkChoice::Subscription& LfkChoice::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Subscription ended(std::move(*this));
    list_ = std::move(other.list_);
    id_ = other.id_;
    other.list_.reset();
  }
  return *this;
}

LfkChoice::Subscription LfkChoice::Observe(Observer observer) {
  const std::size_t id = nextObserverId_++;
  observers_->emplace_back(id, std::move(observer));
  return Subscription(observers_, id);
}

void LfkChoice::Notify(const LfkChoiceState& before) {
  // By id: an observer may subscribe or end a subscription meanwhile (a window
  // that goes away with it is not called any more).
  std::vector<std::size_t> ids;
  for (const auto& entry : *observers_) ids.push_back(entry.first);
  for (const std::size_t id : ids) {
    const auto it =
        std::find_if(observers_->begin(), observers_->end(), [id](const auto& entry) { return entry.first == id; });
    if (it == observers_->end()) continue;
    const Observer observer = it->second;
    ui::Quietly([&] { observer(before, state_); });
  }
}

// One call at a time: a call arriving while another runs waits for it; the
// observers hear once, when the last waiting call is done.
template <typename Body>
void LfkChoice::Run(Body&& body) {
  if (depth_ > 0) {
    waiting_.emplace_back(std::forward<Body>(body));
    return;
  }
  const LfkChoiceState before = state_;
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  };
  {
    Depth running(depth_);
    body();
    while (!waiting_.empty()) {
      auto next = std::move(waiting_.front());
      waiting_.pop_front();
      next();
    }
  }
  Notify(before);
}

// ---------------------------------------------------------------- the calls

void LfkChoice::SelectNow(int row) {
  std::u16string name = ports_.LfkNameOfRow(row);
  if (name.empty()) return;  // only a data row can be chosen
  state_.previousName = std::move(state_.name);
  state_.name = std::move(name);
  state_.row = row;
}

void LfkChoice::Select(int row) {
  Run([this, row] { ui::Quietly([&] { SelectNow(row); }); });
}

void LfkChoice::Choose(int row) {
  Run([this, row] {
    if (ports_.Ready()) ChooseNow(row, false);
  });
}

void LfkChoice::ChooseByKey(int row) {
  Run([this, row] {
    if (ports_.Ready()) ChooseNow(row, true);
  });
}

void LfkChoice::ChooseNow(int row, bool byKey) {
  ui::Quietly([&] { SelectNow(row); });
  if (!byKey) {
    ui::Quietly([&] { ports_.AutoFocusTypingWindow(); });
    ui::Quietly([&] {
      if (state_.typingOn) ports_.ResetHotkeyDigits();
    });
  }
  try {
    ports_.SaveForegroundAndFocus();
    Decide();
  } catch (const std::exception& e) {
    ShowErrorReport(u"BB - pks", InfoOf(e));
  } catch (...) {
    ShowErrorReport(u"BB - pks");
  }
}

void LfkChoice::Decide() {
  // No row has been chosen yet (a header row, an empty list): nothing to type with.
  if (state_.name.empty()) return;
  const bool sameLfk = state_.name == state_.previousName;
  if (!GlobalMode()) {
    if (ports_.HookedAndFocusElsewhere()) {
      // Typing goes on, or stays on, with this LFK for the hooked application.
      InstallTyping();
      if (Typing().HookedTypingPaused == 1) Typing().HookedTypingPaused = 0;
      LoadLfkForTyping();
    } else if (state_.typingOn) {
      if (sameLfk) {
        StopNow();
      } else {
        LoadLfkForTyping();
      }
    } else {
      InstallTyping();
      LoadLfkForTyping();
    }
  } else if (state_.typingOn && sameLfk) {
    StopNow();
  } else {
    if (!state_.typingOn) InstallTyping();
    LoadLfkForTyping();
  }
}

void LfkChoice::PauseTyping() {
  Run([this] {
    ui::Quietly([&] { SelectNow(state_.row); });
    ui::Quietly([&] {
      if (!state_.typingOn) return;
      ports_.ResetHotkeyDigits();
      StopNow();
    });
  });
}

void LfkChoice::ResumeTyping() {
  Run([this] {
    ui::Quietly([&] { SelectNow(state_.row); });
    ui::Quietly([&] {
      if (!state_.typingOn && ports_.Ready()) StartNow();
    });
  });
}

void LfkChoice::StartTyping() {
  Run([this] {
    if (ports_.Ready()) StartNow();
  });
}

void LfkChoice::StopTyping() {
  Run([this] { StopNow(); });
}

// The message is shown outside the call: while it waits for its answer, the
// main window's timer goes on calling the choice.
void LfkChoice::ToggleFromMenu() {
  if (!ports_.Ready()) return;
  if (!GlobalMode()) {
    Reported(u"DT-huhbpi", [] { UniMsgBox(kMenuToggleNeedsGlobalMode, kMsgOk); });
    return;
  }
  Run([this] { Reported(u"DT-huhbpi", [&] { ChooseNow(state_.row, false); }); });
}

void LfkChoice::SetMode(int mode) {
  Run([this, mode] { state_.mode = mode == kTypingInAllApplications ? mode : kTypingInOneApplication; });
}

void LfkChoice::MarkHooked(ui::WindowHandle application) {
  Run([this, application] {
    state_.hooked = true;
    state_.hookedApplication = application;
  });
}

void LfkChoice::Hook(ui::WindowHandle application) {
  Run([this, application] {
    state_.hooked = true;
    state_.hookedApplication = application;
    ui::Quietly([&] { ports_.SetHookedWindow(application); });
    if (ports_.Ready()) ChooseNow(state_.row, false);
  });
}

// The LFK in use chosen again with no hook to keep typing on: typing goes off,
// wherever the focus is (the floater has it as the option is unticked there;
// a choice would keep typing on for the hooked application meanwhile).
void LfkChoice::Unhook() {
  Run([this] {
    if (state_.typingOn) {
      ui::Quietly([&] { SelectNow(state_.row); });
      ui::Quietly([&] { ports_.AutoFocusTypingWindow(); });
      ui::Quietly([&] { ports_.ResetHotkeyDigits(); });
      StopNow();
    }
    state_.hooked = false;
    state_.hookedApplication = 0;
    // Nothing paused is left for the timer to resume when the application returns.
    Typing().HookedTypingPaused = 0;
  });
}

void LfkChoice::Reset() {
  Run([this] {
    ui::Quietly([&] {
      // Focused typing with nothing hooked is not switched by a choice.
      const bool chosenAgain = state_.hooked || (GlobalMode() && state_.typingOn);
      if (chosenAgain && ports_.Ready()) ChooseNow(state_.row, false);
    });
    state_.hooked = false;
    state_.hookedApplication = 0;
    ui::Quietly([&] { ports_.SetHookedWindow(0); });
    // While a window was hooked and the focus was elsewhere, the choice above
    // keeps (or puts) typing on for the hooked window; with the hook gone it is off.
    ui::Quietly([&] {
      if (state_.typingOn) StopNow();
    });
  });
}

void LfkChoice::TypingHookFailed() {
  Run([this] {
    if (state_.typingOn) StopNow();
  });
}

// ---------------------------------------------------------------- typing on and off

int LfkChoice::NotesSetting() const {
  return ports_.PrefNumber(GlobalMode() ? settings::kSettingNotesAllApps : settings::kSettingNotesOneApp);
}

// Loads the LFK in use into the engine of that kind; an XML LFK takes the
// script of the language of its row of the LFK list.
void LfkChoice::LoadKind(EngineKind kind) {
  loadedKind_ = kind;
  switch (kind) {
    case EngineKind::kBuiltInTamil:
      ports_.SelectBuiltIn(state_.name);
      break;
    case EngineKind::kTamilDataFile:
      ports_.SelectDataFile(state_.name);
      break;
    case EngineKind::kXml:
      ports_.SelectScript(state_.name, ports_.LfkLanguageIndex(state_.row));
      // At once: the keys that follow the switch must meet the new keymap, not an
      // empty one while a timer waits behind a queue of key events.
      ports_.LoadLfkXml(state_.name);
      break;
  }
}

void LfkChoice::LoadLfkForTyping() {
  ui::Quietly([&] { LoadKind(EngineKindOf(state_.name)); });
  ui::Quietly([&] { ShowTypingOnState(); });
}

bool LfkChoice::TypingHooksIn() {
  ports_.RemoveHotkeyHook();
  if (state_.typingOn) return false;
  ports_.RememberTargetWindow();
  ports_.InstallTypingHooks();
  state_.typingOn = true;
  return true;
}

void LfkChoice::StartNow() {
  Reported(u"DT-HTI-Global", [&] {
    if (!TypingHooksIn()) return;
    LoadKind(EngineKindAtStart(state_.name));
    ShowTypingOnState();
  });
}

void LfkChoice::InstallTyping() {
  Reported(u"DT-HTI-Global-SIMPLE", [&] { TypingHooksIn(); });
}

void LfkChoice::StopNow() {
  Reported(u"UNHT-I-G", [&] {
    if (state_.typingOn) {
      ports_.RemoveTypingHooks();
      state_.typingOn = false;
      ports_.ResetEngine();
    }
    if (!ports_.Exiting()) ports_.InstallHotkeyHook();
    const int notes = NotesSetting();
    TrayNotes& tray = Service<TrayNotes>::Get();
    if ((notes == 2 || notes == 3) && !ports_.LfkManagerInFront()) tray.ShowNote(3);
    tray.RemoveIndicatorIcon();
  });
}

void LfkChoice::ShowTypingOnState() {
  TrayNotes& tray = Service<TrayNotes>::Get();
  // An indicator already shown takes the new picture in place (never removed and added
  // again: see Win32TrayPlatform::WatchFrontAfterDocking).
  ui::Quietly([&] { tray.AddIndicatorIcon(IndicatorPictureFor(ports_.ScriptIndex(), state_.mode)); });
  ui::Quietly([&] { tray.UpdateIndicatorTip(); });
  ui::Quietly([&] {
    const int notes = NotesSetting();
    if ((notes == 1 || notes == 3) && !ports_.LfkManagerInFront()) tray.ShowTypingOnNote(1);
  });
}

}  // namespace kovira::shell
