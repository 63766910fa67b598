// kovira-convert: see convert.h.
#include "convert.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <fstream>
#include <iomanip>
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

constexpr int kExitUndrawable = 1;
constexpr int kExitBad = 2;

// Binary mode keeps CR LF pairs and control bytes as they are in the file. A file that cannot be
// opened gives nullopt, an empty one an empty string.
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

// The result is the name's position in the encodings file, which RunConvert passes on to pick the
// tables and where 0 stands for Unicode. "utf-8" is turned into "Unicode" before the search, so it
// needs no line of its own there; of two equal names the first wins.
std::optional<int> EncodingIndex(const std::vector<std::u16string>& encodings, std::string_view name) {
  const std::u16string wanted = SameIgnoringCase(Utf8ToUtf16(name), u"UTF-8") ? u"Unicode" : Utf8ToUtf16(name);
  for (std::size_t i = 0; i < encodings.size(); ++i)
    if (SameIgnoringCase(encodings[i], wanted)) return static_cast<int>(i);
  return std::nullopt;
}

constexpr std::string_view kUsage =
    "usage: kovira-convert [--data DIR] --from NAME --to NAME [--decorative] [--old-form] [--vowel-signs]\n"
    "                      [--substitute] < in > out\n"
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
    "  --substitute    write for each character the target encoding cannot draw one that it\n"
    "                  draws and reads back as itself: \"?\" (Dinakaran and Amudham draw it at \">\",\n"
    "                  Murasoli and Webulagam at 0x98), or \"*\" in Tamil Aiswarya, which draws no \"?\"\n"
    "                  (its \"?\" byte is \u0B9F\u0BC2)\n"
    "  --list          print the encoding names, one a line\n"
    "\n"
    "A character the target encoding cannot draw (a letter its font has no glyphs for, another\n"
    "script, a Latin letter, digit or sign whose byte its font draws as something else, as\n"
    "Bamini draws \"a\" as \u0BAF) is an error: their count and the first one's place go to\n"
    "standard error, nothing to standard output, unless --substitute is given.\n"
    "\n"
    "Exit status: 0 done, 1 characters the target cannot draw (without --substitute), 2 a usage\n"
    "error, an unknown encoding, input that is not UTF-8 where Unicode is read, a table or data\n"
    "file that cannot be read, or output that cannot be written (a full disk; said on standard error).\n";

struct Options {
  std::string dataDir;
  std::string from, to;
  bool decorative = false;
  bool oldForm = false;
  bool vowelSigns = false;
  bool substitute = false;
  bool help = false;
  bool list = false;
};

// The options come in holding the defaults and go out with the arguments laid over them; a
// repeated option overwrites the earlier value.
std::optional<Options> ParseArgs(const std::vector<std::string>& args, Options options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A value option that is the last argument has no value to take, so it falls through to the
    // unknown-argument branch. A value is taken as it stands, even if it begins with "--".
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
    } else if (a == "--substitute") {
      options.substitute = true;
    } else {
      err << "kovira-convert: unknown argument " << a << "\n";
      return std::nullopt;
    }
  }
  // Help and the list need no encodings. An empty name counts as one not given.
  if (!options.help && !options.list && (options.from.empty() || options.to.empty())) {
    err << kUsage;
    return std::nullopt;
  }
  return options;
}

// The tables of one conversion, read once: legacy to Unicode, Unicode to
// legacy, or both (legacy to legacy).
struct Conversion {
  std::optional<converter::PlainTextConversion> toUnicode, fromUnicode;
  std::optional<DrawnOtherwise> drawnOtherwise;  // by the target's font

  // The order matters: marking looks characters up by their Unicode value, so it must come after
  // toUnicode and before fromUnicode, whose output reuses the same values as font bytes. With
  // neither table set (Unicode to Unicode) the text passes unchanged.
  void Run(std::u16string& text) {
    if (toUnicode) toUnicode->Apply(text);
    if (drawnOtherwise) drawnOtherwise->Mark(text);
    if (fromUnicode) fromUnicode->Apply(text);
  }
  std::u16string Run(std::u16string_view text) {
    std::u16string converted(text);
    Run(converted);
    return converted;
  }
  // A line feed ends a piece that converts on its own.
  bool ConvertsLineByLine() const {
    // A rule that looks for a line feed could match across a cut and would be missed if the input
    // were split there. Marking goes character by character, so it has no say in this.
    return !(toUnicode && toUnicode->LooksFor(u'\n')) && !(fromUnicode && fromUnicode->LooksFor(u'\n'));
  }
};

