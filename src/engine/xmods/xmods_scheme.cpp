#include "engine/xmods/xmods_scheme.h"

#include <exception>
#include <string_view>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {

using namespace tamil;

namespace {

constexpr std::u16string_view kRaAlone = u"\u0BB0";

// Keys whose rule starts with the consonant pre-step here: as in the base
// scheme, with j and without x.
bool RunsXmodsPreStep(char16_t key) { return key == u'j' || (key != u'x' && RunsPreStep(key)); }

// Keys whose own rule gives way when a key mapping took the keys over
// (G and q keep theirs).
bool GivesWayToMapping(char16_t key) {
  constexpr std::u16string_view kKeys = u"BPbpCKcDTtFfHJLMNQRVWvYZdghjklmnrwyz";
  return kKeys.find(key) != std::u16string_view::npos;
}

bool IsDigitKey(char16_t k) { return k >= u'0' && k <= u'9'; }

// The character before the last of the word: the consonant under a final
// virama or vowel sign; 0 when the word is shorter.
char16_t CharBeforeLast(const Engine& e) {
  const std::u16string& w = e.ComposedText();
  return w.size() >= 2 ? w[w.size() - 2] : 0;
}

}  // namespace

// The copy-paste form's edits: the consonant typed again, then the new sign
// after it, so that text pasted from elsewhere is edited the same way.
class CopyPasteEdits {
 public:
  CopyPasteEdits(Engine& e, const KeyContext& c, char16_t p1) : e_(e), c_(c), p1_(p1) {}

  // Replace 2 by the consonant, then add the sign.
  void Retype(int sign) {
    ReplaceText(e_, std::u16string_view(&p1_, 1), 2);
    EmitSign(e_, sign);
  }
  // Replace 1 by the consonant letter itself, then add the sign.
  void RetypeLetter(int sign) {
    ReplaceText(e_, std::u16string_view(&c_.L1, 1), 1);
    EmitSign(e_, sign);
  }
  // ஸ்ர் or ஸ்ரெ becomes ஸ்ரீ, the ரீ typed as ர then ீ.
  void Sri() {
    EraseN(e_, 2);
    JoinSri(e_);
    EmitText(e_, kRaAlone);
    EmitSign(e_, kIi);
  }
  // ி stays; ய் and then ோ follow.
  void Yo() {
    EmitLetter(e_, kYa);
    ReplaceSign(e_, kOo, 1);
  }

 private:
  Engine& e_;
  const KeyContext& c_;
  char16_t p1_;
};

void TamilXmodsScheme::TypeLetter(Engine& engine, char16_t key) {
  static constexpr std::u16string_view kTag = u"Indian Languages - Direct Typing - Tamil (Ext.) Xmods";
  static constexpr std::u16string_view kCopyPasteTag = u"DT-Tamil-Xmods-CP";
  bool copy_paste = false;
  try {
    copy_paste = copy_paste_ != nullptr && copy_paste_->CopyPasteEditingOn() && copy_paste_->DetectWordTarget();
    TypeKey(engine, key, copy_paste);
  } catch (const std::exception& ex) {
    ShowErrorReport(copy_paste ? kCopyPasteTag : kTag, ErrorInfo{5, u"Kovira++", AsciiToUtf16(ex.what())});
  } catch (...) {
    ShowErrorReport(copy_paste ? kCopyPasteTag : kTag, ErrorInfo{5, u"Kovira++", u"Unknown error"});
  }
}

void TamilXmodsScheme::TypeKey(Engine& e, char16_t key, bool copy_paste) {
  PushLetterKey(e, key);
  const KeyContext c = TakeContext(e, key);
  const char16_t p1 = CharBeforeLast(e);
  if (TypeTamilSignOrNumeral(e, c)) return;

  // Every key that reaches the rules ends with no mapping matched, also when a rule fails.
  struct ClearMatched {
    XmodsTables& xmods;
    ~ClearMatched() { xmods.ClearMapsMatched(); }
  } clear_matched{xmods_};

  if (RunsXmodsPreStep(key)) {
    ConsonantPreStep(e, &xmods_);
    if (xmods_.MapsMatched() && GivesWayToMapping(key)) return;
  }
  if (copy_paste) {
    CopyPasteEdits edits(e, c, p1);
    if (ApplyCopyPasteRow(e, c, edits)) return;
  }
  ApplyRule(e, c);
}

