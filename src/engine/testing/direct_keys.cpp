/*
 * Fills in the typing state and the engine's kind for each key, hands the key to the dispatcher
 * and files what comes back: row switches, key pulses and error tags each go to a list of their
 * own. No switch or pulse is carried out here.
 */
#include "engine/testing/direct_keys.h"

#include <utility>

#include "engine/engine_state.h"

namespace kovira::testing {

DirectKeys::DirectKeys(KeyDispatcher& dispatcher, Engine& engine, TypingOnQuery typingOn, ErrorHandler onError)
    : dispatcher_(dispatcher), engine_(engine), typingOn_(std::move(typingOn)), onError_(std::move(onError)) {}

DirectKeys::DirectKeys(KeyDispatcher& dispatcher, Engine& engine, bool typingOn)
    : DirectKeys(dispatcher, engine, [typingOn] { return typingOn; }) {}

void DirectKeys::HandleKey(int shift, int key) {
  // An empty query counts as off, because calling an empty std::function would throw.
  snapshot.typing_on = typingOn_ && typingOn_();
  snapshot.kind = engine_.Kind();
  const KeyRequests requests = dispatcher_.HandleKey(shift, key, snapshot);
  if (requests.switch_row != 0) switchedRows.push_back(requests.switch_row);
  if (requests.pulse_vk != 0) pulses.push_back(requests.pulse_vk);
  if (!requests.error_tag.empty()) {
    errors.emplace_back(requests.error_tag);
    if (onError_) onError_(requests.error_tag);
  }
}

void DirectKeys::ResetEngine() { engine_.ResetEngine(); }

}  // namespace kovira::testing
