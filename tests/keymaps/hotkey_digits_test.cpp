// The key dispatcher builds its hotkey-digit map from the installed list
// through the grid of LfkManager.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/engine_state.h"
#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"
#include "ui/form.h"

namespace kovira {
namespace {

// The engine needs a sink, but nothing is typed here, so output is dropped.
class NoOutput : public OutputSink {
 public:
  void OutputText(int, std::u16string_view) override {}
};

TEST(HotkeyDigits, InstalledListGivesDigitsOneToNineToTheFirstRows) {
  ui::FormRuntime::Get().Reset();
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes(boxes);
  // The constant names the data folder itself, while the program folder is its parent. This must
  // be set before the form is fetched, because the form's load reads the list from there.
  SetProgramFolder(Utf8ToUtf16(std::filesystem::path(KOVIRA_DATA_DIR).parent_path().string()));
  LfkManager& lfks = ui::TheForm<LfkManager>();
  ASSERT_TRUE(lfks.LfkListLoaded);

  NoOutput sink;
  Engine engine{&sink};
  KeyHookState state;
  KeyDispatcher dispatcher{state, engine};
  dispatcher.SetHotkeyDigitColumn(LfkManager::kHotkeyDigitColumn);
  dispatcher.SetHotkeyOption(1, LfkGridView(lfks), 0);
  for (int d = 1; d <= 9; ++d) EXPECT_EQ(dispatcher.RowOfDigit(d), d);
  // The dispatcher counts up to the Show Upto number, which can be smaller than the number of rows
  // in the grid.
  EXPECT_EQ(dispatcher.LfkCount(), std::stoi(Utf16ToUtf8(lfks.ShowUptoText())));
  // Digit 2 leads to row 2, whose language has the zero-based index 1, after Tamil at 0.
  EXPECT_EQ(lfks.GetLfkLanguageIndex(dispatcher.RowOfDigit(2)), 1);  // Hindi
  EXPECT_TRUE(boxes.shown.empty());
  ui::FormRuntime::Get().Reset();
}

}  // namespace
}  // namespace kovira
