#pragma once
// Test support: data files read from the fixtures and the installed data tree,
// and data-file text built line by line.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/utf.h"

namespace kovira::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A UTF-8 data file (byte-order mark dropped) as text.
inline std::u16string ReadDataFileText(const std::filesystem::path& path) {
  std::string bytes = ReadBytes(path);
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return Utf8ToUtf16(bytes);
}

// The fixture whose glyphs are the Tamil letters in Unicode.
inline std::filesystem::path UnicodeGlyphsFile() {
  return std::filesystem::path(KOVIRA_DATAFILE_FIXTURES) / "KoviraDazi-Tamil-UnicodeGlyphs-PhoneticTransliteration.txt";
}

inline std::filesystem::path InstalledDataFile(const std::string& lfk) {
  return std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori" / "kvLFKs-txts-xmls" /
         ("KoviraDazi-" + lfk + ".txt");
}

// The text split at CR LF (the layout's lines).
inline std::vector<std::u16string> DataLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string::npos; start = at + 2) {
    lines.push_back(text.substr(start, at - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

inline std::u16string JoinLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) text += line + u"\r\n";
  return text;
}

}  // namespace kovira::testing
