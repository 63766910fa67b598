/*
 * Spells Tamil runs in Latin letters, where each letter's spelling can depend on what is already
 * written. Convert hands each Tamil run to ReadTamilRun, which tries ReadSpecial, then
 * RecogniseLetter, then the writer for that kind of letter. The writers append to the output but
 * also rewrite its tail, so earlier letters can still change. The previous letter selects the
 * sound of dual-sounding consonants, while the ch state decides whether a written "ch" may still
 * become "s".
 */
#include "texttools/reverse/conversion_core.h"

#include <array>
#include <cmath>

#include "shared/utf.h"

namespace kovira::reverse {
namespace {

enum class LetterKind { Vowel, ConsonantWithVirama, ConsonantWithVowel };

constexpr char16_t kOm = 0x0BD0;
constexpr char16_t kSriStart = 0x0BB8;
constexpr char16_t kFirstConsonant = 0x0B95;
constexpr char16_t kLastConsonant = 0x0BB9;
constexpr char16_t kFirstSign = 0x0BBE;
constexpr char16_t kLastSign = 0x0BCC;

// The range also spans codes that Unicode leaves unassigned, such as 0x0B96, so a letter must
// still be found in the tables.
bool IsConsonantCode(char16_t c) { return c >= kFirstConsonant && c <= kLastConsonant; }

// The last count characters of out, or empty when out is shorter.
std::u16string_view LastChars(const std::u16string& out, std::size_t count) {
  if (out.size() < count) return {};
  return std::u16string_view(out).substr(out.size() - count);
}

bool OneOf(std::u16string_view text, std::initializer_list<std::u16string_view> choices) {
  for (auto choice : choices) {
    if (text == choice) return true;
  }
  return false;
}

// A ச written "ch" just before a letter that did not keep the "ch" becomes "s":
// the window of three (or four) characters ends at n, the output length when
// the letter's rules began; s is appended with it and used up.
void ChRewrite(std::u16string& out, std::size_t n, std::u16string& s) {
  // With out "acha", n = 4 and s "n", the window "cha" becomes "san" and out "asan". The upper
  // bound on n matters when a rule has shortened out since n was taken: nothing is rewritten then.
  if (n > 2 && n <= out.size()) {
    const std::u16string_view three = std::u16string_view(out).substr(n - 3, 3);
    if (OneOf(three, {u"cha", u"chi", u"chu", u"che", u"chE", u"cho", u"chO"})) {
      out.replace(n - 3, 3, u"s" + std::u16string(1, three[2]) + s);
      s.clear();
      return;
    }
  }
  if (!s.empty() && n >= 4 && n <= out.size()) {
    const std::u16string_view four = std::u16string_view(out).substr(n - 4, 4);
    if (OneOf(four, {u"chaa", u"chee", u"choo", u"chai", u"chow"})) {
      out.replace(n - 4, 4, u"s" + std::u16string(four.substr(2)) + s);
      s.clear();
    }
  }
}

// Needs at least count characters in out; the callers have just matched that many at its end.
void ReplaceLast(std::u16string& out, std::size_t count, std::u16string_view with) {
  out.replace(out.size() - count, count, with);
}

}  // namespace

struct ConversionCore::Letter {
  LetterKind kind = LetterKind::Vowel;
  int index = 0;   // the vowel's index, or the consonant's row
  int column = 0;  // 0 with virama, 1..12 otherwise
  std::u16string text;
};

MissingSoundKey::MissingSoundKey(const std::u16string& letter)
    : std::runtime_error("the sound table has no entry for the letter " + Utf16ToUtf8(letter)), letter_(letter) {}

std::u16string ProgressText(std::size_t i, std::size_t count) {
  // The count must not be zero; Convert passes at least 1. Run 1 of 8 is 12.5 and shows 12, run 3
  // of 8 is 37.5 and shows 38.
  const double percent = std::nearbyint(static_cast<double>(i) / static_cast<double>(count) * 100.0);
  return AsciiToUtf16(std::to_string(static_cast<long long>(percent))) + u"% processed";
}

std::vector<std::u16string> ConversionCore::Convert(const std::vector<std::u16string>& runs, const CoreOptions& options,
                                                    const std::function<void(const std::u16string&)>& progress) {
  std::vector<std::u16string> outputs(runs.size());
  // Letter context starts afresh in each call, while chMode_ is left as the caller holds it.
  prevLetter_.clear();
  lastLetter_.clear();
  if (runs.size() < 2) return outputs;
  const std::size_t last = runs.size() - 1;  // the separator
  for (std::size_t i = 1; i < last; ++i) {
    // Called before run i is converted, so 100% appears while the last run is still to be read.
    if (progress) progress(ProgressText(i, last - 1));
    const std::u16string& run = runs[i];
    if (run.empty() || !IsTamilChar(run.front())) {
      outputs[i] = run;
      // A dual-sounding consonant that opens the next run then takes its row's default sound.
      prevLetter_.clear();
      continue;
    }
    ReadTamilRun(run, outputs[i], options);
  }
  return outputs;
}

void ConversionCore::ReadTamilRun(const std::u16string& run, std::u16string& out, const CoreOptions& options) {
  const std::u16string text = run + u' ';  // every real character has a next one
  const std::size_t realEnd = text.size() - 1;
  for (std::size_t j = 0; j < realEnd; ++j) {
    // Specials go first because ஸ்ரீ starts with an ordinary consonant and would otherwise be read
    // as two letters. A character that neither reader knows adds nothing to the output.
    if (!ReadSpecial(text, j, out, options)) {
      Letter letter;
      if (RecogniseLetter(text, j, letter)) {
        // Set before the writers run, while prevLetter_ still names the letter before this one,
        // which ChooseSound needs. The two are made equal only at the end of the step.
        lastLetter_ = letter.text;
        switch (letter.kind) {
          case LetterKind::Vowel:
            WriteVowel(letter, out);
            break;
          case LetterKind::ConsonantWithVirama:
            WriteConsonantWithVirama(letter, text, j, out);
            break;
          case LetterKind::ConsonantWithVowel:
            WriteConsonantWithVowel(letter, text, j, out);
            break;
        }
        if (letter.text.size() == 2) ++j;  // the virama or vowel sign was read with it
      }
    }
    prevLetter_ = lastLetter_;
  }
}

// ௐ, ஸ்ரீ, digits, numbers and signs; true when c was one of them.
bool ConversionCore::ReadSpecial(const std::u16string& text, std::size_t& j, std::u16string& out,
                                 const CoreOptions& options) {
  const char16_t c = text[j];
  if (c == kOm) {
    out += u"OM";
  } else if (c == kSriStart && j + 3 < text.size() && text.compare(j, 4, tables_.sriLigature) == 0) {
    out += u"Sri";
    lastLetter_ = tables_.sriLigature;
    j += 3;
  } else if (c >= 0x0BE6 && c <= 0x0BEF) {
    // The digits are consecutive in both scripts, so the offset carries over: 0x0BE8 is 2 past the
    // first and gives "2".
    out += options.numerals ? std::u16string(1, static_cast<char16_t>(u'0' + (c - 0x0BE6))) : std::u16string(1, c);
  } else if (c >= 0x0BF0 && c <= 0x0BF2) {
    static constexpr std::array<std::u16string_view, 3> kNumbers = {u"10", u"100", u"1000"};
    out += options.numerals ? std::u16string(kNumbers[c - 0x0BF0]) : std::u16string(1, c);
  } else if (c >= 0x0BF3 && c <= 0x0BFA) {
    out += options.signs ? std::u16string(SignWord(c)) : std::u16string(1, c);
  } else {
    return false;
  }
  return true;
}

bool ConversionCore::RecogniseLetter(const std::u16string& text, std::size_t j, Letter& letter) const {
  const char16_t c = text[j];
  const char16_t next = text[j + 1];
  for (int k = 0; k < kVowelCount; ++k) {
    if (tables_.vowels[k].size() == 1 && tables_.vowels[k][0] == c) {
      letter = {LetterKind::Vowel, k, 0, std::u16string(1, c)};
      return true;
    }
  }
  if (!IsConsonantCode(c)) return false;
  if (next == kVirama) {
    const std::u16string pair{c, next};
    for (int r = 1; r <= kConsonantRows; ++r) {
      if (tables_.pureConsonants[r] == pair) {
        letter = {LetterKind::ConsonantWithVirama, r, 0, pair};
        return true;
      }
    }
    return false;
  }
  // Columns from 2 on hold a consonant with its sign, column 1 the bare consonant. A pair that is
  // not in the matrix is rejected and not retried as a bare consonant.
  if (next >= kFirstSign && next <= kLastSign) {
    const std::u16string pair{c, next};
    for (int r = 1; r <= kConsonantRows; ++r) {
      for (int v = 2; v <= kLetterColumns; ++v) {
        if (tables_.letterMatrix[r][v] == pair) {
          letter = {LetterKind::ConsonantWithVowel, r, v, pair};
          return true;
        }
      }
    }
    return false;
  }
  for (int r = 1; r <= kConsonantRows; ++r) {
    if (tables_.letterMatrix[r][1].size() == 1 && tables_.letterMatrix[r][1][0] == c) {
      letter = {LetterKind::ConsonantWithVowel, r, 1, std::u16string(1, c)};
      return true;
    }
  }
  return false;
}

std::u16string ConversionCore::ChooseSound(const Letter& letter) const {
  // Without a previous letter there is nothing to look up. Otherwise a missing table entry throws,
  // which ends the whole conversion and not just this letter.
  if (!IsDualSounding(letter.index) || prevLetter_.empty()) return tables_.consonantSounds[letter.index];
  const std::u16string* soundLetters = sounds_.Find(prevLetter_);
  if (!soundLetters) throw MissingSoundKey(prevLetter_);
  return SoundFromLetters(*soundLetters, letter.index, letter.column);
}

void ConversionCore::WriteVowel(const Letter& letter, std::u16string& out) {
  chMode_ = false;
  out += tables_.vowelSounds[letter.index];
}

void ConversionCore::WriteConsonantWithVirama(const Letter& letter, const std::u16string& text, std::size_t j,
                                              std::u16string& out) {
  std::u16string s = ChooseSound(letter);
  const std::u16string_view last1 = LastChars(out, 1);
  if (OneOf(s, {u"k", u"b", u"c", u"d", u"g", u"s", u"t", u"dh"})) {
    out += s;
  } else if (s == u"gn") {
    // The virama stands at j + 1, so j + 2 is at most the blank that ReadTamilRun appended.
    out += IsNonLetterChar(text[j + 2]) ? u"nj" : u"gn";
  } else if (s == u"y") {
    out += OneOf(last1, {u"i", u"e", u"E", u"u"}) ? u"y" : u"i";
  } else if (OneOf(s, {u"p", u"S", u"j"})) {
    // A written "q" merges with the consonant after it: "aq" and "p" give "af".
    if (last1 == u"q") {
      ReplaceLast(out, 1, s == u"p" ? u"f" : s == u"S" ? u"x" : u"z");
    } else {
      out += s;
    }
  } else if (s != u"ch" && chMode_) {
    chMode_ = false;
    out += s;
  } else {
    ChRewrite(out, out.size(), s);
    out += s;
  }
}

void ConversionCore::WriteConsonantWithVowel(const Letter& letter, const std::u16string& text, std::size_t j,
                                             std::u16string& out) {
  std::u16string s = ChooseSound(letter);
  if (j == 0) {  // the run's first letter
    if (s == u"ch") s = u"s";
    if (s == u"dh") s = u"th";
  }
  // Taken before the rules touch out. The two views below point into out, so each must be compared
  // before out is changed.
  const std::size_t n = out.size();
  const std::u16string_view last1 = LastChars(out, 1);
  const std::u16string_view last2 = LastChars(out, 2);
  if (s == u"k") {
    if (last2 != u"ng") out += u"k";
    // An empty s means the consonant is already written, so the shared block below is skipped.
    s.clear();
  } else if (s == u"p") {
    if (last1 == u"q") {
      ReplaceLast(out, 1, u"f");
    } else {
      out += u"p";
    }
    s.clear();
  } else if (OneOf(s, {u"b", u"d", u"g", u"s", u"t", u"th"})) {
    out += s;
    s.clear();
  } else if (s == u"ch") {
    if (!chMode_) s = u"s";
    if (last2 == u"gn") {
      // "agn" becomes "anj", and the vowel added at the end makes it, say, "anju".
      ReplaceLast(out, 2, u"nj");
      // After "ch" or a final "t" the sound stays "ch", overriding the "s" set above. The empty
      // test is needed because back() has no meaning on an empty view.
      s.clear();
    } else if (last2 == u"ch" || (!last2.empty() && last2.back() == u't')) {
      chMode_ = true;
      s = u"ch";
    }
  } else if (s == u"dh") {
    // A doubled sound hardens on both sides: "adh" becomes "athth" before the vowel.
    if (last2 == u"dh") {
      ReplaceLast(out, 2, u"th");
      out += u"th";
    } else {
      out += u"dh";
    }
    s.clear();
  } else if (s == u"R") {
    // "an" gives "andr", while "aR" loses its R and gives "atr".
    if (last1 == u"n") {
      s = u"dr";
    } else if (last1 == u"R") {
      out.pop_back();
      s = u"tr";
    }
  } else if (s == u"S" || s == u"j") {
    if (last1 == u"q") {
      ReplaceLast(out, 1, s == u"S" ? u"x" : u"z");
      s.clear();
    }
  }
  if (!s.empty()) {
    if (s == u"gn") {
      s = IsNonLetterChar(text[j + 1]) ? u"nj" : u"gn";
    } else if (s == u"s" || s == u"ch" || !chMode_) {
      ChRewrite(out, n, s);
    } else {
      chMode_ = false;
    }
    out += s;
  }
  // Tests the row's own sound because s may have been changed or emptied by now. Only a "ch" row
  // can leave the mode on.
  if (chMode_ && tables_.consonantSounds[letter.index] != u"ch") chMode_ = false;
  out += tables_.vowelSounds[letter.column];
}

}  // namespace kovira::reverse
