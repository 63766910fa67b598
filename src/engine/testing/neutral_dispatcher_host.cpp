/*
 * Answers whether typing is on from a stored query, and records row switches and error tags for
 * the caller to read.
 */
#include "engine/testing/neutral_dispatcher_host.h"

#include <utility>

namespace kovira::testing {

NeutralDispatcherHost::NeutralDispatcherHost(TypingOnQuery typingOn, ErrorHandler onError)
    : typingOn_(std::move(typingOn)), onError_(std::move(onError)) {}

NeutralDispatcherHost::NeutralDispatcherHost(bool typingOn) : typingOn_([typingOn] { return typingOn; }) {}

// Asked anew on each call, so the answer may change between keys.
bool NeutralDispatcherHost::TypingOn() const { return typingOn_ && typingOn_(); }

void NeutralDispatcherHost::SwitchLfk(int row) { switchedRows.push_back(row); }

void NeutralDispatcherHost::ReportError(std::u16string_view tag) {
  errors.emplace_back(tag);
  if (onError_) onError_(tag);
}

}  // namespace kovira::testing
