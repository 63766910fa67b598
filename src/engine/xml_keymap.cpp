/*
 * Turns the text of a keymap file into sorted lookup tables. BuildXmlKeymap splits the text into
 * lines, has ParseXmlMappingLine cut the inner ones into key and text, sorts the mappings by key
 * and last derives the prefix pairs from the sorted tables. FromKeys and ToTexts stay parallel:
 * one index gives a key and the text it types.
 */
#include "engine/xml_keymap.h"

#include <algorithm>
#include <numeric>

namespace kovira {
namespace {

constexpr std::u16string_view kOpenTag = u"<om>";
constexpr std::u16string_view kCloseTag = u"</om>";
constexpr std::u16string_view kLineBreakEscape = u"|`~`|";
// These bounds guard the index into PrefixPairs, which is c - 32: 33 gives 1, and 172 gives 140,
// the last of the 141 entries.
constexpr char16_t kFirstKeyChar = 33;
constexpr char16_t kLastKeyChar = 172;

bool IsNonLetterKeyChar(char16_t c) {
  return (c >= 33 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) || c == 172;
}

// Runs of blanks after the first text piece become one blank; a trailing blank
// goes; two or more blanks right after the key leave one leading blank.
std::u16string JoinTextPieces(std::u16string_view rest) {
  std::u16string to;
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t blank = rest.find(u' ', start);
    const std::u16string_view piece =
        rest.substr(start, blank == std::u16string_view::npos ? rest.npos : blank - start);
    // The first piece is taken even when empty, which is how a leading blank survives: " a  b " is
    // cut into "", "a", "", "b" and "", and becomes " a b".
    if (first) {
      to.assign(piece);
      first = false;
    } else if (!piece.empty()) {
      to.push_back(u' ');
      to.append(piece);
    }
    if (blank == std::u16string_view::npos) break;
    start = blank + 1;
  }
  return to;
}

void ReplaceLineBreakEscapes(std::u16string& text) {
  std::size_t at = 0;
  while ((at = text.find(kLineBreakEscape, at)) != std::u16string::npos) {
    text.replace(at, kLineBreakEscape.size(), 1, u'\n');
    at += 1;
  }
}

// Splits at line feeds, dropping the carriage return of CR LF; lines are views
// into text.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find(u'\n', start);
    std::u16string_view line = text.substr(start, lf == std::u16string_view::npos ? text.npos : lf - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::u16string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

void BuildPrefixPairs(XmlKeymap& map, const ScriptInfo& script) {
  if (!script.held_virama) return;
  for (std::size_t j = 0; j < map.FromKeys.size(); ++j) {
    const std::u16string& from = map.FromKeys[j];
    const std::u16string& to = map.ToTexts[j];
    if (from.size() < 2 || !IsNonLetterKeyChar(from[0]) || to.empty() || !script.IsConsonant(to[0])) continue;
    // The character has passed IsNonLetterKeyChar, so the index lies within 1..140.
    std::u16string& pairs = map.PrefixPairs[from[0] - 32];
    const std::u16string_view pair(from.data(), 2);
    // Sorted keys put mappings with the same first two characters side by side, so comparing with
    // the last pair is enough to keep the pairs distinct: ~ja, ~jb and ~k, each typing a consonant
    // first, give "~j~k".
    if (pairs.size() < 2 || std::u16string_view(pairs).substr(pairs.size() - 2) != pair) pairs.append(pair);
  }
}

}  // namespace

std::u16string_view XmlKeymap::PrefixPairsOf(char16_t c) const {
  if (c < kFirstKeyChar || c > kLastKeyChar) return {};
  return PrefixPairs[c - 32];
}

std::u16string XmlLfkFileName(std::u16string_view lfk_name) {
  std::u16string name = u"KoviraDazi-";
  name.append(lfk_name);
  name.append(u".xml");
  return name;
}

bool ParseXmlMappingLine(std::u16string_view line, std::u16string& from, std::u16string& to) {
  const std::size_t open = line.find(kOpenTag);
  if (open == std::u16string_view::npos) return false;
  const std::size_t begin = open + kOpenTag.size();
  const std::size_t close = line.find(kCloseTag, begin);
  if (close == std::u16string_view::npos) return false;
  const std::u16string_view inner = line.substr(begin, close - begin);
  const std::size_t blank = inner.find(u' ');
  const std::u16string_view key = inner.substr(0, blank);
  if (key.empty()) return false;
  // The outputs are written only once the line is known to be a mapping; on false they keep what
  // they held. A key with no blank after it gets an empty text.
  from.assign(key);
  to = blank == std::u16string_view::npos ? std::u16string() : JoinTextPieces(inner.substr(blank + 1));
  ReplaceLineBreakEscapes(to);
  return true;
}

std::shared_ptr<const XmlKeymap> BuildXmlKeymap(std::u16string_view file_text, const ScriptInfo& script) {
  const std::vector<std::u16string_view> lines = SplitLines(file_text);
  std::vector<std::u16string> from_keys;
  std::vector<std::u16string> to_texts;
  std::u16string from;
  std::u16string to;
  // The first and the last line are never mappings.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (!ParseXmlMappingLine(lines[i], from, to)) continue;
    from_keys.push_back(std::move(from));
    to_texts.push_back(std::move(to));
  }

  std::vector<std::size_t> order(from_keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting indexes lets both lists follow one order, and the stable sort keeps equal keys in file
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return from_keys[a] < from_keys[b]; });

  auto map = std::make_shared<XmlKeymap>();
  map->FromKeys.reserve(order.size());
  map->ToTexts.reserve(order.size());
  for (std::size_t index : order) {
    // The length must be read before the key is moved out below.
    map->longest_key = std::max(map->longest_key, from_keys[index].size());
    map->FromKeys.push_back(std::move(from_keys[index]));
    map->ToTexts.push_back(std::move(to_texts[index]));
  }
  BuildPrefixPairs(*map, script);
  return map;
}

}  // namespace kovira
