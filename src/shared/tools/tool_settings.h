#pragma once
// What the tools' windows share: their "Settings.txt" read and written by key
// (marker-line format, nothing added for a missing key).
#include <optional>
#include <string>
#include <string_view>

namespace kovira::tools {

// The trimmed value of key in the file; nothing when the key or the file is missing.
// An unexpected failure is reported with tag.
std::optional<std::u16string> ReadToolSetting(std::u16string_view path, std::u16string_view key,
                                              std::u16string_view tag);
// Replaces the value of key and writes the whole file back; false (nothing written)
// when the key is not in the file or the file could not be read.
bool SaveToolSetting(std::u16string_view path, std::u16string_view key, std::u16string_view value,
                     std::u16string_view tag);

}  // namespace kovira::tools
