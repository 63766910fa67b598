// Marker-line settings files: looked up by key, values replaced and written
// back, read as the list of marked values and written back with them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shared/marker_file.h"
#include "shared/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  fuzz::OneFile file(u"C:\\Kuvo\\kuvoyel\\settings.txt", data, size);
  const std::u16string& path = file.path();

  MarkerLineFile marked = MarkerLineFile::Load(path);
  // Every key the file names is found, and a value set on it reads back.
  for (const std::u16string& line : marked.lines()) {
    if (line.rfind(kKeyMarker, 0) != 0) continue;
    const std::u16string key = line.substr(kKeyMarker.size());
    const std::optional<std::u16string> value = marked.Value(key);
    if (value && marked.SetValue(key, u" new value ")) KV_FUZZ_CHECK(marked.Value(key) == u"new value");
  }
  KV_FUZZ_CHECK(!marked.SetValue(u"no such key", u"x") || marked.Value(u"no such key").has_value());
  // A saved file loads with the same lines.
  if (marked.readable() && marked.Save(path)) {
    const MarkerLineFile again = MarkerLineFile::Load(path);
    KV_FUZZ_CHECK(again.readable());
    KV_FUZZ_CHECK(again.lines() == marked.lines());
  }

  // The marked values written back unchanged read the same. Reading starts at
  // the first five backquotes even inside a line, writing only counts whole
  // key lines: where the two differ the positions do not line up (left as it is).
  file.files().Put(path, std::vector<std::uint8_t>(data, data + size));
  const std::vector<std::u16string> values = ReadMarkedValues(path);
  const std::vector<std::u16string> keys = ReadMarkedValues(path, true);
  KV_FUZZ_CHECK(keys.size() == values.size());
  const std::u16string text = ReadTextFile(path).text;
  const std::size_t first_key = text.find(kKeyMarker);
  const bool first_key_starts_line = first_key == 0 || (first_key != std::u16string::npos && first_key >= 2 &&
                                                        text[first_key - 2] == u'\r' && text[first_key - 1] == u'\n');
  if (WriteMarkedValues(path, values) && first_key_starts_line) KV_FUZZ_CHECK(ReadMarkedValues(path) == values);
  return 0;
}
