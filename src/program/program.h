#pragma once
// The program composed once: the typing session, the main window with the forms
// its load brings up (the floater, the tray, the LFK list, the settings), the
// tools of the Tools menu, and every connection between them. The Win32 start-up
// and the tests build the program through this one class, so what runs is what
// is tested.
#include <memory>

#include "program/program_platform.h"
#include "shared/service.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

namespace kovira::shell {
class TypingSession;
}  // namespace kovira::shell

namespace kovira::program {

class Program final : private shell::MainWindowPorts {
 public:
  explicit Program(ProgramPlatform& platform);
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  shell::TypingSession& Typing() { return *session_; }
  shell::MainWindow& Main() { return main_; }
  // Shows the main window; its load sets up the rest in its fixed order.
  void Start();

 private:
  // ---- MainWindowPorts
  int PrefNumber(int setting) const override;
  void Terminated() override;

  ProgramPlatform& platform_;
  std::unique_ptr<shell::TypingSession> session_;
  ScopedService<shell::TypingHost> typingHost_;
  shell::MainWindow& main_;
};

}  // namespace kovira::program