std::optional<std::u16string> LoadTable(const std::string& tablesDir, int id, std::ostream& err) {
  auto table = ReadTable(tablesDir, id);
  if (!table) err << "kovira-convert: cannot read the table " << id << " in " << tablesDir << "\n";
  return table;
}

// The index must lie within the text. An unpaired surrogate, or a high one at the very end, gives
// false and is then handled as one character by itself.
bool IsHighSurrogatePair(std::u16string_view text, std::size_t i) {
  return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

// Values up to 0xFF are written as the byte of the same value, so they pass without a lookup.
// Above that the code page decides, with 0 meaning no byte: U+20AC has one (0x80), U+0B95 has
// none.
bool HasByte(char16_t c) { return c <= 0xFF || UnicodeToCp1252Byte(c) != 0; }

// The characters the code page has no byte for (a surrogate pair is one).
std::size_t CountWithoutByte(std::u16string_view text) {
  // For "a", a surrogate pair and U+0B95 the count is 2: the pair steps over its second half and
  // adds one, "a" is skipped, and the Tamil letter adds one.
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogatePair(text, i))
      ++i;
    else if (HasByte(text[i]))
      continue;
    ++count;
  }
  return count;
}

// Where the first character the target cannot draw comes from in the input:
// the line, and the shortest beginning of it whose conversion holds one (its
// last character is the one), in characters counted from 1.
struct Place {
  std::size_t line = 1, column = 1;
  std::u16string character;  // one character (a surrogate pair for one beyond U+FFFF)
};

// Entry k is the index just after character k, so a prefix cut there does not split a pair: "a", a
// surrogate pair and "b" give 1, 3, 4.
std::vector<std::size_t> CharacterEnds(std::u16string_view line) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (IsHighSurrogatePair(line, i)) ++i;
    ends.push_back(i + 1);
  }
  return ends;
}

// Expects a text whose conversion holds an undrawable character, and converts each line afresh
// without its line feed until one shows it. The last line is taken without regard to its count,
// which ends the loop.
Place FirstUndrawable(std::u16string_view text, Conversion& conversion) {
  Place place;
  std::size_t from = 0;
  for (;; ++place.line) {
    const std::size_t at = text.find(u'\n', from);
    const std::u16string_view line = text.substr(from, at == std::u16string_view::npos ? at : at - from);
    if (CountWithoutByte(conversion.Run(line)) > 0 || at == std::u16string_view::npos) {
      const std::vector<std::size_t> ends = CharacterEnds(line);
      std::size_t low = 0, high = ends.empty() ? 0 : ends.size() - 1;  // the answer is in [low, high]
      // Halving needs about 10 conversions for a line of 1000 characters instead of up to 1000. It
      // relies on a longer beginning still holding what a shorter one held. With four characters
      // and the third undrawable: mid 1 is clean, so low becomes 2; mid 2 holds it, so high
      // becomes 2; the column is 3.
      while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (CountWithoutByte(conversion.Run(line.substr(0, ends[mid]))) > 0)
          high = mid;
        else
          low = mid + 1;
      }
      // An empty last line has no character to name: the place keeps column 1 and an empty
      // character, which Named prints as nothing.
      if (ends.empty()) return place;
      place.column = low + 1;
      // The character starts where the one before it ended, so a surrogate pair is taken with both
      // halves.
      const std::size_t begin = low == 0 ? 0 : ends[low - 1];
      place.character = line.substr(begin, ends[low] - begin);
      return place;
    }
    from = at + 1;
  }
}

// Where a malformed UTF-8 sequence begins in the input: its line, and its
// first byte's place in that line, both counted from 1 (a line ends after its
// line feed, so a CR LF line's CR is its own).
struct BytePlace {
  std::size_t line = 1, byte = 1;
};

BytePlace PlaceOfByte(std::string_view piece, std::size_t offset) {
  const std::string_view before = piece.substr(0, offset);
  const std::size_t lastFeed = before.rfind('\n');
  const std::size_t lineStart = lastFeed == std::string_view::npos ? 0 : lastFeed + 1;
  return {static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1, offset - lineStart + 1};
}

// "0xFF"
std::string ByteNamed(char byte) {
  // The cast through unsigned char stops a negative char from widening to 0xFFFFFFFF; the one to
  // unsigned makes the stream print a number and not a character.
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
      << static_cast<unsigned>(static_cast<unsigned char>(byte));
  return out.str();
}

