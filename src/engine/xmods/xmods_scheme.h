#pragma once
// The extended-modifier variant of the built-in Tamil scheme: it runs for every
// letter of the built-in LFK once the extended modifiers define a modifier
// character. It works with the key mappings (a consonant key whose keys a
// mapping took over types nothing more; mappings of ee and oo change e and o),
// lets the modifier letter x apply the alternatives, and has a second form for
// text in a word-processor document that was copied and pasted there: each
// vowel sign is typed right after a freshly typed consonant instead of in place
// of the virama or of another sign.
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/xmods/xmods_file.h"

namespace kovira {

class CopyPasteEdits;

// What decides the copy-paste form, asked anew for every key.
class CopyPasteTarget {
 public:
  virtual ~CopyPasteTarget() = default;
  // The main window's "Enable correct editing for 'copy pasted' external Tamil texts also".
  virtual bool CopyPasteEditingOn() = 0;
  // The focus is in a document window of a running word processor.
  virtual bool DetectWordTarget() = 0;
};

class TamilXmodsScheme final : public LetterScheme {
 public:
  // copy_paste: nullptr when the copy-paste form is never wanted.
  explicit TamilXmodsScheme(XmodsTables& xmods, CopyPasteTarget* copy_paste = nullptr)
      : xmods_(xmods), copy_paste_(copy_paste), rules_(&xmods) {}

  void SetCopyPasteTarget(CopyPasteTarget* copy_paste) { copy_paste_ = copy_paste; }

  // One letter (A-Z, a-z); reports a failure and keeps what was done.
  void TypeLetter(Engine& engine, char16_t key) override;
  void ClearWordFlags() override { rules_.ClearWordFlags(); }

  int EaLengthened() const { return rules_.EaLengthened(); }

 private:
  void TypeKey(Engine& e, char16_t key, bool copy_paste);
  void ApplyRule(Engine& e, const tamil::KeyContext& c);
  bool ApplyCopyPasteRow(Engine& e, const tamil::KeyContext& c, CopyPasteEdits& edits);
  void KeyE(Engine& e, const tamil::KeyContext& c);
  void KeyO(Engine& e, const tamil::KeyContext& c);
  void KeyX(Engine& e, const tamil::KeyContext& c);

  XmodsTables& xmods_;
  CopyPasteTarget* copy_paste_ = nullptr;
  TamilPhoneticScheme rules_;  // the base rules, with the key mappings in its pre-step
};

// Gives the engine the program's extended modifiers and this variant, and the
// base scheme the key mappings.
void RegisterXmodsScheme(Engine& engine, TamilPhoneticScheme& builtin, CopyPasteTarget* copy_paste = nullptr);

}  // namespace kovira
