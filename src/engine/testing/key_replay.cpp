#include "engine/testing/key_replay.h"

#include "engine/engine_state.h"

namespace kovira::testing {

void TypeXmlKeys(Engine& engine, std::u16string_view keys) {
  for (char16_t key : keys) {
    if (key == u' ') {
      engine.ResetXmlMatcher();
      engine.SendAsciiKey(u' ');
    } else {
      engine.XmlKeyInput(key);
    }
  }
}

}  // namespace kovira::testing
