#pragma once
// The reverse-lookup table: a piece of Tamil text (one letter or a short
// cluster) and the Latin keys that type it with the built-in Tamil scheme.
//
// Stored form: lines separated by CR LF, each "<Tamil> <keys>" (fields after a
// second blank are ignored). A zero-width non-joiner in the Tamil text is kept
// as "-", the form in which callers ask for it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kovira {

class ReverseLookupTable {
 public:
  // Adds the lines of text in order; stops at the first line that cannot be
  // added (fewer than two fields, an empty key or a key already held) and
  // returns its number, counted from 0. Lines before it stay loaded.
  std::optional<std::size_t> Load(std::u16string_view text);

  // The keys held for exactly this text (letter case of Latin characters
  // aside); empty for text the table does not hold.
  std::u16string Get(std::u16string_view key) const;
  // The same, telling a missing key from an empty value: null when absent.
  const std::u16string* Find(std::u16string_view key) const;

  std::size_t Size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  bool Add(std::u16string_view line);
  std::unordered_map<std::u16string, std::u16string> entries_;
};

// The Tamil text with every zero-width non-joiner written as "-".
std::u16string ZwnjAsHyphen(std::u16string_view tamil);

}  // namespace kovira
