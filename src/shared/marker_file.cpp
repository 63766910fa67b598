#include "shared/marker_file.h"

#include "shared/text_file.h"

namespace kovira {
namespace {

bool IsKeyLine(std::u16string_view line) { return line.substr(0, kKeyMarker.size()) == kKeyMarker; }

bool IsSafeValue(std::u16string_view value) {
  return value.find_first_of(u"\r\n") == std::u16string_view::npos && !IsKeyLine(value);
}

}  // namespace

std::vector<std::u16string> ReadMarkedValues(std::u16string_view path, bool want_key_lines) {
  const TextFileContent file = ReadTextFile(path);
  std::vector<std::u16string> result;
  const std::size_t first_key = file.text.find(kKeyMarker);
  if (first_key == std::u16string::npos) return result;
  const std::vector<std::u16string> lines = SplitCrLf(std::u16string_view(file.text).substr(first_key));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsKeyLine(lines[i]) || i + 1 == lines.size()) continue;
    result.push_back(want_key_lines ? lines[i] : lines[i + 1]);
  }
  return result;
}

bool WriteMarkedValues(std::u16string_view path, const std::vector<std::u16string>& values) {
  const TextFileContent file = ReadTextFile(path);
  if (file.outcome == IoOutcome::kFailed) return false;
  std::vector<std::u16string> lines = SplitCrLf(file.text);
  std::size_t k = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsKeyLine(lines[i])) continue;
    if (k < values.size() && i + 1 < lines.size() && IsSafeValue(values[k])) lines[i + 1] = values[k];
    ++k;  // the walk goes on with the value line, now rewritten
  }
  return WriteTextFile(path, JoinCrLf(lines), TextEncoding::kUtf16Le);
}

MarkerLineFile MarkerLineFile::Load(std::u16string_view path) {
  const TextFileContent content = ReadTextFile(path);
  MarkerLineFile file = FromText(content.text);
  file.outcome_ = content.outcome;
  return file;
}

MarkerLineFile MarkerLineFile::FromText(std::u16string_view text) {
  MarkerLineFile file;
  file.lines_ = SplitCrLf(text);
  return file;
}

std::optional<std::size_t> MarkerLineFile::FindValueLine(std::u16string_view key) const {
  for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
    const std::u16string_view line = lines_[i];
    if (line.size() == kKeyMarker.size() + key.size() && IsKeyLine(line) && line.substr(kKeyMarker.size()) == key) {
      return i + 1;
    }
  }
  return std::nullopt;
}

std::optional<std::u16string> MarkerLineFile::Value(std::u16string_view key) const {
  const auto line = FindValueLine(key);
  if (!line) return std::nullopt;
  return TrimSpaces(lines_[*line]);
}

bool MarkerLineFile::SetValue(std::u16string_view key, std::u16string_view value) {
  const auto line = FindValueLine(key);
  if (!line || !IsSafeValue(value)) return false;
  lines_[*line] = std::u16string(value);
  return true;
}

bool MarkerLineFile::Save(std::u16string_view path) const {
  if (!readable()) return false;
  return WriteTextFile(path, Text(), TextEncoding::kUtf16Le);
}

std::u16string MarkerLineFile::Text() const { return JoinCrLf(lines_); }

}  // namespace kovira
