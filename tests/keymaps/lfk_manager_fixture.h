#pragma once
// The LFK manager loaded over a list of six LFKs, five in use, with what it
// tells the other windows and what it opens recorded.
#include <string>
#include <vector>

#include "lfk_list_fixture.h"
#include "shared/shell.h"
#include "shared/testing/fake_services.h"
#include "ui/window_utilities.h"

namespace kovira::testing {

inline constexpr char16_t kSixLfks[] =
    u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\nTamil-Bamini-TypeWriterOld 3\r\n"
    u"Telugu-Unicode-PhoneticTransliteration 4\r\nTamil-Xembr-TamilNet99 5\r\nHindi-Krutidev-Remington 6\r\n5";

class LfkManagerTest : public LfkListTest {
 protected:
  void SetUp() override {
    LfkListTest::SetUp();
    PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Tamil-Bamini-TypeWriterOld", u"Telugu-Unicode-PhoneticTransliteration",
                   u"Tamil-Xembr-TamilNet99", u"Hindi-Krutidev-Remington"});
    PutList(u"Finalized", kSixLfks);
  }

  LfkManager& Manager() {
    LfkManager& lfks = ui::TheForm<LfkManager>();
    if (!connected_) {
      lfks.AddLfkListChangedHandler(
          [this](bool firstRowBecomesCurrent) { notified.push_back(firstRowBecomesCurrent); });
      connected_ = true;
    }
    return lfks;
  }

  // A fresh start of the program's forms; the next Manager() loads the list again.
  void Restart() {
    ui::FormRuntime::Get().Reset();
    connected_ = false;
  }

  // A click of the left button on a cell: press and release there.
  static void Click(LfkManager& lfks, int row, int col) {
    lfks.lfkGrid.UserMouseDown(row, col, ui::MouseButton::Left, 0, 0, 0);
    lfks.lfkGrid.UserMouseUp(row, col, ui::MouseButton::Left, 0, 0, 0);
  }
  // An edit of a cell by its drop-down, as the user makes it; false when refused.
  static bool Edit(LfkManager& lfks, int row, int col, std::u16string text) {
    if (!lfks.lfkGrid.UserBeginEdit(row, col)) return false;
    lfks.lfkGrid.UserCommitEdit(std::move(text));
    return true;
  }
  // The user picks an entry of a combo box.
  static void Pick(ui::ComboBox& combo, std::u16string_view text) {
    const int index = ui::ComboFindExact(combo, text);
    ASSERT_GE(index, 0) << Utf16ToUtf8(text);
    combo.UserSelect(index);
  }

  std::vector<std::u16string> ShownNames(const LfkManager& lfks) const {
    std::vector<std::u16string> names;
    for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
      if (!lfks.lfkGrid.RowHidden(r)) names.push_back(lfks.LfkNameOfRow(r));
    }
    return names;
  }
  std::u16string SavedList(std::u16string_view kind) const { return FileText(LfkListFilePath(kind)); }

  FakeShell shell;
  ScopedService<ShellService> useShell{shell};
  // One entry per notification: whether row 1 was to become the current LFK.
  std::vector<bool> notified;

 private:
  bool connected_ = false;
};

}  // namespace kovira::testing
