#pragma once
// What the transliteration pads need of the rest of the program: the engines
// they convert with and the main window's option boxes a run switches off for its
// length.
#include <functional>
#include <memory>

namespace kovira {
class Engine;
struct LoadedLfk;
}  // namespace kovira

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
  // The LFK the user types with; the word pad converts with it, in an engine
  // of its own. Unset: the built-in LFK.
  std::function<std::shared_ptr<const LoadedLfk>()> typingLfk;
  // true while the word pad's box has the focus: typing sends nothing
  // meanwhile (the box converts its keys itself); false again after it.
  std::function<void(bool)> silenceTyping;
  PadOptionBoxes* options = nullptr;  // null: no box is ticked
};

PadServices& ThePadServices();
Engine& PadEngineInUse();
// The word pad's engine, loaded with the LFK the user types with.
Engine& WordPadEngine();
bool TypingWithXmlKeymap();
void SilenceTyping(bool silenced);

}  // namespace kovira::pads
