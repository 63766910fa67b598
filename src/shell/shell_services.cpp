/*
 * Supplies the fallback objects for five shell services. Each getter returns a function-local
 * static, built on the first call and shared by reference afterwards, so callers get an object to
 * call and need no null test. Four fallbacks hold no state; the typing one is NoTyping, whose
 * LfkChoice still keeps and answers for its state.
 */
#include "shell/shell_services.h"

namespace kovira {
namespace {

class NoHotkeys final : public shell::HotkeyRegistrar {
 public:
  bool Register(ui::WindowHandle, int, int) override { return false; }
  bool Unregister(ui::WindowHandle) override { return true; }
};

// No floater loaded: nothing ticked, no window.
class NoFloater final : public shell::FloaterAccess {
 public:
  bool OptionTicked(int) const override { return false; }
  ui::WindowHandle Window() const override { return {}; }
  bool Visible() const override { return false; }
  void ShowFloater() override {}
  bool HookNoteShowing() const override { return false; }
};

class NoTrayNotes final : public shell::TrayNotes {
 public:
  void AddIndicatorIcon(const shell::IndicatorPicture&) override {}
  void RemoveIndicatorIcon() override {}
  void UpdateIndicatorTip() override {}
  void ShowTypingOnNote(int) override {}
  void ShowNote(int) override {}
  void StopNotifierSound() override {}
  ui::WindowHandle NoteWindow() const override { return {}; }
};

// Gives nullopt and not an empty list, so a caller can tell a failed snapshot from one that found
// no process.
class NoProcesses final : public shell::ProcessLister {
 public:
  std::optional<std::vector<shell::ProcessEntry>> Processes() override { return std::nullopt; }
};

}  // namespace

shell::HotkeyRegistrar& ServiceDefault<shell::HotkeyRegistrar>::Get() {
  static NoHotkeys none;
  return none;
}
// TypingOn, CurrentLfkName and the other state readers work on this default too, because they go
// through its own LfkChoice.
shell::TypingHost& ServiceDefault<shell::TypingHost>::Get() {
  static shell::NoTyping none;
  return none;
}
shell::FloaterAccess& ServiceDefault<shell::FloaterAccess>::Get() {
  static NoFloater none;
  return none;
}
shell::TrayNotes& ServiceDefault<shell::TrayNotes>::Get() {
  static NoTrayNotes none;
  return none;
}
shell::ProcessLister& ServiceDefault<shell::ProcessLister>::Get() {
  static NoProcesses none;
  return none;
}

}  // namespace kovira
