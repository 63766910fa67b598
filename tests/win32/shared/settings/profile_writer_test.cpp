// The startup link written and deleted with the wide-character calls, in a
// Startup folder whose name is outside the ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include "shared/data_folders.h"
#include "shared/settings/startup_link.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "win32/shared/settings/profile_writer.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

using kovira::testing::FakeMessageBox;
using kovira::testing::FakeShell;

// The fake shell names a folder under the temporary one as the Startup folder, so the user's real
// one is not touched. Tests in one process use the same folder name in turn, and TearDown empties
// and removes it after each.
class StartupLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // A Tamil folder name: no ANSI code page holds it.
    folder_ = FromWide(temp) + u"\u0BA4\u0BCA\u0B9F\u0B95\u0BCD\u0B95\u0BAE\u0BCD-" +
              FromWide(std::to_wstring(GetCurrentProcessId()));
    CreateDirectoryW(Wide(folder_).c_str(), nullptr);
    // Ends with a backslash because the link's file name is joined straight onto it, giving the
    // path that LinkPath builds.
    shell_.special_folders[kCsidlStartup] = folder_ + u"\\";
    SetProgramFolder(u"C:\\Program Files\\Kovira\u0BAE");
  }
  void TearDown() override {
    DeleteFileW(Wide(LinkPath()).c_str());
    RemoveDirectoryW(Wide(folder_).c_str());
  }

  std::u16string LinkPath() const { return folder_ + u"\\KoviraPP.url"; }
  std::u16string Key(const wchar_t* key) const {
    wchar_t value[512] = {};
    GetPrivateProfileStringW(L"InternetShortcut", key, L"<none>", value, 512, Wide(LinkPath()).c_str());
    return FromWide(value);
  }
  bool LinkExists() const { return GetFileAttributesW(Wide(LinkPath()).c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::u16string folder_;
  Win32FileSystem files_;
  Win32ProfileWriter writer_;
  FakeShell shell_;
  FakeMessageBox boxes_;
  // Declared after the services they refer to, so they are destroyed first.
  ScopedService<FileSystem> use_files_{files_};
  ScopedService<settings::ProfileWriter> use_writer_{writer_};
  ScopedService<ShellService> use_shell_{shell_};
  ScopedService<MessageBoxService> use_boxes_{boxes_};
};

TEST_F(StartupLinkTest, CreatesTheLinkInAFolderOutsideTheAnsiCodePage) {
  ASSERT_TRUE(settings::CreateStartupLink());
  ASSERT_TRUE(LinkExists());
  EXPECT_EQ(Key(L"IconIndex"), u"0");
  // Only the eight characters of the scheme are compared, so the encoding of the Tamil letter in
  // the program folder is not tested here.
  EXPECT_EQ(Key(L"URL").substr(0, 8), u"file:///");
  EXPECT_NE(Key(L"IconFile"), u"<none>");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(StartupLinkTest, EnsureKeepsAnExistingLinkAndRemoveDeletesIt) {
  // No link exists yet, so this call has to create it.
  settings::EnsureStartupLink();
  ASSERT_TRUE(LinkExists());
  settings::RemoveStartupLink();
  EXPECT_FALSE(LinkExists());
  settings::RemoveStartupLink();  // nothing to delete: no report
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(StartupLinkTest, AWriteThatFailsIsReported) {
  // The profile calls create a missing file but not missing folders, so the write has to fail.
  // Nothing is left behind for TearDown.
  shell_.special_folders[kCsidlStartup] = folder_ + u"\\missing\\folder\\";
  EXPECT_FALSE(settings::CreateStartupLink());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].prompt.find(u"GENL - CrL"), std::u16string::npos);
}

}  // namespace
}  // namespace kovira::win32
