#pragma once
// Turning percent-encoded web addresses (as a browser's address bar copies them)
// back into readable Unicode text.
#include <optional>
#include <string>
#include <string_view>

namespace kovira::texttools {

// Decodes the whole text at once. "%" followed by two hexadecimal digits (either
// letter case) stands for the byte of that value; every other character stands for
// its own UTF-8 bytes, so text that is already readable, a lone "%" and line breaks
// pass through unchanged. The bytes are read as UTF-8; an ill-formed sequence gives
// U+FFFD. An escape of a control character (C0, DEL, C1) stays as written, so no
// NUL or other control character reaches the result.
std::u16string DecodePercentEscapes(std::u16string_view input);

// What the normaliser shows for an input: nothing (leave the result as it is) when
// the input is blank, else the decoded text.
std::optional<std::u16string> NormalizeUrlText(std::u16string_view input);

// The one address that "Auto Open in Browser" opens from a result: from the first
// "http" up to just before the second one (or to the end), carriage returns and
// line feeds removed and blanks trimmed; nothing when the result holds no "http".
std::optional<std::u16string> AddressToOpen(std::u16string_view result);

}  // namespace kovira::texttools
