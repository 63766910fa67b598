#pragma once
// The document conversions as one table of cases, run on the in-memory
// document (natively) and through the automation client against the stand-in
// word processor (under Wine): the same cases must give the same documents.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/msgbox.h"
#include "shared/word/memory_document.h"

namespace kovira::converter::cases {

struct Run {
  std::u16string text;
  word::CharFormat format;
};

// What a position of the converted document holds.
struct FormatAt {
  std::int32_t position = 0;
  std::u16string font;
  bool bold = false;
};

struct ConversionCase {
  const char* name = "";
  std::vector<Run> document;
  std::int32_t selectStart = 0;  // the selection; equal ends: nothing selected
  std::int32_t selectEnd = 0;
  bool toUnicode = true;
  std::int32_t tableId = 0;  // 0: the one-rule table below (the quote conversion)
  std::u16string oneRule;
  bool plainText = false;
  std::int32_t uniFontIndex = 2;     // "Latha"
  std::int32_t nonUniFontIndex = 2;  // "TSCu_Paranar"
  bool moreLegacyFonts = false;      // two more TSCII fonts listed around it
  std::vector<int> answers;          // to the questions the conversion asks
  std::u16string expectedText;
  std::vector<FormatAt> expectedFormats;
  // The legacy encoding: its line in the encodings file, its name and its font.
  std::int32_t encoding = 1;
  std::u16string encodingName = u"TSCII";
  std::u16string legacyFont = u"TSCu_Paranar";
};

inline const word::CharFormat kTscii{u"TSCu_Paranar", u"TSCu_Paranar", false, false, 0, 0};
inline const word::CharFormat kTsciiBold{u"TSCu_Paranar", u"TSCu_Paranar", true, false, 0, 0};
inline const word::CharFormat kArial{u"Arial", u"Arial", false, false, 0, 0};
inline const word::CharFormat kLatha{u"Latha", u"Latha", false, false, 0, 0};

// "Tamil is a classical language" in TSCII (as Windows-1252 characters) and in Unicode.
inline constexpr std::u16string_view kTsciiWord1 = u"\u00BE\u00C1\u00A2\u00FA ";
inline constexpr std::u16string_view kTsciiWords2 = u"\u00B4\u00D5 \u00A6\u00BA\u00F5\u00A6\u00C1\u00A1\u00C6\u00A2";
inline constexpr std::u16string_view kTamilWord1 = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD ";
inline constexpr std::u16string_view kTamilWords2 =
    u"\u0B92\u0BB0\u0BC1 \u0B9A\u0BC6\u0BAE\u0BCD\u0BAE\u0BCA\u0BB4\u0BBF";

inline std::u16string Joined(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  for (auto p : parts) text += p;
  return text;
}

inline std::vector<ConversionCase> ConversionCases() {
  const std::vector<Run> tsciiDocument{
      {std::u16string(kTsciiWord1), kTsciiBold}, {std::u16string(kTsciiWords2), kTscii}, {u" ok", kArial}};
  const auto firstLength = static_cast<std::int32_t>(kTsciiWord1.size());
  const auto secondEnd = firstLength + static_cast<std::int32_t>(kTsciiWords2.size());
  const std::u16string tamil = Joined({kTamilWord1, kTamilWords2, u" ok"});
  const auto tamilFirst = static_cast<std::int32_t>(kTamilWord1.size());
  const auto tamilEnd = static_cast<std::int32_t>(tamil.size());
  const std::vector<FormatAt> tamilFormats{
      {0, u"Latha", true}, {tamilFirst, u"Latha", false}, {tamilEnd - 1, u"Arial", false}};

  std::vector<ConversionCase> all;
  ConversionCase c;
  c.name = "LegacyToUnicodeWholeDocument";
  c.document = tsciiDocument;
  c.tableId = 101;
  c.expectedText = tamil;
  c.expectedFormats = tamilFormats;
  all.push_back(c);

  c.name = "LegacyToUnicodeAnyFont";
  c.nonUniFontIndex = 0;  // one matching font: that font, without a question
  all.push_back(c);

  c.name = "LegacyToUnicodeFontByFont";
  c.moreLegacyFonts = true;  // "Any Font" with three matching fonts: asked, No converts font by font
  c.answers = {kIdNo};
  all.push_back(c);
  c.moreLegacyFonts = false;
  c.answers = {};

  c.name = "LegacyToUnicodeSelection";
  c.nonUniFontIndex = 2;
  c.selectStart = firstLength;
  c.selectEnd = secondEnd;
  c.answers = {kIdYes};  // the selected text alone
  c.expectedText = Joined({kTsciiWord1, kTamilWords2, u" ok"});
  c.expectedFormats = {{0, u"TSCu_Paranar", true},
                       {firstLength, u"Latha", false},
                       {static_cast<std::int32_t>(c.expectedText.size()) - 1, u"Arial", false}};
  all.push_back(c);

  c = ConversionCase{};
  c.name = "UnicodeToLegacyGivesTheOriginalBytes";
  c.document = {{Joined({kTamilWord1, kTamilWords2}), kLatha}, {u" ok", kArial}};
  c.toUnicode = false;
  c.tableId = 254;
  c.uniFontIndex = 0;
  c.expectedText = Joined({kTsciiWord1, kTsciiWords2, u" ok"});
  c.expectedFormats = {{0, u"TSCu_Paranar", false},
                       {static_cast<std::int32_t>(c.expectedText.size()) - 1, u"Arial", false}};
  all.push_back(c);

  c = ConversionCase{};
  c.name = "LegacyToUnicodeAsPlainText";
  c.document = tsciiDocument;
  c.tableId = 101;
  c.plainText = true;
  c.answers = {kIdYes};  // formatting will be lost: go ahead
  c.expectedText = tamil;
  // the text written back in one piece takes the format of the first character
  c.expectedFormats = {{0, u"Latha", true}, {tamilEnd - 1, u"Latha", true}};
  all.push_back(c);

  c = ConversionCase{};
  c.name = "ConvertQuotes";
  c.document = {{u"\u201C\u0B95\u201D \u201C", kLatha}};
  c.toUnicode = false;
  c.oneRule = u"\u201C \"";
  c.uniFontIndex = 0;
  c.expectedText = u"\"\u0B95\u201D \"";
  c.expectedFormats = {{0, u"TSCu_Paranar", false}, {1, u"Latha", false}};
  all.push_back(c);

  // Boomi draws its kaal at the straight double quote. The table's first two
  // rules park straight quotes exactly (with wildcards on: without them a
  // straight quote finds the curly ones too), so the curly quotes of the
  // text stay as they are and only the straight ones become the font's quotes.
  c = ConversionCase{};
  c.name = "UnicodeToLegacyTakesOnlyStraightQuotesForThem";
  c.document = {{u"\"\u0BB3\" \u2018\u0BB3\u2019 \u201C\u0BB3\u201D '\u0B95'", kLatha}};
  c.toUnicode = false;
  c.tableId = 211;  // Boomi, the new form of ri and rii
  c.uniFontIndex = 0;
  c.encoding = 9;
  c.encodingName = u"Boomi";
  c.legacyFont = u"Boomi";
  c.expectedText = u"\u201C[\u201C \u2018[\u2019 \u201C[\u201D 'L'";
  c.expectedFormats = {{0, u"Boomi", false}, {3, u"Latha", false}};
  all.push_back(c);
  c.name = "UnicodeToLegacyAsPlainTextTakesOnlyStraightQuotesForThem";
  c.plainText = true;
  c.answers = {kIdYes};
  c.expectedFormats = {{0, u"Boomi", false}, {3, u"Boomi", false}};
  all.push_back(c);
  return all;
}

inline ConversionChoices ChoicesFor(const ConversionCase& c) {
  ConversionChoices choices;
  choices.plainText = c.plainText;
  choices.fromIndex = c.toUnicode ? c.encoding : 0;
  choices.toIndex = c.toUnicode ? 0 : c.encoding;
  choices.toName = c.toUnicode ? u"Unicode" : c.encodingName;
  choices.uniFonts = {u"Any Font", u"Default Font", u"Latha"};
  choices.uniFontIndex = c.uniFontIndex;
  choices.nonUniFonts = {u"Any Font", u"Default Font", c.legacyFont};
  if (c.moreLegacyFonts)
    choices.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Comic", u"TSCu_Paranar", u"TSCu_Times"};
  choices.nonUniFontIndex = c.nonUniFontIndex;
  choices.defaultFonts.assign(static_cast<std::size_t>(c.encoding) + 1, c.legacyFont);
  choices.defaultFonts[0] = u"Latha";
  return choices;
}

// Runs the case's conversion on the application's active document.
inline void RunConversionCase(word::Application& app, const ConversionCase& c, ConversionProgress& progress) {
  const ConversionChoices choices = ChoicesFor(c);
  std::u16string table = c.tableId != 0 ? LoadConversionTable(c.tableId) : c.oneRule;
  if (c.toUnicode) {
    ConvertDocToUnicode(app, table, choices, progress);
  } else {
    ConvertDocFromUnicode(app, table, choices, progress);
  }
}

// Opens the case's document in the in-memory word processor.
inline word::MemoryDocument& OpenCaseDocument(word::MemoryWord& app, const ConversionCase& c) {
  app.CloseAll();
  word::MemoryDocument& doc = app.Open();
  for (const Run& run : c.document) doc.Append(run.text, run.format);
  app.Select(c.selectStart, c.selectEnd);
  return doc;
}

class QuietProgress : public ConversionProgress {
 public:
  void Show(std::u16string_view) override {}
  void PumpMessages() override {}
};

}  // namespace kovira::converter::cases
