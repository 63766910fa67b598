/*
 * Prepares text for the letter converter by applying word replacement rules and cutting text into
 * Tamil and non-Tamil runs. Both cutters put an empty entry first and a blank last, the two places
 * that ConversionCore::Convert does not convert. The backquote cutter also keeps each quoted
 * stretch whole, and HasBackquotePair tells whether there is one.
 */
#include "texttools/reverse/conversion_driver.h"

#include "shared/text_util.h"
#include "texttools/reverse/letter_tables.h"

namespace kovira::reverse {
namespace {

constexpr char16_t kBackquote = u'`';

bool SameIgnoringCase(std::u16string_view text, std::size_t at, std::u16string_view word) {
  // The length test comes first, as substr throws when at lies beyond the end.
  return at + word.size() <= text.size() && EqualsIgnoringAsciiCase(text.substr(at, word.size()), word);
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    // Skipping the inserted text prevents an endless loop when the replacement contains the search
    // text. An empty search text would never finish, but the caller's always includes two
    // separators.
    at += to.size();
  }
}

// The maximal runs of Tamil and of non-Tamil characters of a word, in order.
void AddWordRuns(std::u16string_view word, std::vector<std::u16string>& runs) {
  std::size_t start = 0;
  for (std::size_t i = 1; i <= word.size(); ++i) {
    // The pass at i == size closes the last run, and testing it first keeps word[i] within bounds.
    if (i == word.size() || IsTamilChar(word[i]) != IsTamilChar(word[start])) {
      runs.emplace_back(word.substr(start, i - start));
      start = i;
    }
  }
}

// Words and blanks of a stretch of text outside backquotes, each blank a run " ".
void AddSegmentRuns(std::u16string_view segment, std::vector<std::u16string>& runs) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= segment.size(); ++i) {
    // The end of the segment closes a word like a blank does, but adds no blank run: "a  b" gives
    // "a", " ", " ", "b".
    if (i < segment.size() && segment[i] != u' ') continue;
    if (i > start) AddWordRuns(segment.substr(start, i - start), runs);
    if (i < segment.size()) runs.emplace_back(u" ");
    start = i + 1;
  }
}

}  // namespace

std::vector<std::pair<char16_t, char16_t>> LiteralSeparatedWordMatcher::Find(std::u16string_view text,
                                                                             std::u16string_view word) const {
  std::vector<std::pair<char16_t, char16_t>> matches;
  std::size_t i = 0;
  while (i + word.size() + 2 <= text.size()) {
    const std::size_t right = i + 1 + word.size();
    if (IsWordSeparator(text[i]) && SameIgnoringCase(text, i + 1, word) && IsWordSeparator(text[right])) {
      matches.emplace_back(text[i], text[right]);
      // The right separator is used up with the match, so " a a " yields one match.
      i = right + 1;
    } else {
      ++i;
    }
  }
  return matches;
}

SubstitutionResult ApplyWordSubstitutions(std::u16string_view text, std::u16string_view rules,
                                          const SeparatedWordMatcher& matcher,
                                          const std::function<void()>& betweenRules) {
  SubstitutionResult result{std::u16string(text), std::nullopt};
  if (rules.empty()) return result;
  const std::vector<std::u16string> lines = SplitCrLf(rules);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (betweenRules) betweenRules();
    const std::vector<std::u16string> fields = Split(lines[k], u" ");
    // An empty word would stand for every pair of separators in the text.
    if (fields.size() < 2 || fields[0].empty()) {
      // The index counts from zero. The text returned with it keeps the changes of the rules
      // before this line.
      result.failedLine = k;
      return result;
    }
    const std::u16string& word = fields[0];
    const std::u16string& replacement = fields[1];
    // Each rule searches the result of the earlier ones, so their order matters. The matches are a
    // separate list, so changing the text inside the loop does not disturb them.
    for (const auto& [left, right] : matcher.Find(result.text, word)) {
      ReplaceAll(result.text, left + word + right, left + replacement + right);
    }
  }
  return result;
}

std::vector<std::u16string> CutRuns(std::u16string_view text) {
  std::vector<std::u16string> runs{std::u16string()};
  for (const std::u16string& word : Split(text, u" ")) {
    if (!word.empty()) AddWordRuns(word, runs);
    // The blank after the last word serves as the closing separator: "ab க" gives "", "ab", " ",
    // "க", " ".
    runs.emplace_back(u" ");
  }
  return runs;
}

std::vector<std::u16string> CutRunsWithBackquotes(std::u16string_view text) {
  std::vector<std::u16string> runs{std::u16string()};
  const std::vector<std::u16string> segments = Split(text, u"`");
  for (std::size_t k = 0; k < segments.size(); ++k) {
    // Splitting puts quoted text at odd positions: "x`y`z" gives x, y, z with y at 1. An odd last
    // segment has no closing backquote.
    const bool odd = k % 2 == 1;
    const bool last = k + 1 == segments.size();
    if (odd && !last) {
      // The leading backquote makes Convert copy this run unchanged, even when it holds Tamil.
      runs.push_back(kBackquote + segments[k] + kBackquote);
    } else if (odd) {
      AddSegmentRuns(kBackquote + segments[k], runs);  // after an unpaired backquote
    } else {
      AddSegmentRuns(segments[k], runs);
    }
  }
  // AddSegmentRuns adds blanks only where the text has them, so the separator is added here.
  runs.emplace_back(u" ");
  return runs;
}

bool HasBackquotePair(std::u16string_view text) {
  const std::size_t first = text.find(kBackquote);
  return first != std::u16string_view::npos && text.find(kBackquote, first + 1) != std::u16string_view::npos;
}

}  // namespace kovira::reverse
