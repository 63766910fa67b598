#include "engine/datafile/datafile_tables.h"

#include <algorithm>
#include <string>
#include <stdexcept>

#include "shared/code_points.h"
#include "shared/data_folders.h"
#include "shared/msgbox.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira {
namespace {

// Line numbers of the layout.
constexpr int kLineAytham = 1;
constexpr int kLineVowels = 2;
constexpr int kLineConsonants = 3;
constexpr int kFirstFormLine = 4;
constexpr int kLastFormLine = 21;
constexpr int kLineSri = 22;
constexpr int kLineGrantha = 23;
constexpr int kFirstGranthaFormLine = 24;
constexpr int kLastGranthaFormLine = 29;
constexpr int kLineDigits = 30;
constexpr int kLineNumbers = 31;
constexpr int kLineSigns = 32;
constexpr int kLineOm = 33;
constexpr int kLineCodes = 34;
constexpr int kLineTypedChars = 37;
constexpr int kLineTypedFor = 38;
constexpr int kLineQuotes = 40;

// The line number reported when no line was read.
constexpr int kNoLineRead = 128;

constexpr char16_t kSpace = u' ';
constexpr int kApostrophe = 39;
constexpr int kDoubleQuote = 34;

// A line that is not in order; the loader reports the line being read.
struct NotInOrder : std::runtime_error {
  NotInOrder() : std::runtime_error("data line not in order") {}
};

std::vector<std::u16string> Tokens(std::u16string_view line) {
  std::vector<std::u16string> tokens;
  for (auto& piece : Split(line, u" ")) {
    std::u16string token = TrimSpaces(piece);
    if (!token.empty()) tokens.push_back(std::move(token));
  }
  return tokens;
}

// A token starting with "0" stands for no glyph.
std::u16string Glyph(const std::u16string& token) { return token.front() == u'0' ? std::u16string() : token; }

// Stores the tokens from first on; more tokens than the table holds are not in order.
template <std::size_t N>
void StoreGlyphs(const std::vector<std::u16string>& tokens, std::array<std::u16string, N>& table, std::size_t first) {
  if (tokens.size() > N - first) throw NotInOrder();
  for (std::size_t j = 0; j < tokens.size(); ++j) table[first + j] = Glyph(tokens[j]);
}

void StoreFirst(const std::vector<std::u16string>& tokens, std::u16string& glyph) {
  if (!tokens.empty()) glyph = Glyph(tokens.front());
}

// The grantha consonants 19..24 of line 23 (up to 6 tokens).
void StoreGrantha(const std::vector<std::u16string>& tokens, DataFileTables& t) {
  constexpr std::size_t kGranthaCount = kDataConsonantCount - kDataTamilConsonantCount;
  if (tokens.size() > kGranthaCount) throw NotInOrder();
  for (std::size_t j = 0; j < tokens.size(); ++j) t.consonants[kDataTamilConsonantCount + 1 + j] = Glyph(tokens[j]);
}

// The Windows-1252 code of a token's first character ("?" when it has none).
int AnsiCode(const std::u16string& token) {
  const char16_t c = token.front();
  if (c <= 0xFF) return c;
  const std::int32_t byte = UnicodeToCp1252Byte(c);
  return byte != 0 ? byte : '?';
}

void SetCode(SpecialCodeTable& codes, int typed, int code) {
  if (typed < 1 || typed >= static_cast<int>(codes.size())) throw NotInOrder();
  codes[static_cast<std::size_t>(typed)] = static_cast<std::uint8_t>(code);
}

bool IsNoneToken(const std::u16string& token) { return token.front() == u'0'; }

// Lines 37 and 38: typed characters and the characters typed for them.
void StoreTypedFor(const std::vector<std::u16string>& typed, const std::vector<std::u16string>& typed_for,
                   SpecialCodeTable& codes) {
  if (typed.size() < typed_for.size()) throw NotInOrder();
  for (std::size_t j = 0; j < typed_for.size(); ++j) {
    const std::u16string& to = typed_for[j];
    if (to == u"0") {
      // The digit zero is written "0 1": a lone "0" maps nothing.
      const bool zero = j + 1 < typed_for.size() && typed_for[j + 1] == u"1";
      if (zero) SetCode(codes, AnsiCode(typed[j]), '0');
      continue;
    }
    SetCode(codes, AnsiCode(typed[j]), AnsiCode(to));
  }
}

// Line 40: the apostrophe and the double quote take quote glyphs when they
// have no mapping of their own.
void StoreQuotes(const std::vector<std::u16string>& tokens, SpecialCodeTable& codes) {
  if (tokens.size() < 4) throw NotInOrder();
  auto given = [&](int i) { return !IsNoneToken(tokens[static_cast<std::size_t>(i)]); };
  auto code = [&](int i) { return AnsiCode(tokens[static_cast<std::size_t>(i)]); };
  if (codes[kApostrophe] == 0) {
    if (given(1)) {
      codes[kApostrophe] = static_cast<std::uint8_t>(code(1));
    } else if (given(0)) {
      codes[kApostrophe] = static_cast<std::uint8_t>(code(0));
    }
  }
  if (codes[kDoubleQuote] == 0) {
    if (given(3)) {
      codes[kDoubleQuote] = static_cast<std::uint8_t>(code(3));
    } else if (given(2)) {
      codes[kDoubleQuote] = static_cast<std::uint8_t>(code(2));
    } else if (given(0) && given(1)) {
      codes[kDoubleQuote] = static_cast<std::uint8_t>(code(0));
    }
  }
  if (codes[kApostrophe] == 0 && given(2) && given(3)) codes[kApostrophe] = static_cast<std::uint8_t>(code(2));
}

// Line 34 and, unless it is "all", lines 37, 38 and 40 (all read at line 34).
void StoreSpecialCodes(const std::vector<std::vector<std::u16string>>& lines, SpecialCodeTable& codes) {
  const auto& line34 = lines[kLineCodes - 1];
  if (!line34.empty() && line34.front() == u"all") {
    for (int c = 32; c <= 126; ++c) codes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    return;
  }
  if (lines.size() < static_cast<std::size_t>(kLineQuotes)) throw NotInOrder();
  StoreTypedFor(lines[kLineTypedChars - 1], lines[kLineTypedFor - 1], codes);
  StoreQuotes(lines[kLineQuotes - 1], codes);
}

void StoreLine(int n, const std::vector<std::vector<std::u16string>>& lines, DataFileTables& t,
               SpecialCodeTable& codes) {
  const auto& tokens = lines[static_cast<std::size_t>(n - 1)];
  if (n >= kFirstFormLine && n <= kLastFormLine) return StoreGlyphs(tokens, t.forms[n - kFirstFormLine + 1], 1);
  if (n >= kFirstGranthaFormLine && n <= kLastGranthaFormLine) {
    return StoreGlyphs(tokens, t.forms[n - kFirstGranthaFormLine + kDataTamilConsonantCount + 1], 1);
  }
  switch (n) {
    case kLineAytham:
      return StoreFirst(tokens, t.aytham);
    case kLineVowels:
      return StoreGlyphs(tokens, t.vowels, 1);
    case kLineConsonants:
      return StoreGlyphs(tokens, t.consonants, 1);
    case kLineSri:
      return StoreFirst(tokens, t.sri);
    case kLineGrantha:
      return StoreGrantha(tokens, t);
    case kLineDigits:
      return StoreGlyphs(tokens, t.digits, 0);
    case kLineNumbers:
      return StoreGlyphs(tokens, t.numbers, 0);
    case kLineSigns:
      return StoreGlyphs(tokens, t.signs, 0);
    case kLineOm:
      return StoreFirst(tokens, t.om);
    case kLineCodes:
      return StoreSpecialCodes(lines, codes);
    default:
      return;  // lines 35 and on are read with line 34
  }
}

// The same message, with the user group's address, ends every report of a
// file that is not in order.
std::u16string NotInOrderBody(std::u16string_view path) {
  return u"Dear User,\r\n\r\nThe data in the data file '" + std::u16string(path) +
         u"' is not in order. Hence, unable to process the data file.\r\n\r\n";
}

constexpr std::u16string_view kTypingWarning =
    u" so that it can be processed successfully. Otherwise, when you start typing, EITHER no characters will get "
    u"displayed OR some or all of the characters will get displayed incorrectly.";

// Bytes that were no text in the encoding the file was read in (a legacy
// file saved without conversion, a binary file) decode to U+FFFD or NUL.
bool LooksLikeText(std::u16string_view text) {
  return text.find(u'\uFFFD') == std::u16string_view::npos && text.find(u'\0') == std::u16string_view::npos;
}

// Nothing typed for any character but Space.
SpecialCodeTable ClearedSpecialCodes() {
  SpecialCodeTable codes{};
  codes[32] = 32;
  return codes;
}

DataFileLoad Failed(int line) { return DataFileLoad{DataFileLoad::Status::kFailed, line}; }

}  // namespace

