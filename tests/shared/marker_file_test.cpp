/*
 * Reads and rewrites settings text in which a line with five backquotes is a key and the line
 * after it is the value. ReadMarkedValues and WriteMarkedValues go by the order of the keys in the
 * file, while MarkerLineFile loads the lines, finds or replaces a value by its key and saves them.
 * Both ways keep the other lines, write UTF-16 LE whatever the encoding was before, and refuse to
 * write after a failed read. The last test covers how the string buffer grows.
 */
#include "shared/marker_file.h"

#include <gtest/gtest.h>

#include "shared/string_concat.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"

namespace kovira {
namespace {

using testing::FakeMessageBox;
using testing::MemoryFileSystem;

constexpr char16_t kPath[] = u"C:\\Kuvo\\Settings.txt";

class MarkerFiles : public ::testing::Test {
 protected:
  void PutText(std::u16string_view text, TextEncoding encoding = TextEncoding::kUtf16Le) {
    files.Put(kPath, EncodeTextBytes(text, encoding));
  }
  // The file must exist, as the result of Get is dereferenced unchecked. The encoding is worked
  // out from the stored bytes.
  std::u16string FileText() { return DecodeTextBytes(*files.Get(kPath)).text; }
  std::optional<TextEncoding> FileEncoding() { return DecodeTextBytes(*files.Get(kPath)).encoding; }

