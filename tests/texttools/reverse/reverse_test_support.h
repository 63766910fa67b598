#pragma once
// Tables for the reverse transliterator's tests: the program's own sound table
// and word rules read from their readable sources, and a plain sound table that
// gives each dual-sounding consonant its own letter after every letter.
#include <fstream>
#include <iterator>
#include <string>

#include "table_source.h"
#include "texttools/reverse/letter_tables.h"

namespace kovira::reverse::testing {

inline std::u16string ReadTableSource(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return TableTextFromSource(bytes).value_or(u"");
}

inline std::u16string ProgramSoundTableText() { return ReadTableSource(KOVIRA_SOUND_TABLE_SOURCE); }
inline std::u16string ProgramWordRulesText() { return ReadTableSource(KOVIRA_WORD_RULES_SOURCE); }

// Every letter text that the conversion can remember before a consonant.
inline std::vector<std::u16string> EveryPrecedingLetter(const LetterTables& t) {
  std::vector<std::u16string> letters(t.vowels.begin(), t.vowels.end());
  letters.push_back(t.sriLigature);
  for (int r = 1; r <= kConsonantRows; ++r) {
    if (r == 23) continue;  // க்ஷ is read as க் and ஷ
    letters.push_back(t.pureConsonants[r]);
    for (int v = 1; v <= kLetterColumns; ++v) letters.push_back(t.letterMatrix[r][v]);
  }
  return letters;
}

inline std::u16string PlainSoundTableText(const LetterTables& t) {
  const std::u16string value = std::u16string(13, u'k') + std::u16string(13, u'c') + std::u16string(13, u't') +
                               std::u16string(13, u'd') + std::u16string(13, u'p');
  std::u16string text;
  for (const auto& letter : EveryPrecedingLetter(t)) {
    if (!text.empty()) text += u"\r\n";
    text += letter + u" " + value;
  }
  return text;
}

}  // namespace kovira::reverse::testing
