// The data file of a Tamil data-file LFK: read through the file system, all
// or nothing (a file that is not in order leaves what was loaded before), then
// letters and digits typed through the data-file scheme. The screen is always
// the text before the word followed by the word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/datafile/datafile_scheme.h"
#include "engine/datafile/datafile_tables.h"
#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "fuzz_options.h"
#include "fuzz_support.h"

namespace kovira {
namespace {

constexpr std::u16string_view kLfk = u"Tamil-FuzzGlyphs-PhoneticTransliteration";
constexpr std::u16string_view kKeys = u"amma appaa kaNNan thamizh sri naan nHaan ngnj ksha jeyam 1.5 Ma Mw x ";

bool SameTables(const DataFileTables& a, const DataFileTables& b) {
  return a.vowels == b.vowels && a.consonants == b.consonants && a.forms == b.forms && a.aytham == b.aytham &&
         a.sri == b.sri && a.om == b.om && a.digits == b.digits && a.numbers == b.numbers && a.signs == b.signs;
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  fuzz::UseDefaultOptions();
  fuzz::OneFile file(u"C:\\Kuvo\\KoviraDazi-Tamil-FuzzGlyphs-PhoneticTransliteration.txt", data, size);

  // The letters are all or nothing: a failed read leaves them as they were.
  // The special codes belong to the file read before and go whatever happens:
  // after a failed read only Space types itself.
  DataFileTables tables;
  SpecialCodeTable codes{};
  tables.aytham = u"\u0B83";
  codes[1] = 7;
  const DataFileTables before = tables;
  if (!LoadDataFile(file.path(), tables, codes).ok()) {
    KV_FUZZ_CHECK(SameTables(tables, before));
    SpecialCodeTable cleared{};
    cleared[32] = 32;
    KV_FUZZ_CHECK(codes == cleared);
  }

  testing::ScreenSimulator screen{u"before "};
  Engine engine(&screen);
  TamilDataFileScheme& scheme = RegisterDataFileScheme(engine);
  engine.SetCurrentLfkName(kLfk);
  engine.SelectDataFileScheme(0);
  if (!scheme.LoadDataFile(engine, file.path())) return 0;
  testing::Typist typist(engine);
  for (const char16_t key : kKeys) {
    const std::u16string kept =
        screen.Text().substr(0, screen.Text().size() - std::min(screen.Text().size(), engine.ComposedText().size()));
    if (key == u' ' || key == u'.' || (key >= u'0' && key <= u'9')) {
      typist.Type(std::u16string_view(&key, 1));
    } else {
      engine.TypeChar(key);
    }
    const std::u16string& text = screen.Text();
    const std::u16string& word = engine.ComposedText();
    KV_FUZZ_CHECK(screen.ErasedPastStart() == 0);
    KV_FUZZ_CHECK(text.compare(0, kept.size(), kept) == 0);
    KV_FUZZ_CHECK(text.size() >= word.size() && text.compare(text.size() - word.size(), word.size(), word) == 0);
  }
  return 0;
}
