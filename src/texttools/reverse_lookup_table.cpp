#include "texttools/reverse_lookup_table.h"

#include <vector>

namespace kovira {
namespace {

constexpr char16_t kZwnj = 0x200C;

// Keys compare without regard to the case of Latin letters.
std::u16string FoldKey(std::u16string_view key) {
  std::u16string folded(key);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

// The first two fields of a line split at every blank (two blanks in a row
// make an empty field, as the stored form has always been read).
std::vector<std::u16string_view> FirstTwoFields(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  while (fields.size() < 2) {
    const std::size_t blank = line.find(u' ', start);
    if (blank == std::u16string_view::npos) {
      fields.push_back(line.substr(start));
      break;
    }
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return fields;
}

}  // namespace

std::u16string ZwnjAsHyphen(std::u16string_view tamil) {
  std::u16string text(tamil);
  for (char16_t& c : text) {
    if (c == kZwnj) c = u'-';
  }
  return text;
}

bool ReverseLookupTable::Add(std::u16string_view line) {
  const auto fields = FirstTwoFields(line);
  if (fields.size() < 2 || fields[0].empty()) return false;
  return entries_.emplace(FoldKey(ZwnjAsHyphen(fields[0])), std::u16string(fields[1])).second;
}

std::optional<std::size_t> ReverseLookupTable::Load(std::u16string_view text) {
  if (text.empty()) return std::nullopt;  // no lines at all
  std::size_t number = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(u"\r\n", start);
    const std::u16string_view line =
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (!Add(line)) return number;
    if (end == std::u16string_view::npos) return std::nullopt;
    start = end + 2;
    ++number;
  }
}

std::u16string ReverseLookupTable::Get(std::u16string_view key) const {
  const std::u16string* value = Find(key);
  return value ? *value : std::u16string();
}

const std::u16string* ReverseLookupTable::Find(std::u16string_view key) const {
  if (key.empty()) return nullptr;
  const auto it = entries_.find(FoldKey(key));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace kovira
