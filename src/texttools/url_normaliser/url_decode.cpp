#include "texttools/url_normaliser/url_decode.h"

#include <string>

#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira::texttools {
namespace {

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The byte of an escape starting at pos ("%" and two hex digits), or -1.
int EscapedByteAt(std::u16string_view text, std::size_t pos) {
  if (pos + 2 >= text.size() || text[pos] != u'%') return -1;
  const int high = HexDigitValue(text[pos + 1]);
  const int low = HexDigitValue(text[pos + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A C0 control or DEL: one byte on its own.
bool IsSingleByteControl(int byte) { return byte < 0x20 || byte == 0x7F; }

// Whether the escape at pos decodes to a control character: a NUL would cut the
// text short in the result box, and none of them is readable. C1 controls are the
// two bytes C2 80 to C2 9F.
bool EscapeDecodesToControl(std::u16string_view text, std::size_t pos, int escaped) {
  if (IsSingleByteControl(escaped)) return true;
  if (escaped != 0xC2) return false;
  const int next = EscapedByteAt(text, pos + 3);
  return next >= 0x80 && next <= 0x9F;
}

// How many characters of text an escape of a control character covers ("%00" or
// "%C2%85"); those stay as written.
std::size_t ControlEscapeLength(int escaped) { return IsSingleByteControl(escaped) ? 3 : 6; }

}  // namespace

std::u16string DecodePercentEscapes(std::u16string_view input) {
  std::string bytes;
  bytes.reserve(input.size());
  std::size_t plainStart = 0;
  std::size_t pos = 0;
  while (pos < input.size()) {
    const int escaped = EscapedByteAt(input, pos);
    if (escaped < 0) {
      ++pos;
      continue;
    }
    if (EscapeDecodesToControl(input, pos, escaped)) {
      pos += ControlEscapeLength(escaped);
      continue;
    }
    bytes += Utf16ToUtf8(input.substr(plainStart, pos - plainStart));
    bytes += static_cast<char>(escaped);
    pos += 3;
    plainStart = pos;
  }
  bytes += Utf16ToUtf8(input.substr(plainStart));
  return Utf8ToUtf16(bytes);
}

std::optional<std::u16string> NormalizeUrlText(std::u16string_view input) {
  if (TrimSpaces(input).empty()) return std::nullopt;
  return DecodePercentEscapes(input);
}

std::optional<std::u16string> AddressToOpen(std::u16string_view result) {
  constexpr std::u16string_view kScheme = u"http";
  const auto first = result.find(kScheme);
  if (first == std::u16string_view::npos) return std::nullopt;
  const auto second = result.find(kScheme, first + 1);
  const std::u16string_view address =
      result.substr(first, second == std::u16string_view::npos ? std::u16string_view::npos : second - first);
  std::u16string oneLine;
  for (char16_t c : address) {
    if (c != u'\r' && c != u'\n') oneLine += c;
  }
  return TrimSpaces(oneLine);
}

}  // namespace kovira::texttools
