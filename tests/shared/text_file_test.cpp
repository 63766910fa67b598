/*
 * Checks how text files are turned into UTF-16 text and back, and how they are read and written.
 * The first tables exercise decoding, encoding and the UTF-8 check on plain bytes. The disk tests
 * then run the same conversions through ReadTextFile and WriteTextFile in a temporary folder, with
 * a fake message box catching the reports. A further group makes a write fail at several stages
 * and checks that the old file survives. Path helpers come last.
 */
#include "shared/text_file.h"

#include <gtest/gtest.h>

#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "temp_folder.h"

namespace kovira {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FakeMessageBox;
using testing::FaultyFileSystem;
using testing::MemoryFileSystem;
using testing::TempFolder;

// Gives "none" for no encoding, so a missing value can be compared and printed beside the real
// ones.
std::string Show(const std::optional<TextEncoding>& e) {
  return e ? std::to_string(static_cast<int>(*e)) : std::string("none");
}

// ---- Decoding ---------------------------------------------------------------

struct DecodeCase {
  // Also becomes the ending of the test's name, so it may hold only letters and digits and must
  // differ from the others in its table.
  const char* name;
  Bytes bytes;
  // When set, bytes without a mark may be read as one byte per character; otherwise they are taken
  // as UTF-8.
  bool detect_ansi;
  std::u16string text;
  // Empty when there is nothing to tell it by, as for no bytes at all, or when decoding fails.
  std::optional<TextEncoding> encoding;
  DecodeStatus status = DecodeStatus::kOk;
};
// Lets the test library print the case's name in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTextAndEncoding) {
  const DecodeCase& c = GetParam();
  const DecodedText got = DecodeTextBytes(c.bytes, c.detect_ansi);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(got.text, c.text);
  EXPECT_EQ(Show(got.encoding), Show(c.encoding));
}

// A mark at the start decides first. An odd byte at the end is dropped in little-endian text but
// makes big-endian text fail as a whole. Without a mark the detect flag matters: 0x93 alone
// becomes U+FFFD as UTF-8 but U+0093 when detected. Plain "AB" is then called one-byte too,
// because no longer sequence speaks for UTF-8. Malformed UTF-8 does not fail; the number of U+FFFD
// depends on the bytes: C0 AF gives two, ED A0 80 gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    ::testing::Values(
        DecodeCase{"Empty", {}, false, u"", std::nullopt},
        DecodeCase{"Utf16LeTamil", {0xFF, 0xFE, 0xB5, 0x0B, 0x41, 0x00}, false, u"\u0BB5A", TextEncoding::kUtf16Le},
        DecodeCase{"Utf16LeOnlyMark", {0xFF, 0xFE}, false, u"", TextEncoding::kUtf16Le},
        DecodeCase{"Utf16LeOddLosesLastByte", {0xFF, 0xFE, 0x41, 0x00, 0x42}, false, u"A", TextEncoding::kUtf16Le},
        DecodeCase{
            "Utf16LeSupplementary", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, false, u"\U0001F600", TextEncoding::kUtf16Le},
        DecodeCase{"Utf16Be", {0xFE, 0xFF, 0x0B, 0xB5, 0x00, 0x41}, false, u"\u0BB5A", TextEncoding::kUtf16Be},
        DecodeCase{"Utf16BeOnlyMark", {0xFE, 0xFF}, false, u"", TextEncoding::kUtf16Be},
        DecodeCase{
            "Utf16BeOddFails", {0xFE, 0xFF, 0x00, 0x41, 0x00}, false, u"", std::nullopt, DecodeStatus::kOddBigEndian},
        DecodeCase{"Utf8Bom", {0xEF, 0xBB, 0xBF, 0xE0, 0xAE, 0xB5}, false, u"\u0BB5", TextEncoding::kUtf8Bom},
        DecodeCase{"Utf8BomOnly", {0xEF, 0xBB, 0xBF}, false, u"", TextEncoding::kUtf8Bom},
        DecodeCase{"Utf8BomThenMalformed", {0xEF, 0xBB, 0xBF, 0x80}, false, u"\uFFFD", TextEncoding::kUtf8Bom},
        DecodeCase{"NoMarkIsUtf8", {0xE0, 0xAE, 0xB5, 0x0D, 0x0A}, false, u"\u0BB5\r\n", TextEncoding::kUtf8},
        DecodeCase{"OneByte", {0x41}, false, u"A", TextEncoding::kUtf8},
        DecodeCase{"TwoBytesNoMark", {0xFF, 0x41}, false, u"\uFFFDA", TextEncoding::kUtf8},
        DecodeCase{"HalfUtf8Mark", {0xEF, 0xBB}, false, u"\uFFFD", TextEncoding::kUtf8},
        DecodeCase{"Cp1252QuoteAsUtf8", {0x93}, false, u"\uFFFD", TextEncoding::kUtf8},
        DecodeCase{"Cp1252QuoteDetected", {0x93}, true, u"\u0093", TextEncoding::kOneByte},
        DecodeCase{"AsciiDetectedAsOneByte", {0x41, 0x42}, true, u"AB", TextEncoding::kOneByte},
        DecodeCase{"ValidUtf8Detected", {0xE0, 0xAE, 0xB5}, true, u"\u0BB5", TextEncoding::kUtf8},
        DecodeCase{"MalformedUtf8TruncatedAtEnd", {0x41, 0xE0, 0xAE}, false, u"A\uFFFD", TextEncoding::kUtf8},
        DecodeCase{"MalformedUtf8Overlong", {0xC0, 0xAF}, false, u"\uFFFD\uFFFD", TextEncoding::kUtf8},
        DecodeCase{"MalformedUtf8Surrogate", {0xED, 0xA0, 0x80, 0x41}, false, u"\uFFFDA", TextEncoding::kUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Encoding ---------------------------------------------------------------

struct EncodeCase {
  const char* name;
  std::u16string text;
  TextEncoding encoding;
  Bytes bytes;
};
std::ostream& operator<<(std::ostream& os, const EncodeCase& c) { return os << c.name; }

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, GivesBytes) { EXPECT_EQ(EncodeTextBytes(GetParam().text, GetParam().encoding), GetParam().bytes); }