void TamilXmodsScheme::ApplyRule(Engine& e, const KeyContext& c) {
  switch (c.key) {
    case u'e':
      return KeyE(e, c);
    case u'o':
      return KeyO(e, c);
    case u'x':
      return KeyX(e, c);
    case u'n':
      // g n g n: ஞ்ஞ்.
      if (c.K1 == u'g' && c.K2 == u'n' && c.K3 == u'g') {
        EraseN(e, 6);
        EmitLetter(e, kNya);
        return EmitLetter(e, kNya);
      }
      return rules_.ApplyKeyRule(e, c);
    default:
      return rules_.ApplyKeyRule(e, c);
  }
}

void TamilXmodsScheme::KeyE(Engine& e, const KeyContext& c) {
  const bool ee = xmods_.MapsHaveEe();
  if (c.AfterVirama()) return ReplaceSign(e, kE, 1);
  if (c.AfterConsonantLetter()) return EmitSign(e, kEe);
  switch (c.L1) {
    case kSignE:
      if (!ee && c.Keys3(u"Sre")) return RetypeSri(e);
      if (!ee && c.Keys3(u"sre")) {
        if (IsPreferenceOn(e, Preference::kSriWithShaSign)) return ReplaceText(e, Engine::kSriSha, 4);
        return ReplaceSign(e, kIi, 1);
      }
      return ReplaceSign(e, ee ? kEe : kIi, 1);
    case kSignO:
      return ReplaceSign(e, kOo, 1);
    case kLetterA:
      return ReplaceVowel(e, kEe, 1);
    case kLetterE:
      return ReplaceVowel(e, ee ? kEe : kIi, 1);
    case kLetterO:
      return ReplaceVowel(e, kOo, 1);
    case kLetterIi:
      return ReplaceVowel(e, kEe, 1);
    case kSignIi:
      return ReplaceSign(e, kEe, 1);
    default:
      return EmitVowel(e, kE);
  }
}

void TamilXmodsScheme::KeyO(Engine& e, const KeyContext& c) {
  const bool oo = xmods_.MapsHaveOo();
  switch (c.L1) {
    case kLetterUu:
      return ReplaceVowel(e, kOo, 1);
    case kLetterO:
      return ReplaceVowel(e, oo ? kOo : kUu, 1);
    case kSignI:
    case kSignE:
      return IyoAfterIOrE(e);
    case kSignUu:
      return ReplaceSign(e, kOo, 1);
    case kSignO:
      return ReplaceSign(e, oo ? kOo : kUu, 1);
    case kViramaCode:
      return ReplaceSign(e, kO, 1);
    default:
      return EmitVowel(e, kO);
  }
}

// x keeps its own rows after a digit, M (option M), the full stop and x;
// otherwise, when x is the modifier, it first tries the alternatives.
void TamilXmodsScheme::KeyX(Engine& e, const KeyContext& c) {
  const bool own_row = IsDigitKey(c.K1) || (c.K1 == u'M' && TamilNumeralsOn(e)) || c.K1 == u'.' || c.K1 == u'x';
  if (!own_row && e.IsBuiltInLfk() && xmods_.ModifierCharCode() == u'x' && xmods_.ApplyXmod(e)) return;
  rules_.ApplyKeyRule(e, c);
}

