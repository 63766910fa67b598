/*
 * Walks a string one character at a time and picks the engine call that stands for each key. All
 * state lives in the engine, so a second call goes on from where the first one stopped.
 */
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

void TypeBuiltInKeys(Engine& engine, std::u16string_view keys) {
  for (char16_t key : keys) {
    const bool letter = (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z');
    if (letter) {
      engine.TypeChar(key);
    } else if (key == u'\\' && engine.ModifierCharCode() == '\\') {
      engine.TypeChar(220);
    } else if (key == u'`' && engine.ModifierCharCode() == '`') {
      engine.TypeChar(192);
    } else {
      engine.SendAsciiKey(key);
      engine.ResetEngine();
      // Set after the reset so that the next word starts from it: after 5, KeyCount is 1 and
      // ComposedText is "5".
      if (key == u'.' || (key >= u'0' && key <= u'9')) {
        engine.KeyHistory.Set(1, key);
        engine.ComposedText.assign(1, key);
        engine.KeyCount = 1;
      }
    }
  }
}

}  // namespace kovira::testing
