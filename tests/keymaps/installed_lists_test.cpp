// The installed list files and "LangNames.txt" of the data tree load without
// an error report, and every LFK they list exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "ui/form.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

const std::filesystem::path kData = KOVIRA_DATA_DIR;
const std::filesystem::path kInps = kData / "Verur Erirer Ivori" / "inps";
const std::filesystem::path kKeymaps = kData / "Verur Erirer Ivori" / "kvLFKs-txts-xmls";

// Reads from the real disk, not through a file service. A file that cannot be opened gives an
// empty vector, so it shows up as a failed expectation in the caller.
std::vector<std::uint8_t> HostBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts and ends with an empty form runtime, so a manager loaded by one test is not
// reused by the next. TearDown runs before the members are destroyed, so the forms go while the
// fake message box is still installed.
class InstalledLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(Utf8ToUtf16(kData.parent_path().string()));
  }
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
};

// The position of a name is its language index: Tamil 0, Hindi 1, up to Assamese 12. Moving a line
// would give languages another index.
TEST_F(InstalledLists, LanguageNamesAreTheEnginesScriptOrder) {
  const auto bytes = HostBytes(kInps / "LangNames.txt");
  const DecodedText text = DecodeTextBytes(bytes);
  EXPECT_EQ(text.text,
            u"Tamil\r\nHindi\r\nSanskrit\r\nTelugu\r\nKannada\r\nMalayalam\r\nMarathi\r\nKonkani\r\nGujarati\r\n"
            u"Bengali\r\nPunjabi\r\nOriya\r\nAssamese\r\n");
}

class InstalledList : public InstalledLists, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledList, IsUtf16WithMarkAndEndsWithTheCount) {
  const auto bytes = HostBytes(kInps / (std::string("Settings-Lfks-") + GetParam() + ".txt"));
  // Four bytes are the two-byte mark and one UTF-16 unit; stopping here keeps the byte reads below
  // in range.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_EQ(bytes.size() % 2, 0u);
  const DecodedText text = DecodeTextBytes(bytes);
  const LfkListText list = ParseLfkListText(text.text);
  // The count is optional and is dereferenced below, so a list without one must end the test here.
  ASSERT_TRUE(list.count);
  EXPECT_GE(*list.count, 1);
  EXPECT_LE(*list.count, static_cast<int>(list.lines.size()));
  // The first LF must lie one place after the start of the first CR LF pair; a bare LF ahead of it
  // gives a smaller position and fails.
  EXPECT_EQ(text.text.find(u'\n'), text.text.find(u"\r\n") + 1);  // CR LF only
  ASSERT_FALSE(list.lines.empty());
  EXPECT_EQ(list.lines[0].name, kBuiltInLfkName);
  EXPECT_EQ(list.lines[0].hotkey, u"1");
  std::vector<int> digits;
  for (std::size_t i = 0; i < list.lines.size(); ++i) {
    ASSERT_TRUE(list.lines[i].hotkey) << i;
    // Rows 1 to 9 carry their digit, later rows their number.
    EXPECT_EQ(*list.lines[i].hotkey, Utf8ToUtf16(std::to_string(i + 1))) << i;
  }
}

TEST_P(InstalledList, LoadsWithoutReportAndEveryLfkExists) {
  // Fetching the form already loads a list, so the LoadLfkList call below is a reload on top of
  // that first load.
  LfkManager& lfks = ui::TheForm<LfkManager>();
  ASSERT_TRUE(lfks.LfkListLoaded);
  lfks.LoadLfkList(Utf8ToUtf16(GetParam()));
  EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : Utf16ToUtf8(boxes.shown[0].prompt));
  EXPECT_EQ(lfks.missingKeymapsList.ListCount(), 0);
  // Row 0 is the header, so more than one row is needed before row 1 can be read.
  ASSERT_GT(lfks.lfkGrid.Rows(), 1);
  EXPECT_EQ(lfks.LfkNameOfRow(1), kBuiltInLfkName);
  for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
    const std::u16string name = lfks.LfkNameOfRow(r);
    // The built-in scheme works without a keymap file, so looking for one would fail wrongly.
    if (IsBuiltInLfk(name)) continue;
    const std::string file = "KoviraDazi-" + Utf16ToUtf8(name);
    EXPECT_TRUE(std::filesystem::exists(kKeymaps / (file + ".xml")) ||
                std::filesystem::exists(kKeymaps / (file + ".txt")))
        << file;
    // Column 1 holds the language; a negative result would mean that the language list lacks it.
    EXPECT_GE(lfks.languageNamesList.FindExact(lfks.lfkGrid.TextMatrix(r, 1)), 0) << file;
  }
  const int upto = std::stoi(Utf16ToUtf8(lfks.ShowUptoText()));
  EXPECT_GE(upto, 1);
  EXPECT_LE(upto, lfks.lfkGrid.Rows() - 1);
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(lfks.languageNamesList.List(i).empty());
}

// The encoding filter's fixed entries each bring up the typing LFK of that
// legacy encoding, hidden rows included.
TEST_P(InstalledList, EncodingFiltersFindTheLegacyTypingLfks) {
  LfkManager& lfks = ui::TheForm<LfkManager>();
  lfks.LoadLfkList(Utf8ToUtf16(GetParam()));
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Bamini", u"Tamil-Bamini-PhoneticTransliteration"},
      {u"Shreelipi", u"Tamil-Shreelipi-PhoneticTransliteration"},
      {u"Tab", u"Tamil-TAB-PhoneticTransliteration"},
      {u"Tam", u"Tamil-TAM-PhoneticTransliteration"},
      {u"Tscii", u"Tamil-TSCII-PhoneticTransliteration"}};
  for (const auto& [entry, lfk] : cases) {
    const int index = ui::ComboFindExact(lfks.filterCombo2, entry);
    ASSERT_GE(index, 0) << Utf16ToUtf8(entry);
    // Choosing the entry as a user would is what applies the filter. All entries are picked in
    // turn on the same form, so each choice must also bring back a row that the choice before it
    // had hidden.
    lfks.filterCombo2.UserSelect(index);
    std::vector<std::u16string> shown;
    for (int r = 1; r < lfks.lfkGrid.Rows(); ++r)
      if (!lfks.lfkGrid.RowHidden(r)) shown.push_back(lfks.LfkNameOfRow(r));
    // The whole vector is compared, so a second visible row fails just as a missing one does.
    EXPECT_EQ(shown, std::vector<std::u16string>{std::u16string(lfk)}) << Utf16ToUtf8(entry);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// The kind is both the middle of the file name and the test name: "Sorted" reads
// "Settings-Lfks-Sorted.txt".
INSTANTIATE_TEST_SUITE_P(Kinds, InstalledList, ::testing::Values("Finalized", "Sorted", "Original"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kovira
