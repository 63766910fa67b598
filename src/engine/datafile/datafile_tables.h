#pragma once
// The data file of a Tamil data-file LFK ("KoviraDazi-" & LFK name & ".txt" in
// the keymap folder): for one legacy font encoding, the text of every Tamil
// letter and letter form, read by line position. See LoadDataFile for the layout.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"

namespace kovira {

// Consonant numbers of the data file: 1 க 2 ங 3 ச 4 ஞ 5 ட 6 ண 7 த 8 ந 9 ப 10 ம
// 11 ய 12 ர 13 ல 14 வ 15 ழ 16 ள 17 ற 18 ன, then the grantha letters 19 ஜ 20 ஷ
// 21 ஸ 22 ஹ 23 க்ஷ 24 ஶ. Vowel numbers: 1 அ 2 ஆ 3 இ 4 ஈ 5 உ 6 ஊ 7 எ 8 ஏ 9 ஐ
// 10 ஒ 11 ஓ 12 ஔ; a form's column k is the consonant with vowel k (column 1 the
// inherent vowel). Every glyph is a text; an empty one means "none".
inline constexpr int kDataVowelCount = 12;
inline constexpr int kDataConsonantCount = 24;
inline constexpr int kDataTamilConsonantCount = 18;  // 1..18; 19..24 are grantha
inline constexpr int kDataColumnCount = 12;
inline constexpr int kDataSignCount = 23;  // typed for M followed by a..w

struct DataFileTables {
  std::array<std::u16string, kDataVowelCount + 1> vowels;          // 1..12
  std::array<std::u16string, kDataConsonantCount + 1> consonants;  // dead consonants 1..24
  // forms[i][k]: consonant i (1..24) with vowel column k (1..12).
  std::array<std::array<std::u16string, kDataColumnCount + 1>, kDataConsonantCount + 1> forms;
  std::u16string aytham;
  std::u16string sri;  // the Sri ligature
  std::u16string om;
  std::array<std::u16string, 10> digits;             // Tamil digits 0..9
  std::array<std::u16string, 3> numbers;             // ten, hundred, thousand
  std::array<std::u16string, kDataSignCount> signs;  // for M a .. M w

  const std::u16string& Vowel(int i) const { return vowels[Index(i, kDataVowelCount)]; }
  const std::u16string& Consonant(int i) const { return consonants[Index(i, kDataConsonantCount)]; }
  const std::u16string& Form(int i, int k) const {
    return forms[Index(i, kDataConsonantCount)][Index(k, kDataColumnCount)];
  }

 private:
  // Out-of-range numbers read entry 0, which is never filled.
  static std::size_t Index(int i, int last) { return (i >= 1 && i <= last) ? static_cast<std::size_t>(i) : 0; }
};

// The data file of an LFK: KeymapFolder "KoviraDazi-" name ".txt".
std::u16string LfkDataFile(std::u16string_view lfk_name);

// Each line trimmed of blanks, empty ones dropped, order kept.
std::vector<std::u16string> CompactLines(const std::vector<std::u16string>& lines);

// The result of reading a data file.
struct DataFileLoad {
  enum class Status {
    kOk,
    kOneLine,  // only one line: nothing read
    kFailed,   // a line not in order, or a missing or empty file
  };
  Status status = Status::kOk;
  int failed_line = 0;  // kFailed: the line being read, 128 when none was
  bool ok() const { return status == Status::kOk; }
};

// Reads the data file at path into tables and codes. The codes are cleared
// first (Space alone types itself), so those of the previous data file never
// outlive it. The tables are all-or-nothing: a file that is not in order is
// reported (see DataFileNotInOrderText) and leaves them exactly as they were.
// Not in order: a line with more tokens than its table
// holds, a file that ends before line 34, lines 37 to 40 missing or unusable
// when line 34 is not "all", an empty or missing file, and bytes that are no
// text (U+FFFD or NUL after decoding); only one line has a message of its own.
// A missing file is also reported by the text-file reader.
//
// Layout, counting only non-empty lines, tokens separated by blanks or tabs,
// a token starting with "0" meaning no glyph:
//   1 aytham | 2 vowels 1..12 | 3 dead consonants 1..18 | 4..21 the forms of
//   consonants 1..18, columns 1..12 | 22 Sri | 23 dead consonants 19..24 |
//   24..29 the forms of 19..24 | 30 digits 0..9 | 31 ten, hundred, thousand |
//   32 the signs for M a..w | 33 om | 34 "all" (every printable ASCII
//   character types itself) or anything else, and then: 37 typed characters,
//   38 the characters typed for them, 40 four quote characters.
DataFileLoad LoadDataFile(std::u16string_view path, DataFileTables& tables, SpecialCodeTable& codes);

// Parses data-file text (already decoded) the same way, without any message.
DataFileLoad ParseDataFile(std::u16string_view text, DataFileTables& tables, SpecialCodeTable& codes);

// The information messages for a file that is not in order.
std::u16string DataFileOneLineText(std::u16string_view path);
std::u16string DataFileNotInOrderText(std::u16string_view path, int line);

}  // namespace kovira
