#pragma once
// The one writer of "Settings.txt": the main window stores its keys and the
// Settings window its numbered settings through it, so both leave the file in
// the same shape.
#include <string_view>

namespace kovira::settings {

enum class StoreOutcome {
  kStored,
  kMissingFile,  // reported by the reader; never created here
  kUnreadable,   // reported by the reader; never overwritten
  kRefused,      // no such key line, or a value that would break the file's lines
  kWriteFailed,  // reported by the writer
};

// Replaces the value line after the key line "`````key" (the whole line, from
// the second line on) and writes the file back whole, CR LF, UTF-16 LE with
// mark. Keys are never added; a value holding a line break or reading as a key
// line is refused. Nothing is written unless the value was stored.
StoreOutcome StoreSettingValue(std::u16string_view path, std::u16string_view key, std::u16string_view value);

}  // namespace kovira::settings
