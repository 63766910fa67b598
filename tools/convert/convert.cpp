// kovira-convert: see convert.h.
#include "convert.h"

#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "converter/conversion_table.h"
#include "converter/conversions.h"
#include "shared/code_points.h"
#include "shared/utf.h"
#include "table_source.h"

namespace kovira::convert {
namespace {

constexpr int kExitBad = 2;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::optional<int> EncodingIndex(const std::vector<std::u16string>& encodings, std::string_view name) {
  const std::u16string wanted = SameIgnoringCase(Utf8ToUtf16(name), u"UTF-8") ? u"Unicode" : Utf8ToUtf16(name);
  for (std::size_t i = 0; i < encodings.size(); ++i)
    if (SameIgnoringCase(encodings[i], wanted)) return static_cast<int>(i);
  return std::nullopt;
}

constexpr std::string_view kUsage =
    "usage: kovira-convert [--data DIR] --from NAME --to NAME [--decorative] [--old-form] [--vowel-signs] < in > out\n"
    "       kovira-convert [--data DIR] --list\n"
    "       kovira-convert --help\n"
    "\n"
    "Converts text between Unicode (UTF-8; \"UTF-8\" is another name for Unicode) and a legacy\n"
    "Tamil font encoding (one byte a character) with the converter's tables, as its plain-text\n"
    "conversion does. Encoding names as --list prints them, in any letter case.\n"
    "\n"
    "  --data DIR      the program's data tree (Kuvo) holding the encodings file\n"
    "  --from NAME     the encoding of the input\n"
    "  --to NAME       the encoding of the output\n"
    "  --decorative    legacy to Unicode: curly quotes where the font draws quotes\n"
    "  --old-form      Unicode to legacy: the old forms of ri and rii\n"
    "  --vowel-signs   convert the bare vowel signs too\n"
    "  --list          print the encoding names, one a line\n"
    "\n"
    "Exit status: 0 done, 2 a usage error, an unknown encoding, input that is not UTF-8 where\n"
    "Unicode is read, or a table or data file that cannot be read.\n";

struct Options {
  std::string dataDir;
  std::string from, to;
  bool decorative = false;
  bool oldForm = false;
  bool vowelSigns = false;
  bool help = false;
  bool list = false;
};

std::optional<Options> ParseArgs(const std::vector<std::string>& args, Options options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--list") {
      options.list = true;
    } else if (a == "--data" && hasValue) {
      options.dataDir = args[++i];
    } else if (a == "--from" && hasValue) {
      options.from = args[++i];
    } else if (a == "--to" && hasValue) {
      options.to = args[++i];
    } else if (a == "--decorative") {
      options.decorative = true;
    } else if (a == "--old-form") {
      options.oldForm = true;
    } else if (a == "--vowel-signs") {
      options.vowelSigns = true;
    } else {
      err << "kovira-convert: unknown argument " << a << "\n";
      return std::nullopt;
    }
  }
  if (!options.help && !options.list && (options.from.empty() || options.to.empty())) {
    err << kUsage;
    return std::nullopt;
  }
  return options;
}

// One conversion step through a table; nothing after a reported failure.
std::optional<std::u16string> Step(const std::string& tablesDir, int id, std::u16string text,
                                   converter::PlainDirection direction, std::u16string_view toName, bool vowelSigns,
                                   std::ostream& err) {
  auto table = ReadTable(tablesDir, id);
  if (!table) {
    err << "kovira-convert: cannot read the table " << id << " in " << tablesDir << "\n";
    return std::nullopt;
  }
  if (direction == converter::PlainDirection::kFromUnicode)
    *table = converter::WithQuotePlaceholderRules(*table, toName);
  try {
    return converter::ConvertPlainText(std::move(text), *table, direction, vowelSigns);
  } catch (const converter::TableError& e) {
    err << "kovira-convert: the table " << id << " is damaged: " << e.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace

std::u16string LegacyBytesToText(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const std::int32_t mapped = byte >= 0x80 && byte <= 0x9F ? Cp1252ByteToUnicode(byte) : 0;
    text.push_back(static_cast<char16_t>(mapped != 0 ? mapped : byte));
  }
  return text;
}

std::string TextToLegacyBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t c : text) {
    if (c <= 0xFF) {
      bytes.push_back(static_cast<char>(c));
    } else {
      const std::int32_t byte = UnicodeToCp1252Byte(c);
      bytes.push_back(byte != 0 ? static_cast<char>(byte) : '?');
    }
  }
  return bytes;
}

