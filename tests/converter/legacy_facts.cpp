// The legacy-encoding tests' shared facts and conversions: see legacy_facts.h.
#include "legacy_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "convert.h"
#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/code_points.h"
#include "shared/utf.h"

namespace kovira::convert::testing {

using converter::PlainDirection;

// Fact files under this folder are read whole, split into lines and then into tab-separated
// fields, with characters spelled as code points. An encoding's position in shipped.tsv becomes
// its index, and the table ids are computed from that index. The conversions in both directions
// fetch their tables through a cache shared by the whole process, and the batch forms join many
// texts so that one conversion call serves them all.
const std::string kFacts = std::string(KOVIRA_TABLES_DIR) + "/facts";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Empty parts in the middle are kept, but a separator at the end adds none: "a\n\nb\n" gives "a",
// "", "b", and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, at);) parts.push_back(part);
  return parts;
}

// Tokens without the U+ prefix are skipped. Each value must fit one UTF-16 unit, since the cast
// does not form surrogate pairs.
std::u16string CodePoints(const std::string& field) {
  std::u16string text;
  for (const std::string& cp : Split(field, ' '))
    if (cp.size() > 2 && cp.compare(0, 2, "U+") == 0)
      text.push_back(static_cast<char16_t>(std::stoi(cp.substr(2), nullptr, 16)));
  return text;
}

std::vector<FactRow> FactRows(const std::string& file) {
  std::vector<FactRow> rows;
  int number = 0;
  for (const std::string& line : Split(ReadAll(kFacts + "/" + file), '\n')) {
    // Counted before the skip, so blank and # lines keep the number equal to the 1-based line in
    // the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto fields = Split(line, '\t');
    // at() throws on a row with fewer than two fields, so a malformed row stops the test instead
    // of passing unnoticed.
    rows.push_back({CodePoints(fields.at(0)), CodePoints(fields.at(1)), number});
  }
  return rows;
}

std::vector<std::string> HeaderLines(const std::string& file, const std::string& beginning) {
  std::vector<std::string> out;
  for (const std::string& line : Split(ReadAll(kFacts + "/" + file), '\n'))
    if (line.compare(0, beginning.size(), beginning) == 0) out.push_back(line.substr(beginning.size()));
  return out;
}

std::vector<Shipped> ShippedEncodings() {
  std::vector<Shipped> out;
  int index = 1;
  for (const std::string& line : Split(ReadAll(kFacts + "/shipped.tsv"), '\n')) {
    const auto fields = Split(line, '\t');
    // The index is the line's position, counted from 1, and selects the tables, so reordering
    // lines would pair names with other tables. A blank line throws at fields.at(0).
    out.push_back({index++, fields.at(0), fields.at(1), Split(fields.at(2), ' ')});
  }
  return out;
}

void PrintTo(const Shipped& e, std::ostream* out) { *out << e.name; }

const Shipped& ShippedNamed(const std::string& name) {
  // Kept for the life of the process, so the returned reference stays valid.
  static const std::vector<Shipped> shipped = ShippedEncodings();
  const auto found = std::find_if(shipped.begin(), shipped.end(), [&](const Shipped& e) { return e.name == name; });
  if (found == shipped.end()) throw std::runtime_error("no shipped encoding " + name);
  return *found;
}

bool IsTamil(char16_t c) { return c >= 0x0B80 && c <= 0x0BFF; }
bool HasTamil(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsTamil); }

bool Drawn(std::u16string_view legacy) {
  // Units up to 0xFF pass directly; above that, a zero from the lookup counts as no byte. Empty
  // text passes.
  return std::all_of(legacy.begin(), legacy.end(), [](char16_t c) { return c <= 0xFF || UnicodeToCp1252Byte(c) != 0; });
}

std::u16string Table(int id) {
  static std::map<int, std::u16string> read;
  auto found = read.find(id);
  if (found == read.end()) found = read.emplace(id, ReadTable(KOVIRA_TABLES_DIR, id).value()).first;
  return found->second;
}

std::u16string ToUnicode(const Shipped& e, std::u16string legacy) {
  return converter::ConvertPlainText(std::move(legacy), Table(converter::ToUnicodeTableId(e.index, true)),
                                     PlainDirection::kToUnicode, true);
}

std::u16string FromUnicode(const Shipped& e, std::u16string text) {
  const auto table =
      converter::WithQuotePlaceholderRules(Table(converter::FromUnicodeTableId(e.index, true)), Utf8ToUtf16(e.name));
  return converter::ConvertPlainText(std::move(text), table, PlainDirection::kFromUnicode, true);
}

std::vector<std::u16string> EachLine(const std::vector<std::u16string>& texts,
                                     const std::function<std::u16string(std::u16string)>& convert) {
  std::u16string joined;
  // Every text gets its own line break, so an empty one still yields a line: "a" and "" become
  // "a\n\n" and split back into two. A text must not contain a line break itself.
  for (const auto& t : texts) joined += t + u"\n";
  std::vector<std::u16string> out;
  const std::u16string converted = convert(joined);
  std::size_t from = 0;
  for (std::size_t at; (at = converted.find(u'\n', from)) != std::u16string::npos; from = at + 1)
    out.push_back(converted.substr(from, at - from));
  EXPECT_EQ(out.size(), texts.size());
  // The expectation above does not stop the test, so the size is forced to match and callers can
  // index the result alongside their texts.
  out.resize(texts.size());
  return out;
}

std::vector<std::u16string> ToUnicodeEach(const Shipped& e, const std::vector<std::u16string>& legacy) {
  return EachLine(legacy, [&](std::u16string text) { return ToUnicode(e, std::move(text)); });
}
std::vector<std::u16string> FromUnicodeEach(const Shipped& e, const std::vector<std::u16string>& unicode) {
  return EachLine(unicode, [&](std::u16string text) { return FromUnicode(e, std::move(text)); });
}

std::vector<std::u16string> Syllables() {
  const std::u16string consonants = u"கஙசஞடணதநபமயரலவழளறன";
  std::vector<std::u16string> bases;
  for (const char16_t c : consonants) bases.emplace_back(1, c);
  // Wrapping the literal in a string keeps its terminating null out of the loop.
  for (const char16_t c : std::u16string(u"ஜஷஸஹ")) bases.emplace_back(1, c);
  bases.push_back(u"க்ஷ");
  std::vector<std::u16string> out;
  for (const auto& base : bases) {
    out.push_back(base);
    out.push_back(base + u"\u0BCD");
    for (const char16_t sign : std::u16string(u"\u0BBE\u0BBF\u0BC0\u0BC1\u0BC2\u0BC6\u0BC7\u0BC8\u0BCA\u0BCB\u0BCC"))
      out.push_back(base + sign);
  }
  for (const char16_t v : std::u16string(u"அஆஇஈஉஊஎஏஐஒஓஔஃ")) out.emplace_back(1, v);
  out.push_back(u"ஸ்ரீ");
  return out;
}

}  // namespace kovira::convert::testing
