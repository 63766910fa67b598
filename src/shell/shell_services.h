#pragma once
// What the main window asks of the operating system and of the typing engine,
// behind small interfaces: the Win32 layer installs the real ones at start-up
// (Service<...>::Install), tests install fakes. The defaults do nothing and fail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/service.h"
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
  // Typing on with the LFK of that row, or off when it is the LFK typing with now.
  virtual void SwitchLfk(int row) = 0;
  virtual bool TypingOn() const = 0;
  // The extended (1) or alternate (2) mappings switched on or off.
  virtual void SetExtendedMappings(int which, bool on) = 0;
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

// One font as the system's family enumeration delivers it.
struct EnumeratedFont {
  std::u16string fullName;
  std::u16string faceName;  // at most 31 characters
};
class FontFamilySource {
 public:
  virtual ~FontFamilySource() = default;
  // Every family in every character set, enumerated on the window's device context.
  virtual std::vector<EnumeratedFont> EnumerateFamilies(ui::WindowHandle dcWindow) = 0;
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
struct ServiceDefault<shell::ProcessLister> {
  static shell::ProcessLister& Get();
};
template <>
struct ServiceDefault<shell::FontFamilySource> {
  static shell::FontFamilySource& Get();
};
}  // namespace kovira
