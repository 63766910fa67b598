#pragma once
// Keymap texts for the engine tests: mapping lines between a first and a last
// line that never hold mappings.
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/utf.h"

namespace kovira::testing {

inline std::u16string KeymapText(std::initializer_list<std::string_view> mappings) {
  std::string text = "<?xml version=\"1.0\"?><lfk>\r\n";
  for (std::string_view mapping : mappings) {
    text += "<om>";
    text += mapping;
    text += "</om>\r\n";
  }
  text += "</lfk>";
  return Utf8ToUtf16(text);
}

// A Hindi phonetic subset: consonants carry the virama, which the matcher
// keeps off the screen until the next key.
inline std::u16string HindiKeymapText() {
  return KeymapText({"k क्",  "kh ख्", "ka क", "kA का", "ki कि", "kha ख", "khA खा", "t त्",  "ta त",  "h ह्",
                     "ha ह", "a अ",  "A आ",  "i इ",   "R ृ",    "M ं",    ". .",    ".D ड़्", ".Da ड़", "// |`~`|"});
}

}  // namespace kovira::testing
