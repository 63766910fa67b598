/*
 * Turns whole files into UTF-16 text and back, and takes paths apart. ReadTextFile fetches the
 * bytes, passes them through DecodeTextBytes and, if asked, FixLineBreaks; WriteTextFile encodes
 * the whole text first and then hands the bytes to WriteFileReplacing. These file operations
 * report their failures to the user, while the conversions only return a status or a value.
 * Nothing is remembered between calls.
 */
#include "shared/text_file.h"

#include <algorithm>
#include <cstddef>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {
namespace {

constexpr char16_t kBackslash = u'\\';

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> mark) {
  // The size test comes first so that std::equal does not read past the end of a file shorter than
  // the mark.
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

std::u16string LittleEndianUnits(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::u16string text;
  // The start must not lie beyond the end, or this subtraction wraps. The callers pass 2 after
  // finding a two-byte mark.
  text.reserve((bytes.size() - from) / 2);
  // Needs both bytes of a unit, so a single last byte is dropped. The bytes 85 0B give U+0B85.
  for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return text;
}

std::u16string BigEndianUnits(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::u16string text;
  text.reserve((bytes.size() - from) / 2);
  for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
  }
  return text;
}

std::string_view AsChars(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  // The view points into bytes and is valid only as long as they are.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from);
}

void AppendUtf8(std::vector<std::uint8_t>& out, std::u16string_view text) {
  const std::string utf8 = Utf16ToUtf8(text);
  out.insert(out.end(), utf8.begin(), utf8.end());
}

ErrorInfo ReadError(std::u16string_view path, const IoResult& io) {
  if (io.outcome == IoOutcome::kMissing) return {53, u"Kovira++", u"File not found"};
  return {75, u"Kovira++",
          u"Path/File access error (system error " + AsciiToUtf16(std::to_string(io.system_error)) + u")"};
}

ErrorInfo WriteError(std::u16string_view path, const IoResult& io) {
  return {75, u"Kovira++",
          u"The file could not be written (system error " + AsciiToUtf16(std::to_string(io.system_error)) +
              u"); its previous content is kept: " + std::u16string(path)};
}

}  // namespace

std::u16string ReadFailureTag(std::u16string_view path) { return u"RFF\r\n(" + std::u16string(path) + u")"; }

DecodedText DecodeTextBytes(const std::vector<std::uint8_t>& bytes, bool detect_ansi) {
  DecodedText out;
  if (bytes.empty()) return out;
  // The marks are tested before the content, so detect_ansi matters only for files without one.
  if (StartsWith(bytes, {0xFF, 0xFE})) {
    out.text = LittleEndianUnits(bytes, 2);  // an odd last byte is ignored
    out.encoding = TextEncoding::kUtf16Le;
  } else if (StartsWith(bytes, {0xFE, 0xFF})) {
    if (bytes.size() % 2 != 0) {
      // The text and the encoding stay empty; ReadTextFile turns this status into a failure and a
      // report.
      out.status = DecodeStatus::kOddBigEndian;
      return out;
    }
    out.text = BigEndianUnits(bytes, 2);
    out.encoding = TextEncoding::kUtf16Be;
  } else if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    out.text = Utf8ToUtf16(AsChars(bytes, 3));
    out.encoding = TextEncoding::kUtf8Bom;
  } else if (detect_ansi && !IsValidUtf8(bytes, static_cast<std::int32_t>(bytes.size()))) {
    out.text = BytesToLatin1String(bytes);
    out.encoding = TextEncoding::kOneByte;
  } else {
    out.text = Utf8ToUtf16(AsChars(bytes, 0));
    out.encoding = TextEncoding::kUtf8;
  }
  return out;
}

std::vector<std::uint8_t> EncodeTextBytes(std::u16string_view text, TextEncoding encoding) {
  std::vector<std::uint8_t> out;
  switch (encoding) {
    case TextEncoding::kOneByte:
      // Only the low byte survives: U+0B85 is written as 85, so characters above U+00FF cannot be
      // read back.
      return StringToLowBytes(text);
    case TextEncoding::kUtf8Bom:
      out = {0xEF, 0xBB, 0xBF};
      AppendUtf8(out, text);
      break;
    case TextEncoding::kUtf8:
      AppendUtf8(out, text);
      break;
    case TextEncoding::kUtf16Le:
      out.reserve(2 + text.size() * 2);
      out = {0xFF, 0xFE};
      // Surrogate pairs need no care, because each half is written as a unit of its own.
      for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
      }
      break;
    case TextEncoding::kUtf16Be:
      out.reserve(2 + text.size() * 2);
      out = {0xFE, 0xFF};
      for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
      }
      break;
  }
  return out;
}