  MemoryFileSystem files;
  // Declared after files, so the registration ends before the file system it refers to is
  // destroyed.
  ScopedService<FileSystem> use_files{files};
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes{boxes};
};

// ---- By position ---------------------------------------------------------------

struct PositionalCase {
  // Also becomes the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::u16string text;
  bool want_key_lines;
  std::vector<std::u16string> result;
};
// Lets a failing test print the case's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const PositionalCase& c) { return os << c.name; }

class ReadByPosition : public MarkerFiles, public ::testing::WithParamInterface<PositionalCase> {};

TEST_P(ReadByPosition, GivesValuesInFileOrder) {
  PutText(GetParam().text);
  EXPECT_EQ(ReadMarkedValues(kPath, GetParam().want_key_lines), GetParam().result);
}

using V = std::vector<std::u16string>;
// Lines end at CR LF only, so a text with bare LF is one line with nothing after it. A key on the
// last line gives no value at all, not an empty one. A marker inside a line counts too: "note
// `````" takes "`````A" as its value, and that line is then itself the key for "1".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadByPosition,
    ::testing::Values(
        PositionalCase{"TwoValues", u"`````A\r\n1\r\n`````B\r\n2", false, V{u"1", u"2"}},
        PositionalCase{"KeyLines", u"`````A\r\n1\r\n`````B\r\n2", true, V{u"`````A", u"`````B"}},
        PositionalCase{"LastLineWithBreak", u"`````A\r\n1\r\n`````B\r\n2\r\n", false, V{u"1", u"2"}},
        PositionalCase{"KeyLineLastGivesNothing", u"`````A\r\n1\r\n`````B", false, V{u"1"}},
        PositionalCase{"EmptyValue", u"`````A\r\n\r\n`````B\r\n2", false, V{u"", u"2"}},
        PositionalCase{"MarkerInsideTitleStartsKeys", u"Title\r\nnote `````\r\n`````A\r\n1", false, V{u"`````A", u"1"}},
        PositionalCase{"TitleIgnored", u"Title\r\n`````A\r\n1", false, V{u"1"}},
        PositionalCase{"TitleOnly", u"Title\r\n", false, V{}},
        PositionalCase{"LfOnlyGivesNothing", u"`````A\n1\n`````B\n2", false, V{}},
        PositionalCase{"DuplicateKeyIsTwoPositions", u"`````A\r\n1\r\n`````A\r\n2", false, V{u"1", u"2"}},
        PositionalCase{"NotesBetweenPairs", u"T\r\n`````A\r\n1\r\nnote\r\n`````B\r\n2", false, V{u"1", u"2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkerFiles, ReadOfMissingFileIsReportedAndEmpty) {
  EXPECT_TRUE(ReadMarkedValues(kPath).empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'RFF"), std::u16string::npos);
}

TEST_F(MarkerFiles, WriteByPositionReplacesValuesAndKeepsTheRest) {
  // Three keys meet two values: C keeps its 0, and the title and the note stay in place.
  PutText(u"Floater\r\n`````A\r\n0\r\nnote\r\n`````B\r\n0\r\n`````C\r\n0", TextEncoding::kUtf8);
  ASSERT_TRUE(WriteMarkedValues(kPath, {u"1", u"1"}));
  EXPECT_EQ(FileText(), u"Floater\r\n`````A\r\n1\r\nnote\r\n`````B\r\n1\r\n`````C\r\n0");
  EXPECT_EQ(FileEncoding(), TextEncoding::kUtf16Le);  // rewritten as UTF-16 LE
}

TEST_F(MarkerFiles, WriteByPositionDropsExtraValuesAndSkipsLastKeyLine) {
  PutText(u"`````A\r\n0\r\n`````B");
  ASSERT_TRUE(WriteMarkedValues(kPath, {u"1", u"2", u"3"}));
  // "2" finds no line to replace after B and "3" finds no key. Both are dropped without adding a
  // line, and the call still succeeds.
  EXPECT_EQ(FileText(), u"`````A\r\n1\r\n`````B");
}

TEST_F(MarkerFiles, WriteByPositionOfMissingFileCreatesMarkOnlyFile) {
  EXPECT_TRUE(WriteMarkedValues(kPath, {u"1"}));
  // These two bytes are the UTF-16 LE byte order mark. The value is not kept, as there is no key
  // line to put it under.
  EXPECT_EQ(*files.Get(kPath), (std::vector<std::uint8_t>{0xFF, 0xFE}));
}

TEST_F(MarkerFiles, WriteByPositionNeverWritesBackAfterFailedRead) {
  PutText(u"`````A\r\n0");
  const auto before = *files.Get(kPath);
  // The file is there but can't be read, unlike the missing one above. Writing now would replace
  // its settings with a text built from nothing.
  files.unreadable.insert(kPath);
  EXPECT_FALSE(WriteMarkedValues(kPath, {u"1"}));
  EXPECT_EQ(*files.Get(kPath), before);
}

// ---- By key ----------------------------------------------------------------------

TEST_F(MarkerFiles, ValueByKeyMatchesWholeLineFromSecondLine) {
  // Keys count from the second line on, so the first "Global Typing" is passed over here, although
  // reading by position accepts a marked first line. Case matters: the lower-case key has its own
  // value, 7.
  PutText(u"`````Global Typing\r\ntitle value\r\n`````Global Typing\r\n 1 \r\n`````global typing\r\n7\r\n`````Fast");
  const MarkerLineFile file = MarkerLineFile::Load(kPath);
  EXPECT_EQ(file.Value(u"Global Typing"), u"1");  // trimmed; the title line is not a key
  EXPECT_EQ(file.Value(u"Global"), std::nullopt);
  EXPECT_EQ(file.Value(u"global typing"), u"7");
  EXPECT_EQ(file.Value(u"Fast"), std::nullopt);  // key line is the last line
}

TEST_F(MarkerFiles, SetValueReplacesOnlyExistingKeysAndSaves) {
  PutText(u"Settings\r\n`````Present Hotkey\r\n1\r\n`````Instant Typing\r\n0", TextEncoding::kUtf8Bom);
  MarkerLineFile file = MarkerLineFile::Load(kPath);
  // Changes the loaded lines only; the file stays as it was until Save.
  EXPECT_TRUE(file.SetValue(u"Instant Typing", u"1"));
  EXPECT_FALSE(file.SetValue(u"Absent Key", u"1"));
  ASSERT_TRUE(file.Save(kPath));
  EXPECT_EQ(FileText(), u"Settings\r\n`````Present Hotkey\r\n1\r\n`````Instant Typing\r\n1");
  EXPECT_EQ(FileEncoding(), TextEncoding::kUtf16Le);
}

TEST_F(MarkerFiles, SetValueRefusesValuesThatWouldBreakTheLayout) {
  PutText(u"T\r\n`````A\r\n0\r\n`````B\r\n0");
  MarkerLineFile file = MarkerLineFile::Load(kPath);
  // The line break would bring in a second "`````B" line, and the next value would itself be read
  // as a key. Both are refused and the old value stays.
  EXPECT_FALSE(file.SetValue(u"A", u"1\r\n`````B"));
  EXPECT_FALSE(file.SetValue(u"A", u"`````C"));
  EXPECT_EQ(file.Value(u"A"), u"0");
}

TEST_F(MarkerFiles, SaveNeverWritesBackAfterFailedRead) {
  PutText(u"T\r\n`````A\r\n0");
  const auto before = *files.Get(kPath);
  files.unreadable.insert(kPath);
  MarkerLineFile file = MarkerLineFile::Load(kPath);
  // Load reports the failure through readable() and does not throw; Save goes by it and leaves the
  // file alone.
  EXPECT_FALSE(file.readable());
  file.SetValue(u"A", u"1");
  EXPECT_FALSE(file.Save(kPath));
  EXPECT_EQ(*files.Get(kPath), before);
}

TEST_F(MarkerFiles, MissingFileLoadsEmptyAndMaySave) {
  MarkerLineFile file = MarkerLineFile::Load(kPath);
  // A missing file still counts as readable, because there is no content that a later save could
  // destroy. read_outcome() tells it from an empty file.
  EXPECT_TRUE(file.readable());
  EXPECT_EQ(file.read_outcome(), IoOutcome::kMissing);
  EXPECT_EQ(file.Value(u"A"), std::nullopt);
}

// ---- String buffer ---------------------------------------------------------------

TEST(StringConcatBuffer, GrowsInWholeSteps) {
  StringConcat buffer;
  EXPECT_EQ(buffer.GetStr(), u"");
  buffer.Add(u"");
  EXPECT_EQ(buffer.capacity(), 0u);
  buffer.Add(std::u16string(999, u'a'));
  // Room is added in steps of 1000, one more than the excess fills: 999 gives 1000, and going 1
  // over gives 2000.
  EXPECT_EQ(buffer.capacity(), 1000u);
  buffer.Add(u"bc");
  EXPECT_EQ(buffer.capacity(), 2000u);
  EXPECT_EQ(buffer.size(), 1001u);
  EXPECT_EQ(buffer.GetStr().substr(997), u"aabc");
  StringConcat exact;
  exact.Add(std::u16string(1000, u'x'));  // an excess of exactly 1000 grows by 2000
  EXPECT_EQ(exact.capacity(), 2000u);
  exact.Add(std::u16string(1000, u'y'));
  // 2000 characters fill the capacity exactly; with no excess the buffer does not grow.
  EXPECT_EQ(exact.capacity(), 2000u);
}

}  // namespace
}  // namespace kovira
