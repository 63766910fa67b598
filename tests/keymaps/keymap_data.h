#pragma once
// The shipped keymap files and their word lists, read straight from the source
// tree for the keymap tests.
#include <filesystem>
#include <string>
#include <vector>

namespace kovira::keymap_test {

inline const std::filesystem::path kKeymapFolder =
    std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori" / "kvLFKs-txts-xmls";
inline const std::filesystem::path kWordsFolder = KOVIRA_KEYMAP_WORDS_DIR;

// The LFK names of the shipped XML keymaps ("KoviraDazi-" name ".xml"), sorted.
std::vector<std::string> ShippedXmlLfks();

// One line of a word list: the keys and the text they must type.
struct WordRow {
  int line = 0;
  std::string keys;
  std::string text;
};

// The rows of words/<lfk>.tsv; lines starting with '#' are comments.
std::vector<WordRow> ReadWordList(const std::string& lfk);

std::string ReadBytes(const std::filesystem::path& path);

// A test name of an LFK name: its hyphens become underscores.
struct LfkTestName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    std::string name = info.param;
    for (char& c : name) {
      if (c == '-') c = '_';
    }
    return name;
  }
};

}  // namespace kovira::keymap_test
