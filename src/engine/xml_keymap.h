#pragma once
// An XML LFK: "KoviraDazi-<LFK name>.xml", one mapping per line between "<om>"
// and "</om>": the key sequence, a blank, and the text it types, where "|`~`|"
// stands for a line feed. The file's first and last lines never hold a mapping.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"

namespace kovira {

// The tables of one loaded keymap. Immutable once built, so a load can build a
// new one and swap it in whole.
struct XmlKeymap {
  // Mappings sorted by key in ordinal (UTF-16 unit) order; of several mappings
  // with the same key the first in the file comes first and wins.
  std::vector<std::u16string> FromKeys;
  std::vector<std::u16string> ToTexts;
  // For a non-letter key character c (33..64, 91..96, 123..126, 172) of a
  // script with the held virama: the distinct two-key beginnings of the
  // mappings of two or more keys that begin with c and type a consonant first,
  // concatenated in table order. Indexed by c - 32; empty otherwise.
  std::array<std::u16string, 141> PrefixPairs;
  std::size_t longest_key = 0;

  std::size_t size() const { return FromKeys.size(); }
  // The prefix pairs of key character c; empty for characters outside 33..172.
  std::u16string_view PrefixPairsOf(char16_t c) const;
};

// The file name of an XML LFK.
std::u16string XmlLfkFileName(std::u16string_view lfk_name);

// One mapping line cut into its key and text; false when the line holds no
// mapping ("<om>" then "</om>" with a non-empty key between).
bool ParseXmlMappingLine(std::u16string_view line, std::u16string& from, std::u16string& to);

// Builds the tables from the whole file text. The prefix pairs depend on the
// script selected for the LFK.
std::shared_ptr<const XmlKeymap> BuildXmlKeymap(std::u16string_view file_text, const ScriptInfo& script);

}  // namespace kovira
