// The LFK list files: "inps\Settings-Lfks-<kind>.txt" (one LFK per line
// "name hotkey", the count of LFKs in use last) and "inps\LangNames.txt", read
// by the hidden holder LfkManager together with the file names of the keymap
// folder. The input holds the list file, the language file and the folder's
// file names (UTF-8, one per line) separated by the bytes 00 FF 00; without
// them it is the list file alone, beside the installed language names and a
// few keymap files.
//
// A first load either fails with a report and leaves the grid empty, or gives
// a list that saved and read back has the same LFKs and hotkey digits. A
// reload that fails leaves the loaded grid exactly as it was. The key
// dispatcher's hotkey digits built from any such grid name rows of the grid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/engine_state.h"
#include "engine/testing/screen_simulator.h"
#include "fuzz_support.h"
#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "ui/form.h"

namespace kovira {
namespace {

constexpr std::u16string_view kLanguages =
    u"Tamil\r\nHindi\r\nSanskrit\r\nTelugu\r\nKannada\r\nMalayalam\r\nMarathi\r\nKonkani\r\nGujarati\r\n"
    u"Bengali\r\nPunjabi\r\nOriya\r\nAssamese\r\n";
constexpr std::u16string_view kKeymapFiles =
    u"KoviraDazi-Hindi-Unicode-PhoneticTransliteration.xml\nKoviraDazi-Hindi-Unicode-InScript.xml\n"
    u"KoviraDazi-Telugu-Unicode-PhoneticTransliteration.xml\nKoviraDazi-Tamil-TSCII-Phonetic.txt\n";
constexpr std::u16string_view kSoundList =
    u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-PhoneticTransliteration 2\r\n"
    u"Hindi-Unicode-InScript 3\r\n2";

struct Inputs {
  std::vector<std::uint8_t> list;
  std::vector<std::uint8_t> languages;
  std::u16string keymapFiles;
};

Inputs SplitInputs(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::SplitFiles(data, size, 3);
  Inputs inputs;
  inputs.list = parts[0];
  inputs.languages = parts.size() > 1 ? parts[1] : EncodeTextBytes(kLanguages, TextEncoding::kUtf16Le);
  inputs.keymapFiles =
      parts.size() > 2 ? Utf8ToUtf16(std::string(parts[2].begin(), parts[2].end())) : std::u16string(kKeymapFiles);
  return inputs;
}

// The program folder in memory: the two list files and the keymap folder.
class ProgramFiles {
 public:
  explicit ProgramFiles(const Inputs& inputs) {
    SetProgramFolder(u"C:\\Prog");
    files_.Put(LfkListFilePath(u"Finalized"), inputs.list);
    files_.Put(LangNamesFilePath(), inputs.languages);
    // The manager's window size: not under test here, but its absence is reported.
    files_.Put(AppDataFolder() + u"inps\\Settings-Lfks-Screen.txt",
               EncodeTextBytes(u"LFK window\r\n`````Last ScreenWidth\r\n15000\r\n`````Last ScreenHeight\r\n9000\r\n",
                               TextEncoding::kUtf16Le));
    for (const std::u16string& name : Split(inputs.keymapFiles, u"\n")) {
      if (name.empty() || name.find(u'\\') != std::u16string::npos) continue;
      files_.Put(KeymapFolder() + name, {'<', '/', '>'});
    }
  }
  void PutList(std::u16string_view kind, std::u16string_view text) {
    files_.Put(LfkListFilePath(kind), EncodeTextBytes(text, TextEncoding::kUtf16Le));
  }
  void PutListBytes(std::u16string_view kind, const std::vector<std::uint8_t>& bytes) {
    files_.Put(LfkListFilePath(kind), bytes);
  }

