/*
 * Connects the schemes and modifier tables to the engine before initialising it, then selects
 * script 0 and the built-in LFK; the shared instance is built on first use.
 */
#include "keymaps/pads/pad_engine.h"

namespace kovira::pads {

PadEngine::PadEngine(XmodsTables& xmods) : builtin_(&xmods), xmods_scheme_(xmods) {
  engine_.SetBuiltInScheme(&builtin_);
  engine_.SetXmodsScheme(&xmods_scheme_);
  engine_.SetDataFileScheme(&data_file_);
  engine_.SetModifierKeys(&xmods);
  engine_.InitEngine();
  engine_.SelectScript(0);
  engine_.SetCurrentLfkName(kBuiltInLfkName);
}

Engine& ProgramPadEngine() {
  static PadEngine pad(ProgramXmods());
  return pad.Get();
}

}  // namespace kovira::pads
