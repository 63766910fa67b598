#pragma once
// The XML keymap matcher: keeps the keys typed since the last restart, finds
// the longest key sequence at their end that the keymap defines, and corrects
// the screen to its text with the fewest Backspaces.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovira {

class Engine;
struct XmlKeymap;

class XmlMatcher {
 public:
  explicit XmlMatcher(Engine& engine);
  ~XmlMatcher();

  // One typed key (the character of the key, e.g. u'k', u'.', u'\u00AC').
  void XmlKeyInput(char16_t key);
  // Starts a new key sequence: Space and every break of the caret context.
  void ResetXmlMatcher();
  // Word reset of the engine: forgets a held virama, keeps the keys.
  void ClearViramaHeld() { virama_held_ = false; }

  bool ViramaHeld() const { return virama_held_; }
  bool TwoKeyPending() const { return two_key_pending_; }

 private:
  Engine& engine_;
  std::shared_ptr<const XmlKeymap> keymap_;
  bool virama_held_ = false;
  bool two_key_pending_ = false;
};

}  // namespace kovira
