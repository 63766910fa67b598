#include "engine/xml_matcher.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/xml_keymap.h"

namespace kovira {
namespace {

// Letters outside the consonant ranges that still join with a virama before them.
bool JoinsAfterVirama(const ScriptInfo& script, char16_t c) {
  return script.IsConsonant(c) || c == 0x09F0 || c == 0x09F1 || c == 0x0B71;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::size_t CommonPrefixLength(std::u16string_view a, std::u16string_view b) {
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(mismatch.first - a.begin());
}

bool HoldsPair(std::u16string_view pairs, std::u16string_view pair) {
  for (std::size_t at = 0; at + 2 <= pairs.size(); at += 2) {
    if (pairs.substr(at, 2) == pair) return true;
  }
  return false;
}

// The first mapping whose key is not less than keys.
std::size_t LowerBound(const XmlKeymap& map, std::u16string_view keys) {
  const auto it = std::lower_bound(
      map.FromKeys.begin(), map.FromKeys.end(), keys,
      [](const std::u16string& entry, std::u16string_view k) { return std::u16string_view(entry) < k; });
  return static_cast<std::size_t>(it - map.FromKeys.begin());
}

}  // namespace

XmlMatcher::XmlMatcher(Engine& engine) : engine_(engine) { output_lengths_.assign(1, 0); }

XmlMatcher::~XmlMatcher() = default;

void XmlMatcher::SetKeymap(std::shared_ptr<const XmlKeymap> keymap) { keymap_ = std::move(keymap); }

void XmlMatcher::ResetXmlMatcher() {
  key_buffer_.clear();
  output_.clear();
  output_lengths_.assign(1, 0);
  restart_pos_ = 0;
  virama_held_ = false;
  two_key_pending_ = false;
  on_screen_ = 0;
}

void XmlMatcher::ClearViramaHeld() {
  // The held virama is not on the screen: once it is forgotten, the record of
  // the output must not count it either, or the next correction would erase
  // one character too many.
  if (virama_held_ && !output_.empty() && output_.back() == engine_.ViramaCode()) {
    output_.pop_back();
    output_lengths_.back() = std::min(output_lengths_.back(), output_.size());
  }
  virama_held_ = false;
}

void XmlMatcher::Send(std::size_t backspaces, std::u16string_view text) {
  backspaces = std::min(backspaces, on_screen_);
  engine_.OutputText(static_cast<int>(backspaces), text);
  on_screen_ = on_screen_ - backspaces + text.size();
}

void XmlMatcher::Restart(char16_t key) {
  key_buffer_.assign(1, key);
  output_.clear();
  output_lengths_.assign(1, 0);
  restart_pos_ = 0;
}

// Some mapping is longer than keys and begins with them.
bool XmlMatcher::KeysContinue(std::u16string_view keys) const {
  const std::size_t at = LowerBound(*keymap_, keys);
  return at < keymap_->size() && StartsWith(keymap_->FromKeys[at], keys);
}

// Tries the ends of the key buffer from the longest on. Once the position of
// the last match has been tried in vain, only the last key alone is tried, or,
// when no mapping even begins with what was tried, the buffer restarts with
// this key.
bool XmlMatcher::FindMatch(Match& match) {
  const XmlKeymap& map = *keymap_;
  std::size_t length = key_buffer_.size();
  // Ends longer than the longest key can neither match nor begin a mapping.
  std::size_t first = length > map.longest_key ? length - map.longest_key + 1 : 1;
  if (restart_pos_ != 0 && restart_pos_ < first) {
    Restart(key_buffer_.back());
    length = 1;
    first = 1;
  }
  bool continues = false;
  for (std::size_t i = first; i <= length; ++i) {
    const std::u16string_view keys = std::u16string_view(key_buffer_).substr(i - 1);
    const std::size_t at = LowerBound(map, keys);
    if (at < map.size() && map.FromKeys[at] == keys) {
      match = {i, at};
      return true;
    }
    if (at < map.size() && StartsWith(map.FromKeys[at], keys)) continues = true;
    if (i == restart_pos_) {
      if (!continues) {
        Restart(key_buffer_.back());
        length = 1;
        i = 0;
      } else {
        i = length - 1;
      }
    }
  }
  return false;
}

void XmlMatcher::EmitPiece(std::u16string_view piece) {
  const ScriptInfo& script = engine_.Script();
  if (!script.held_virama || !virama_held_) return;
  if (!piece.empty() && JoinsAfterVirama(script, piece.front())) {
    Send(0, engine_.ViramaText());  // the consonants join
  } else if (!output_.empty() && output_.back() == script.virama) {
    output_.pop_back();
    output_lengths_.back() = std::min(output_lengths_.back(), output_.size());
  }
}

void XmlMatcher::EmitTail(std::u16string_view matched_text) {
  const ScriptInfo& script = engine_.Script();
  if (!script.held_virama) return;
  const char16_t last = output_.empty() ? 0 : output_.back();
  // A key whose whole text is the virama (the halant key of InScript) is the
  // user asking for the virama itself: it stays on the screen, or the next
  // Space would drop it.
  const bool virama_typed_alone = matched_text.size() == 1 && matched_text.front() == script.virama;
  if (last != 0 && last == script.virama && !virama_typed_alone) {
    Send(1, {});  // keep the virama off the screen until the next key
    virama_held_ = true;
    two_key_pending_ = false;
  } else if (virama_held_) {
    two_key_pending_ = last != 0 && last < 127 && !keymap_->PrefixPairsOf(last).empty();
    virama_held_ = false;
  } else {
    // The two-key correction belongs to the key right after the one that set it.
    two_key_pending_ = false;
  }
}

void XmlMatcher::XmlKeyInput(char16_t key) {
  key_buffer_.push_back(key);
  Match match;
  const bool found = keymap_ && keymap_->size() > 0 && FindMatch(match);
  const std::size_t length = key_buffer_.size();
  std::size_t back = 0;
  std::u16string_view piece;
  if (found) {
    piece = keymap_->ToTexts[match.entry];
    EmitPiece(piece);
    if (match.position < length) {
      const std::size_t start = std::min(output_lengths_[match.position - 1], output_.size());
      const std::u16string_view before = std::u16string_view(output_).substr(start);
      const std::size_t common = CommonPrefixLength(before, piece);
      back = before.size() - common;
      piece.remove_prefix(common);
    }
    if ((match.position != 1 || length == 2) && two_key_pending_ && length >= 2) {
      const std::u16string_view last_two = std::u16string_view(key_buffer_).substr(length - 2);
      if (HoldsPair(keymap_->PrefixPairsOf(last_two[0]), last_two)) {
        std::u16string joined = engine_.ViramaText();
        joined.push_back(last_two[0]);
        Send(1, joined);
      }
    }
    Send(back, piece);
    restart_pos_ = match.position;
  }
  output_.resize(output_.size() - back);
  output_.append(piece);
  output_lengths_.push_back(output_.size());
  if (found) EmitTail(keymap_->ToTexts[match.entry]);
}

}  // namespace kovira