std::optional<std::vector<std::u16string>> ReadEncodings(const std::string& dataDir) {
  const auto bytes = ReadFile(dataDir + "/Tamil Fonts Converter/KoviraDazi-TamilFontEncodings.txt");
  if (!bytes) return std::nullopt;
  const auto text = TableTextFromSource(*bytes);
  if (!text) return std::nullopt;
  std::vector<std::u16string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text->find(u"\r\n", from)) != std::u16string::npos; from = at + 2)
    lines.push_back(text->substr(from, at - from));
  lines.push_back(text->substr(from));
  return lines;
}

std::optional<std::u16string> ReadTable(const std::string& tablesDir, int id) {
  const auto bytes = ReadFile(tablesDir + "/table-" + std::to_string(id) + ".txt");
  if (!bytes) return std::nullopt;
  return TableTextFromSource(*bytes);
}

int RunConvert(const std::vector<std::string>& args, const std::string& dataDir, const std::string& tablesDir,
               std::istream& in, std::ostream& out, std::ostream& err) {
  Options defaults;
  defaults.dataDir = dataDir;
  const auto options = ParseArgs(args, defaults, err);
  if (!options) return kExitBad;
  if (options->help) {
    out << kUsage;
    return out.flush() ? 0 : kExitBad;
  }
  const auto encodings = ReadEncodings(options->dataDir);
  if (!encodings) {
    err << "kovira-convert: cannot read the encodings file under " << options->dataDir << "\n";
    return kExitBad;
  }
  if (options->list) {
    for (const auto& name : *encodings) out << Utf16ToUtf8(name) << "\n";
    return out.flush() ? 0 : kExitBad;
  }
  const auto from = EncodingIndex(*encodings, options->from);
  const auto to = EncodingIndex(*encodings, options->to);
  for (const auto& [index, name] : {std::pair{from, options->from}, std::pair{to, options->to}}) {
    if (!index) {
      err << "kovira-convert: unknown encoding \"" << name << "\" (not in the encodings file)\n";
      return kExitBad;
    }
  }
  std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    err << "kovira-convert: cannot read the input\n";
    return kExitBad;
  }
  std::u16string text;
  if (*from == 0) {
    if (!IsWellFormedUtf8(input)) {
      err << "kovira-convert: the input is not well-formed UTF-8\n";
      return kExitBad;
    }
    // A byte-order mark says the text is UTF-8; it is no character of it.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(input).substr(0, kBom.size()) == kBom) input.erase(0, kBom.size());
    text = Utf8ToUtf16(input);
  } else {
    text = LegacyBytesToText(input);
    auto converted = Step(tablesDir, converter::ToUnicodeTableId(*from, !options->decorative), std::move(text),
                          converter::PlainDirection::kToUnicode, u"", options->vowelSigns, err);
    if (!converted) return kExitBad;
    text = std::move(*converted);
  }
  if (*to == 0) {
    out << Utf16ToUtf8(text);
  } else {
    auto converted = Step(tablesDir, converter::FromUnicodeTableId(*to, !options->oldForm), std::move(text),
                          converter::PlainDirection::kFromUnicode, (*encodings)[static_cast<std::size_t>(*to)],
                          options->vowelSigns, err);
    if (!converted) return kExitBad;
    out << TextToLegacyBytes(*converted);
  }
  out.flush();
  return out ? 0 : kExitBad;
}

}  // namespace kovira::convert
