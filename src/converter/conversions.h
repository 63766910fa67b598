#pragma once
// The conversions of the document open in the word processor: legacy Tamil to
// Unicode and back, either rule by rule through the word processor's Find and
// Replace (every character keeps its formatting) or as plain text (the range's
// text converted in memory and written back in one font).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/word/word.h"

namespace kovira::converter {

inline constexpr std::u16string_view kAnyFont = u"Any Font";
inline constexpr std::u16string_view kDefaultFont = u"Default Font";

// What the converter window has chosen, as the conversions read it.
struct ConversionChoices {
  bool plainText = false;
  bool vowelSigns = false;
  std::int32_t fromIndex = 0;
  std::int32_t toIndex = 0;
  std::u16string toName;  // the To encoding's entry
  // The font lists with their two fixed entries first; -1: nothing selected.
  std::vector<std::u16string> uniFonts;
  std::int32_t uniFontIndex = 0;
  std::vector<std::u16string> nonUniFonts;
  std::int32_t nonUniFontIndex = -1;
  // Element 0 the default Unicode font, element i that of encoding i.
  std::vector<std::u16string> defaultFonts;
  // The word processor was reached by its class name (the probe through its
  // application-global object failed): the conversions report under their
  // late-bound tags.
  bool lateBoundWord = false;

  std::u16string DefaultFont(std::int32_t index) const;
};

// Where a conversion shows its progress (the converter's label) and lets the
// window answer meanwhile.
class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;
  virtual void Show(std::u16string_view text) = 0;
  virtual void PumpMessages() = 0;
  // Called after every rule: lets the window answer when it has not for a while.
  virtual void Step() {}
  // Whole seconds on a steady clock, for "Time taken".
  virtual std::int64_t NowSeconds();
};

inline constexpr std::u16string_view kPleaseWait = u"Please wait... Conversion in progress...";
std::u16string CompletedText(std::int64_t seconds);

// The tag a conversion's error report carries.
std::u16string_view ConversionErrorTag(bool toUnicode, bool plainText, bool lateBoundWord);

// Legacy to Unicode; hands over to the plain-text variant when chosen.
void ConvertDocToUnicode(word::Application& word, const std::u16string& tableText, const ConversionChoices& choices,
                         ConversionProgress& progress);
// Unicode to legacy; hands over to the plain-text variant when chosen.
void ConvertDocFromUnicode(word::Application& word, std::u16string& tableText, const ConversionChoices& choices,
                           ConversionProgress& progress);

void ConvertDocToUnicodePlain(word::Application& word, const std::u16string& tableText,
                              const ConversionChoices& choices, ConversionProgress& progress);
// May put two quote rules in front of the table text (see the source).
void ConvertDocFromUnicodePlain(word::Application& word, std::u16string& tableText, const ConversionChoices& choices,
                                ConversionProgress& progress);

// The plain-text conversion on a string, as it runs on a document's text.
enum class PlainDirection { kToUnicode, kFromUnicode };
// Sequential Replace All: each rule over the whole text, on what the rules
// before it wrote.
void ReplaceEvery(std::u16string& text, std::u16string_view source, std::u16string_view target);
// Unicode to legacy: the two rules that park straight quotes as placeholders,
// in front of the table unless the encoding keeps its own quotes.
std::u16string WithQuotePlaceholderRules(std::u16string_view tableText, std::u16string_view toEncoding);
// Parses the table (TableError when malformed) and applies its rules up to
// the vowel-sign start, or all of them with vowelSigns.
std::u16string ConvertPlainText(std::u16string text, std::u16string_view tableText, PlainDirection direction,
                                bool vowelSigns);

// The same conversion read once, for many texts: each converts as
// ConvertPlainText converts it. Throws TableError when the table is malformed.
class PlainTextConversion {
 public:
  PlainTextConversion(std::u16string_view tableText, PlainDirection direction, bool vowelSigns);
  ~PlainTextConversion();
  PlainTextConversion(PlainTextConversion&&) noexcept;
  PlainTextConversion& operator=(PlainTextConversion&&) noexcept;

  void Apply(std::u16string& text);
  // True when some rule it applies looks for c. Where none does, a text cut
  // after each c converts piece by piece to what it converts to whole: no
  // match can take in a c, nor can any rule remove one.
  bool LooksFor(char16_t c) const;

 private:
  struct Rules;
  std::unique_ptr<Rules> rules_;
};

// Prepares a range's Find the way every selection conversion starts.
void PrepareWordFind(word::Range& range, bool format);

// The fonts as the conversions take them from the lists.
std::u16string FromUnicodeTargetFont(const ConversionChoices& choices);  // the NonUnicode font
std::u16string FromUnicodeSourceFont(const ConversionChoices& choices);  // the Unicode font
std::u16string ToUnicodePlainFont(const ConversionChoices& choices);

// The texts of the questions the conversions ask.
std::u16string SelectionQuestion();
inline constexpr std::u16string_view kNeitherYesNorNo =
    u"Your response was neither 'Yes' nor 'No'. So, did not go ahead with any conversion.";
std::u16string PlainTextConfirmation(bool selected, bool fromUnicode);

}  // namespace kovira::converter
