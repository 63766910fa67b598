#pragma once
// LFK names, the names of their keymap files, and the LFK list files: one LFK
// per line ("name hotkey"), CR LF between lines, the count of LFKs in use as
// the last line with no line break after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"  // kBuiltInLfkName: the scheme built into the engine, without a keymap file

namespace kovira {

inline constexpr std::u16string_view kLfkFilePrefix = u"KoviraDazi-";

// Letter case ignored, as the list's lookups ignore it.
bool IsBuiltInLfk(std::u16string_view name);

// Whether a file name of the keymap folder (with prefix and extension) names
// an LFK: "KoviraDazi-" language "-" encoding "-" layout ".xml" or ".txt", no
// part with blanks around it, a ".txt" file always Tamil, and no XML file of
// the built-in scheme. An unexpected error is reported with "LFFNI-Order";
// the result is then false.
bool IsValidLfkFileName(std::u16string_view fileName);

// The LFK name of a keymap file name: every "KoviraDazi-" (case-sensitive)
// and every ".xml" and ".txt" (any letter case) removed.
std::u16string LfkNameOfFile(std::u16string_view fileName);

// The three cells of a name, split at its first and its last "-"; nothing
// when the name has fewer than two "-".
struct LfkNameParts {
  std::u16string language;
  std::u16string encoding;
  std::u16string layout;
  bool operator==(const LfkNameParts&) const = default;
};
std::optional<LfkNameParts> SplitLfkName(std::u16string_view name);
std::u16string JoinLfkName(std::u16string_view language, std::u16string_view encoding, std::u16string_view layout);

// One LFK line of a list file: the name before the first blank and the hotkey
// text after it (up to a second blank); no hotkey when the line has no blank.
struct LfkListLine {
  std::u16string name;
  std::optional<std::u16string> hotkey;
};
LfkListLine ParseLfkListLine(std::u16string_view line);

// A list file's text split into its LFK lines and its count line. The count
// is nothing when the last line is not a whole number of 0 or more.
struct LfkListText {
  std::vector<LfkListLine> lines;
  std::u16string countText;
  std::optional<int> count;
};
LfkListText ParseLfkListText(std::u16string_view text);

// "inps\Settings-Lfks-" kind ".txt" and "inps\LangNames.txt" under the
// program's data folder.
std::u16string LfkListFilePath(std::u16string_view kind);
std::u16string LangNamesFilePath();

}  // namespace kovira
