#pragma once
// What the composed program asks of the system it runs on, beyond the services
// installed behind their interfaces: the typing side's hooks and focus queries,
// the sink of the engine's text, and the end of the message loop. The Win32
// start-up gives the real one; tests give a fake.
#include "engine/output.h"
#include "shell/typing_platform.h"

namespace kovira::program {

class ProgramPlatform {
 public:
  virtual ~ProgramPlatform() = default;
  virtual shell::TypingPlatform& Typing() = 0;
  virtual OutputSink& Output() = 0;
  // The main window is gone: the program ends with this code.
  virtual void EndMessageLoop(int exitCode) = 0;
};

}  // namespace kovira::program
