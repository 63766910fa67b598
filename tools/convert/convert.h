#pragma once
// kovira-convert: text between Unicode (UTF-8) and a legacy Tamil encoding
// (one byte a character, read as Windows-1252) through the converter's tables.
//
//   kovira-convert [--data DIR] --from NAME --to NAME [--decorative] [--old-form] [--vowel-signs]
//                  [--substitute] < in > out
//   kovira-convert [--data DIR] --list        the encoding names
//   kovira-convert --help
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::convert {

// The Windows-1252 character of each byte (undefined bytes as U+0080 + n) and back;
// a character the code page lacks (a surrogate pair is one) becomes "?".
std::u16string LegacyBytesToText(std::string_view bytes);
std::string TextToLegacyBytes(std::u16string_view text);
// The same into text, replacing what it held; and appended to bytes, giving
// the count of characters written as the substitute.
void LegacyBytesToText(std::string_view bytes, std::u16string& text);
std::size_t AppendLegacyBytes(std::u16string_view text, std::string& bytes, std::string_view substitute = "?");

// What --substitute writes for a character the encoding cannot draw: the
// legacy text of the first of these characters that the encoding writes and
// reads back as that same character, given its tables (legacy to Unicode and
// Unicode to legacy). "?" is a Tamil letter in some fonts (Dinakaran's and
// Tamil Aiswarya's டூ).
inline constexpr std::u16string_view kSubstitutes = u"?*";
struct Substitute {
  char16_t character;  // what the font draws
  std::string bytes;   // how the encoding writes it
};
std::optional<Substitute> SubstituteFor(std::u16string_view toUnicodeTable, std::u16string_view fromUnicodeTable);

// The characters a legacy byte holds that the encoding's font draws as
// something else: a Latin letter or digit that is a Tamil glyph (most of
// Bamini's letters), an accented letter or a sign of Windows-1252's upper half
// that is one. They are those its legacy-to-Unicode rules read (a glyph in a
// rule's source) and that no Unicode-to-legacy rule writes as one it draws.
// The plain-text conversion writes them through unchanged, and the font would
// draw them as the glyphs of their bytes.
class DrawnOtherwise {
 public:
  // The encoding's tables: legacy to Unicode with decorative quotes (which
  // reads every glyph as the font draws it) and Unicode to legacy as applied.
  // Throws converter::TableError when one is malformed.
  DrawnOtherwise(std::u16string_view decorativeToUnicodeTable, std::u16string_view fromUnicodeTable);

  // Each of them becomes kNotDrawnMark, which no legacy byte holds.
  void Mark(std::u16string& text) const;

 private:
  std::vector<char> drawnOtherwise_;  // by code unit; a byte each, quick to look up
};
inline constexpr char16_t kNotDrawnMark = u'\uFFFD';

// The input is read in blocks of this many bytes and converted a piece at a
// time: all that was read up to its last line feed, where no rule of the
// conversion looks for a line feed (else the whole input at once).
inline constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

// The encodings file's entries, "Unicode" first; nothing when it cannot be read.
std::optional<std::vector<std::u16string>> ReadEncodings(const std::string& dataDir);
// The readable source of a shipped table; nothing when it cannot be read.
std::optional<std::u16string> ReadTable(const std::string& tablesDir, int id);

// Runs the tool; 0 on success (--help and --list too); 1 when the text holds
// characters the target encoding cannot draw, its font's glyphs for other
// text among them (DrawnOtherwise) (their count and the first one's
// line and column on err, nothing on out; --substitute writes the encoding's
// substitute for them and succeeds); 2 for a usage error, an unknown encoding (err lists the valid
// names), input that is not UTF-8 where Unicode is read (the line and byte
// where its first malformed sequence begins on err), or a table or data
// file it cannot read, or output that cannot be written (said on err).
int RunConvert(const std::vector<std::string>& args, const std::string& dataDir, const std::string& tablesDir,
               std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kovira::convert