// "U+0B99 ங"
std::string Named(std::u16string_view character) {
  if (character.empty()) return "";
  // A pair is joined to its code point first. The width of 4 is a minimum, so values beyond U+FFFF
  // print with all their digits.
  const std::int32_t c = character.size() == 2 ? SurrogatePairToCodePoint(character[0], character[1]) : character[0];
  std::ostringstream out;
  out << "U+" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << c << " " << Utf16ToUtf8(character);
  return out.str();
}

// "Unicode (or UTF-8), TSCII, TAM, ..."
std::string NameList(const std::vector<std::u16string>& encodings) {
  std::string out;
  for (std::size_t i = 0; i < encodings.size(); ++i)
    out += (i ? ", " : "") + Utf16ToUtf8(encodings[i]) + (i == 0 ? " (or UTF-8)" : "");
  return out;
}

// The input in pieces read a block at a time: each piece is all that was
// read up to its last line feed where the conversion may be cut after line
// feeds, else the whole input.
class InputPieces {
 public:
  InputPieces(std::istream& in, bool byLines) : in_(in), byLines_(byLines) {}

  // The next piece, valid until the next call; false at the end.
  bool Next(std::string_view& piece) {
    first_ = !started_;
    started_ = true;
    // Drops the piece handed out last time, which is why its view ends here. What followed its
    // last line feed stays and begins the next piece.
    buffer_.erase(0, handedOut_);
    handedOut_ = 0;
    // Reads on until there is something to hand out, so a line longer than a block grows the
    // buffer over several reads. If a block ends after "ab\ncd", the cut is 3 and "cd" waits for
    // more input. At the end the rest goes out even without a line feed; empty input gives false
    // at once.
    for (;;) {
      if (!ended_) Read();
      const std::size_t cut = ended_ ? buffer_.size() : byLines_ ? buffer_.rfind('\n') + 1 : 0;  // npos + 1 is 0
      if (cut > 0) {
        piece = std::string_view(buffer_).substr(0, cut);
        handedOut_ = cut;
        return true;
      }
      if (ended_) return false;
    }
  }
  bool IsFirst() const { return first_; }
  // Asks for bad() because the short read at a normal end also sets the fail bit.
  bool Failed() const { return in_.bad(); }

 private:
  void Read() {
    // The buffer is enlarged for a whole block and then trimmed to the bytes that arrived.
    const std::size_t before = buffer_.size();
    buffer_.resize(before + kPieceBytes);
    in_.read(buffer_.data() + before, static_cast<std::streamsize>(kPieceBytes));
    buffer_.resize(before + static_cast<std::size_t>(in_.gcount()));
    // True after a short read, whether the input ended or broke; Failed tells the two apart. Input
    // that exactly fills its last block needs one more read, of no bytes, to get here.
    ended_ = !in_;
  }

  std::istream& in_;
  const bool byLines_;
  std::string buffer_;
  std::size_t handedOut_ = 0;
  bool ended_ = false;
  bool started_ = false;
  bool first_ = false;
};

// Writes bytes to out and flushes it: 0, or exit 2, said on err, when they
// did not all reach its file (a full disk, a closed pipe).
int WriteAll(std::ostream& out, const std::vector<std::string_view>& parts, std::ostream& err) {
  // Cleared so that an old error is not given as the reason for this one.
  errno = 0;
  for (const std::string_view bytes : parts) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush brings out failures that buffering would hide until after the exit status is chosen.
  // It also runs when there are no parts.
  if (out && out.flush()) return 0;
  // Kept before anything is written to err, since that may change errno.
  const int error = errno;
  err << "kovira-convert: cannot write the output";
  if (error != 0) err << ": " << std::strerror(error);
  err << "\n";
  return kExitBad;
}
int WriteAll(std::ostream& out, std::string_view bytes, std::ostream& err) {
  return WriteAll(out, std::vector<std::string_view>{bytes}, err);
}

// Output kept until the input has all been converted, in blocks that stay
// where they are as it grows (a string doubling would copy what it holds).
class HeldOutput {
 public:
  void Append(std::string_view bytes) {
    // A new block is opened when the bytes do not fit in the room left, so the append below does
    // not reallocate and the bytes lie in one block. Bytes longer than a block get a block of
    // their own size.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes.size()) {
      blocks_.emplace_back();
      blocks_.back().reserve(std::max(bytes.size(), kBlockBytes));
    }
    blocks_.back().append(bytes);
  }
  void Clear() { blocks_.clear(); }
  // The views point into the blocks, so they hold until the next Append or Clear.
  std::vector<std::string_view> Parts() const { return {blocks_.begin(), blocks_.end()}; }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  std::vector<std::string> blocks_;
};

}  // namespace

