#pragma once
// The Tamil data-file scheme: the phonetic keys of a Tamil LFK for a legacy
// font encoding. Its rules follow the built-in scheme, but every letter is the
// text the LFK's data file gives, and a letter form is always replaced whole
// (legacy encodings do not build forms from a consonant and a separate sign).
#include <string_view>

#include "engine/datafile/datafile_tables.h"
#include "engine/engine_state.h"

namespace kovira {

// What the word's text ends with, among the data file's texts.
struct DataFileTail {
  enum class Kind { kNothing, kDeadConsonant, kVowel, kForm, kSri };
  Kind kind = Kind::kNothing;
  int length = 0;     // t: the length of the matched text
  int consonant = 0;  // dead consonant or form: its consonant number
  int vowel = 0;      // vowel: its number
  int column = 0;     // form: its column
};

// Finds the tail: the first non-empty text the word ends with, trying the dead
// consonants 1..18, the vowels, the forms of 1..18 (column 12 down to 1), the
// dead consonants 19..24, their forms, and the Sri glyph.
DataFileTail ClassifyDataFileTail(const DataFileTables& tables, std::u16string_view word);

class TamilDataFileScheme final : public LetterScheme {
 public:
  // One letter (A-Z, a-z) of the word; a failure is reported and what was done stays.
  void TypeLetter(Engine& engine, char16_t key) override;
  void ClearWordFlags() override { ea_lengthened_ = 0; }

  // Reads the LFK's data file (see LoadDataFile) into the scheme's tables and
  // the engine's SpecialCodes. A file that is not in order is reported and
  // changes nothing; returns whether it was read.
  bool LoadDataFile(Engine& engine, std::u16string_view path);
  // The same for data-file text already in memory, without messages.
  bool LoadDataText(Engine& engine, std::u16string_view text);

  const DataFileTables& Tables() const { return tables_; }
  // Tables read elsewhere (ReadLfkDataFile) take the place of the scheme's.
  void UseTables(const DataFileTables& tables) { tables_ = tables; }

 private:
  void TypeKey(Engine& engine, char16_t key);

  DataFileTables tables_;
  int ea_lengthened_ = 0;
};

// Gives the engine the program's data-file scheme (one for the program).
TamilDataFileScheme& RegisterDataFileScheme(Engine& engine);

}  // namespace kovira
