// The one writer of "Settings.txt": what it stores, and what it never touches.
#include "shared/settings/settings_writer.h"

#include <gtest/gtest.h>

#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"

namespace kovira::settings {
namespace {

const std::u16string kPath = u"C:\\Kuvo\\Settings.txt";
// Each value stands on the line after its key. The last value ends the file without a line break,
// so replacing it must not add one.
const std::u16string kText = u"Title\r\n`````Fast Editing\r\n1\r\n`````CloseButton Click\r\n0";

// Each fake is declared before the ScopedService that refers to it. Members are destroyed in
// reverse order, so the service is given back while its fake still exists.
class SettingsWriterTest : public ::testing::Test {
 protected:
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
};

// The stored text comes in as UTF-8 with a mark and goes out as UTF-16 LE, so the bytes change
// even for lines whose text stays the same.
TEST_F(SettingsWriterTest, ReplacesOnlyTheValueLineAndWritesUtf16) {
  files.Put(kPath, EncodeTextBytes(kText, TextEncoding::kUtf8Bom));
  EXPECT_EQ(StoreSettingValue(kPath, u"CloseButton Click", u"1"), StoreOutcome::kStored);
  EXPECT_EQ(files.Get(kPath),
            EncodeTextBytes(u"Title\r\n`````Fast Editing\r\n1\r\n`````CloseButton Click\r\n1", TextEncoding::kUtf16Le));
}

TEST_F(SettingsWriterTest, RefusesWithoutWritingAMissingKeyOrAValueThatWouldBreakTheLines) {
  const auto original = EncodeTextBytes(kText, TextEncoding::kUtf8Bom);
  files.Put(kPath, original);
  EXPECT_EQ(StoreSettingValue(kPath, u"No Such Key", u"1"), StoreOutcome::kRefused);
  EXPECT_EQ(StoreSettingValue(kPath, u"CloseButton", u"1"), StoreOutcome::kRefused);  // whole key lines only
  // A line break in the value would add a line and shift what follows.
  EXPECT_EQ(StoreSettingValue(kPath, u"Fast Editing", u"1\r\n`````x"), StoreOutcome::kRefused);
  // Even without a break, a value beginning with five backquotes would read as a key line.
  EXPECT_EQ(StoreSettingValue(kPath, u"Fast Editing", u"`````x"), StoreOutcome::kRefused);
  EXPECT_EQ(files.Get(kPath), original);
}

TEST_F(SettingsWriterTest, AKeyOnTheTitleLineIsNoKey) {
  files.Put(kPath, EncodeTextBytes(u"`````Fast Editing\r\n1", TextEncoding::kUtf16Le));
  EXPECT_EQ(StoreSettingValue(kPath, u"Fast Editing", u"0"), StoreOutcome::kRefused);
}

TEST_F(SettingsWriterTest, NeverCreatesOrOverwritesAFileItCouldNotRead) {
  EXPECT_EQ(StoreSettingValue(kPath, u"Fast Editing", u"0"), StoreOutcome::kMissingFile);
  // Refusing must not leave a new empty file behind.
  EXPECT_FALSE(files.Get(kPath));
  const auto original = EncodeTextBytes(kText, TextEncoding::kUtf16Le);
  files.Put(kPath, original);
  // The file exists but cannot be read, which must be told apart from a missing one. Get still
  // returns its bytes for the comparison below.
  files.unreadable.insert(kPath);
  EXPECT_EQ(StoreSettingValue(kPath, u"Fast Editing", u"0"), StoreOutcome::kUnreadable);
  EXPECT_EQ(files.Get(kPath), original);
}

}  // namespace
}  // namespace kovira::settings
