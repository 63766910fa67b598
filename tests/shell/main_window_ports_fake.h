#pragma once
// The main window's ports over a test's own settings and log.
#include <functional>

#include "shell/main_window.h"

namespace kovira::testing {

class FakeMainWindowPorts final : public shell::MainWindowPorts {
 public:
  std::function<int(int setting)> prefNumber = [](int) { return 0; };
  std::function<void()> terminated = [] {};

  int PrefNumber(int setting) const override { return prefNumber(setting); }
  void Terminated() override { terminated(); }
};

}  // namespace kovira::testing
