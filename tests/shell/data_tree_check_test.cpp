// The check of the installed data tree before the main window loads: one message
// for a missing or empty tree, nothing for an installed one.
#include "shell/data_tree_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira::shell {
namespace {

const std::u16string kProgramFolder = u"C:\\Apps\\Kovira";
const std::u16string kBrand = kProgramFolder + u"\\Kuvo\\";

class DataTreeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramFolder(kProgramFolder); }

  // Every file of the shipped data tree, at its place under the program folder.
  void InstallShippedTree() {
    namespace fs = std::filesystem;
    const fs::path root(KOVIRA_DATA_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::u16string relative = Utf8ToUtf16(fs::relative(entry.path(), root).generic_string());
      for (char16_t& c : relative) {
        if (c == u'/') c = u'\\';
      }
      std::ifstream in(entry.path(), std::ios::binary);
      files.Put(kBrand + relative, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
  }
  // Removes the files whose path starts with prefix.
  void RemoveUnder(const std::u16string& prefix) {
    for (const std::u16string& name : files.ListFiles(prefix)) files.Remove(prefix + name);
  }

  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
};

TEST_F(DataTreeCheckTest, ShippedTreeIsInstalled) {
  InstallShippedTree();
  EXPECT_EQ(MissingDataFolder(), std::nullopt);
  EXPECT_TRUE(CheckInstalledDataTree());
  EXPECT_TRUE(boxes.shown.empty());
}

// A folder whose files are all gone is named; a tree that lacks single files is
// left to the reports of those files.
TEST_F(DataTreeCheckTest, NamesTheFolderThatIsEmpty) {
  const std::u16string typing = kBrand + u"Verur Erirer Ivori\\";
  struct Case {
    std::u16string removed;  // every file directly in this folder goes
    std::optional<std::u16string> named;
  };
  const Case cases[] = {
      {kBrand + u"kuvoyel\\inis\\", kBrand + u"kuvoyel\\inis\\"},
      {typing + u"kvLFKs-txts-xmls\\", typing + u"kvLFKs-txts-xmls\\"},
      {typing + u"inps\\", typing + u"inps\\"},
      {typing, typing},
      {typing + u"infs\\", std::nullopt},  // the help texts are read only when their tab is chosen
  };
  for (const Case& c : cases) {
    files.files.clear();
    InstallShippedTree();
    RemoveUnder(c.removed);
    EXPECT_EQ(MissingDataFolder(), c.named) << Utf16ToUtf8(c.removed);
  }
}

TEST_F(DataTreeCheckTest, ASingleMissingSettingsFileIsNoMissingTree) {
  InstallShippedTree();
  files.Remove(kBrand + u"Verur Erirer Ivori\\Settings.txt");
  EXPECT_EQ(MissingDataFolder(), std::nullopt);
}

TEST_F(DataTreeCheckTest, ProgramAloneShowsOneMessageNamingKuvo) {
  EXPECT_EQ(MissingDataFolder(), kBrand);
  EXPECT_FALSE(CheckInstalledDataTree());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            u"Kovira++ cannot start: its data folder is missing or empty:\r\n\r\nC:\\Apps\\Kovira\\Kuvo\\\r\n\r\n"
            u"Please repair the installation: reinstall Kovira++, or unpack it again with its folder \"Kuvo\" "
            u"beside Kovira++.exe.");
  EXPECT_EQ(boxes.shown[0].style, kMsgOk | kMsgIconStop);
}

// Empty folders of the tree (an unpacking that left out the files) count as missing.
TEST_F(DataTreeCheckTest, TreeOfEmptyFoldersIsMissing) {
  files.Put(kBrand + u"License\\License.txt", {});  // a file the load does not read
  EXPECT_EQ(MissingDataFolder(), kBrand);
}

}  // namespace
}  // namespace kovira::shell
