/*
 * Finds the keymaps by their file names and splits the word lists into rows. An LFK name returned
 * by the folder scan is also the stem of its word list, so one name leads a test to both files.
 */
#include "keymap_data.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kovira::keymap_test {

std::vector<std::string> ShippedXmlLfks() {
  static constexpr std::string_view kPrefix = "KoviraDazi-";
  static constexpr std::string_view kSuffix = ".xml";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kKeymapFolder)) {
    const std::string file = entry.path().filename().string();
    // The size must exceed 11 + 4 = 15, so a file called just "KoviraDazi-.xml" does not yield an
    // empty name.
    if (file.size() > kPrefix.size() + kSuffix.size() && file.starts_with(kPrefix) && file.ends_with(kSuffix)) {
      names.push_back(file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size()));
    }
  }
  // A directory is listed in no fixed order; callers compare the result with a sorted list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<WordRow> ReadWordList(const std::string& lfk) {
  std::istringstream in(ReadBytes(kWordsFolder / (lfk + ".tsv")));
  std::vector<WordRow> rows;
  std::string line;
  // Skipped lines are counted too, so the number matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.front() == '#') continue;
    // Without a tab the whole line becomes the keys and the text stays empty, which the word tests
    // then report.
    const std::size_t tab = line.find('\t');
    rows.push_back({number, line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1)});
  }
  return rows;
}

}  // namespace kovira::keymap_test
