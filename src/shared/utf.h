#pragma once
// UTF-8 <-> UTF-16 conversion. Text inside the program is UTF-16 (std::u16string),
// the same code units the Win32 API and the stored files use.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kovira {

// Malformed UTF-8 (bad lead or continuation bytes, overlong forms, surrogates,
// values past U+10FFFF, a truncated sequence) decodes to one U+FFFD per
// offending byte sequence, the same on every platform.
std::u16string Utf8ToUtf16(std::string_view utf8);
// The same into out, replacing what it held (its storage is reused); the
// result says whether the bytes were well-formed.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);

// True when the bytes are well-formed UTF-8 (no sequence that Utf8ToUtf16
// would replace by U+FFFD).
bool IsWellFormedUtf8(std::string_view utf8);
// Where the first such sequence begins (its byte offset); nothing when the
// bytes are well-formed.
std::optional<std::size_t> FirstMalformedUtf8(std::string_view utf8);

// Unpaired surrogates encode as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same appended to out.
void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);

// ASCII-only convenience for literals and tags.
std::u16string AsciiToUtf16(std::string_view ascii);

}  // namespace kovira
