/*
 * Checks the line-based text form of a document, in which each run of equally formatted characters
 * is one line of tab-separated fields. A document is filled in memory, split into runs, written
 * out and parsed back, and the runs must come out equal. The parser is also tried alone, on
 * shortened lines that rely on defaults and on malformed lines that must name their line number.
 */
#include "shared/word/document_text.h"

#include <gtest/gtest.h>

namespace kovira::word {
namespace {

CharFormat Arial() {
  CharFormat format;
  format.font = u"Arial";
  return format;
}

CharFormat Bold() {
  CharFormat format;
  format.bold = true;
  return format;
}

TEST(DocumentText, ReadsBackExactlyWhatItWrites) {
  MemoryDocument doc;
  doc.Append(u"\u00aa\u00b8", CharFormat{u"TSC_Paranar", u"", true, false, 0, 0});
  // The braces follow the order of the struct, where italic comes last, while the written line
  // puts it before the colour. The text holds a backslash, a tab and a carriage return because
  // these are escaped; a raw tab would end the field.
  doc.Append(u"x\\y\tz\r", CharFormat{u"Arial", u"Latha", false, true, 255, 1033, true});
  const std::u16string text = FormatDocumentText(RunsOf(doc));
  EXPECT_EQ(
      text,
      u"run\tfont=TSC_Paranar\tfontbi=\tbold=1\tboldbi=0\titalic=0\tcolor=0\tlanguage=0\ttext=\u00aa\u00b8\n"
      u"run\tfont=Arial\tfontbi=Latha\tbold=0\tboldbi=1\titalic=1\tcolor=255\tlanguage=1033\ttext=x\\\\y\\tz\\r\n");
  EXPECT_EQ(ParseDocumentText(text), RunsOf(doc));
}

TEST(DocumentText, OmittedFieldsTakeDefaultsAndCommentsAreSkipped) {
  // Both line endings are accepted, the last line needs none, and the fields may come in any
  // order, here with the text before the flag.
  const auto runs = ParseDocumentText(u"# a comment\r\n\r\nrun\ttext=ab\tbold=1\r\nrun\tfont=Arial\ttext=c");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (TextRun{u"ab", Bold()}));
  EXPECT_EQ(runs[1], (TextRun{u"c", Arial()}));
}

TEST(DocumentText, NeighbouringCharactersWithOneFormatMakeOneRun) {
  MemoryDocument doc;
  doc.Append(u"ab", Arial());
  doc.Append(u"cd", Arial());
  EXPECT_EQ(RunsOf(doc), (std::vector<TextRun>{{u"abcd", Arial()}}));
}

TEST(DocumentText, MalformedLinesAreRejectedWithTheirLineNumber) {
  struct Case {
    std::u16string_view text;
    std::string message;
  };
  const Case cases[] = {
      {u"text=a", "line 1: a line that is no run"},
      {u"#\nrun\tcolour=1\ttext=a", "line 2: unknown field \"colour\""},
      {u"run\tbold=yes\ttext=a", "line 1: a flag must be 0 or 1"},
      {u"run\tcolor=12x\ttext=a", "line 1: \"12x\" is not a whole number"},
      {u"run\tcolor=+5\ttext=a", "line 1: \"+5\" is not a whole number"},
      {u"run\tcolor=2147483648\ttext=a", "line 1: \"2147483648\" is not a whole number"},
      {u"run\tcolor=\ttext=a", "line 1: \"\" is not a whole number"},
      {u"run\ttext=a\\q", "line 1: an unknown escape \\q"},
      {u"run\ttext=a\\", "line 1: a backslash at the end"},
      {u"run\tfont=Arial", "line 1: a run without text"},
      {u"run\tfont", "line 1: a field without \"=\""},
  };
  for (const Case& c : cases) {
    try {
      ParseDocumentText(c.text);
      // Reached only when the parser accepted the line; the failure is recorded and the loop goes
      // on with the other cases.
      ADD_FAILURE() << c.message;
    } catch (const DocumentTextError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kovira::word