void LegacyBytesToText(std::string_view bytes, std::u16string& text) {
  // Built at the first call. Bytes 0x80 to 0x9F take their code page character where there is one
  // (0x80 becomes U+20AC); the others keep their own value. AppendLegacyBytes maps each back to
  // its byte, so text that no rule touches comes through unchanged.
  static const std::array<char16_t, 256> kCharacters = [] {
    std::array<char16_t, 256> characters{};
    for (std::int32_t byte = 0; byte < 256; ++byte) {
      const std::int32_t mapped = byte >= 0x80 && byte <= 0x9F ? Cp1252ByteToUnicode(byte) : 0;
      characters[static_cast<std::size_t>(byte)] = static_cast<char16_t>(mapped != 0 ? mapped : byte);
    }
    return characters;
  }();
  // One character for each byte. A caller that passes the same string again reuses its memory.
  text.resize(bytes.size());
  std::transform(bytes.begin(), bytes.end(), text.begin(),
                 [](char c) { return kCharacters[static_cast<unsigned char>(c)]; });
}

std::u16string LegacyBytesToText(std::string_view bytes) {
  std::u16string text;
  LegacyBytesToText(bytes, text);
  return text;
}

std::size_t AppendLegacyBytes(std::u16string_view text, std::string& bytes, std::string_view substitute) {
  std::size_t missing = 0;
  const std::size_t before = bytes.size();
  // Room for one byte per UTF-16 unit, enough unless the substitute is longer than one byte.
  // Writing goes through a pointer into this room.
  bytes.resize(before + text.size());
  char* to = bytes.data() + before;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c <= 0xFF) {
      *to++ = static_cast<char>(c);
      continue;
    }
    const std::int32_t byte = IsHighSurrogatePair(text, i) ? 0 : UnicodeToCp1252Byte(c);
    // Must follow the lookup above, which still needs the pair's first index. Skipping the second
    // half keeps the pair from counting twice.
    if (IsHighSurrogatePair(text, i)) ++i;  // one character, beyond the code page
    if (byte != 0) {
      *to++ = static_cast<char>(byte);
      continue;
    }
    ++missing;
    if (substitute.size() > 1) {  // room for it
      // Growing may move the buffer, so the write position is kept as an offset and turned back
      // into a pointer afterwards.
      const std::size_t at = static_cast<std::size_t>(to - bytes.data());
      bytes.resize(bytes.size() + substitute.size() - 1);
      to = bytes.data() + at;
    }
    to = std::copy(substitute.begin(), substitute.end(), to);
  }
  // Cuts off the room not used: a pair takes two units but one substitute, and an empty substitute
  // writes nothing.
  bytes.resize(static_cast<std::size_t>(to - bytes.data()));
  return missing;
}

DrawnOtherwise::DrawnOtherwise(std::u16string_view decorativeToUnicodeTable, std::u16string_view fromUnicodeTable)
    : drawnOtherwise_(0x10000, false) {
  // A rule that turns a character into something else shows that the font draws another glyph at
  // its byte. If a font draws "a" as a Tamil letter, the rule's source "a" gets flagged. The table
  // has a flag for each UTF-16 value, so Mark can index it with any character.
  const converter::ParsedTable read = converter::ParseTable(decorativeToUnicodeTable);
  for (std::size_t i = 0; i < read.sources.size(); ++i) {
    // A rule from a text to itself says the font draws it as it is.
    if (read.sources[i] == read.targets[i]) continue;
    for (const char16_t c : read.sources[i])
      if (HasByte(c)) drawnOtherwise_[c] = true;
  }
  // Punctuation the font draws elsewhere is written where it draws it.
  for (const std::u16string& source : converter::ParseTable(fromUnicodeTable).sources)
    if (source.size() == 1) drawnOtherwise_[source[0]] = false;
}

// Replaces one unit by one unit, so the length of the text and the positions in it stay the same.
void DrawnOtherwise::Mark(std::u16string& text) const {
  for (char16_t& c : text)
    if (drawnOtherwise_[c]) c = kNotDrawnMark;
}

