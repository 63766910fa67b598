// kovira_scramble: turns the readable source of a rule table into the stored
// (scrambled) form that the program carries as a resource.
//
//   kovira_scramble --with-mark|--after-mark [--rules to-unicode|from-unicode] SOURCE.txt OUTPUT.bin
//
// With --rules the table must parse as the converter's rules of that
// direction; a rule that does not stops the build, naming its line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "converter/conversion_table.h"
#include "shared/resource_text.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "table_source.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kovira_scramble: %s\n", message.c_str());
  return 1;
}

// The rule at fault, as "SOURCE:LINE: what: the line", or nothing when every rule parses.
std::optional<std::string> BadRule(const std::u16string& table, bool unicodeSideIsTarget, const std::string& source) {
  try {
    const auto parsed = kovira::converter::ParseTable(table);
    kovira::converter::PlainLastRule(parsed, unicodeSideIsTarget, false);
    return std::nullopt;
  } catch (const kovira::converter::TableError& e) {
    const auto lines = kovira::SplitCrLf(table);
    const auto rule = static_cast<std::size_t>(e.Rule());
    const std::string text = rule < lines.size() ? kovira::Utf16ToUtf8(lines[rule]) : std::string{};
    return source + ":" + std::to_string(rule + 1) + ": " + kovira::Utf16ToUtf8(e.Description()) + ": \"" + text + "\"";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  constexpr const char* kUsage =
      "usage: kovira_scramble --with-mark|--after-mark [--rules to-unicode|from-unicode] SOURCE OUTPUT";
  if (args.size() != 3 && !(args.size() == 5 && args[1] == "--rules")) return Fail(kUsage);
  kovira::TableCounting counting;
  if (args[0] == "--with-mark") {
    counting = kovira::TableCounting::kWithMark;
  } else if (args[0] == "--after-mark") {
    counting = kovira::TableCounting::kAfterMark;
  } else {
    return Fail("the first argument must be --with-mark or --after-mark");
  }
  std::optional<bool> unicodeSideIsTarget;
  if (args.size() == 5) {
    if (args[2] != "to-unicode" && args[2] != "from-unicode") return Fail(kUsage);
    unicodeSideIsTarget = args[2] == "to-unicode";
  }
  const std::string& sourcePath = args[args.size() - 2];
  const std::string& outputPath = args.back();

  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) return Fail("cannot read " + sourcePath);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto table = kovira::TableTextFromSource(source);
  if (!table) return Fail(sourcePath + " is not well-formed UTF-8");
  if (unicodeSideIsTarget) {
    if (const auto bad = BadRule(*table, *unicodeSideIsTarget, sourcePath)) return Fail(*bad);
  }

  const auto stored = kovira::ScrambleTable(*table, counting);
  if (kovira::UnscrambleTable(stored, counting) != *table) return Fail("the scramble does not reverse");
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  out.close();
  if (!out) return Fail("cannot write " + outputPath);
  return 0;
}
