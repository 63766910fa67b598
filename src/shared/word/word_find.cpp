/*
 * Compiles Find texts into a list of elements, matches that list against UTF-16 text by
 * backtracking, and expands Replace texts. The FindPattern constructor parses a wildcard text
 * piece by piece; for a plain one it expands the caret escapes and makes each resulting character
 * a literal. FindFirst then tries one start after another and hands each to MatchFrom, which walks
 * the elements recursively. Malformed text throws WordError while it is compiled or expanded,
 * before matching starts.
 */
#include "shared/word/word_find.h"

#include <limits>

#include "shared/text_util.h"
#include "shared/word/word.h"

namespace kovira::word {
namespace {

// The maximum of an open count; the run itself still stops at the end of the searched span.
constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void ThrowBadText(std::u16string_view what) {
  throw WordError(ErrorInfo{5560, u"Find", u"The Find What text contains " + std::u16string(what) + u"."});
}

bool IsWordChar(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  if (c < 0xC0) return false;
  // From U+00C0 up, all but general punctuation and the multiplication and division signs belong
  // to a word, so Tamil vowel signs do, while a curly apostrophe ends one.
  return !(c >= 0x2000 && c <= 0x206F) && c != 0xD7 && c != 0xF7;
}

// Folds only ASCII and Latin-1 capitals, which lie 32 below their small letters: U+00C9 becomes
// U+00E9. Letters of other scripts compare unfolded.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

// One "^" escape at text[i] (the caret); appends its character and returns
// the index after it.
std::size_t ExpandOneCaret(std::u16string_view text, std::size_t i, std::u16string_view found, std::u16string& out) {
  if (i + 1 >= text.size()) ThrowBadText(u"a \"^\" at its end");
  const char16_t code = text[i + 1];
  if (code == u'^') {
    out += u'^';
    return i + 2;
  }
  if (code == u'&') {
    out += found;
    return i + 2;
  }
  if (code == u'p') {
    out += u'\r';
    return i + 2;
  }
  if (code == u't') {
    out += u'\t';
    return i + 2;
  }
  if (code >= u'0' && code <= u'9') {
    // A code has at most five digits; a digit after them is text.
    const LeadingDecimal<std::int64_t> number = ReadLeadingDecimal(text.substr(i + 1, 5), DecimalSign::kNone, 5);
    // A missing value becomes 0 and fails the range check; the upper bound keeps the code within
    // one UTF-16 unit. "^65" appends "A".
    const std::int64_t value = number.value.value_or(0);
    if (value <= 0 || value > 0xFFFF) ThrowBadText(u"a character code out of range");
    out += static_cast<char16_t>(value);
    return i + 1 + number.end;
  }
  ThrowBadText(u"an unknown \"^\" code");
}

enum class ElementKind { kLiteral, kAny, kSet, kAnyRun, kWordStart, kWordEnd };

struct CharRange {
  char16_t first;
  char16_t last;
};

// min and max bound how many characters in a row the element takes. kAnyRun ignores both, and the
// word bounds take no characters.
struct Element {
  ElementKind kind = ElementKind::kLiteral;
  char16_t literal = 0;
  std::vector<CharRange> set;
  bool negated = false;
  std::int32_t min = 1;
  std::int32_t max = 1;
};

}  // namespace

// Works in one pass: what "^&" inserts is not scanned again, so a caret in the found text stays a
// caret.
std::u16string ExpandCaretEscapes(std::u16string_view text, std::u16string_view found) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'^') {
      i = ExpandOneCaret(text, i, found, out);
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::u16string ExpandReplacementText(std::u16string_view replaceText, std::u16string_view found) {
  return ExpandCaretEscapes(replaceText, found);
}

// Without wildcards a straight quote in the find text also finds the curly
// ones, as the word processor's Find does (its typing turns straight quotes
// into curly ones); a curly quote finds only itself.
namespace {
bool IsStraightQuote(char16_t c) { return c == u'\'' || c == u'"'; }
// Call only after IsStraightQuote: anything but the single quote is treated as the double one.
bool SameQuote(char16_t straight, char16_t c) {
  if (straight == u'\'') return c == u'\'' || c == u'\u2018' || c == u'\u2019';
  return c == u'"' || c == u'\u201C' || c == u'\u201D';
}
}  // namespace

struct FindPattern::Compiled {
  std::vector<Element> elements;
  FindOptions options;

  bool CharMatches(const Element& e, char16_t c) const {
    switch (e.kind) {
      case ElementKind::kLiteral:
        // Wildcard searches skip this quote rule and the case folding below, so there a literal
        // finds exactly itself whatever matchCase says.
        if (!options.wildcards && IsStraightQuote(e.literal)) return SameQuote(e.literal, c);
        return options.matchCase || options.wildcards ? c == e.literal : FoldCase(c) == FoldCase(e.literal);
      case ElementKind::kAny:
      case ElementKind::kAnyRun:
        return true;
      case ElementKind::kSet: {
        bool inside = false;
        for (const CharRange& r : e.set) inside = inside || (c >= r.first && c <= r.last);
        return inside != e.negated;
      }
      default:
        return false;
    }
  }

  // The end of a match of elements[ei...] from pos, or -1.
  std::int32_t MatchFrom(std::size_t ei, std::int32_t pos, std::u16string_view text, std::int32_t to,
                         const std::function<bool(std::int32_t)>& charOk) const {
    if (ei == elements.size()) return pos;
    const Element& e = elements[ei];
    if (e.kind == ElementKind::kWordStart || e.kind == ElementKind::kWordEnd) {
      // Looks at the neighbours in the whole text, even outside the searched span. The next
      // element then starts at the same pos.
      const bool before = pos > 0 && IsWordChar(text[pos - 1]);
      const bool after = pos < static_cast<std::int32_t>(text.size()) && IsWordChar(text[pos]);
      const bool ok = e.kind == ElementKind::kWordStart ? (!before && after) : (before && !after);
      return ok ? MatchFrom(ei + 1, pos, text, to, charOk) : -1;
    }
    // Measures the longest run this element can take; the loops below then try the remaining
    // elements after the permitted lengths. The test against to must come before the text access,
    // since it keeps the index inside the text.
    std::int32_t count = 0;
    std::int32_t limit = e.kind == ElementKind::kAnyRun ? kUnbounded : e.max;
    while (count < limit && pos + count < to && charOk(pos + count) && CharMatches(e, text[pos + count])) ++count;
    if (e.kind == ElementKind::kAnyRun) {  // "*" takes as little as it can
      // "a*b" on "axbxb" tries lengths 0 and 1 and ends at 3, before the second b.
      for (std::int32_t n = 0; n <= count; ++n) {
        std::int32_t end = MatchFrom(ei + 1, pos + n, text, to, charOk);
        if (end >= 0) return end;
      }
      return -1;
    }
    // Longest first, giving back one character at a time: "a@ab" on "aab" takes both a's, fails on
    // the literal a, then takes one and ends at 3.
    for (std::int32_t n = count; n >= e.min; --n) {
      std::int32_t end = MatchFrom(ei + 1, pos + n, text, to, charOk);
      if (end >= 0) return end;
    }
    return -1;
  }
};

namespace {

std::int32_t ReadNumber(std::u16string_view p, std::size_t& i) {
  const LeadingDecimal<std::int64_t> number = ReadLeadingDecimal(p.substr(i), DecimalSign::kNone);
  if (number.end == 0) ThrowBadText(u"a count without a number");
  if (!number.value || *number.value > 9999) ThrowBadText(u"a count too large");
  i += number.end;
  return static_cast<std::int32_t>(*number.value);
}

// "{n}", "{n,}" or "{n,m}" at p[i] (the brace).
void ReadCount(std::u16string_view p, std::size_t& i, Element& e) {
  ++i;
  e.min = ReadNumber(p, i);
  // A single number sets both bounds: "{3}" means 3 to 3, while "{2,}" leaves the maximum open.
  e.max = e.min;
  if (i < p.size() && p[i] == u',') {
    ++i;
    e.max = (i < p.size() && p[i] == u'}') ? kUnbounded : ReadNumber(p, i);
  }
  if (i >= p.size() || p[i] != u'}' || e.max < e.min) ThrowBadText(u"an unclosed or wrong count");
  ++i;
}

Element ReadSet(std::u16string_view p, std::size_t& i) {
  Element e;
  e.kind = ElementKind::kSet;
  ++i;
  if (i < p.size() && p[i] == u'!') {
    e.negated = true;
    ++i;
  }
  while (i < p.size() && p[i] != u']') {
    char16_t first = p[i];
    // A backslash makes the next character a plain member, so "[\]]" holds a closing bracket.
    if (first == u'\\' && i + 1 < p.size()) first = p[++i];
    ++i;
    char16_t last = first;
    // A hyphen right before the closing bracket is a member: "[a-]" holds a and the hyphen,
    // "[a-c]" one range.
    if (i + 1 < p.size() && p[i] == u'-' && p[i + 1] != u']') {
      last = p[i + 1];
      i += 2;
    }
    if (last < first) ThrowBadText(u"a range in the wrong order");
    e.set.push_back({first, last});
  }
  if (i >= p.size()) ThrowBadText(u"an unclosed \"[\"");
  ++i;
  return e;
}

Element LiteralElement(char16_t c) {
  Element e;
  e.literal = c;
  return e;
}

std::vector<Element> CompileWildcards(std::u16string_view p) {
  std::vector<Element> elements;
  std::size_t i = 0;
  while (i < p.size()) {
    const char16_t c = p[i];
    if (c == u'{' || c == u'@') {
      // A count changes the previous element in place, so that element must be one that obeys min
      // and max. "ab@" repeats only the b.
      if (elements.empty() || elements.back().kind == ElementKind::kAnyRun ||
          elements.back().kind == ElementKind::kWordStart || elements.back().kind == ElementKind::kWordEnd)
        ThrowBadText(u"a count with nothing to count");
      if (c == u'@') {
        elements.back().min = 1;
        elements.back().max = kUnbounded;
        ++i;
      } else {
        ReadCount(p, i, elements.back());
      }
      continue;
    }
    if (c == u'(' || c == u')') {
      ++i;
      continue;
    }
    Element e;
    switch (c) {
      case u'[':
        elements.push_back(ReadSet(p, i));
        continue;
      case u'?':
        e.kind = ElementKind::kAny;
        ++i;
        break;
      case u'*':
        e.kind = ElementKind::kAnyRun;
        ++i;
        break;
      case u'<':
        e.kind = ElementKind::kWordStart;
        ++i;
        break;
      case u'>':
        e.kind = ElementKind::kWordEnd;
        ++i;
        break;
      case u'\\':
        if (i + 1 >= p.size()) ThrowBadText(u"a \"\\\" at its end");
        e = LiteralElement(p[i + 1]);
        i += 2;
        break;
      // The character goes in as a literal without passing through the switch, so "^42" finds an
      // asterisk instead of acting as the wildcard.
      case u'^': {
        std::u16string one;
        i = ExpandOneCaret(p, i, {}, one);
        for (char16_t ch : one) elements.push_back(LiteralElement(ch));
        continue;
      }
      default:
        e = LiteralElement(c);
        ++i;
        break;
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

}  // namespace

FindPattern::FindPattern(std::u16string_view findText, const FindOptions& options)
    : compiled_(std::make_unique<Compiled>()) {
  compiled_->options = options;
  if (options.wildcards) {
    compiled_->elements = CompileWildcards(findText);
  } else {
    for (char16_t c : ExpandCaretEscapes(findText)) compiled_->elements.push_back(LiteralElement(c));
  }
}

// Defaulted here because unique_ptr needs the complete Compiled to delete it. A moved-from pattern
// holds null, so Empty and FindFirst must not be called on it.
FindPattern::~FindPattern() = default;
FindPattern::FindPattern(FindPattern&&) noexcept = default;
FindPattern& FindPattern::operator=(FindPattern&&) noexcept = default;

bool FindPattern::Empty() const { return compiled_->elements.empty(); }

// The leftmost start with an acceptable match wins, and MatchFrom decides how far it reaches.
std::optional<Match> FindPattern::FindFirst(std::u16string_view text, std::int32_t from, std::int32_t to,
                                            const std::function<bool(std::int32_t)>& charOk) const {
  const std::int32_t size = static_cast<std::int32_t>(text.size());
  to = std::min(to, size);
  for (std::int32_t start = std::max(from, 0); start < to; ++start) {
    const std::int32_t end = compiled_->MatchFrom(0, start, text, to, charOk);
    // Covers both the -1 of a failure and patterns without width, such as "<" alone.
    if (end <= start) continue;  // empty matches find nothing
    if (compiled_->options.wholeWord && !compiled_->options.wildcards) {
      // "cat" in "concat cat" is refused at 3, where an n precedes it, and found as 7 to 10. The
      // character after the match is checked against size, not to, so one beyond the span still
      // counts.
      const bool before = start > 0 && IsWordChar(text[start - 1]);
      const bool after = end < size && IsWordChar(text[end]);
      if (before || after) continue;
    }
    return Match{start, end};
  }
  return std::nullopt;
}

}  // namespace kovira::word