TextFileContent ReadTextFile(std::u16string_view path, ReadTextOptions options) {
  TextFileContent content;
  std::vector<std::uint8_t> bytes;
  const IoResult io = Files().ReadAll(path, bytes);
  if (!io.ok()) {
    // Keeps the difference between a missing file and a failed read for the caller, though both
    // have been reported.
    content.outcome = io.outcome;
    ShowErrorReport(ReadFailureTag(path), ReadError(path, io));
    return content;
  }
  DecodedText decoded = DecodeTextBytes(bytes, options.detect_ansi);
  if (decoded.status == DecodeStatus::kOddBigEndian) {
    content.outcome = IoOutcome::kFailed;
    ShowErrorReport(ReadFailureTag(path),
                    {321, u"Kovira++", u"Invalid file format: UTF-16 big-endian text of an odd number of bytes"});
    return content;
  }
  content.text = options.fix_line_breaks ? FixLineBreaks(std::move(decoded.text)) : std::move(decoded.text);
  content.encoding = decoded.encoding;
  return content;
}

bool WriteTextFile(std::u16string_view path, std::u16string_view text, TextEncoding encoding) {
  const IoResult io = WriteFileReplacing(path, EncodeTextBytes(text, encoding));
  if (!io.ok()) ShowErrorReport(u"WT-File", WriteError(path, io));
  return io.ok();
}

bool ClearFile(std::u16string_view path) {
  // No mark is written either, so reading the file back gives an empty text without an encoding.
  const IoResult io = WriteFileReplacing(path, {});
  if (!io.ok()) ShowErrorReport(u"b-Cf", WriteError(path, io));
  return io.ok();
}

bool IsValidUtf8(const std::vector<std::uint8_t>& bytes, std::int32_t length) {
  if (length < 0) return false;
  // A length beyond the data is cut down to it.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), bytes.size());
  int sequences = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    // 80 to BF can only continue a sequence, and FE and FF begin none.
    if (b < 0xC0 || b >= 0xFE) return false;
    const std::size_t follow = b >= 0xFC ? 5 : b >= 0xF8 ? 4 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    // For the two bytes E0 AE, follow is 2 and 0 + 2 reaches n, so the loop ends. The cut sequence
    // is neither checked nor counted, and a text with no other sequence gives false.
    if (i + follow >= n) break;  // cut off by the end of the data
    for (std::size_t k = 1; k <= follow; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    ++sequences;
    i += follow + 1;
  }
  return sequences > 0;
}

std::u16string BytesToLatin1String(const std::vector<std::uint8_t>& bytes) {
  // Each byte becomes the unit of the same number, which is right because ISO-8859-1 equals the
  // first 256 Unicode characters.
  return std::u16string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> StringToLowBytes(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  return out;
}

std::u16string FixLineBreaks(std::u16string text) {
  if (text.find(u"\r\n") != std::u16string::npos) return text;
  // LF wins when both occur without forming a pair; the CRs then stay as they are.
  const char16_t lone = text.find(u'\n') != std::u16string::npos   ? u'\n'
                        : text.find(u'\r') != std::u16string::npos ? u'\r'
                                                                   : 0;
  if (lone == 0) return text;
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  for (char16_t c : text) {
    if (c == lone) {
      out += u"\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string GetShortPath(std::u16string_view path) { return Files().ShortPath(path); }

std::u16string GetLongPath(std::u16string_view path) {
  return GetLongPath(path, [](const std::u16string& prefix) { return Files().StoredName(prefix); });
}

std::u16string GetLongPath(std::u16string_view path, const StoredNameLookup& storedName) {
  if (path.empty()) return {};
  std::size_t end = path.find(kBackslash);
  // The first component, usually the drive, is taken as given and not looked up.
  std::u16string result(path.substr(0, end));
  // Two paths grow side by side: prefix keeps the caller's spelling for the lookups, while result
  // collects the stored names. For C:\progra~1\x the lookups are C:\progra~1 and then
  // C:\progra~1\x.
  std::u16string prefix = result;
  while (end != std::u16string_view::npos) {
    const std::size_t start = end + 1;
    end = path.find(kBackslash, start);
    const std::u16string_view component =
        path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    prefix += kBackslash;
    prefix += component;
    result += kBackslash;
    // A component without a stored name adds nothing after its backslash, so a missing last
    // component leaves a path ending in a backslash.
    result += storedName(prefix).value_or(u"");
  }
  return result;
}

std::u16string FileNameOfPath(std::u16string_view path) {
  const std::size_t last = path.rfind(kBackslash);
  // A path that ends in a backslash gives an empty name.
  return std::u16string(last == std::u16string_view::npos ? path : path.substr(last + 1));
}

std::u16string FolderOfPath(std::u16string_view path) {
  const std::size_t last = path.rfind(kBackslash);
  // The last backslash is kept, so the folder followed by FileNameOfPath gives the path again.
  return last == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, last + 1));
}

}  // namespace kovira
