/*
 * Keeps the list tests off the real disk by installing an in-memory file system and a fake message
 * box as services. A test writes its keymap names and list text first and then fetches the manager
 * form, whose load reads them. The remaining helpers turn the grid, the list controls and the
 * error reports into plain strings that can be compared whole.
 */
#pragma once
// A program folder in memory with a keymap folder, "LangNames.txt" and list
// files, the LFK holder form, and the error reports it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shared/utf.h"
#include "ui/form.h"

namespace kovira::testing {

// There is a break after the last of the 13 names too, so the loaded language list gets a
// fourteenth, empty item.
inline constexpr char16_t kLanguages[] =
    u"Tamil\r\nHindi\r\nSanskrit\r\nTelugu\r\nKannada\r\nMalayalam\r\nMarathi\r\nKonkani\r\nGujarati\r\n"
    u"Bengali\r\nPunjabi\r\nOriya\r\nAssamese\r\n";

// The manager window's size file as installed: a title line, then the keys.
inline constexpr char16_t kScreenSettings[] =
    u"LFK window\r\n`````Last ScreenWidth\r\n15000\r\n`````Last ScreenHeight\r\n9000\r\n"
    u"`````Maximized State\r\n0\r\n`````FileToBe Loaded\r\nFinalized";

class LfkListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A form left from an earlier test would otherwise be returned again without loading. The
    // program folder follows, and must be set before the paths below are built from it.
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Prog");
    PutText(LangNamesFilePath(), kLanguages);
    PutText(ScreenFilePath(), kScreenSettings);
  }
  // Runs before the members are destroyed, so the forms are dropped while the fake services are
  // still installed.
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  void PutText(const std::u16string& path, std::u16string_view text) {
    files.Put(path, EncodeTextBytes(text, TextEncoding::kUtf16Le));
  }
  static std::u16string ScreenFilePath() { return AppDataFolder() + u"inps\\Settings-Lfks-Screen.txt"; }
  std::u16string FileText(const std::u16string& path) const {
    const auto bytes = files.Get(path);
    // A missing file gives a readable marker, so a comparison fails with a clear message and no
    // empty optional is dereferenced.
    return bytes ? DecodeTextBytes(*bytes).text : u"<missing>";
  }
  void PutList(std::u16string_view kind, std::u16string_view text) { PutText(LfkListFilePath(kind), text); }
  void PutKeymap(std::u16string_view fileName) {
    // The three bytes are a stub; these tests depend on the file's name and presence, not on its
    // content.
    files.Put(KeymapFolder() + std::u16string(fileName), {'<', '/', '>'});
  }
  void PutXmlKeymaps(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) PutKeymap(u"KoviraDazi-" + std::u16string(name) + u".xml");
  }

  // The location tags of the error reports shown so far.
  std::vector<std::string> ReportTags() const {
    std::vector<std::string> tags;
    for (const auto& box : boxes.shown) {
      // The marker ends with the opening quote, so the tag runs from there to the next quote:
      // "problem in module: 'fl-fnl0'" gives "fl-fnl0". A box without the marker gives "?", so it
      // still counts as a report.
      const std::u16string marker = u"problem in module: '";
      const auto at = box.prompt.find(marker);
      if (at == std::u16string::npos) {
        tags.push_back("?");
        continue;
      }
      const auto from = at + marker.size();
      tags.push_back(Utf16ToUtf8(box.prompt.substr(from, box.prompt.find(u'\'', from) - from)));
    }
    return tags;
  }

  // Every cell text, every hidden flag and the Show Upto selection.
  std::vector<std::u16string> Snapshot(const LfkManager& lfks) const {
    // The header row is included. Five rows of 12 columns give 5 * (1 + 12) + 1 = 66 strings, so
    // an added or removed row changes the snapshot too.
    std::vector<std::u16string> state;
    for (int r = 0; r < lfks.lfkGrid.Rows(); ++r) {
      state.push_back(lfks.lfkGrid.RowHidden(r) ? u"hidden" : u"shown");
      for (int c = 0; c < lfks.lfkGrid.Cols(); ++c) state.push_back(lfks.lfkGrid.TextMatrix(r, c));
    }
    state.push_back(u"upto " + lfks.ShowUptoText());
    return state;
  }

  std::vector<std::u16string> Column(const LfkManager& lfks, int col) const {
    std::vector<std::u16string> texts;
    // Row 0 is the header and is skipped, so element 0 belongs to row 1.
    for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) texts.push_back(lfks.lfkGrid.TextMatrix(r, col));
    return texts;
  }
  std::vector<std::u16string> Names(const LfkManager& lfks) const {
    std::vector<std::u16string> names;
    for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) names.push_back(lfks.LfkNameOfRow(r));
    return names;
  }
  std::vector<std::u16string> Items(const ui::ItemListControl& list) const {
    std::vector<std::u16string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
  }

  // Each fake is declared before the scope that installs it. Members are destroyed in reverse
  // order, so the scope ends while its fake still exists.
  MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
};

}  // namespace kovira::testing