std::u16string LfkDataFile(std::u16string_view lfk_name) {
  return KeymapFolder() + u"KoviraDazi-" + std::u16string(lfk_name) + u".txt";
}

std::vector<std::u16string> CompactLines(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> compact;
  for (const auto& line : lines) {
    std::u16string trimmed = TrimSpaces(line);
    if (!trimmed.empty()) compact.push_back(std::move(trimmed));
  }
  return compact;
}

DataFileLoad ParseDataFile(std::u16string_view text, DataFileTables& tables, SpecialCodeTable& codes) {
  // The codes of the LFK typed with until now belong to another encoding: they
  // go first, whether this file is in order or not.
  codes = ClearedSpecialCodes();
  if (!LooksLikeText(text)) return Failed(kNoLineRead);
  std::u16string blanked(text);
  std::replace(blanked.begin(), blanked.end(), u'\t', kSpace);
  const std::vector<std::u16string> lines = CompactLines(SplitCrLf(blanked));
  if (lines.empty()) return Failed(kNoLineRead);
  if (lines.size() == 1) return DataFileLoad{DataFileLoad::Status::kOneLine, 0};

  std::vector<std::vector<std::u16string>> tokens;
  tokens.reserve(lines.size());
  for (const auto& line : lines) tokens.push_back(Tokens(line));

  // Read into copies: a file that is not in order leaves the letters as they were.
  DataFileTables read = tables;
  SpecialCodeTable read_codes = ClearedSpecialCodes();
  int n = 0;
  try {
    for (n = 1; n <= static_cast<int>(tokens.size()); ++n) StoreLine(n, tokens, read, read_codes);
    // A file that ends before line 34 lacks letters: the missing lines would
    // leave the letters of the file read before.
    if (n <= kLineCodes) throw NotInOrder();
  } catch (const std::exception&) {
    return Failed(n);
  }
  tables = std::move(read);
  codes = read_codes;
  return {};
}

