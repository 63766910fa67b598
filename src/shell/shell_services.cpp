#include "shell/shell_services.h"

namespace kovira {
namespace {

class NoHotkeys final : public shell::HotkeyRegistrar {
 public:
  bool Register(ui::WindowHandle, int, int) override { return false; }
  bool Unregister(ui::WindowHandle) override { return true; }
};

class NoTyping final : public shell::TypingHost {
 public:
  void HookMainWindow(ui::WindowHandle) override {}
  void InitTyping() override {}
  void InstallHotkeyHook() override {}
  void SwitchLfk(int) override {}
  bool TypingOn() const override { return false; }
  void SetExtendedMappings(int, bool) override {}
};

class NoProcesses final : public shell::ProcessLister {
 public:
  std::optional<std::vector<shell::ProcessEntry>> Processes() override { return std::nullopt; }
};

class NoFonts final : public shell::FontFamilySource {
 public:
  std::vector<shell::EnumeratedFont> EnumerateFamilies(ui::WindowHandle) override { return {}; }
};

}  // namespace

shell::HotkeyRegistrar& ServiceDefault<shell::HotkeyRegistrar>::Get() {
  static NoHotkeys none;
  return none;
}
shell::TypingHost& ServiceDefault<shell::TypingHost>::Get() {
  static NoTyping none;
  return none;
}
shell::ProcessLister& ServiceDefault<shell::ProcessLister>::Get() {
  static NoProcesses none;
  return none;
}
shell::FontFamilySource& ServiceDefault<shell::FontFamilySource>::Get() {
  static NoFonts none;
  return none;
}

}  // namespace kovira
