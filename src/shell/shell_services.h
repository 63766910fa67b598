#pragma once
// What the main window asks of the operating system and of the typing engine,
// behind small interfaces: the Win32 layer installs the real ones at start-up
// (Service<...>::Install), tests install fakes. The defaults do nothing and fail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/service.h"
#include "shell/lfk_choice.h"
#include "ui/ui_types.h"

namespace kovira::shell {

// The one global hotkey of the program: id 1 on the main window.
class HotkeyRegistrar {
 public:
  virtual ~HotkeyRegistrar() = default;
  virtual bool Register(ui::WindowHandle window, int modifierFlags, int vk) = 0;
  virtual bool Unregister(ui::WindowHandle window) = 0;
};

// The typing engine and its hooks as the main window drives them.
class TypingHost {
 public:
  virtual ~TypingHost() = default;
  // Routes the main window's messages (the global hotkey among them) to the typing side.
  virtual void HookMainWindow(ui::WindowHandle window) = 0;
  // The engine's tables, the output, the dispatcher; after the hidden forms are loaded.
  virtual void InitTyping() = 0;
  // Watches the LFK hotkey keys while typing is off.
  virtual void InstallHotkeyHook() = 0;
  // The extended (1) or alternate (2) mappings switched on or off.
  virtual void SetExtendedMappings(int which, bool on) = 0;
  // The LFK in use, typing on or off, the typing mode and the hooked
  // application: every window chooses through it and observes it.
  virtual LfkChoice& Choice() const = 0;

  bool TypingOn() const { return Choice().State().typingOn; }
  // The LFK typing uses (language-encoding-layout).
  std::u16string CurrentLfkName() const { return Choice().State().name; }
  // The LFK list's row of the LFK in use (0: none chosen yet).
  int CurrentLfkRow() const { return Choice().State().row; }
  // 1 typing in one application, 2 in all applications.
  int Mode() const { return Choice().State().mode; }

  // The loaded LFK's script index.
  virtual int ScriptIndex() const { return 0; }
  // Every hook out, for good: the program is ending.
  virtual void RemoveAllHooks() {}
  // Option 1: the hotkey-digit map is made again from the LFK list.
  virtual void SetHotkeyOption(int) {}
  // Focused typing: the window typing is tied to, and the last window of another
  // application that was in front.
  virtual ui::WindowHandle HookedWindow() const { return {}; }
  virtual void SetHookedWindow(ui::WindowHandle) {}
  virtual ui::WindowHandle LastOtherAppWindow() const { return {}; }
  virtual void SetLastOtherAppWindow(ui::WindowHandle) {}
  // Brings that window's application to the front; its thread's focus window.
  virtual ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle) { return {}; }
};

// No typing side (native programs, and the base of stand-ins that act on a few calls):
// the choice only holds its state, nothing is typed.
class NoTyping : public TypingHost {
 public:
  NoTyping() : choice_(ownPorts_) {}
  // A stand-in that watches what the choice drives gives its own ports.
  explicit NoTyping(SwitchingPorts& ports) : choice_(ports) {}
  void HookMainWindow(ui::WindowHandle) override {}
  void InitTyping() override {}
  void InstallHotkeyHook() override {}
  void SetExtendedMappings(int, bool) override {}
  LfkChoice& Choice() const override { return choice_; }

 private:
  NoSwitchingPorts ownPorts_;
  mutable LfkChoice choice_;
};

// The LFKs floater as the rest of the program uses it; the floater installs
// itself when it is loaded.
class FloaterAccess {
 public:
  virtual ~FloaterAccess() = default;
  // The tick of option item (0 "Follow the Typing" .. 8 "Start with Kovira++").
  virtual bool OptionTicked(int item) const = 0;
  virtual ui::WindowHandle Window() const = 0;
  virtual bool Visible() const = 0;
  virtual void ShowFloater() = 0;
  // True while the box that tells of a new hook waits for its answer.
  virtual bool HookNoteShowing() const = 0;
};

// Which indicator picture the tray shows while typing is on.
struct IndicatorPicture {
  std::u16string image;  // "imgTamGlobal", "imgTamSingle", "imgOL", "imgOLSingle", "imgIndics", "imgSingles"
  int index = -1;        // the script index for "imgIndics" and "imgSingles"
};

// The notification-area icons and the notes, as the typing switch uses them.
class TrayNotes {
 public:
  virtual ~TrayNotes() = default;
  // Shows the language indicator with the picture (one already shown takes it in place).
  virtual void AddIndicatorIcon(const IndicatorPicture& picture) = 0;
  virtual void RemoveIndicatorIcon() = 0;
  virtual void UpdateIndicatorTip() = 0;
  virtual void ShowTypingOnNote(int kind) = 0;
  virtual void ShowNote(int kind) = 0;  // 1 start-up, 2 to the tray, 3 typing off
  virtual void StopNotifierSound() = 0;
  // The note's window (typing is never tied to it); none until it exists.
  virtual ui::WindowHandle NoteWindow() const = 0;
  // The main window's load and exit: the note window, the main icon.
  virtual void LoadNoteWindow() {}
  virtual void AddMainTrayIcon() {}
  virtual void RemoveMainTrayIcon() {}
};

struct ProcessEntry {
  std::uint32_t id = 0;
  std::u16string exeName;
};
class ProcessLister {
 public:
  virtual ~ProcessLister() = default;
  // The running processes; nothing when the snapshot fails.
  virtual std::optional<std::vector<ProcessEntry>> Processes() = 0;
};

}  // namespace kovira::shell

namespace kovira {
template <>
struct ServiceDefault<shell::HotkeyRegistrar> {
  static shell::HotkeyRegistrar& Get();
};
template <>
struct ServiceDefault<shell::TypingHost> {
  static shell::TypingHost& Get();
};
template <>
struct ServiceDefault<shell::FloaterAccess> {
  static shell::FloaterAccess& Get();
};
template <>
struct ServiceDefault<shell::TrayNotes> {
  static shell::TrayNotes& Get();
};
template <>
struct ServiceDefault<shell::ProcessLister> {
  static shell::ProcessLister& Get();
};
}  // namespace kovira

namespace kovira::shell {
// The program's choice of LFK and typing.
inline LfkChoice& TheLfkChoice() { return Service<TypingHost>::Get().Choice(); }
}  // namespace kovira::shell
