// The Win32 file service with Tamil file and folder names, through the
// program's own text-file and settings-file operations.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "shared/marker_file.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

using kovira::testing::FakeMessageBox;
using kovira::testing::FaultyFileSystem;

// A Tamil-named folder under the temporary folder, removed afterwards.
class TamilFolder : public ::testing::Test {
 protected:
  // Puts the process id and a running number in the folder name, so neither parallel runs nor
  // earlier tests of the same run share it. CreateDirectoryW fails on a name that exists, so the
  // assertion also shows that the folder starts empty.
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // GetTempPathW gives a path that already ends with a backslash, so the name is joined on
    // directly.
    folder_ = FromWide(temp) + u"\u0B95\u0BCB\u0BB5\u0BBF\u0BB0\u0BBE-" +
              FromWide(std::to_wstring(GetCurrentProcessId())) + u"-" + FromWide(std::to_wstring(counter_++));
    ASSERT_TRUE(CreateDirectoryW(Wide(folder_).c_str(), nullptr));
  }
  // RemoveDirectoryW takes away only an empty folder, so the files go first. Subfolders are not
  // handled here: a test that makes one has to remove it itself.
  void TearDown() override {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = Wide(folder_ + u"\\*");
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // In a do-while loop, continue goes on to the condition, so FindNextFileW still moves past
        // the two dot entries.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = Wide(folder_) + L"\\" + name;
        // DeleteFileW refuses a file with the read-only attribute, which one of the tests sets.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(Wide(folder_).c_str());
  }

  std::u16string In(std::u16string_view name) const { return folder_ + u"\\" + std::u16string(name); }
  // Lists files and folders alike, in the order the file system gives them, and returns an empty
  // list when the search cannot start. The tests compare it with a single name to show that a
  // write left no second file behind.
  std::vector<std::u16string> Entries() const {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder_ + u"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(FromWide(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  static inline int counter_ = 0;
  std::u16string folder_;
  // Each service stands before the ScopedService that refers to it. Members are built in this
  // order and destroyed in reverse, so the service outlives its registration.
  Win32FileSystem files;
  ScopedService<FileSystem> use_files{files};
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes{boxes};
};

const std::u16string kTamilFile = u"\u0B85\u0BAE\u0BC8\u0BAA\u0BCD\u0BAA\u0BC1\u0B95\u0BB3\u0BCD.txt";
// Mixes Tamil letters, a CR LF pair and a character beyond U+FFFF, which takes two units in UTF-16
// and four bytes in UTF-8, so a conversion that works unit by unit would show.
const std::u16string kTamilText = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\r\n\U0001F600 line";

TEST_F(TamilFolder, WritesAndReadsBackInEveryEncoding) {
  const std::u16string path = In(kTamilFile);
  // Every pass writes to the same path, so from the second pass on the write also replaces an
  // existing file that has another encoding.
  for (TextEncoding e : {TextEncoding::kUtf16Le, TextEncoding::kUtf8Bom, TextEncoding::kUtf8, TextEncoding::kUtf16Be}) {
    ASSERT_TRUE(WriteTextFile(path, kTamilText, e));
    const TextFileContent back = ReadTextFile(path);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.text, kTamilText);
    ASSERT_TRUE(back.encoding);
    EXPECT_EQ(*back.encoding, e);
  }
  EXPECT_EQ(Entries(), std::vector<std::u16string>{kTamilFile});  // no temporary file left
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TamilFolder, ProgramWrittenFileIsUtf16LeWithMark) {
  ASSERT_TRUE(WriteTextFile(In(kTamilFile), u"\u0B85"));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(files.ReadAll(In(kTamilFile), bytes).ok());
  // FF FE is the little-endian byte order mark, and U+0B85 follows with its low byte first, as 85
  // 0B. The write names no encoding, so this pins down the default.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0xFE, 0x85, 0x0B}));
}

TEST_F(TamilFolder, MissingFileAndFolderAreReportedAsMissing) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(files.ReadAll(In(u"\u0B87\u0BB2\u0BCD\u0BB2\u0BC8.txt"), bytes).outcome, IoOutcome::kMissing);
  // Here the folder in the path is missing, not just the file. Windows has separate error codes
  // for the two cases, and both have to come out as kMissing.
  EXPECT_EQ(files.ReadAll(In(u"\u0B87\u0BB2\u0BCD\u0BB2\u0BC8\\x.txt"), bytes).outcome, IoOutcome::kMissing);
  const TextFileContent got = ReadTextFile(In(u"absent.txt"));
  EXPECT_EQ(got.outcome, IoOutcome::kMissing);
  // ReadAll only returns its outcome, while ReadTextFile also tells the user. One box after three
  // failed reads shows that the first two stayed silent.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'RFF\r\n(" + In(u"absent.txt") + u")'"), std::u16string::npos);
}

TEST_F(TamilFolder, InterruptedWriteKeepsTheOldFile) {
  const std::u16string path = In(kTamilFile);
  ASSERT_TRUE(WriteTextFile(path, u"`````Present Hotkey\r\n1"));
  FaultyFileSystem faulty(files);
  faulty.fail_writes_after = 1000;
  {
    // The faulty file system is in use only inside this block, so the checks after it read the
    // folder through the real one. In the default UTF-16 the 50,000 letters come to about 100,000
    // bytes.
    ScopedService<FileSystem> use(faulty);
    EXPECT_FALSE(WriteTextFile(path, std::u16string(50000, u'\u0B95')));
  }
  EXPECT_EQ(ReadTextFile(path).text, u"`````Present Hotkey\r\n1");
  EXPECT_EQ(Entries(), std::vector<std::u16string>{kTamilFile});
}

