#pragma once
// The hooks' keys handed straight to the key dispatcher, with a fixed snapshot
// of the program around it (the engine's own kind for each key): for tests,
// fuzz targets and test programs that drive the dispatcher without the rest of
// the program. What the dispatcher asks for is kept.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"

namespace kovira::testing {

class DirectKeys : public KeyHandler {
 public:
  using TypingOnQuery = std::function<bool()>;
  using ErrorHandler = std::function<void(std::u16string_view tag)>;

  // Typing is on while typingOn says so (off without it); every report's tag
  // is kept in errors and then passed to onError.
  DirectKeys(KeyDispatcher& dispatcher, Engine& engine, TypingOnQuery typingOn = {}, ErrorHandler onError = {});
  // Typing always on, or always off.
  DirectKeys(KeyDispatcher& dispatcher, Engine& engine, bool typingOn);

  void HandleKey(int shift, int key) override;
  void ResetEngine() override;
  bool TypingSilenced() const override { return dispatcher_.TypingSilenced(); }

  // Read by every key; typing_on and kind are filled in per key.
  KeySnapshot snapshot;
  std::vector<int> switchedRows;
  std::vector<int> pulses;
  std::vector<std::u16string> errors;

 private:
  KeyDispatcher& dispatcher_;
  Engine& engine_;
  TypingOnQuery typingOn_;
  ErrorHandler onError_;
};

}  // namespace kovira::testing
