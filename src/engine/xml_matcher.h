#pragma once
// The XML keymap matcher: keeps the keys typed since the last restart, finds
// the longest key sequence at their end that the keymap defines, and corrects
// the screen to its text with the fewest Backspaces. For scripts with the held
// virama, a trailing virama stays off the screen until the next key shows
// whether a conjunct follows.
#include <cstddef>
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

  // The keymap in force; replaced whole by a successful load.
  void SetKeymap(std::shared_ptr<const XmlKeymap> keymap);
  const std::shared_ptr<const XmlKeymap>& Keymap() const { return keymap_; }

  // One typed key (the character of the key, e.g. u'k', u'.', u'\u00AC').
  void XmlKeyInput(char16_t key);
  // Starts a new key sequence: Space and every break of the caret context.
  void ResetXmlMatcher();
  // Word reset of the engine: forgets a held virama, keeps the keys.
  void ClearViramaHeld();

  bool ViramaHeld() const { return virama_held_; }
  bool TwoKeyPending() const { return two_key_pending_; }
  const std::u16string& KeyBuffer() const { return key_buffer_; }
  // What the keys since the last restart produced (a held virama included).
  const std::u16string& Output() const { return output_; }

 private:
  struct Match {
    std::size_t position = 0;  // 1-based start of the matched keys in the buffer
    std::size_t entry = 0;     // index in the keymap
  };
  bool FindMatch(Match& match);
  bool KeysContinue(std::u16string_view keys) const;
  void Restart(char16_t key);
  void EmitPiece(std::u16string_view piece);
  void EmitTail(std::u16string_view matched_text);
  void Send(std::size_t backspaces, std::u16string_view text);

  Engine& engine_;
  std::shared_ptr<const XmlKeymap> keymap_;
  std::u16string key_buffer_;
  // output_ is what the keys 1..L produced; output_lengths_[k] is the length of
  // what the first k keys produced when they were typed.
  std::u16string output_;
  std::vector<std::size_t> output_lengths_;
  std::size_t restart_pos_ = 0;
  bool virama_held_ = false;
  bool two_key_pending_ = false;
  // Characters this key sequence has put on the screen; no Backspace batch
  // goes beyond them, whatever the keymap says.
  std::size_t on_screen_ = 0;
};

}  // namespace kovira
