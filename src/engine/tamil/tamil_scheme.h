#pragma once
// The built-in Tamil phonetic scheme of the LFK "Tamil-Unicode-PhoneticTransliteration":
// Latin letters typed phonetically become Tamil Unicode while the word is typed.
// Each letter may take back characters of the word and type new ones.
#include "engine/engine_state.h"
#include "engine/tamil/tamil_letters.h"

namespace kovira {

class TamilPhoneticScheme final : public LetterScheme {
 public:
  // mappings: the extended modifiers' key mappings run by the consonant
  // pre-step; nullptr for none.
  explicit TamilPhoneticScheme(tamil::KeyMappings* mappings = nullptr) : mappings_(mappings) {}

  void SetKeyMappings(tamil::KeyMappings* mappings) { mappings_ = mappings; }

  // One letter (A-Z, a-z) of the word; reports a failure and keeps what was done.
  void TypeLetter(Engine& engine, char16_t key) override;
  void ClearWordFlags() override { ea_lengthened_ = 0; }

  // -1 after e then a lengthened the vowel (the rule for r reads it), else 0.
  int EaLengthened() const { return ea_lengthened_; }

 private:
  void TypeTamilExt(Engine& engine, char16_t key);

  tamil::KeyMappings* mappings_ = nullptr;
  int ea_lengthened_ = 0;
};

// Gives the engine the program's built-in Tamil scheme.
void RegisterBuiltInTamilScheme(Engine& engine);

}  // namespace kovira
