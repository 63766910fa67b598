#pragma once
// LfkChoice: the one model of what typing uses. It holds the LFK in use (its
// row of the LFK list and its name, and the name chosen before it), whether
// typing is on, the typing mode (one application or all) and the application
// the floater's hook option tied typing to. Every road that chooses an LFK or
// switches typing (the floater, the main window's grid and menus, the tray, the
// global hotkey, PrtScr + digit, the main window's timer) calls it; the windows
// that show the choice observe it and draw themselves from what it holds.
//
// Each call runs to its end before another starts: a call made while one runs
// (from an error report's message loop, or from an observer) waits for it.
// Observers hear once, after every call, with the state before and after it.
//
// The hooks, the engine, the focus queries and the tray are reached through
// SwitchingPorts, so the decisions run the same natively with fakes.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "ui/ui_types.h"

namespace kovira::shell {

// The typing modes.
inline constexpr int kTypingInOneApplication = 1;
inline constexpr int kTypingInAllApplications = 2;

struct LfkChoiceState {
  int row = 0;                  // the LFK list's row in use; 0 before any is chosen
  std::u16string name;          // its LFK (language-encoding-layout)
  std::u16string previousName;  // the LFK chosen before it
  bool typingOn = false;
  int mode = kTypingInOneApplication;
  // The floater's hook option: typing tied to one application (its focus window).
  bool hooked = false;
  ui::WindowHandle hookedApplication = 0;
  bool operator==(const LfkChoiceState&) const = default;
};

// What the choice drives.
class SwitchingPorts {
 public:
  virtual ~SwitchingPorts() = default;
  // False until the typing side is set up: the calls that would put typing
  // on do nothing before.
  virtual bool Ready() const = 0;
  virtual bool Exiting() const = 0;
  virtual int PrefNumber(int setting) const = 0;
  // The LFK of a data row of the LFK list; empty for any other row.
  virtual std::u16string LfkNameOfRow(int row) const = 0;

  // Hooks. Typing is on while the typing hooks are wanted and the key side
  // has them in (one it could not put in comes back as TypingHookFailed).
  virtual void InstallTypingHooks() = 0;  // keyboard, then mouse
  virtual void RemoveTypingHooks() = 0;
  virtual void InstallHotkeyHook() = 0;
  virtual void RemoveHotkeyHook() = 0;
  // Forgets hotkey digits typed so far.
  virtual void ResetHotkeyDigits() = 0;

  // Focus.
  virtual void RememberTargetWindow() = 0;
  // Keeps the foreground window and its visible focus window of this moment.
  virtual void SaveForegroundAndFocus() = 0;
  // A window is hooked and the saved focus window belongs to another thread.
  virtual bool HookedAndFocusElsewhere() const = 0;
  virtual bool LfkManagerInFront() const = 0;
  // The window typing goes to.
  virtual void SetHookedWindow(ui::WindowHandle window) = 0;
  // A choice made in the floater or the main window's grid brings the hooked
  // window to the front when the floater's option asks for it.
  virtual void AutoFocusTypingWindow() = 0;

  // Engine. The name given is the LFK the load is for.
  virtual void SelectBuiltIn(std::u16string_view name) = 0;
  virtual void SelectDataFile(std::u16string_view name) = 0;  // scheme 0, then its file
  virtual void SelectScript(std::u16string_view name, int script) = 0;
  virtual void LoadLfkXml(std::u16string_view name) = 0;
  virtual void ResetEngine() = 0;
  virtual int ScriptIndex() const = 0;
  // The script index of the language of that row of the LFK list.
  virtual int LfkLanguageIndex(int row) const = 0;
};

class LfkChoice {
 public:
  using Observer = std::function<void(const LfkChoiceState& before, const LfkChoiceState& now)>;

  // Observing ends with the subscription.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    // The observing it held ends first.
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

   private:
    friend class LfkChoice;
    Subscription(std::weak_ptr<std::vector<std::pair<std::size_t, Observer>>> list, std::size_t id)
        : list_(std::move(list)), id_(id) {}
    std::weak_ptr<std::vector<std::pair<std::size_t, Observer>>> list_;
    std::size_t id_ = 0;
  };

  explicit LfkChoice(SwitchingPorts& ports) : ports_(ports) {}
  LfkChoice(const LfkChoice&) = delete;
  LfkChoice& operator=(const LfkChoice&) = delete;

