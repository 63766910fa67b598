#pragma once
// The engine the whole-text pads convert with: an engine of its own, built
// from the same built-in Tamil scheme and the program's extended modifiers as
// the typing engine, without an output. Those pads never touch the typing
// engine, so a run neither changes the LFK typing goes on with (the one the
// floater shows) nor silences keys typed into other programs meanwhile. The
// word pad types with the typing engine's LFK instead.
#include "engine/datafile/datafile_scheme.h"
#include "engine/datafile/loaded_lfk.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/xmods/xmods_file.h"
#include "engine/xmods/xmods_scheme.h"

namespace kovira::pads {

class PadEngine {
 public:
  // The extended modifiers are shared: the main window's mapping boxes apply here too.
  explicit PadEngine(XmodsTables& xmods);
  PadEngine(const PadEngine&) = delete;
  PadEngine& operator=(const PadEngine&) = delete;

  Engine& Get() { return engine_; }
  // Converts with this LFK from now on (the word pad follows the typing LFK).
  void Use(const LoadedLfk& lfk) { UseLoadedLfk(engine_, data_file_, lfk); }

 private:
  TamilPhoneticScheme builtin_;
  TamilXmodsScheme xmods_scheme_;
  TamilDataFileScheme data_file_;
  Engine engine_;
};

// The program's pad engine, over the program's extended modifiers.
Engine& ProgramPadEngine();

}  // namespace kovira::pads