bool TamilXmodsScheme::ApplyCopyPasteRow(Engine& e, const KeyContext& c, CopyPasteEdits& cp) {
  const bool virama = c.AfterVirama();
  const bool letter = c.AfterConsonantLetter();
  switch (c.key) {
    case u'A':
      if (!virama) return false;
      cp.Retype(kAa);
      return true;
    case u'E':
      if (!virama) return false;
      cp.Retype(kEe);
      return true;
    case u'U':
      if (!virama) return false;
      cp.Retype(kUu);
      return true;
    case u'I':
      if (!virama) return false;
      if (c.Keys2(u"sr") || c.Keys2(u"Sr")) {
        cp.Sri();
      } else {
        cp.Retype(kIi);
      }
      return true;
    case u'O':
    case u'o':
      if (c.L1 == kSignI) {
        cp.Yo();
      } else if (c.L1 == kSignE) {
        cp.Retype(kI);
        cp.Yo();
      } else if (virama) {
        cp.Retype(c.key == u'O' ? kOo : kO);
      } else if (c.key == u'o' && c.L1 == kSignUu) {
        cp.Retype(kOo);
      } else if (c.key == u'o' && c.L1 == kSignO) {
        cp.Retype(xmods_.MapsHaveOo() ? kOo : kUu);
      } else {
        return false;
      }
      return true;
    case u'a':
      if (letter) {
        cp.RetypeLetter(kAa);
      } else if (c.L1 == kSignO) {
        cp.Retype(kOo);
      } else if (c.L1 == kSignE) {
        cp.Retype(kIi);
        rules_.SetEaLengthened(-1);
      } else {
        return false;
      }
      return true;
    case u'e': {
      const bool ee = xmods_.MapsHaveEe();
      if (virama) {
        cp.Retype(kE);
      } else if (letter) {
        cp.RetypeLetter(kEe);
      } else if (c.L1 == kSignE) {
        if (!ee && c.Keys3(u"Sre")) {
          cp.Sri();
        } else if (!ee && c.Keys3(u"sre")) {
          if (IsPreferenceOn(e, Preference::kSriWithShaSign)) return false;  // ஶ்ரீ as in the other form
          cp.Retype(kIi);
        } else {
          cp.Retype(ee ? kEe : kIi);
        }
      } else if (c.L1 == kSignO) {
        cp.Retype(kOo);
      } else if (c.L1 == kSignIi) {
        cp.Retype(kEe);
      } else {
        return false;
      }
      return true;
    }
    case u'i':
      if (virama) {
        if (c.K1 == u'r' && c.K2 == u's' && IsPreferenceOn(e, Preference::kSriWithShaSign))
          return false;  // ஶ்ரீ as in the other form
        cp.Retype(c.K1 == u'r' && c.K2 == u's' ? kIi : kI);
      } else if (letter) {
        cp.RetypeLetter(kAi);
      } else if (c.L1 == kSignI) {
        if (c.Keys3(u"Sri")) {
          cp.Sri();
        } else {
          cp.Retype(kIi);
        }
      } else if (c.L1 == kSignIi && c.Keys3(u"sri")) {
        cp.Sri();
      } else {
        return false;
      }
      return true;
    case u'u':
      if (virama) {
        cp.Retype(kU);
      } else if (letter) {
        cp.RetypeLetter(kAu);
      } else if (c.L1 == kSignU) {
        cp.Retype(kUu);
      } else if (c.L1 == kSignO) {
        cp.Retype(kAu);
      } else {
        return false;
      }
      return true;
    case u'w':
      if (c.L1 != kSignO) return false;
      cp.Retype(kAu);
      return true;
    default:
      return false;
  }
}

void RegisterXmodsScheme(Engine& engine, TamilPhoneticScheme& builtin, CopyPasteTarget* copy_paste) {
  static TamilXmodsScheme scheme(ProgramXmods());
  scheme.SetCopyPasteTarget(copy_paste);
  builtin.SetKeyMappings(&ProgramXmods());
  engine.SetModifierKeys(&ProgramXmods());
  engine.SetXmodsScheme(&scheme);
}

}  // namespace kovira
