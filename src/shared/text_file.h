#pragma once
// Text files: read whole with their byte-order mark recognised (UTF-8 without
// one), written whole in a chosen encoding. The program writes UTF-16
// little-endian with mark (kUtf16Le); installed files come in any of the five.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_system.h"

namespace kovira {

enum class TextEncoding : std::int32_t {
  kOneByte = 1,  // one byte per character, ISO-8859-1; written as the low byte
  kUtf8Bom = 2,  // EF BB BF, then UTF-8
  kUtf16Le = 3,  // FF FE, then UTF-16 little-endian
  kUtf8 = 4,     // UTF-8 without mark
  kUtf16Be = 5,  // FE FF, then UTF-16 big-endian
};

struct ReadTextOptions {
  // A file without mark that IsValidUtf8 rejects is read one byte per character.
  bool detect_ansi = false;
  // Makes the line breaks CR LF when the text has no CR LF at all (see FixLineBreaks).
  bool fix_line_breaks = false;
};

struct TextFileContent {
  std::u16string text;
  // What the file held; nothing for an empty file or after a failure.
  std::optional<TextEncoding> encoding;
  // kMissing and kFailed have been reported (tag "RFF"); the text is then empty.
  IoOutcome outcome = IoOutcome::kOk;
  bool ok() const { return outcome == IoOutcome::kOk; }
};

// Reads the whole file. A missing or unreadable file shows the common error
// report (tag "RFF", CR LF and the path in parentheses) and reads as empty.
TextFileContent ReadTextFile(std::u16string_view path, ReadTextOptions options = {});

// Replaces the file's content by text in encoding (creates a missing file; its
// folder must exist). The old content stays whole when the write fails, which
// is reported with the tag "WT-File". Returns whether the file was written.
bool WriteTextFile(std::u16string_view path, std::u16string_view text, TextEncoding encoding = TextEncoding::kUtf16Le);

// Creates the file, or empties an existing one (tag "b-Cf" on failure).
bool ClearFile(std::u16string_view path);

// The bytes <-> text conversions behind the two operations.
enum class DecodeStatus { kOk, kOddBigEndian };
struct DecodedText {
  std::u16string text;
  std::optional<TextEncoding> encoding;
  DecodeStatus status = DecodeStatus::kOk;
};
DecodedText DecodeTextBytes(const std::vector<std::uint8_t>& bytes, bool detect_ansi = false);
std::vector<std::uint8_t> EncodeTextBytes(std::u16string_view text, TextEncoding encoding);

// True when the first length bytes are well-formed UTF-8 by the first UTF-8
// definition (up to six bytes, overlong forms allowed) and hold at least one
// multi-byte sequence; a sequence cut off by the end is no error.
bool IsValidUtf8(const std::vector<std::uint8_t>& bytes, std::int32_t length);

std::u16string BytesToLatin1String(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> StringToLowBytes(std::u16string_view text);

// A text with CR LF anywhere is kept; otherwise every LF, or else every CR,
// becomes CR LF.
std::u16string FixLineBreaks(std::u16string text);

// Paths.
std::u16string GetShortPath(std::u16string_view path);  // empty when it does not exist
std::u16string GetLongPath(std::u16string_view path);   // components as stored on disk
// The same, each component's stored name (as FileSystem::StoredName gives it, of the
// path up to that component) from storedName.
using StoredNameLookup = std::function<std::optional<std::u16string>(const std::u16string& path)>;
std::u16string GetLongPath(std::u16string_view path, const StoredNameLookup& storedName);
std::u16string FileNameOfPath(std::u16string_view path);
std::u16string FolderOfPath(std::u16string_view path);

// The tag that ReadTextFile reports for path: "RFF", CR LF, "(", path, ")".
std::u16string ReadFailureTag(std::u16string_view path);

}  // namespace kovira
