#pragma once
// What the transliteration pads need of the rest of the program: the engine
// they convert with and the main window's option boxes a run switches off for its
// length.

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
  Engine* engine = nullptr;           // null: the program's pad engine
  PadOptionBoxes* options = nullptr;  // null: no box is ticked
};

PadServices& ThePadServices();
Engine& PadEngineInUse();

}  // namespace kovira::pads