TEST_F(TamilFolder, ReadOnlyFileIsNotReplacedAndKeepsItsContent) {
  const std::u16string path = In(kTamilFile);
  ASSERT_TRUE(WriteTextFile(path, u"old"));
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WriteTextFile(path, u"new"));
  // Reading a read-only file works and adds no box, so the single box counted below comes from the
  // refused write.
  EXPECT_EQ(ReadTextFile(path).text, u"old");
  EXPECT_EQ(Entries(), std::vector<std::u16string>{kTamilFile});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'WT-File'"), std::u16string::npos);
}

TEST_F(TamilFolder, SettingsFileByKeyRoundTrips) {
  const std::u16string path = In(u"\u0B85\u0BAE\u0BC8\u0BAA\u0BCD\u0BAA\u0BC1.txt");
  // A line that starts with five backticks names a key, and the line after it holds the value. The
  // title line before the first key belongs to no value, so ReadMarkedValues returns just two
  // entries.
  ASSERT_TRUE(WriteTextFile(path, u"Title\r\n`````Global Typing\r\n0\r\n`````\u0BAE\u0BCA\u0BB4\u0BBF\r\n\u0BA4"));
  MarkerLineFile file = MarkerLineFile::Load(path);
  EXPECT_EQ(file.Value(u"\u0BAE\u0BCA\u0BB4\u0BBF"), u"\u0BA4");
  ASSERT_TRUE(file.SetValue(u"Global Typing", u"1"));
  ASSERT_TRUE(file.Save(path));
  EXPECT_EQ(ReadMarkedValues(path), (std::vector<std::u16string>{u"1", u"\u0BA4"}));
}

TEST_F(TamilFolder, LongAndShortPaths) {
  const std::u16string path = In(kTamilFile);
  ASSERT_TRUE(WriteTextFile(path, u"x"));
  EXPECT_EQ(GetLongPath(path), path);
  EXPECT_FALSE(GetShortPath(path).empty());
  EXPECT_EQ(GetShortPath(In(u"absent.txt")), u"");
  // For a file that does not exist the two calls differ: the short path is empty, while the long
  // path keeps the folder with its backslash and drops the name.
  EXPECT_EQ(GetLongPath(In(u"absent.txt")), folder_ + u"\\");
  // The stored letter case comes back.
  const std::u16string upper = In(u"UPPER.TXT");
  ASSERT_TRUE(WriteTextFile(In(u"Upper.txt"), u"x"));
  EXPECT_EQ(FileNameOfPath(GetLongPath(upper)), u"Upper.txt");
}

TEST_F(TamilFolder, FolderListingNamesFilesButNotFolders) {
  ASSERT_TRUE(WriteTextFile(In(kTamilFile), u"x"));
  ASSERT_TRUE(WriteTextFile(In(u"KoviraDazi-Hindi-Unicode-InScript.XML"), u"x"));
  const std::u16string sub = In(u"sub");
  ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
  std::vector<std::u16string> names = UniDir(folder_ + u"\\");
  // Removed before the checks, because TearDown deletes only files and could not remove the test
  // folder with this one still in it.
  RemoveDirectoryW(Wide(sub).c_str());
  // The order of a listing is up to the file system. Sorted by code unit, the name starting with K
  // (U+004B) comes before the Tamil one (U+0B85).
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"KoviraDazi-Hindi-Unicode-InScript.XML", kTamilFile}));
  std::vector<std::u16string> without_backslash = UniDir(folder_);
  std::sort(without_backslash.begin(), without_backslash.end());
  EXPECT_EQ(without_backslash, names);
  EXPECT_TRUE(UniDir(In(u"absent")).empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// The listing gives each file's size and last write time as the file system keeps
// them, and a later write moves the time on.
TEST_F(TamilFolder, FolderListingGivesSizesAndLastWriteTimes) {
  ASSERT_TRUE(WriteTextFile(In(kTamilFile), u"abc"));
  // Asks Windows for the same facts without the service under test. Size and time each come as two
  // 32-bit halves: a high half of 1 and a low half of 5 make 4294967301. The three letters take 8
  // bytes on disk, two for the mark and six for the text.
  const auto stamped = [&] {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(Wide(In(kTamilFile)).c_str(), GetFileExInfoStandard, &data));
    return ListedFile{kTamilFile, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                      (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
  };
  const std::vector<ListedFile> listed = files.ListFilesWithTimes(folder_);
  ASSERT_EQ(listed.size(), 1u);
  const ListedFile expected = stamped();
  EXPECT_EQ(listed[0].name, expected.name);
  EXPECT_EQ(listed[0].bytes, expected.bytes);
  EXPECT_GT(listed[0].bytes, 0u);
  EXPECT_EQ(listed[0].lastWrite, expected.lastWrite);
  EXPECT_NE(listed[0].lastWrite, 0u);
  // A time set a day later, as a later write would.
  HANDLE file = CreateFileW(Wide(In(kTamilFile)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // File times count steps of 100 nanoseconds, 10,000,000 to the second, so a day adds
  // 864,000,000,000. The sum is then split again, the cast keeping the low 32 bits and the shift
  // giving the high ones.
  const std::uint64_t later = expected.lastWrite + 24ull * 3600 * 10000000;
  const FILETIME time{static_cast<DWORD>(later), static_cast<DWORD>(later >> 32)};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  // Closed before the listing, since the folder's own entry for a file may be brought up to date
  // only when the handle is closed.
  CloseHandle(file);
  EXPECT_EQ(files.ListFilesWithTimes(folder_ + u"\\").at(0).lastWrite, later);
  EXPECT_TRUE(files.ListFilesWithTimes(In(u"absent")).empty());
}

}  // namespace
}  // namespace kovira::win32
