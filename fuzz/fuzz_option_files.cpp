// The option files: "inis\kv-settings.ini" (INI keys with whole numbers),
// "inis\kv-setkeys.txt" (one preference per line) and "inis\kv-settings-2.ini"
// (ticks "name = number"), read by the two option holders with the program's
// own file services. The input holds the three files separated by the bytes
// 00 FF 00; an input without them is each of the three files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shared/options/option_holders.h"
#include "shared/options/option_text.h"
#include "shared/text_file.h"

namespace kovira {
namespace {

constexpr std::u16string_view kFolder = u"C:\\Kuvo\\kuvoyel\\";
void CheckTextHelpers(std::u16string_view text) {
  const std::vector<std::u16string> lines = options::SplitAtCrLf(text);
  KV_FUZZ_CHECK(text.empty() == lines.empty());
  for (const std::u16string& line : lines) {
    KV_FUZZ_CHECK(line.find(u"\r\n") == std::u16string::npos);
    if (const auto n = options::ParseWholeNumber(line, -5, 5)) KV_FUZZ_CHECK(*n >= -5 && *n <= 5);
    options::ParseWholeNumber(line, INT32_MIN, INT32_MAX);
    options::ParseWholeNumber16(line);
    const std::size_t eq = line.find(u'=');
    if (eq != std::u16string::npos) {
      // The first line of that name gives its value; this line's value when it is the first.
      const auto value = options::FindIniValue(text, std::u16string_view(line).substr(0, eq));
      KV_FUZZ_CHECK(value.has_value());
    }
  }
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  auto parts = fuzz::SplitFiles(data, size, 3);
  while (parts.size() < 3) parts.push_back(parts.front());
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  const std::u16string_view names[] = {kOptionsIniFile, kPreferenceKeysFile, kPreferencesIniFile};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::u16string path = std::u16string(kFolder) + std::u16string(names[i]);
    files.Put(path, parts[i]);
    CheckTextHelpers(ReadTextFile(path).text);
  }

  OptionHolders holders;
  const OptionFileServices services = ProgramOptionFileServices();
  holders.kvset.Load(kFolder, services);
  holders.kvset2.Load(kFolder, services);
  for (std::int16_t index = -1; index <= 2; ++index) {
    const std::int16_t value = holders.kvset.GetSettingsCheckValue(index);
    KV_FUZZ_CHECK(value >= 0 && value <= 2);
  }
  KV_FUZZ_CHECK(holders.kvset2.Items().size() == holders.kvset2.SetKeyNames().size());
  for (const auto& item : holders.kvset2.Items()) {
    const std::int32_t selected = holders.kvset2.IsSettingsListItemSelected(item.text);
    KV_FUZZ_CHECK(selected == 0 || selected == 1);
  }
  return 0;
}
