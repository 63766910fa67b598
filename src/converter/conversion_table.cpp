/*
 * Turns the text of a rule table into ordered source and target pairs and works out how far down
 * that order a conversion goes. LoadConversionTable takes an id such as the two id functions
 * compute, ParseTable splits the text, and a Classify function or PlainLastRule then picks the
 * last rule. One rule index, counted from 0, addresses the sources, the targets and the wildcard
 * flags alike. Malformed rules surface as TableError, while a failed load yields an empty text.
 */
#include "converter/conversion_table.h"

#include "shared/resource_text.h"
#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira::converter {
namespace {

// The range runs up to the virama U+0BCD; the au length mark U+0BD7 lies outside it and does not
// count as a vowel sign.
constexpr char16_t kVowelSignFirst = 0x0BBE;
constexpr char16_t kVowelSignLast = 0x0BCD;

bool FirstIsVowelSign(std::u16string_view text) { return !text.empty() && IsVowelSign(text.front()); }
bool FirstIsPlaceholder(std::u16string_view text) { return !text.empty() && IsPlaceholder(text.front()); }
bool IsStraightQuote(std::u16string_view text) { return text == u"'" || text == u"\""; }

// Called with rising indexes, so the span runs from the first hit to the latest one and also
// covers rules between them that did not match: hits at 4 and 7 give 4 to 7.
void Widen(std::optional<RuleSpan>& block, std::int32_t i) {
  if (!block) {
    block = RuleSpan{i, i};
  } else {
    block->last = i;
  }
}

}  // namespace

std::int32_t AscWUnsigned(std::u16string_view text) {
  return text.empty() ? 0 : static_cast<std::int32_t>(text.front());
}

bool IsPlaceholder(char16_t c) { return c >= kFirstPlaceholder && c <= kLastPlaceholder; }
bool IsVowelSign(char16_t c) { return c >= kVowelSignFirst && c <= kVowelSignLast; }

// The three ranges land back to back on U+0226 to U+024F, so U+FF07 becomes U+022C. U+0250 to
// U+0253 are never produced here and can only stand in the table text itself.
std::u16string FullwidthToPlaceholders(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= 0xFF01 && c <= 0xFF20) {
      c = static_cast<char16_t>(0x0226 + (c - 0xFF01));
    } else if (c >= 0xFF3B && c <= 0xFF40) {
      c = static_cast<char16_t>(0x0246 + (c - 0xFF3B));
    } else if (c >= 0xFF5B && c <= 0xFF5E) {
      c = static_cast<char16_t>(0x024C + (c - 0xFF5B));
    }
  }
  return out;
}

bool IsQuotePlaceholder(std::u16string_view text) {
  if (text.empty()) {
    ShowErrorReport(u"b-Iaq", ErrorInfo{5, u"Kovira++", u"Invalid procedure call or argument"});
    return false;
  }
  const char16_t c = text.front();
  return c == 0x0227 || c == 0x022C || (c >= 0x0250 && c <= 0x0253);
}

TableError::TableError(std::u16string description, std::int32_t rule)
    : std::runtime_error("conversion table error"), description_(std::move(description)), rule_(rule) {}

ErrorInfo TableError::Info() const { return ErrorInfo{9, u"Kovira++", description_}; }

// Symbols are replaced before the split. Fields after the second are ignored, and "a " is accepted
// with an empty target, which the later steps judge.
ParsedTable ParseTable(std::u16string_view tableText) {
  ParsedTable table;
  const std::vector<std::u16string> lines = SplitCrLf(FullwidthToPlaceholders(tableText));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::u16string> fields = Split(lines[i], u" ");
    const std::u16string where = u" (rule " + AsciiToUtf16(std::to_string(i)) + u")";
    const auto rule = static_cast<std::int32_t>(i);
    if (fields.size() < 2) throw TableError(u"Subscript out of range: a rule without a blank" + where, rule);
    if (fields[0].empty())
      throw TableError(u"Invalid procedure call or argument: a rule without a source" + where, rule);
    table.sources.push_back(fields[0]);
    table.targets.push_back(fields[1]);
  }
  return table;
}

// Not repeatable: "a^b" becomes "a^^b", and a second pass would give four carets.
std::u16string DoubleCarets(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    out += c;
    if (c == u'^') out += c;
  }
  return out;
}