  const LfkChoiceState& State() const { return state_; }
  // The engine kind the LFK in use was last loaded with.
  EngineKind LoadedKind() const { return loadedKind_; }
  [[nodiscard]] Subscription Observe(Observer observer);

  // ---- the calls
  // The row's LFK becomes the one in use, typing stays as it is (the start-up
  // row, a change of the LFK list). A row that is not a data row is ignored.
  void Select(int row);
  // An LFK chosen in the floater, the main window's grid or a menu: it becomes
  // the one in use, then typing goes on with it, stays on, or goes off when it
  // was the one typing already (the hooked window keeps typing on while the
  // focus is elsewhere).
  void Choose(int row);
  // The same, chosen by the global hotkey or PrtScr + digit.
  void ChooseByKey(int row);
  // The pause and resume of focused typing: the LFK in use chosen again, typing
  // off when it is on / on when it is off (a second pause or resume does nothing).
  void PauseTyping();
  void ResumeTyping();
  void StartTyping();
  void StopTyping();
  // The start/stop item of the main and tray menus.
  void ToggleFromMenu();
  void SetMode(int mode);
  // The hook option ticked for that application, without a switch.
  void MarkHooked(ui::WindowHandle application);
  // Typing tied to that application with the LFK in use (typing goes on).
  void Hook(ui::WindowHandle application);
  // The hook let go; typing goes off, wherever the focus is.
  void Unhook();
  // Typing off and the hook let go (the floater closed, the mode changed).
  void Reset();
  // The typing hook asked for did not go in: typing is off (nothing else changes).
  void TypingHookFailed();

 private:
  template <typename Body>
  void Run(Body&& body);
  void SelectNow(int row);
  void ChooseNow(int row, bool byKey);
  void Decide();
  void StartNow();
  void StopNow();
  // The hotkey watch out and the typing hooks in; false when typing was on already.
  bool TypingHooksIn();
  void InstallTyping();
  void LoadLfkForTyping();
  void LoadKind(EngineKind kind);
  void ShowTypingOnState();
  void Notify(const LfkChoiceState& before);
  bool GlobalMode() const { return state_.mode != kTypingInOneApplication; }
  // The setting that rules the typing notes in the present mode.
  int NotesSetting() const;

  SwitchingPorts& ports_;
  LfkChoiceState state_;
  EngineKind loadedKind_ = EngineKind::kBuiltInTamil;
  std::shared_ptr<std::vector<std::pair<std::size_t, Observer>>> observers_ =
      std::make_shared<std::vector<std::pair<std::size_t, Observer>>>();
  std::size_t nextObserverId_ = 1;
  // Calls that arrived while another ran; run after it, in order.
  std::deque<std::function<void()>> waiting_;
  int depth_ = 0;
};

// The LFK of a data row of the loaded LFK list; empty for any other row.
std::u16string LfkListNameOfRow(int row);

// Ports that drive nothing: the choice then only holds its state (programs
// and tests without a typing side).
class NoSwitchingPorts : public SwitchingPorts {
 public:
  bool Ready() const override { return true; }
  bool Exiting() const override { return false; }
  int PrefNumber(int) const override { return 0; }
  std::u16string LfkNameOfRow(int row) const override { return LfkListNameOfRow(row); }
  void InstallTypingHooks() override {}
  void RemoveTypingHooks() override {}
  void InstallHotkeyHook() override {}
  void RemoveHotkeyHook() override {}
  void ResetHotkeyDigits() override {}
  void RememberTargetWindow() override {}
  void SaveForegroundAndFocus() override {}
  bool HookedAndFocusElsewhere() const override { return false; }
  bool LfkManagerInFront() const override { return false; }
  void SetHookedWindow(ui::WindowHandle) override {}
  void AutoFocusTypingWindow() override {}
  void SelectBuiltIn(std::u16string_view) override {}
  void SelectDataFile(std::u16string_view) override {}
  void SelectScript(std::u16string_view, int) override {}
  void LoadLfkXml(std::u16string_view) override {}
  void ResetEngine() override {}
  int ScriptIndex() const override { return 0; }
  int LfkLanguageIndex(int) const override { return 0; }
};

}  // namespace kovira::shell
