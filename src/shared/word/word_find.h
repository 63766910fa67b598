#pragma once
// Word's Find and Replace texts, worked out without Word: the "^" escapes,
// the wildcard syntax (sets with ranges and "!", "?", "*", "@", counts
// "{n}", "{n,}", "{n,m}", "<" and ">", "\" before a special character;
// parentheses group and are otherwise ignored) and plain matching with
// MatchCase and MatchWholeWord, where a straight quote also finds the curly
// ones. Used by the in-memory document.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::word {

struct FindOptions {
  bool wildcards = false;
  bool matchCase = false;
  bool wholeWord = false;
};

struct Match {
  std::int32_t start = 0;
  std::int32_t end = 0;  // one past the last character
};

class FindPattern {
 public:
  // Throws WordError for a text Word rejects (an unknown "^" code, an unclosed
  // set or count).
  FindPattern(std::u16string_view findText, const FindOptions& options);
  ~FindPattern();
  FindPattern(FindPattern&&) noexcept;
  FindPattern& operator=(FindPattern&&) noexcept;

  bool Empty() const;
  // The first match that starts at or after from and ends at or before to,
  // every character of which charOk accepts (the formatting conditions).
  std::optional<Match> FindFirst(std::u16string_view text, std::int32_t from, std::int32_t to,
                                 const std::function<bool(std::int32_t)>& charOk) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

// The text a Replace text writes for a match: "^^" a caret, "^&" the found
// text, "^" and decimal digits that character, "^p" a paragraph mark, "^t" a tab.
std::u16string ExpandReplacementText(std::u16string_view replaceText, std::u16string_view found);

// The "^" escapes Find and Replace texts share; throws WordError for others.
std::u16string ExpandCaretEscapes(std::u16string_view text, std::u16string_view found = {});

}  // namespace kovira::word