 private:
  testing::MemoryFileSystem files_;
  ScopedService<FileSystem> use_{files_};
};

// The grid's LFK rows: names and hotkey digits.
std::vector<std::u16string> ListedLfks(const LfkManager& lfks) {
  std::vector<std::u16string> rows;
  for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
    rows.push_back(lfks.LfkNameOfRow(r) + u" " + lfks.lfkGrid.TextMatrix(r, LfkManager::kHotkeyDigitColumn));
  }
  return rows;
}

// The LFK rows with their hidden flags and the Show Upto selection.
std::vector<std::u16string> Snapshot(const LfkManager& lfks) {
  std::vector<std::u16string> state = ListedLfks(lfks);
  for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
    if (lfks.lfkGrid.RowHidden(r)) state[static_cast<std::size_t>(r - 1)] += u" hidden";
  }
  state.push_back(u"upto " + lfks.ShowUptoText());
  return state;
}

void CheckHotkeyDigits(const LfkManager& lfks) {
  testing::ScreenSimulator screen;
  Engine engine(&screen);
  KeyHookState state;
  KeyDispatcher dispatcher(state, engine);
  dispatcher.BuildHotkeyDigitMap(LfkGridView(lfks), 0);
  for (int d = 1; d <= 9; ++d) {
    const int row = dispatcher.RowOfDigit(d);
    KV_FUZZ_CHECK(row >= 0 && row < lfks.lfkGrid.Rows());
  }
  KV_FUZZ_CHECK(dispatcher.LfkCount() >= 0);
}

// A first load of the input; a sound one saved and read back gives the same list.
void FirstLoadAndRoundTrip(const Inputs& inputs) {
  ui::FormRuntime::Get().Reset();
  ProgramFiles files(inputs);
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes(boxes);
  LfkManager& lfks = ui::TheForm<LfkManager>();
  CheckHotkeyDigits(lfks);
  if (!lfks.LfkListLoaded) {
    KV_FUZZ_CHECK(!boxes.shown.empty());
    KV_FUZZ_CHECK(lfks.lfkGrid.Rows() <= 1);
    return;
  }
  // A language file that cannot be read is reported; the list loads without its names.
  for (const auto& box : boxes.shown) KV_FUZZ_CHECK(box.prompt.find(u"LangNames.txt") != std::u16string::npos);
  KV_FUZZ_CHECK(lfks.showUptoCombo.ListCount() == lfks.lfkGrid.Rows() - 1);
  for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
    const int language = lfks.GetLfkLanguageIndex(r);
    KV_FUZZ_CHECK(language >= 0 && language < std::max(1, lfks.languageNamesList.ListCount()));
  }
  const std::vector<std::u16string> loaded = ListedLfks(lfks);
  const std::size_t reported = boxes.shown.size();
  lfks.SaveLfkList(u"Intermediate");
  lfks.ReloadLfkList(u"Intermediate");
  KV_FUZZ_CHECK(boxes.shown.size() == reported);
  KV_FUZZ_CHECK(ListedLfks(lfks) == loaded);
  ui::FormRuntime::Get().Reset();
}

// A reload of the input over a sound list: all of it, or the grid untouched.
void ReloadOverSoundList(const Inputs& inputs) {
  ui::FormRuntime::Get().Reset();
  Inputs sound = inputs;
  sound.keymapFiles = kKeymapFiles;
  ProgramFiles files(sound);
  files.PutList(u"Finalized", kSoundList);
  files.PutListBytes(u"Sorted", inputs.list);
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes(boxes);
  LfkManager& lfks = ui::TheForm<LfkManager>();
  KV_FUZZ_CHECK(lfks.LfkListLoaded);
  const std::vector<std::u16string> before = Snapshot(lfks);
  const std::size_t reported = boxes.shown.size();  // a broken language file is reported at load
  lfks.ReloadLfkList(u"Sorted");
  if (boxes.shown.size() != reported) KV_FUZZ_CHECK(Snapshot(lfks) == before);
  CheckHotkeyDigits(lfks);
  ui::FormRuntime::Get().Reset();
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  const Inputs inputs = SplitInputs(data, size);
  FirstLoadAndRoundTrip(inputs);
  ReloadOverSoundList(inputs);
  return 0;
}
