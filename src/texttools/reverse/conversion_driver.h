#pragma once
// Before the letter-by-letter conversion: whole-word substitutions (known
// words that are not spelled letter by letter), and the cutting of the text
// into runs of Tamil and non-Tamil characters.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovira::reverse {

// Finds a word standing between two separator characters (tab to U+0B7F:
// blanks, line breaks, ASCII and everything below the Tamil block), ignoring
// letter case, over the whole text: each match reports its two separators.
// Matches do not overlap, so a separator taken by one match is not seen by the
// next.
class SeparatedWordMatcher {
 public:
  virtual ~SeparatedWordMatcher() = default;
  virtual std::vector<std::pair<char16_t, char16_t>> Find(std::u16string_view text, std::u16string_view word) const = 0;
};

// The program's own matcher (the word is taken literally).
class LiteralSeparatedWordMatcher final : public SeparatedWordMatcher {
 public:
  std::vector<std::pair<char16_t, char16_t>> Find(std::u16string_view text, std::u16string_view word) const override;
};

constexpr bool IsWordSeparator(char16_t c) { return c >= 9 && c <= 0x0B7F; }

struct SubstitutionResult {
  std::u16string text;
  // The number (from 0) of the first rule line that could not be applied:
  // fewer than two blank-separated fields, or an empty word. The rules before
  // it have been applied.
  std::optional<std::size_t> failedLine;
};

// Applies the rules ("<word> <replacement>" lines separated by CR LF) in order.
// For every match of a word between two separators L and R, every occurrence
// of L word R is replaced by L replacement R (exact case). betweenRules, when
// given, runs before each rule (a long text lets the window's messages through).
SubstitutionResult ApplyWordSubstitutions(std::u16string_view text, std::u16string_view rules,
                                          const SeparatedWordMatcher& matcher,
                                          const std::function<void()>& betweenRules = {});

// The runs for the conversion core: [0] empty, then for each blank-separated
// word its maximal runs of Tamil and of non-Tamil characters followed by " "
// (an empty word adds " " only); the last " " is the separator that is not
// converted. The runs spell the text.
std::vector<std::u16string> CutRuns(std::u16string_view text);

// The same for the backquote mode: text between a pair of backquotes becomes
// one run with its backquotes (copied unconverted, as it does not start with a
// Tamil letter); an unpaired last backquote stays in front of the text after
// it.
std::vector<std::u16string> CutRunsWithBackquotes(std::u16string_view text);

// A backquote with another one somewhere after it.
bool HasBackquotePair(std::u16string_view text);

}  // namespace kovira::reverse
