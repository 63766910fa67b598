#pragma once
// Marker-line settings files: a key line is five backquotes followed directly
// by the key name; the key's value is the whole line after it. Lines are
// separated by CR LF; other lines (the title on the first line, notes) stay as
// they are. Files are read whole and written whole in UTF-16 LE with mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_system.h"
#include "shared/text_util.h"

namespace kovira {

inline constexpr std::u16string_view kKeyMarker = u"`````";

// The values of the file's key lines in file order (or, with want_key_lines,
// the key lines themselves). A key line that is the file's last line gives
// nothing. A missing or unreadable file has been reported and gives nothing.
std::vector<std::u16string> ReadMarkedValues(std::u16string_view path, bool want_key_lines = false);

// Replaces the value after the k-th key line by values[k], in file order, and
// writes the file back (UTF-16 LE with mark). Extra key lines keep their
// values; extra values are dropped. A file that could not be read (other than
// a missing one) is not written. Returns whether the file was written.
bool WriteMarkedValues(std::u16string_view path, const std::vector<std::u16string>& values);

// A marker-line file read for look-ups by key and written back whole.
//
//   MarkerLineFile file = MarkerLineFile::Load(path);
//   std::u16string hotkey = file.Value(u"Present Hotkey").value_or(u"1");
//   file.SetValue(u"Present Hotkey", u"2");
//   file.Save(path);
//
// Keys are looked up from the second line on (the first is the title), by the
// whole line, letter case and spaces counting; the first such line wins.
class MarkerLineFile {
 public:
  // Reads path; a missing file reads as empty, both reported with "RFF".
  static MarkerLineFile Load(std::u16string_view path);
  static MarkerLineFile FromText(std::u16string_view text);

  // The value with leading and trailing spaces removed; nothing when the key
  // is absent or its key line is the last line.
  std::optional<std::u16string> Value(std::u16string_view key) const;

  // Replaces the key's value line. A key that is not in the file is never
  // added, and a value that holds a line break or would itself read as a key
  // line is refused: both return false and change nothing.
  bool SetValue(std::u16string_view key, std::u16string_view value);

  // Writes the lines back with CR LF (UTF-16 LE with mark). Refuses (false,
  // nothing written) when the file was unreadable for a reason other than
  // being missing, so a failed read never overwrites the user's file.
  bool Save(std::u16string_view path) const;

  bool readable() const { return outcome_ != IoOutcome::kFailed; }
  IoOutcome read_outcome() const { return outcome_; }
  const std::vector<std::u16string>& lines() const { return lines_; }
  std::u16string Text() const;

 private:
  std::optional<std::size_t> FindValueLine(std::u16string_view key) const;

  std::vector<std::u16string> lines_;
  IoOutcome outcome_ = IoOutcome::kOk;
};

}  // namespace kovira