std::u16string DataFileOneLineText(std::u16string_view path) {
  return u"NOTE: The following is only an INFORMATIONAL message generated by 'Kovira+' (and not an error message "
         u"generated by your system)\r\n\r\n" +
         NotInOrderBody(path) +
         u"So, kindly check and ensure that the data in the abovementioned data file is in order in ALL respects" +
         std::u16string(kTypingWarning);
}

std::u16string DataFileNotInOrderText(std::u16string_view path, int line) {
  return u"NOTE: The following is only an INFORMATIONAL message generated by 'Kovira++' (and not an error message "
         u"generated by your system)\r\n\r\n" +
         NotInOrderBody(path) +
         u"So, kindly check and ensure that the data in the abovementioned data file is in order in all respects" +
         std::u16string(kTypingWarning) + u"\r\n\r\nFor help, kindly write to the Kovira++ user group (" +
         std::u16string(kUserGroupPage) + u")" + u". Mention this number - " + AsciiToUtf16(std::to_string(line));
}

DataFileLoad LoadDataFile(std::u16string_view path, DataFileTables& tables, SpecialCodeTable& codes) {
  const TextFileContent content = ReadTextFile(path);
  // An unreadable file is parsed as an empty one: reported with line 128.
  const DataFileLoad load = ParseDataFile(content.ok() ? std::u16string_view(content.text) : u"", tables, codes);
  if (load.status == DataFileLoad::Status::kOneLine) {
    UniMsgBox(DataFileOneLineText(path), kMsgOk | kMsgIconInformation);
  } else if (load.status == DataFileLoad::Status::kFailed) {
    UniMsgBox(DataFileNotInOrderText(path, load.failed_line), kMsgOk | kMsgIconInformation);
  }
  return load;
}

}  // namespace kovira
