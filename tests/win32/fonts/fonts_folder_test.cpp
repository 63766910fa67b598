// The Fonts folder of the fonts-and-styles inventory: without the shell's property
// system (as here under Wine) the font files are read one by one, and the fonts
// installed for the user alone are listed too.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fonttools/font_inventory.h"
#include "shared/service.h"
#include "win32/char_and_style_viewers/char_and_style_viewers_win32.h"
#include "win32/char_and_style_viewers/shell_font_folder.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring{};
}

// The family listed for the file whose path ends in tail; nothing when no file does.
std::optional<std::u16string> FamilyOfPathEndingIn(const std::vector<fonttools::FontFolderItem>& items,
                                                   const std::u16string& tail) {
  auto endsIn = [&](const std::u16string& path) {
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  for (const auto& item : items) {
    if (!item.isFolder && endsIn(item.file.path)) return item.file.family;
    for (const auto& style : item.styles) {
      if (endsIn(style.path)) return style.family;
    }
  }
  return std::nullopt;
}

bool ListsPathEndingIn(const std::vector<fonttools::FontFolderItem>& items, const std::u16string& tail) {
  return FamilyOfPathEndingIn(items, tail).has_value();
}

// A copy of a font of the Fonts folder installed for the user, removed afterwards.
class UserFont {
 public:
  UserFont() {
    const std::wstring local = Environment(L"LOCALAPPDATA");
    const std::wstring windows = Environment(L"WINDIR");
    if (local.empty() || windows.empty()) return;
    CreateDirectoryW((local + L"\\Microsoft").c_str(), nullptr);
    CreateDirectoryW((local + L"\\Microsoft\\Windows").c_str(), nullptr);
    CreateDirectoryW((local + L"\\Microsoft\\Windows\\Fonts").c_str(), nullptr);
    path_ = local + L"\\Microsoft\\Windows\\Fonts\\kovira-user-font.ttf";
    if (!CopyFileW((windows + L"\\Fonts\\tahoma.ttf").c_str(), path_.c_str(), FALSE)) path_.clear();
  }
  ~UserFont() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  bool Installed() const { return !path_.empty(); }
  // Another font of the Fonts folder copied over it.
  bool ReplaceWith(const wchar_t* fontFile) {
    return CopyFileW((Environment(L"WINDIR") + L"\\Fonts\\" + fontFile).c_str(), path_.c_str(), FALSE);
  }
  void Remove() { DeleteFileW(path_.c_str()); }

 private:
  std::wstring path_;
};

TEST(FontsFolder, WithoutThePropertySystemTheFilesAreReadAndTheUsersFontsListed) {
  InstallSharedServices();
  InstallCharAndStyleViewers();
  EXPECT_FALSE(FontPropertySystemPresent());  // Wine: recognised before any property call
  EXPECT_EQ(OpenShellFontFolder(), nullptr);
  UserFont userFont;
  ASSERT_TRUE(userFont.Installed());
  const auto items = Service<fonttools::FontFolderSource>::Get().Items();
  EXPECT_TRUE(ListsPathEndingIn(items, u"\\Fonts\\tahoma.ttf"));
  EXPECT_TRUE(ListsPathEndingIn(items, u"\\Microsoft\\Windows\\Fonts\\kovira-user-font.ttf"));

  // Step by step, a few files at a time, the listing comes to the same items.
  const auto listing = Service<fonttools::FontFolderSource>::Get().StartListing();
  int steps = 1;
  while (!listing->Step()) ++steps;
  const auto stepped = listing->TakeItems();
  EXPECT_GT(steps, 2);
  ASSERT_EQ(stepped.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(stepped[i].isFolder, items[i].isFolder);
    EXPECT_EQ(stepped[i].file.family, items[i].file.family);
    EXPECT_EQ(stepped[i].styles.size(), items[i].styles.size());
  }
}

// A listing after another reads again what changed: a font file written over shows
// its new family, a removed one is gone.
TEST(FontsFolder, ALaterListingShowsChangedAndRemovedFiles) {
  InstallSharedServices();
  InstallCharAndStyleViewers();
  UserFont userFont;
  ASSERT_TRUE(userFont.Installed());
  const std::u16string tail = u"\\Microsoft\\Windows\\Fonts\\kovira-user-font.ttf";
  fonttools::FontFolderSource& folder = Service<fonttools::FontFolderSource>::Get();
  EXPECT_EQ(FamilyOfPathEndingIn(folder.Items(), tail), u"Tahoma");
  EXPECT_EQ(FamilyOfPathEndingIn(folder.Items(), tail), u"Tahoma");  // unchanged
  ASSERT_TRUE(userFont.ReplaceWith(L"marlett.ttf"));
  EXPECT_EQ(FamilyOfPathEndingIn(folder.Items(), tail), u"Marlett");
  userFont.Remove();
  EXPECT_FALSE(ListsPathEndingIn(folder.Items(), tail));
}

}  // namespace
}  // namespace kovira::win32
