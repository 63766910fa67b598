// Conversion tables and the plain-text conversion: a table that parses
// converts text to what its rules give applied one by one (sequential
// Replace All), in both directions, with and without the vowel-sign rules.
// The bytes of the input are read as characters of a small alphabet, so that
// sources overlap, repeat and find what earlier targets write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "fuzz_support.h"

namespace {

std::u16string AsText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char16_t kAlphabet[] = {u'a',      u'b',      u'c',      u' ',      u'\r',     u'\n',
                                           u'"',      u'\'',     u'\u0B95', u'\u0BCD', u'\u0BCA', u'\u0BBE',
                                           u'\uFF02', u'\u0227', u'\u2018', u'^'};
  std::u16string text;
  for (const std::uint8_t b : bytes) text.push_back(kAlphabet[b % std::size(kAlphabet)]);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira::converter;
  const auto parts = kovira::fuzz::SplitFiles(data, size, 2);
  const std::u16string tableText = AsText(parts[0]);
  const std::u16string text = parts.size() > 1 ? AsText(parts[1]) : u"abc\u0B95\u0BCD";
  ParsedTable table;
  try {
    table = ParseTable(tableText);
  } catch (const TableError&) {
    return 0;
  }
  for (const PlainDirection direction : {PlainDirection::kToUnicode, PlainDirection::kFromUnicode}) {
    for (const bool vowelSigns : {false, true}) {
      std::int32_t last = 0;
      try {
        last = PlainLastRule(table, direction == PlainDirection::kToUnicode, vowelSigns);
      } catch (const TableError&) {
        continue;  // an empty target before the vowel signs: the conversion refuses it too
      }
      std::u16string expected = text;
      for (std::int32_t i = 0; i <= last; ++i) ReplaceEvery(expected, table.sources[i], table.targets[i]);
      KV_FUZZ_CHECK(ConvertPlainText(text, tableText, direction, vowelSigns) == expected);
    }
  }
  return 0;
}
