#pragma once
// What the transliteration pads need of the rest of the program: the engine
// they convert with, the main window's option boxes a run switches off for its
// length, and a way to let waiting window messages run during a long run.
#include <functional>

namespace kovira {
class Engine;
}

namespace kovira::pads {

enum class PadOption { kAlternateMappings, kExtendedMappings, kFastEditing };

// The main window's boxes "Use alternate mappings", "Use extended mappings
// (Lx, rx, nx, etc.)" and "Super-Fast, Easy editing in MS-Word". Setting one
// runs the box's own click handling, as a user's click does.
class PadOptionBoxes {
 public:
  virtual ~PadOptionBoxes() = default;
  virtual bool Ticked(PadOption option) const = 0;
  virtual void SetTicked(PadOption option, bool ticked) = 0;
};

struct PadServices {
  Engine* engine = nullptr;            // null: the program's pad engine
  PadOptionBoxes* options = nullptr;   // null: no box is ticked
  std::function<void()> pumpMessages;  // empty: nothing to pump
};

PadServices& ThePadServices();
Engine& PadEngineInUse();
void PumpPadMessages();

}  // namespace kovira::pads
