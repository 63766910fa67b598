#pragma once
// The converter's rule tables: loading them from the program's resources,
// parsing their text (one rule a line: source, a blank, target) and the rule
// classes each conversion derives before it applies the rules in order.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/error_report.h"

namespace kovira::converter {

// The UTF-16 code unit of the first character, 0 for an empty text.
std::int32_t AscWUnsigned(std::u16string_view text);

// Placeholders: intermediate characters some rules write and others look for.
inline constexpr char16_t kFirstPlaceholder = 0x0226;
inline constexpr char16_t kLastPlaceholder = 0x0253;
bool IsPlaceholder(char16_t c);
// Tamil vowel signs and the virama: the start of the vowel-sign rules.
bool IsVowelSign(char16_t c);

// Every fullwidth ASCII symbol or digit (not the fullwidth letters) becomes
// its placeholder: U+FF01 to U+FF20 -> U+0226.., U+FF3B to U+FF40 -> U+0246..,
// U+FF5B to U+FF5E -> U+024C..
std::u16string FullwidthToPlaceholders(std::u16string_view text);

// True when the first character stands for a quotation mark (U+0227, U+022C,
// U+0250 to U+0253). An empty text is reported ("b-Iaq") and gives false.
bool IsQuotePlaceholder(std::u16string_view text);

// A malformed table line; the conversion stops before the document changes.
class TableError : public std::runtime_error {
 public:
  TableError(std::u16string description, std::int32_t rule);
  ErrorInfo Info() const;
  std::int32_t Rule() const { return rule_; }  // counted from 0
  const std::u16string& Description() const { return description_; }

 private:
  std::u16string description_;
  std::int32_t rule_;
};

struct ParsedTable {
  std::vector<std::u16string> sources;
  std::vector<std::u16string> targets;
  std::int32_t LastIndex() const { return static_cast<std::int32_t>(sources.size()) - 1; }
};

// Placeholders put in, then split into rules with the fields as written.
// Throws TableError for an empty line, a line without a blank or an empty source.
ParsedTable ParseTable(std::u16string_view tableText);

// Word reads "^" as its escape character: each one is doubled.
std::u16string DoubleCarets(std::u16string_view text);

struct RuleSpan {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool Contains(std::int32_t i) const { return i >= first && i <= last; }
};

// The classes a conversion keeping formatting works with.
struct RuleClasses {
  std::int32_t lastRule = -1;                // the last rule to apply
  std::optional<RuleSpan> placeholderBlock;  // rules whose source is a placeholder
  std::vector<bool> wildcard;                // per rule: searched with wildcards on
};

// Legacy to Unicode. The vowel-sign rule is the first whose target starts with
// a vowel sign; an empty target before it is a TableError.
RuleClasses ClassifyToUnicode(const ParsedTable& table, bool convertVowelSigns);
// Unicode to legacy. The vowel-sign start is the first rule whose source
// starts with a vowel sign; a one-rule table is a single quote rule.
RuleClasses ClassifyFromUnicode(const ParsedTable& table, bool convertVowelSigns);

// Plain-text conversions apply rules 0 to this: the rule before the first whose
// Unicode side starts with a vowel sign, or the last rule. In the legacy-to-
// Unicode direction an empty target before that rule is a TableError.
std::int32_t PlainLastRule(const ParsedTable& table, bool unicodeSideIsTarget, bool convertVowelSigns);

// The resource ids of the tables (type "CUSTOM").
enum class TableDirection { kToUnicode, kFromUnicode };
std::int32_t ToUnicodeTableId(std::int32_t fromIndex, bool normalQuotes);
std::int32_t FromUnicodeTableId(std::int32_t toIndex, bool newForm);
inline constexpr std::u16string_view kTableResourceType = u"CUSTOM";

// The table text, unscrambled; empty after a failure (reported "GBTA1").
std::u16string LoadConversionTable(std::int32_t id, std::u16string_view type = kTableResourceType);

}  // namespace kovira::converter
