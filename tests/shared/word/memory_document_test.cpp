#include "shared/word/memory_document.h"

#include <gtest/gtest.h>

#include "shared/utf.h"

namespace kovira::word {
namespace {

// The two formats differ in font, weight and colour, so formatting that moved to the wrong
// character shows up.
const CharFormat kBamini{u"Bamini", u"Bamini", true, false, 255, 0, false};
const CharFormat kLatha{u"Latha", u"Latha", false, false, 0, 0, false};

TEST(MemoryDocument, ReplaceAllKeepsEachCharactersFormatting) {
  MemoryDocument doc;
  doc.Append(u"ka ", kBamini);
  doc.Append(u"ka", kLatha);
  auto range = doc.Content();
  range->Find().text = u"ka";
  range->Find().replacement.text = u"X";
  range->Find().matchCase = true;
  EXPECT_TRUE(range->Execute(ReplaceMode::kAll));
  EXPECT_EQ(doc.Text(), u"X X");
  EXPECT_EQ(doc.FormatAt(0), kBamini);
  // Each "ka" has shrunk to one unit, so the second X stands at 2, after the space.
  EXPECT_EQ(doc.FormatAt(2), kLatha);
  EXPECT_EQ(range->Text(), u"X X");  // the range followed the edits
}

TEST(MemoryDocument, FontConditionLimitsMatchesAndReplacementSetsFontAndLanguage) {
  MemoryDocument doc;
  doc.Append(u"ab", kBamini);
  doc.Append(u"ab", kLatha);
  auto range = doc.Content();
  FindSettings& f = range->Find();
  f.SetFontName(u"Bamini");
  f.text = u"ab";
  f.replacement.text = u"cd";
  f.replacement.fontName = u"Latha";
  f.replacement.languageId = kLanguageEnglishUs;
  EXPECT_TRUE(range->Execute(ReplaceMode::kAll));
  EXPECT_EQ(doc.Text(), u"cdab");
  EXPECT_EQ(doc.FormatAt(0).font, u"Latha");
  EXPECT_EQ(doc.FormatAt(0).languageId, kLanguageEnglishUs);
  EXPECT_TRUE(doc.FormatAt(0).bold);  // the rest of the formatting stays

  // The "ab" that is left is in Latha, so with the Bamini condition still in force the next search
  // would find nothing.
  f.format = false;  // formatting off: the font condition no longer counts
  // The replacement's font and language would otherwise carry over from the first run.
  f.replacement.ClearFormatting();
  f.text = u"ab";
  f.replacement.text = u"ef";
  EXPECT_TRUE(range->Execute(ReplaceMode::kAll));
  EXPECT_EQ(doc.Text(), u"cdef");
}

TEST(MemoryDocument, WrapStopKeepsReplaceAllInsideTheRangeAndWrapContinueCoversTheDocument) {
  MemoryDocument doc(u"aa aa aa");
  auto middle = doc.MakeRange(3, 5);
  middle->Find().text = u"a";
  middle->Find().replacement.text = u"bb";
  EXPECT_TRUE(middle->Execute(ReplaceMode::kAll));
  EXPECT_EQ(doc.Text(), u"aa bbbb aa");
  EXPECT_EQ(middle->Start(), 3);
  // Two letters became four, so the end moves from 5 to 7 while the start stays.
  EXPECT_EQ(middle->End(), 7);

  // The middle holds no "a" any more, so all four replacements that follow lie outside the range,
  // where the default wrap does not go.
  middle->Find().wrap = FindWrap::kContinue;
  middle->Find().text = u"a";
  middle->Find().replacement.text = u"c";
  EXPECT_TRUE(middle->Execute(ReplaceMode::kAll));
  EXPECT_EQ(doc.Text(), u"cc bbbb cc");
}

TEST(MemoryDocument, SearchRedefinesTheRangeAndACollapsedRangeSearchesOnToTheEnd) {
  MemoryDocument doc(u"xa1 ya2");
  auto range = doc.WholeRange();
  range->Find().matchWildcards = true;
  range->Find().text = u"[a-z]{1}[0-9]{1}";
  ASSERT_TRUE(range->Execute());
  EXPECT_EQ(range->Text(), u"a1");
  // After a match the range covers just that match. Collapsing it to its end makes the next search
  // start behind it: the first match is 1 to 3, the second begins at 5, and after that nothing is
  // left.
  range->Collapse(CollapseDirection::kEnd);
  ASSERT_TRUE(range->Execute());
  EXPECT_EQ(range->Start(), 5);
  range->Collapse(CollapseDirection::kEnd);
  EXPECT_FALSE(range->Execute());
}

TEST(MemoryDocument, BackwardSearchFindsTheLastMatch) {
  MemoryDocument doc(u"ab ab");
  auto range = doc.WholeRange();
  range->Find().forward = false;
  range->Find().text = u"ab";
  ASSERT_TRUE(range->Execute());
  // A forward search would have stopped at 0.
  EXPECT_EQ(range->Start(), 3);
}

TEST(MemoryDocument, EmptyFindTextWithAFontFindsTextInThatFont) {
  MemoryDocument doc;
  doc.Append(u"ab", kLatha);
  doc.Append(u"cd", kBamini);
  auto range = doc.WholeRange();
  range->Find().SetFontName(u"Bamini");
  ASSERT_TRUE(range->Execute());
  EXPECT_EQ(range->Text(), u"cd");
  auto other = doc.WholeRange();
  other->Find().SetFontName(u"Nothing");
  EXPECT_FALSE(other->Execute());
  auto noCondition = doc.WholeRange();
  // With neither text nor a font to look for, a search finds nothing.
  EXPECT_FALSE(noCondition->Execute());
}

TEST(MemoryDocument, RangesFollowEditsBeforeAndInsideThem) {
  MemoryDocument doc(u"0123456789");
  auto tail = doc.MakeRange(6, 8);
  auto edit = doc.MakeRange(1, 3);
  // Two characters become four, so the tail moves from 6-8 to 8-10 and still holds "67".
  edit->SetText(u"abcd");
  EXPECT_EQ(edit->Text(), u"abcd");
  EXPECT_EQ(tail->Text(), u"67");
  auto inner = doc.MakeRange(9, 10);  // the "7" inside the tail
  inner->SetText(u"");
  EXPECT_EQ(tail->Text(), u"6");
}

TEST(MemoryDocument, RangesFollowEveryReplacementOfAReplaceAll) {
  struct Case {
    std::u16string_view find;
    bool wildcards;
    std::u16string_view replace;
    std::u16string_view text;
    std::u16string_view middle;  // what the range over the middle "ab" holds afterwards
  };
  // "<" makes each match depend on the character before it, which earlier
  // replacements change; the others can be found all at once.
  const Case cases[] = {
      {u"a", false, u"xyz", u"xyzb xyzb xyzb", u"xyzb"},
      {u"a", false, u"", u"b b b", u"b"},
      {u"[ab]", true, u"^&^&", u"aabb aabb aabb", u"aabb"},
      {u"<a", true, u"-", u"-b -b -b", u"-b"},
  };
  for (const Case& c : cases) {
    MemoryDocument doc(u"ab ab ab");
    auto middle = doc.MakeRange(3, 5);
    auto content = doc.Content();
    content->Find().text = c.find;
    content->Find().matchWildcards = c.wildcards;
    content->Find().replacement.text = c.replace;
    EXPECT_TRUE(content->Execute(ReplaceMode::kAll));
    EXPECT_EQ(doc.Text(), c.text) << Utf16ToUtf8(c.find);
    EXPECT_EQ(middle->Text(), c.middle) << Utf16ToUtf8(c.find);
    EXPECT_EQ(content->Text(), c.text) << Utf16ToUtf8(c.find);
    // However many replacements it makes, one replace-all is a single undo step.
    EXPECT_EQ(doc.UndoCount(), 1u);
  }
}

TEST(MemoryDocument, CharactersFormattingAndUndo) {
  MemoryDocument doc(u"abc", kLatha);
  auto range = doc.WholeRange();
  EXPECT_EQ(range->CharacterCount(), 3);
  // Characters are counted from 1 here and from 0 in FormatAt, so Character(3) is the format at 2,
  // and Character(4) is past the end and throws.
  range->Character(3)->SetBold(true);
  range->Character(1)->SetColor(0xFF);
  EXPECT_TRUE(doc.FormatAt(2).bold);
  EXPECT_EQ(doc.FormatAt(0).color, 0xFF);
  EXPECT_THROW(range->Character(4), WordError);
  EXPECT_EQ(doc.UndoCount(), 2u);
  // The latest step goes first, which takes back the colour and leaves the bold. Clearing the
  // history then drops the bold step, so there is nothing more to undo.
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.FormatAt(0).color, 0);
  doc.UndoClear();
  EXPECT_FALSE(doc.Undo());
}

TEST(MemoryDocument, AFailingExecuteThrowsAndIsLoggedOnlyWhenItRan) {
  MemoryDocument doc(u"ab");
  auto range = doc.WholeRange();
  range->Find().text = u"a";
  // The second Execute throws, so the log keeps just the first one.
  doc.FailOnExecute(2);
  EXPECT_TRUE(range->Execute());
  EXPECT_THROW(range->Execute(), WordError);
  EXPECT_EQ(doc.ExecuteLog().size(), 1u);
}

TEST(MemoryWord, SelectionDocumentsAndScreenUpdating) {
  MemoryWord word;
  EXPECT_EQ(word.DocumentCount(), 0);
  EXPECT_THROW(word.ActiveDocument(), WordError);
  EXPECT_THROW(word.SelectionRange(), WordError);
  word.Open(u"hello world");
  // Opening a document leaves an insertion point, not a selection, so the text is empty but the
  // call no longer throws.
  EXPECT_EQ(word.SelectionRange()->Text(), u"");
  word.Select(6, 11);
  EXPECT_EQ(word.SelectionRange()->Text(), u"world");
  word.SetScreenUpdating(false);
  word.SetScreenUpdating(true);
  // The log keeps each setting in order, so a test can see that updating was switched off and on
  // again, which the final state alone would not show.
  EXPECT_EQ(word.ScreenUpdatingLog(), (std::vector<bool>{false, true}));
}

TEST(WordProcessor, TheProgramsDefaultReportsNoWordProcessor) {
  try {
    // No ScopedService is set up here, so this asks the service the program starts with.
    Service<WordProcessor>::Get().Running();
    FAIL() << "a word processor was found";
  } catch (const WordError& e) {
    EXPECT_EQ(e.Info().number, 429);
  }
}

}  // namespace
}  // namespace kovira::word
