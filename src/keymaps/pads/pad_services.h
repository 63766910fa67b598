#pragma once
// What the transliteration pads need of the rest of the program: the engines
// they convert with and the main window's option boxes a run switches off for its
// length.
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
  Engine* engine = nullptr;  // the whole-text pads' engine; null: the program's pad engine
  // The engine every typed key goes through, with the LFK the user chose; the
  // word pad converts with it. Null: the pad engine (no typing side).
  Engine* typingEngine = nullptr;
  // Whether the typing engine's current LFK is an XML keymap; unset: it never is.
  std::function<bool()> typingWithXmlKeymap;
  PadOptionBoxes* options = nullptr;  // null: no box is ticked
};

PadServices& ThePadServices();
Engine& PadEngineInUse();
Engine& TypingEngineInUse();
bool TypingWithXmlKeymap();

}  // namespace kovira::pads
