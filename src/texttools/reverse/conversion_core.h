#pragma once
// Tamil Unicode text to Latin phonetic text, letter by letter. Each consonant's
// sound depends on the letter before it (through the sound table), on its place
// in the run and on a few fixed letter combinations.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "texttools/reverse/letter_tables.h"

namespace kovira::reverse {

struct CoreOptions {
  bool numerals = false;  // Tamil digits and numbers as ASCII numbers
  bool signs = false;     // Tamil signs as English words
};

// The sound table has no entry for the letter before a dual-sounding consonant.
class MissingSoundKey : public std::runtime_error {
 public:
  explicit MissingSoundKey(const std::u16string& letter);
  const std::u16string& Letter() const { return letter_; }

 private:
  std::u16string letter_;
};

class ConversionCore {
 public:
  // chMode is the ச state, kept by the caller: True while the last ச was written
  // "ch". It carries from word to word and from one conversion to the next.
  ConversionCore(const LetterTables& tables, const SoundKeyTable& sounds, bool& chMode)
      : tables_(tables), sounds_(sounds), chMode_(chMode) {}

  // runs[0] is unused, runs[1..U-1] are wholly Tamil or wholly non-Tamil, and
  // runs[U] is a separator that is not converted. The result has the same
  // bounds; element i holds the Latin text of run i (non-Tamil runs unchanged).
  // progress gets "N% processed" after each run. Throws MissingSoundKey.
  std::vector<std::u16string> Convert(const std::vector<std::u16string>& runs, const CoreOptions& options,
                                      const std::function<void(const std::u16string&)>& progress = {});

  bool ChMode() const { return chMode_; }

 private:
  struct Letter;
  void ReadTamilRun(const std::u16string& run, std::u16string& out, const CoreOptions& options);
  bool ReadSpecial(const std::u16string& text, std::size_t& j, std::u16string& out, const CoreOptions& options);
  bool RecogniseLetter(const std::u16string& text, std::size_t j, Letter& letter) const;
  std::u16string ChooseSound(const Letter& letter) const;
  void WriteVowel(const Letter& letter, std::u16string& out);
  void WriteConsonantWithVirama(const Letter& letter, const std::u16string& text, std::size_t j, std::u16string& out);
  void WriteConsonantWithVowel(const Letter& letter, const std::u16string& text, std::size_t j, std::u16string& out);

  const LetterTables& tables_;
  const SoundKeyTable& sounds_;
  std::u16string prevLetter_;
  std::u16string lastLetter_;
  bool& chMode_;
};

// "N% processed" for run i of count, N rounded half to even.
std::u16string ProgressText(std::size_t i, std::size_t count);

}  // namespace kovira::reverse