RuleClasses ClassifyToUnicode(const ParsedTable& table, bool convertVowelSigns) {
  RuleClasses classes;
  const std::int32_t last = table.LastIndex();
  classes.wildcard.assign(table.sources.size(), false);
  std::optional<std::int32_t> vowelSignRule;
  std::optional<std::int32_t> quoteStart;
  std::optional<std::int32_t> quoteEnd;
  for (std::int32_t i = 0; i <= last; ++i) {
    const std::u16string& source = table.sources[i];
    const std::u16string& target = table.targets[i];
    if (FirstIsPlaceholder(source)) Widen(classes.placeholderBlock, i);
    if (!vowelSignRule) {
      if (target.empty())
        throw TableError(u"Invalid procedure call or argument: an empty target before the vowel signs", i);
      if (IsVowelSign(target.front())) vowelSignRule = i;
    }
    if (!quoteStart) {
      if (IsQuotePlaceholder(target)) quoteStart = i;
    } else if (!quoteEnd && !IsQuotePlaceholder(target)) {
      // Only the first unbroken run of quote targets counts. With quote targets at rules 3 to 6,
      // rule 7 sets the end to 6.
      quoteEnd = i - 1;
    }
    // Must follow the run's update above: rule 7 in that case is already past the end and gets no
    // wildcard, while straight quotes before or inside the run do.
    if (IsStraightQuote(source) && !(quoteEnd && i > *quoteEnd)) classes.wildcard[i] = true;
  }
  // With ten rules and the first vowel sign at rule 7, this gives 6, or 9 when vowel signs are
  // converted. A vowel sign at rule 0 gives -1, so no rule applies.
  classes.lastRule = (vowelSignRule && !convertVowelSigns) ? *vowelSignRule - 1 : last;
  return classes;
}

RuleClasses ClassifyFromUnicode(const ParsedTable& table, bool convertVowelSigns) {
  RuleClasses classes;
  const std::int32_t last = table.LastIndex();
  classes.wildcard.assign(table.sources.size(), false);
  if (last == 0) {  // the quote converter's single rule
    classes.wildcard[0] = true;
    classes.lastRule = 0;
    return classes;
  }
  std::optional<std::int32_t> vowelSignStart;
  int quoteRules = 0;
  for (std::int32_t i = 0; i <= last; ++i) {
    if (FirstIsPlaceholder(table.sources[i])) Widen(classes.placeholderBlock, i);
    if (!vowelSignStart && FirstIsVowelSign(table.sources[i])) vowelSignStart = i;
    // The count is tested first, so after two hits later targets are not examined and an empty one
    // among them is not reported.
    if (quoteRules < 2 && IsQuotePlaceholder(table.targets[i])) {
      classes.wildcard[i] = true;
      ++quoteRules;
    }
  }
  // Without a vowel-sign rule the fallback last + 1 cancels out to last.
  classes.lastRule = convertVowelSigns ? last : vowelSignStart.value_or(last + 1) - 1;
  return classes;
}

// The scan runs even when vowel signs are converted, so an empty target still throws then; it
// stops at the first vowel sign, and empty targets after that pass.
std::int32_t PlainLastRule(const ParsedTable& table, bool unicodeSideIsTarget, bool convertVowelSigns) {
  const std::int32_t last = table.LastIndex();
  std::int32_t vowelSignStart = last + 1;
  for (std::int32_t i = 0; i <= last; ++i) {
    const std::u16string& unicodeSide = unicodeSideIsTarget ? table.targets[i] : table.sources[i];
    if (unicodeSideIsTarget && unicodeSide.empty())
      throw TableError(u"Invalid procedure call or argument: an empty target before the vowel signs", i);
    if (FirstIsVowelSign(unicodeSide)) {
      vowelSignStart = i;
      break;
    }
  }
  return convertVowelSigns ? last : vowelSignStart - 1;
}

// Index 3 gives 103 or 154. The four id blocks, here and below, start 51 apart, so they stay
// distinct for indexes 0 to 50.
std::int32_t ToUnicodeTableId(std::int32_t fromIndex, bool normalQuotes) {
  return fromIndex + (normalQuotes ? 100 : 151);
}
std::int32_t FromUnicodeTableId(std::int32_t toIndex, bool newForm) { return toIndex + (newForm ? 202 : 253); }

std::u16string LoadConversionTable(std::int32_t id, std::u16string_view type) {
  return LoadScrambledResourceText(id, type, kConversionTable).value_or(std::u16string{});
}

}  // namespace kovira::converter