// Tries the candidates in their order and takes the first that has bytes in the target and reads
// back as itself. The character and its bytes are both returned because they can differ: the
// message shows the one, the output gets the other.
std::optional<Substitute> SubstituteFor(std::u16string_view toUnicodeTable, std::u16string_view fromUnicodeTable) {
  for (const char16_t c : kSubstitutes) {
    const std::u16string text(1, c);
    const std::u16string legacy =
        converter::ConvertPlainText(text, fromUnicodeTable, converter::PlainDirection::kFromUnicode, true);
    if (CountWithoutByte(legacy) > 0) continue;
    if (converter::ConvertPlainText(legacy, toUnicodeTable, converter::PlainDirection::kToUnicode, true) == text)
      return Substitute{c, TextToLegacyBytes(legacy)};
  }
  return std::nullopt;
}

std::string TextToLegacyBytes(std::u16string_view text) {
  std::string bytes;
  AppendLegacyBytes(text, bytes);
  return bytes;
}

std::optional<std::vector<std::u16string>> ReadEncodings(const std::string& dataDir) {
  const auto bytes = ReadFile(dataDir + "/Tamil Fonts Converter/KoviraDazi-TamilFontEncodings.txt");
  if (!bytes) return std::nullopt;
  const auto text = TableTextFromSource(*bytes);
  if (!text) return std::nullopt;
  std::vector<std::u16string> lines;
  std::size_t from = 0;
  // Splits at CR LF and keeps empty lines, because a name's position is its encoding's number. The
  // text after the last CR LF is added below: "A", CR LF, "B" gives two names.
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

// Settles arguments, encodings and tables before it reads any input, so an error in those leaves
// the output untouched. Then each piece is decoded, converted in place and encoded, and is either
// written at once or held until the whole input has proved good.
int RunConvert(const std::vector<std::string>& args, const std::string& dataDir, const std::string& tablesDir,
               std::istream& in, std::ostream& out, std::ostream& err) {
  Options defaults;
  defaults.dataDir = dataDir;
  const auto options = ParseArgs(args, defaults, err);
  if (!options) return kExitBad;
  // Answered before the encodings file is read, so help works without a data tree.
  if (options->help) {
    return WriteAll(out, kUsage, err);
  }
  const auto encodings = ReadEncodings(options->dataDir);
  if (!encodings) {
    err << "kovira-convert: cannot read the encodings file under " << options->dataDir << "\n";
    return kExitBad;
  }
  if (options->list) {
    std::string names;
    for (const auto& name : *encodings) names += Utf16ToUtf8(name) + "\n";
    return WriteAll(out, names, err);
  }
  const auto from = EncodingIndex(*encodings, options->from);
  const auto to = EncodingIndex(*encodings, options->to);
  // The input's name is checked first; when both are unknown only that one is reported.
  for (const auto& [index, name] : {std::pair{from, options->from}, std::pair{to, options->to}}) {
    if (!index) {
      err << "kovira-convert: unknown encoding \"" << name << "\"; the encodings are " << NameList(*encodings) << "\n";
      return kExitBad;
    }
  }
  std::optional<std::u16string> toUnicodeTable, fromUnicodeTable;
  if (*from != 0) {
    toUnicodeTable = LoadTable(tablesDir, converter::ToUnicodeTableId(*from, !options->decorative), err);
    if (!toUnicodeTable) return kExitBad;
  }
  // Stays in force when the target is Unicode or none of the candidates can be drawn.
  Substitute substitute{u'?', "?"};
  Conversion conversion;
  try {
    if (*to != 0) {
      fromUnicodeTable = LoadTable(tablesDir, converter::FromUnicodeTableId(*to, !options->oldForm), err);
      // The target's own table to Unicode is read in two forms: this one checks that a substitute
      // reads back, the next, the form --decorative selects for input, tells what the font draws.
      const auto targetRead = LoadTable(tablesDir, converter::ToUnicodeTableId(*to, true), err);
      const auto targetGlyphs = LoadTable(tablesDir, converter::ToUnicodeTableId(*to, false), err);
      // Tested after all three loads, so each table that cannot be read gets its own message.
      if (!fromUnicodeTable || !targetRead || !targetGlyphs) return kExitBad;
      *fromUnicodeTable =
          converter::WithQuotePlaceholderRules(*fromUnicodeTable, (*encodings)[static_cast<std::size_t>(*to)]);
      // Uses the table with the placeholder rules already added, the same one the conversion runs
      // with, so the test and the real output agree.
      substitute = SubstituteFor(*targetRead, *fromUnicodeTable).value_or(substitute);
      conversion.drawnOtherwise.emplace(*targetGlyphs, *fromUnicodeTable);
    }
    using converter::PlainDirection;
    if (toUnicodeTable) conversion.toUnicode.emplace(*toUnicodeTable, PlainDirection::kToUnicode, options->vowelSigns);
    if (fromUnicodeTable)
      conversion.fromUnicode.emplace(*fromUnicodeTable, PlainDirection::kFromUnicode, options->vowelSigns);
  } catch (const converter::TableError& e) {
    err << "kovira-convert: a table is damaged: " << e.what() << "\n";
    return kExitBad;
  }
  const bool fromUnicode = *from == 0;
  // Legacy to Unicode cannot fail once begun: its output goes as it is made.
  // Other output waits for the end of the input, which may turn out to be
  // malformed or to hold what the target cannot draw.
  const bool outputAsMade = !fromUnicode && *to == 0;
  // Cutting after line feeds cannot split a character of well-formed UTF-8, whose longer sequences
  // hold no byte 0x0A.
  InputPieces pieces(in, conversion.ConvertsLineByLine());
  std::string output;  // of a piece
  HeldOutput held;
  std::u16string text;
  std::size_t missing = 0;
  std::size_t linesBefore = 0;  // of the pieces before this one
  Place firstUndrawable;
  for (std::string_view piece; pieces.Next(piece);) {
    if (fromUnicode) {
      // A byte-order mark says the text is UTF-8; it is no character of it.
      constexpr std::string_view kBom = "\xEF\xBB\xBF";
      // The mark is taken off the piece, but an editor counting bytes sees it: a bad byte right
      // after it is reported as byte 4, not 1.
      std::size_t markBytes = 0;  // still counted in the first line's bytes
      if (pieces.IsFirst() && piece.substr(0, kBom.size()) == kBom) {
        piece.remove_prefix(kBom.size());
        markBytes = kBom.size();
      }
      // Returns before anything is written, as text read from Unicode is held to the end.
      if (!Utf8ToUtf16(piece, text)) {
        const std::size_t offset = FirstMalformedUtf8(piece).value_or(0);
        BytePlace place = PlaceOfByte(piece, offset);
        if (place.line == 1) place.byte += markBytes;
        err << "kovira-convert: the input is not well-formed UTF-8; the first malformed sequence at line "
            << linesBefore + place.line << ", byte " << place.byte << " (" << ByteNamed(piece[offset]) << ")\n";
        return kExitBad;
      }
    } else {
      LegacyBytesToText(piece, text);
    }
    conversion.Run(text);
    if (*to == 0) {
      AppendUtf16AsUtf8(text, output);
    } else if (const std::size_t undrawable = AppendLegacyBytes(text, output, substitute.bytes); undrawable > 0) {
      if (missing == 0) {
        // The piece is decoded again because text has already been converted in place. This is
        // done once, for the first piece with an undrawable character; later pieces add to the
        // count alone.
        firstUndrawable = FirstUndrawable(fromUnicode ? Utf8ToUtf16(piece) : LegacyBytesToText(piece), conversion);
        firstUndrawable.line += linesBefore;
      }
      missing += undrawable;
    }
    // Counts the input's line feeds, not the converted text's, since the reported places are in
    // the input.
    linesBefore += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    if (outputAsMade) {
      if (const int code = WriteAll(out, output, err); code != 0) return code;
    } else if (missing == 0 || options->substitute) {
      held.Append(output);
    } else {
      // The run goes on to get the full count, and malformed input further on still takes
      // precedence.
      held.Clear();  // none of it will be written
    }
    // Emptied for the next piece, since both encoders append.
    output.clear();
  }
  // Comes before the report on undrawable characters, whose count would cover just the part that
  // was read. Output written as it was made stays written.
  if (pieces.Failed()) {
    err << "kovira-convert: cannot read the input\n";
    return kExitBad;
  }
  if (missing > 0 && !options->substitute) {
    err << "kovira-convert: " << missing << (missing == 1 ? " character" : " characters") << " that "
        << Utf16ToUtf8((*encodings)[static_cast<std::size_t>(*to)]) << " cannot draw; the first at line "
        << firstUndrawable.line << ", column " << firstUndrawable.column << " (" << Named(firstUndrawable.character)
        << "); nothing written (--substitute writes \"" << Utf16ToUtf8(std::u16string(1, substitute.character))
        << "\" for them)\n";
    return kExitUndrawable;
  }
  // When the output went out piece by piece nothing is held, and this is one more flush.
  return WriteAll(out, held.Parts(), err);
}

}  // namespace kovira::convert
