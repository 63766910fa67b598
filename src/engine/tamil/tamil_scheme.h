#pragma once
// The built-in Tamil phonetic scheme of the LFK "Tamil-Unicode-PhoneticTransliteration":
// Latin letters typed phonetically become Tamil Unicode while the word is typed.
// Each letter may take back characters of the word and type new ones.
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "engine/engine_state.h"
#include "engine/tamil/tamil_letters.h"

namespace kovira {

namespace tamil {

// What a key's rules see, taken once before any of its actions.
struct KeyContext {
  char16_t key = 0;
  char16_t L1 = 0;                  // last character of the word; 0 for none
  char16_t C1 = 0;                  // the character before a final virama; 0 for none
  char16_t K1 = 0, K2 = 0, K3 = 0;  // the keys before this one; 0 for none
  int keyCount = 0;

  bool AfterVirama() const { return L1 == kViramaCode; }
  bool AfterConsonantLetter() const { return L1 >= u'\u0B95' && L1 <= u'\u0BB9'; }
  bool AfterNaOrNnna() const { return C1 == u'\u0BA8' || C1 == u'\u0BA9'; }  // ந or ன
  // The last two keys joined, oldest first (an empty key adds nothing).
  bool Keys2(std::u16string_view joined) const { return Joined({K2, K1}) == joined; }
  bool Keys3(std::u16string_view joined) const { return Joined({K3, K2, K1}) == joined; }
  // K3 K2 = n H: the dispatcher's n, H before this key's K1.
  bool AfterNH() const { return K3 == u'n' && K2 == u'H'; }

 private:
  struct Run {
    char16_t chars[3];
    std::size_t size = 0;
    bool operator==(std::u16string_view s) const { return std::u16string_view(chars, size) == s; }
  };
  static Run Joined(std::initializer_list<char16_t> keys) {
    Run run{};
    for (char16_t k : keys) {
      if (k != 0) run.chars[run.size++] = k;
    }
    return run;
  }
};

// Stores the key as the word's latest; the 101st key of a word is taken as a
// first key, while the word's text stays.
void PushLetterKey(Engine& e, char16_t key);
KeyContext TakeContext(const Engine& e, char16_t key);
// Tamil signs and numerals: M then a..h with option M. True when it typed the key.
bool TypeTamilSignOrNumeral(Engine& e, const KeyContext& c);
// Keys whose rule starts with the consonant pre-step.
bool RunsPreStep(char16_t key);
// The Sri ending: the ர typed after ஸ் is taken back, joined, and typed as ரீ.
void RetypeSri(Engine& e);
// ி or ெ then O or o: the sign becomes ி, then யோ.
void IyoAfterIOrE(Engine& e);

}  // namespace tamil

class TamilPhoneticScheme final : public LetterScheme {
 public:
  // mappings: the extended modifiers' key mappings run by the consonant
  // pre-step; nullptr for none.
  explicit TamilPhoneticScheme(tamil::KeyMappings* mappings = nullptr) : mappings_(mappings) {}

  void SetKeyMappings(tamil::KeyMappings* mappings) { mappings_ = mappings; }

  // One letter (A-Z, a-z) of the word; reports a failure and keeps what was done.
  void TypeLetter(Engine& engine, char16_t key) override;
  void ClearWordFlags() override { ea_lengthened_ = 0; }

  // The rule of c.key alone, on the word as c saw it: no history push, no
  // numerals rule, no pre-step. Variants of the scheme build on it; may throw.
  void ApplyKeyRule(Engine& engine, const tamil::KeyContext& c);

  // -1 after e then a lengthened the vowel (the rule for r reads it), else 0.
  int EaLengthened() const { return ea_lengthened_; }
  void SetEaLengthened(int value) { ea_lengthened_ = value; }

 private:
  void TypeTamilExt(Engine& engine, char16_t key);

  tamil::KeyMappings* mappings_ = nullptr;
  int ea_lengthened_ = 0;
};

// Gives the engine the program's built-in Tamil scheme, and returns it.
TamilPhoneticScheme& RegisterBuiltInTamilScheme(Engine& engine);

}  // namespace kovira