// The encodings other than plain UTF-8 and one-byte write a mark, even before empty text in the
// UTF-16 LE case. A lone surrogate cannot be written in UTF-8 and becomes EF BF BD, the bytes of
// U+FFFD. One-byte output keeps the low half of each unit, so U+0BB5 turns into B5 and cannot be
// read back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encode,
    ::testing::Values(
        EncodeCase{"Utf16LeEmptyIsMarkOnly", u"", TextEncoding::kUtf16Le, {0xFF, 0xFE}},
        EncodeCase{"Utf16Le", u"\u0BB5A", TextEncoding::kUtf16Le, {0xFF, 0xFE, 0xB5, 0x0B, 0x41, 0x00}},
        EncodeCase{"Utf16Be", u"\u0BB5A", TextEncoding::kUtf16Be, {0xFE, 0xFF, 0x0B, 0xB5, 0x00, 0x41}},
        EncodeCase{"Utf8Bom", u"\u0BB5", TextEncoding::kUtf8Bom, {0xEF, 0xBB, 0xBF, 0xE0, 0xAE, 0xB5}},
        EncodeCase{"Utf8", u"\u0BB5", TextEncoding::kUtf8, {0xE0, 0xAE, 0xB5}},
        EncodeCase{"Utf8LoneSurrogate", std::u16string(1, char16_t(0xD800)), TextEncoding::kUtf8, {0xEF, 0xBF, 0xBD}},
        EncodeCase{"OneByteKeepsLowByte", u"A\u0BB5\u00E9", TextEncoding::kOneByte, {0x41, 0xB5, 0xE9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeDecode, EveryEncodingRoundTripsItsRange) {
  const std::u16string tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \U0001F600\r\nline";
  // The one-byte encoding is left out, since it would lose the high half of the Tamil letters.
  for (TextEncoding e : {TextEncoding::kUtf8Bom, TextEncoding::kUtf16Le, TextEncoding::kUtf8, TextEncoding::kUtf16Be}) {
    const DecodedText back = DecodeTextBytes(EncodeTextBytes(tamil, e));
    EXPECT_EQ(back.text, tamil) << static_cast<int>(e);
    EXPECT_EQ(Show(back.encoding), Show(e));
  }
  const std::u16string latin = u"caf\u00E9 \u0093";
  // Detection has to be on here: E9 followed by a blank is not valid UTF-8, so the bytes are read
  // one by one and come back unchanged.
  EXPECT_EQ(DecodeTextBytes(EncodeTextBytes(latin, TextEncoding::kOneByte), true).text, latin);
}

// ---- UTF-8 validity, line breaks -------------------------------------------

struct Utf8ValidCase {
  const char* name;
  Bytes bytes;
  // How many bytes to look at. More than there are is cut to the data, and a negative count gives
  // false.
  std::int32_t length;
  bool valid;
};
std::ostream& operator<<(std::ostream& os, const Utf8ValidCase& c) { return os << c.name; }

class ValidUtf8 : public ::testing::TestWithParam<Utf8ValidCase> {};

TEST_P(ValidUtf8, Answers) { EXPECT_EQ(IsValidUtf8(GetParam().bytes, GetParam().length), GetParam().valid); }

// The answer is true when at least one complete multi-byte sequence is found and nothing
// malformed. Plain ASCII is therefore false. A sequence cut off at the end is neither an error nor
// a find: C3 A9 E0 AE is true through its first two bytes, while 41 E0 AE is false. The check is
// looser than the decoder, since it accepts the overlong C0 AF that decoding replaces, and the old
// six-byte form as well.
INSTANTIATE_TEST_SUITE_P(Cases, ValidUtf8,
                         ::testing::Values(Utf8ValidCase{"AsciiOnlyIsNot", {0x41, 0x42}, 2, false},
                                           Utf8ValidCase{"OneTamilLetter", {0xE0, 0xAE, 0xB5}, 3, true},
                                           Utf8ValidCase{"NegativeLength", {0xE0, 0xAE, 0xB5}, -1, false},
                                           Utf8ValidCase{"StrayContinuation", {0x41, 0x80}, 2, false},
                                           Utf8ValidCase{"FeByte", {0xFE}, 1, false},
                                           Utf8ValidCase{"CutOffAtEndIsNoError", {0xC3, 0xA9, 0xE0, 0xAE}, 4, true},
                                           Utf8ValidCase{"CutOffOnlyCountsNothing", {0x41, 0xE0, 0xAE}, 3, false},
                                           Utf8ValidCase{"BadContinuation", {0xC3, 0x41, 0x41}, 3, false},
                                           Utf8ValidCase{"OverlongAccepted", {0xC0, 0xAF, 0x41}, 3, true},
                                           Utf8ValidCase{
                                               "SixByteForm", {0xFC, 0x80, 0x80, 0x80, 0x80, 0x80, 0x41}, 7, true},
                                           Utf8ValidCase{"LengthBeyondDataIsCut", {0xC3, 0xA9}, 100, true},
                                           Utf8ValidCase{"LengthShortensData", {0x41, 0xC3, 0xA9}, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One CR LF anywhere leaves the text as it is, even with lone breaks beside it. Otherwise each LF
// becomes CR LF, and lone CRs are changed just when there is no LF.
TEST(FixLineBreaks, MakesBreaksUniformOnlyWithoutCrLf) {
  EXPECT_EQ(FixLineBreaks(u"a\nb\n"), u"a\r\nb\r\n");
  EXPECT_EQ(FixLineBreaks(u"a\rb"), u"a\r\nb");
  EXPECT_EQ(FixLineBreaks(u"a\r\nb\nc\rd"), u"a\r\nb\nc\rd");
  EXPECT_EQ(FixLineBreaks(u"a\nb\rc"), u"a\r\nb\rc");  // LF wins over lone CR
  EXPECT_EQ(FixLineBreaks(u"abc"), u"abc");
}

// ---- Reading and writing real files ------------------------------------------

class TextFileOnDisk : public ::testing::Test {
 protected:
  // A real folder on the host, so these tests go through the real file system unless one replaces
  // it.
  TempFolder folder;
  // Stands before the service that refers to it, so it is still there when the service is given
  // back.
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes{boxes};
};

TEST_F(TextFileOnDisk, MissingFileIsReportedAndReadsEmpty) {
  const std::u16string path = folder.File("absent.txt");
  const TextFileContent got = ReadTextFile(path);
  EXPECT_EQ(got.outcome, IoOutcome::kMissing);
  EXPECT_EQ(got.text, u"");
  EXPECT_FALSE(got.encoding);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The report names the reading routine by its short tag and then the full path of the file.
  EXPECT_NE(boxes.shown[0].prompt.find(u"problem in module: 'RFF\r\n(" + path + u")'."), std::u16string::npos);
  EXPECT_EQ(boxes.shown[0].title, u"Kovira++");
  EXPECT_EQ(boxes.shown[0].style, kMsgIconInformation);
}

// An empty file gives the same text and encoding as a missing one; the outcome and the absence of
// a message tell them apart.
TEST_F(TextFileOnDisk, EmptyFileReadsEmptyWithoutReport) {
  folder.WriteBytes("empty.txt", {});
  const TextFileContent got = ReadTextFile(folder.File("empty.txt"));
  EXPECT_TRUE(got.ok());
  EXPECT_EQ(got.text, u"");
  EXPECT_FALSE(got.encoding);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileOnDisk, OddBigEndianIsReportedAndReadsEmpty) {
  // After the mark come 00 41, which is one letter, and a single 00 left over.
  folder.WriteBytes("odd.txt", {0xFE, 0xFF, 0x00, 0x41, 0x00});
  const TextFileContent got = ReadTextFile(folder.File("odd.txt"));
  // The file was there, so this is a failure and not kMissing.
  EXPECT_EQ(got.outcome, IoOutcome::kFailed);
  EXPECT_EQ(got.text, u"");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'RFF\r\n("), std::u16string::npos);
}

TEST_F(TextFileOnDisk, WrittenFileReadsBackInEveryEncoding) {
  const std::u16string text = u"\u0B95\u0BCB\u0BB5\u0BBF\u0BB0\u0BBE\r\nsecond";
  for (TextEncoding e : {TextEncoding::kUtf8Bom, TextEncoding::kUtf16Le, TextEncoding::kUtf8, TextEncoding::kUtf16Be}) {
    // The name is the same in each round, so each write after the first also replaces a file in
    // another encoding.
    const std::u16string path = folder.File("round.txt");
    ASSERT_TRUE(WriteTextFile(path, text, e));
    const TextFileContent got = ReadTextFile(path);
    EXPECT_EQ(got.text, text);
    EXPECT_EQ(Show(got.encoding), Show(e));
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextFileOnDisk, EmptyTextInUtf16LeIsTheMarkAlone) {
  ASSERT_TRUE(WriteTextFile(folder.File("e.txt"), u"", TextEncoding::kUtf16Le));
  EXPECT_EQ(folder.ReadBytes("e.txt"), (std::vector<unsigned char>{0xFF, 0xFE}));
}

TEST_F(TextFileOnDisk, WriteReplacesWholeContentAndLeavesNoTemporaryFile) {
  // The old content is far longer than the new, so a write that did not replace the whole file
  // would leave a tail of x.
  folder.WriteBytes("s.txt", std::vector<unsigned char>(5000, 'x'));
  ASSERT_TRUE(WriteTextFile(folder.File("s.txt"), u"ab", TextEncoding::kUtf8));
  EXPECT_EQ(folder.ReadBytes("s.txt"), (std::vector<unsigned char>{'a', 'b'}));
  // A temporary file left behind would show up as a second name.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"s.txt"});
}

TEST_F(TextFileOnDisk, WriteIntoMissingFolderIsReportedAndCreatesNothing) {
  // The missing folder is part of the path, and the write must not create it.
  EXPECT_FALSE(WriteTextFile(folder.File("no-such-folder\\x.txt"), u"a"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"module: 'WT-File'."), std::u16string::npos);
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(TextFileOnDisk, ClearFileCreatesOrEmpties) {
  folder.WriteBytes("c.txt", {1, 2, 3});
  EXPECT_TRUE(ClearFile(folder.File("c.txt")));
  EXPECT_TRUE(folder.ReadBytes("c.txt").empty());
  EXPECT_TRUE(ClearFile(folder.File("new.txt")));
  // ReadBytes gives an empty result for a missing file too, so existence is checked on its own.
  EXPECT_TRUE(std::filesystem::exists(folder.HostFile("new.txt")));
}

// ---- Interrupted writes keep the old file --------------------------------------

struct Interruption {
  const char* name;
  // The number of bytes accepted before writes fail; empty means no limit.
  std::optional<std::size_t> fail_writes_after;
  // Fails the step that completes the new file after its bytes were accepted.
  bool fail_finish;
  // Fails the step that puts the finished file in the old one's place.
  bool fail_replace;
};
std::ostream& operator<<(std::ostream& os, const Interruption& c) { return os << c.name; }

// The fixture already derives from Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class InterruptedWrite : public TextFileOnDisk, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedWrite, LeavesTheOldFileIntact) {
  const std::u16string path = folder.File("Settings.txt");
  const std::u16string old_text = u"`````Present Hotkey\r\n1";
  // Written before any fault is set up, so there is a good old file to lose.
  ASSERT_TRUE(WriteTextFile(path, old_text));
  const auto old_bytes = folder.ReadBytes("Settings.txt");

  // Wraps the file system in use at this point, so what is not made to fail still reaches the
  // disk.
  FaultyFileSystem faulty(Files());
  faulty.fail_writes_after = GetParam().fail_writes_after;
  faulty.fail_finish = GetParam().fail_finish;
  faulty.fail_replace = GetParam().fail_replace;
  {
    ScopedService<FileSystem> use(faulty);
    // 100000 Tamil letters take at least 200000 bytes in UTF-16 and more in UTF-8, so even the
    // limit of 199999 is reached.
    EXPECT_FALSE(WriteTextFile(path, std::u16string(100000, u'\u0B95')));
  }
  EXPECT_EQ(folder.ReadBytes("Settings.txt"), old_bytes);
  // The scope has ended, so this reads through the real file system again.
  EXPECT_EQ(ReadTextFile(path).text, old_text);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Settings.txt"});  // no temporary file left
  // One message for the failed write; the good write and the read after it add none.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'WT-File'"), std::u16string::npos);
}

// The three limits stop the write at its first byte, in the middle and just before the end. The
// other two cases let the bytes through and fail later.
INSTANTIATE_TEST_SUITE_P(Cases, InterruptedWrite,
                         ::testing::Values(Interruption{"DiskFullAtStart", 0, false, false},
                                           Interruption{"DiskFullMidway", 70001, false, false},
                                           Interruption{"DiskFullAtLastChunk", 199999, false, false},
                                           Interruption{"FlushFails", std::nullopt, true, false},
                                           Interruption{"RenameFails", std::nullopt, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Paths ---------------------------------------------------------------------

TEST(PathParts, FileNameAndFolder) {
  EXPECT_EQ(FileNameOfPath(u"C:\\Kuvo\\inps\\LangNames.txt"), u"LangNames.txt");
  // The folder keeps its last backslash, so folder and name joined give the path again.
  EXPECT_EQ(FolderOfPath(u"C:\\Kuvo\\inps\\LangNames.txt"), u"C:\\Kuvo\\inps\\");
  EXPECT_EQ(FileNameOfPath(u"LangNames.txt"), u"LangNames.txt");
  EXPECT_EQ(FolderOfPath(u"LangNames.txt"), u"");
  // A path that ends in a backslash has no name part.
  EXPECT_EQ(FileNameOfPath(u"C:\\Kuvo\\"), u"");
}

TEST(LongPath, TakesStoredNamesAndEmptiesMissingComponents) {
  MemoryFileSystem files;
  // Folders are stored as entries with no bytes, enough for their names to be found.
  files.Put(u"C:\\Kuvo", {});
  files.Put(u"C:\\Kuvo\\inps", {});
  ScopedService<FileSystem> use(files);
  EXPECT_EQ(GetLongPath(u""), u"");
  EXPECT_EQ(GetLongPath(u"C:\\Kuvo\\inps"), u"C:\\Kuvo\\inps");
  // The missing last part becomes empty, but the backslash before it stays.
  EXPECT_EQ(GetLongPath(u"C:\\Kuvo\\absent.txt"), u"C:\\Kuvo\\");
  // A drive alone comes back as given, although no entry is stored for it.
  EXPECT_EQ(GetLongPath(u"C:"), u"C:");
}

TEST_F(TextFileOnDisk, ShortPathOfMissingFileIsEmpty) {
  EXPECT_EQ(GetShortPath(folder.File("absent")), u"");
  folder.WriteBytes("here.txt", {});
  // The exact short form is left open; an existing file must merely have one.
  EXPECT_FALSE(GetShortPath(folder.File("here.txt")).empty());
}

}  // namespace
}  // namespace kovira
