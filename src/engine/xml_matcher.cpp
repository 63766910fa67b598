#include "engine/xml_matcher.h"

#include "engine/engine_state.h"

namespace kovira {

XmlMatcher::XmlMatcher(Engine& engine) : engine_(engine) {}
XmlMatcher::~XmlMatcher() = default;

void XmlMatcher::XmlKeyInput(char16_t) {}

void XmlMatcher::ResetXmlMatcher() {
  virama_held_ = false;
  two_key_pending_ = false;
}

}  // namespace kovira
