/*
 * Turns each typed Latin key into an edit of the Tamil word. TypeLetter calls TypeTamilExt, which
 * enters the key, takes a KeyContext snapshot of the end of the word and the last three keys,
 * tries the signs typed after M, runs the pre-step for most consonant keys and lets ApplyKeyRule
 * choose the rule. Consonants are typed with a virama, which a following vowel key erases or
 * replaces by a vowel sign. Later keys often revise earlier output, so the removal counts in the
 * rules must match what the earlier keys typed. ea_lengthened_ carries one fact from KeyA to a
 * later KeyR.
 */
#include "engine/tamil/tamil_scheme.h"

#include <exception>
#include <string_view>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {

using namespace tamil;

namespace {

// Letters the rules look at, as the last character of the word (with those of
// tamil_letters.h).
constexpr char16_t kAythamChar = u'\u0B83';
constexpr char16_t kKaChar = u'\u0B95';
constexpr char16_t kNaChar = u'\u0BA8';    // ந
constexpr char16_t kNnnaChar = u'\u0BA9';  // ன

// Vowel signs and vowels after which i adds ய்.
constexpr std::u16string_view kYaAfterI =
    u"\u0BBE\u0BC6\u0BCA\u0BCB\u0BC2\u0BC7\u0BC8\u0B86\u0B88\u0B89\u0B8A\u0B8E\u0B8F\u0B90\u0B92\u0B93";

constexpr std::u16string_view kRupeeSign = u"\u20B9";

// The view points at the caller's variable, so it must be used up while that variable still
// exists.
std::u16string_view Char(const char16_t& c) { return std::u16string_view(&c, 1); }

bool IsDigitKey(char16_t k) { return k >= u'0' && k <= u'9'; }

// க் ZWNJ ஷ் in place of க்ஷ், after erasing `remove` characters.
void TypeKaZwnjSsa(Engine& e, int remove) {
  // The க் that stays in front of the ZWNJ must already be in the word: க்ஸ் with remove 2, or
  // க்க்ஸ் with remove 4, both leave one க்.
  EraseN(e, remove);
  EmitZwnj(e);
  EmitLetter(e, kSsa);
}

// ஃஸ் or, with preference 4, க்ஷ்; X types the other one.
void TypeAythamSaOrKssa(Engine& e, bool kssa) {
  if (kssa) {
    EmitLetter(e, kKssa);
  } else {
    EmitSign(e, kAytham);
    EmitLetter(e, kSa);
  }
}

// ---- Vowel keys (no pre-step) ----

void CapitalVowel(Engine& e, const KeyContext& c, int vowel) {
  // The sign takes the place of the virama, so k, A turns க் into கா. Anywhere else the vowel is
  // typed as a letter of its own.
  if (c.AfterVirama()) {
    ReplaceSign(e, vowel, 1);
  } else {
    EmitVowel(e, vowel);
  }
}

void KeyI(Engine& e, const KeyContext& c) {
  if (!c.AfterVirama()) return EmitVowel(e, kIi);
  // The word ends in ஸ்ர் here; RetypeSri takes off the ர் so that JoinSri can work on the ஸ்
  // before it.
  if (c.Keys2(u"sr") || c.Keys2(u"Sr")) return RetypeSri(e);
  ReplaceSign(e, kIi, 1);
}

void KeyO(Engine& e, const KeyContext& c) {
  if (c.L1 == kSignI || c.L1 == kSignE) return IyoAfterIOrE(e);
  if (c.AfterVirama()) return ReplaceSign(e, kOo, 1);
  EmitVowel(e, kOo);
}

void KeyA(Engine& e, const KeyContext& c, int& eaLengthened) {
  // Taking off the virama is enough to type a short a: க் becomes க. A second a then finds a bare
  // consonant and adds the sign, giving கா.
  if (c.AfterVirama()) return EraseOne(e);
  if (c.AfterConsonantLetter()) return EmitSign(e, kAa);
  switch (c.L1) {
    case kSignO:
      return ReplaceSign(e, kOo, 1);
    case kLetterA:
      return ReplaceVowel(e, kAa, 1);
    case kLetterO:
      return ReplaceVowel(e, kOo, 1);
    case kLetterE:
      return ReplaceVowel(e, kIi, 1);
    case kSignE:
      ReplaceSign(e, kIi, 1);
      // k, e, a gives கீ for now. The flag lets KeyR turn this into கியர் if r comes next.
      eaLengthened = -1;
      return;
    case kSignI:
      // The ய் loses its virama at once and so carries the short a: k, i, a gives கிய.
      EmitLetter(e, kYa);
      return EraseOne(e);
    default:
      return EmitVowel(e, kA);
  }
}

void KeyE(Engine& e, const KeyContext& c) {
  if (c.AfterVirama()) return ReplaceSign(e, kE, 1);
  if (c.AfterConsonantLetter()) return EmitSign(e, kEe);
  switch (c.L1) {
    case kSignE:
      // S, r, e has typed ஸ்ரெ, and the second e makes it long. RetypeSri is used in place of a
      // plain sign change so that the Sri preferences apply.
      if (c.Keys3(u"Sre")) return RetypeSri(e);
      if (c.Keys3(u"sre") && IsPreferenceOn(e, Preference::kSriWithShaSign)) return ReplaceText(e, Engine::kSriSha, 4);
      return ReplaceSign(e, kIi, 1);
    case kSignO:
      return ReplaceSign(e, kOo, 1);
    case kLetterA:
      return ReplaceVowel(e, kEe, 1);
    case kLetterE:
      return ReplaceVowel(e, kIi, 1);
    case kLetterO:
      return ReplaceVowel(e, kOo, 1);
    default:
      return EmitVowel(e, kE);
  }
}

void KeyLowerI(Engine& e, const KeyContext& c) {
  if (c.AfterVirama()) {
    // s, r, i gets the long sign at the first i, while S, r, i gets the short one and needs a
    // second i. The word is ஸ்ர் here, four units, hence the 4.
    if (c.K1 == u'r' && c.K2 == u's') {
      if (IsPreferenceOn(e, Preference::kSriWithShaSign)) return ReplaceText(e, Engine::kSriSha, 4);
      return ReplaceSign(e, kIi, 1);
    }
    return ReplaceSign(e, kI, 1);
  }
  if (c.AfterConsonantLetter()) return EmitSign(e, kAi);
  switch (c.L1) {
    case kLetterA:
      return ReplaceVowel(e, kAi, 1);
    case kSignI:
      if (c.Keys3(u"Sri")) return RetypeSri(e);
      return ReplaceSign(e, kIi, 1);
    case kLetterI:
      return ReplaceVowel(e, kIi, 1);
    case kSignIi:
      // The sign is long already, so a further i retypes the ரீ, which lets JoinSri apply its
      // preference to the ஸ் before it.
      if (c.Keys3(u"sri")) return RetypeSri(e);
      return EmitLetter(e, kYa);
    default:
      // After these vowels i is a glide: கா becomes காய். An empty word has L1 at 0 and gets the
      // letter இ.
      if (c.L1 != 0 && kYaAfterI.find(c.L1) != std::u16string_view::npos) return EmitLetter(e, kYa);
      return EmitVowel(e, kI);
  }
}

void KeyLowerO(Engine& e, const KeyContext& c) {
  // There is no case for a bare consonant, unlike in KeyA, KeyE, KeyLowerI and KeyLowerU: o after
  // க types the letter ஒ.
  switch (c.L1) {
    case kLetterO:
      return ReplaceVowel(e, kUu, 1);
    case kSignI:
    case kSignE:
      return IyoAfterIOrE(e);
    case kSignO:
      return ReplaceSign(e, kUu, 1);
    case kViramaCode:
      return ReplaceSign(e, kO, 1);
    default:
      return EmitVowel(e, kO);
  }
}

void KeyLowerU(Engine& e, const KeyContext& c) {
  if (c.AfterVirama()) return ReplaceSign(e, kU, 1);
  if (c.AfterConsonantLetter()) return EmitSign(e, kAu);
  switch (c.L1) {
    case kSignU:
      return ReplaceSign(e, kUu, 1);
    case kSignO:
      return ReplaceSign(e, kAu, 1);
    case kLetterA:
    case kLetterO:
      return ReplaceVowel(e, kAu, 1);
    case kLetterU:
      return ReplaceVowel(e, kUu, 1);
    // q has typed ஃ, and u turns it into க்வ். The virama at the end lets the next vowel join, so
    // q, u, i gives க்வி.
    case kAythamChar:
      EraseOne(e);
      EmitLetter(e, kKa);
      return EmitLetter(e, kVa);
    default:
      return EmitVowel(e, kU);
  }
}

// ---- Consonant keys with conditions (after the pre-step, except j and s) ----

void KeyW(Engine& e, const KeyContext& c) {
  if (c.L1 == kLetterO) return ReplaceVowel(e, kAu, 1);
  if (c.L1 == kSignO) return ReplaceSign(e, kAu, 1);
  EmitLetter(e, kVa);
}

void KeyGk(Engine& e, const KeyContext& c, bool capitalG) {
  // n before g or k becomes ங், so a, n, g gives அங்க். G stops after the ங் and adds no க்.
  if (c.AfterNaOrNnna()) {
    ReplaceLetter2(e, kNga);
    if (capitalG) return;
  }
  EmitLetter(e, kKa);
}

void KeyCapitalH(Engine& e, const KeyContext& c) {
  // At the start of a word n types ந், which H turns into ன். This is how n, H stands for an n
  // that follows Tamil text.
  if (c.K1 == u'n' && c.C1 == kNaChar) return ReplaceLetter2(e, kNnna);
  EmitLetter(e, kHa);
}

void KeyD(Engine& e, const KeyContext& c) {
  // n, d gives ண்ட். The test of C1 also covers n, H, d, where the last key is H but the word ends
  // in ன்.
  if (c.K1 == u'n' || c.C1 == kNnnaChar) ReplaceLetter2(e, kNna);
  EmitLetter(e, kTta);
}

void KeyJ(Engine& e, const KeyContext& c) {
  if (!c.AfterNaOrNnna()) return EmitLetter(e, kJa);
  ReplaceLetter2(e, kNya);
  // n, j at the start of a word is the second key and gives ஞ் alone; a, n, j has a count of 3 and
  // gives அஞ்ச்.
  if (c.keyCount >= 3) EmitLetter(e, kCa);
}

void KeyCapitalM(Engine& e, const KeyContext& c) {
  if (c.Keys2(u"O")) return ReplaceSign(e, kOm, 1);
  EmitLetter(e, kMa);
}

void KeyLowerM(Engine& e, const KeyContext& c) {
  // The counts differ because a, u has merged into the single letter ஔ, while A, u has left two
  // letters, ஆஉ.
  if (c.Keys3(u"au")) return ReplaceSign(e, kOm, 1);
  if (c.Keys3(u"Au")) return ReplaceSign(e, kOm, 2);
  EmitLetter(e, kMa);
}

void KeyN(Engine& e, const KeyContext& c) {
  // n is ந் at the start of a word or after a full stop, and otherwise ன் unless the next test
  // applies.
  if (c.K1 == 0 || c.K1 == u'.') return EmitLetter(e, kNa);
  // g, n counts only at the start of a word. For G the word must still end in க், because G after
  // n has typed ங் instead.
  if ((c.K1 == u'g' && c.K2 == 0) || (c.K1 == u'G' && c.C1 == kKaChar)) return ReplaceLetter2(e, kNya);
  EmitLetter(e, kNnna);
}

// y and z: after M with option M, a Tamil sign in place of ம்.
void KeyAfterTamilSignM(Engine& e, const KeyContext& c, char16_t sign, int consonant) {
  if (c.K1 == u'M' && TamilNumeralsOn(e)) return ReplaceText(e, Char(sign), 2);
  EmitLetter(e, consonant);
}

void KeyCapitalQ(Engine& e, const KeyContext& c) {
  if (c.K1 == u'Q') {
    if (IsPreferenceOn(e, Preference::kQqGivesZwj)) {
      // The first Q left one unit, ஃ or ZWNJ depending on its own preference, so erasing one is
      // right in both cases.
      EraseOne(e);
      return EmitZwj(e);
    }
    return EmitSign(e, kAytham);
  }
  if (IsPreferenceOn(e, Preference::kQGivesZwnj)) return EmitZwnj(e);
  EmitSign(e, kAytham);
}

void KeyR(Engine& e, const KeyContext& c, int& eaLengthened) {
  switch (c.K1) {
    case u't':
      // t, r as the first two keys gives ட்ர்; later in a word it doubles, so a, t, r gives அற்ற்.
      if (c.keyCount < 3) return EmitLetter(e, kRa);
      ReplaceLetter2(e, kRra);
      return EmitLetter(e, kRra);
    case u'd':
      if (c.K2 == u'n' || c.AfterNH()) {
        // n, d has typed ண்ட், four units. All of it is taken back, so n, d, r ends as ன்ற்.
        ReplaceLetter4(e, kNnna);
        return EmitLetter(e, kRra);
      }
      return EmitLetter(e, kRa);
    case u'a':
      if (c.K2 == u'e' && eaLengthened == -1) {
        // Undoes the long sign from KeyA: கீ becomes கி, then கிய், then கிய, and the ர் makes
        // கியர்.
        ReplaceSign(e, kI, 1);
        EmitLetter(e, kYa);
        EraseOne(e);
        EmitLetter(e, kRa);
        eaLengthened = 0;
        return;
      }
      return EmitLetter(e, kRa);
    case u'M':
      return ReplaceText(e, Engine::kSriSa, 2);
    default:
      return EmitLetter(e, kRa);
  }
}

void KeyS(Engine& e, const KeyContext& c) {
  const bool afterR = c.K1 == u'r' || c.K1 == u'R';
  const bool wordBeganWithR = c.Keys2(u"r") || c.Keys2(u"R");
  const bool afterNumber = c.K2 == u'`' || c.K2 == u'.' || IsDigitKey(c.K2);
  // The two units taken off are the ர் or ற் just typed. r, s becomes the rupee sign as a whole
  // word or after a number, as in 5rs; inside other words s is ச்.
  if (wordBeganWithR || (afterR && afterNumber)) return ReplaceText(e, kRupeeSign, 2);
  EmitLetter(e, kCa);
}

void KeyX(Engine& e, const KeyContext& c) {
  // The digit itself is the last unit of the word and is replaced: for 5, x the index is 19 + 5 =
  // 24, which is ௫.
  if (IsDigitKey(c.K1)) return ReplaceVowel(e, kTamilDigitZero + (c.K1 - u'0'), 1);
  if (c.K1 == u'M' && TamilNumeralsOn(e)) return ReplaceText(e, u"\u0BF0", 2);
  if (c.K1 == u'.') return ReplaceText(e, u"\u0964", 1);
  // The first x has turned the full stop into a single danda, which the second x replaces by the
  // double one.
  if (c.K1 == u'x' && c.K2 == u'.') return ReplaceText(e, u"\u0965", 1);
  TypeAythamSaOrKssa(e, IsPreferenceOn(e, Preference::kXGivesKssa));
}

// h after s: ஷ், or for k s h க்ஷ் (or க் ZWNJ ஷ் by preference).
void KeyHAfterS(Engine& e, const KeyContext& c) {
  // The pre-step has already made the s into ஸ், so the word ends in க்ஸ் after K, c or k. Two
  // units reach back over the ஸ், four over the க் as well.
  if (c.K2 == u'K' || c.K2 == u'c') return TypeKaZwnjSsa(e, 2);
  if (c.K2 == u'k') {
    // Asked before the ksh preference because k, k, s, h matches both tests. With this one off and
    // the other on, both க் stay in front of the ZWNJ.
    if (c.K3 == u'k' && IsPreferenceOn(e, Preference::kKkshWithZwnj)) return TypeKaZwnjSsa(e, 4);
    if (IsPreferenceOn(e, Preference::kKshWithZwnj)) return TypeKaZwnjSsa(e, 2);
    return ReplaceLetter4(e, kKssa);
  }
  ReplaceLetter2(e, kSsa);
}

// ஹ், left out after a consonant with option h ("Bhairavar" without ஹ்).
void AddHaUnlessExcluded(Engine& e) {
  if (!ExcludeHOn(e)) EmitLetter(e, kHa);
}

void KeyH(Engine& e, const KeyContext& c) {
  switch (c.K1) {
    case u'H':
      if (c.K2 == u'n') return ReplaceLetter2(e, kNa);
      return EmitLetter(e, kHa);
    case u'n':
      return ReplaceLetter2(e, kNa);
    case u'k':
    case u'g':
      if (c.K2 == u'n' || c.AfterNH()) {
        // g or k after n has made ங்க், and h takes that back: n, g, h gives ன்க். The n, H test
        // covers the same case where H has come between.
        ReplaceLetter4(e, kNnna);
        return EmitLetter(e, kKa);
      }
      return AddHaUnlessExcluded(e);
    case u'c':
    case u'C':
      return ReplaceLetter2(e, kCa);
    case u't':
    case u'd':
      if (c.K2 == u'n' || c.AfterNH()) {
        // Replaces both letters: n, d, h goes from ண்ட் to ந்த், and n, t, h from ன்ட் to the
        // same.
        ReplaceLetter4(e, kNa);
        return EmitLetter(e, kTa);
      }
      return ReplaceLetter2(e, kTa);
    case u'T':
    case u'D':
      return ReplaceLetter2(e, kTa);
    case u'p':
    case u'P':
      // The ப் from the p is taken off and typed again behind the ஃ, giving ஃப்.
      ReplaceSign(e, kAytham, 2);
      return EmitLetter(e, kPa);
    case u's':
      return KeyHAfterS(e, c);
    case u'S':
      return ReplaceLetter2(e, kSha);
    case u'z':
      // z has typed its letter already, so z, h gives the same text as z.
      return;
    case u'h':
      return EmitLetter(e, kHa);
    default:
      if (c.AfterVirama()) return AddHaUnlessExcluded(e);
      return EmitLetter(e, kHa);
  }
}

}  // namespace

void TamilPhoneticScheme::TypeLetter(Engine& engine, char16_t key) {
  static constexpr std::u16string_view kErrorTag = u"Indian Languages - Direct Typing - Tamil (Ext.)";
  // An exception from a rule is reported here and does not reach the caller. Edits made before it
  // stay in the word.
  try {
    TypeTamilExt(engine, key);
  } catch (const std::exception& ex) {
    ShowErrorReport(kErrorTag, ErrorInfo{5, u"Kovira++", AsciiToUtf16(ex.what())});
  } catch (...) {
    ShowErrorReport(kErrorTag, ErrorInfo{5, u"Kovira++", u"Unknown error"});
  }
}

namespace tamil {

void PushLetterKey(Engine& e, char16_t key) { e.EnterKey(key); }

KeyContext TakeContext(const Engine& e, char16_t key) {
  KeyContext c;
  c.key = key;
  const std::u16string& w = e.ComposedText();
  if (!w.empty()) {
    c.L1 = w.back();
    // C1 is filled in only under a virama: for a word ending in க் L1 is the virama and C1 is க.
    if (c.L1 == kViramaCode && w.size() >= 2) c.C1 = w[w.size() - 2];
  }
  c.K1 = e.KeyHistory()[e.KeyCount() - 1];
  c.K2 = e.KeyHistory()[e.KeyCount() - 2];
  c.K3 = e.KeyHistory()[e.KeyCount() - 3];
  c.keyCount = e.KeyCount();
  return c;
}

bool TypeTamilSignOrNumeral(Engine& e, const KeyContext& c) {
  if (!(c.key >= u'a' && c.key <= u'h' && c.K1 == u'M' && TamilNumeralsOn(e))) return false;
  // Maps a to h onto U+0BF3 to U+0BFA: a is 97, and 97 + 2962 = 3059 = 0x0BF3. The sign replaces
  // the two units of ம்.
  const char16_t sign = static_cast<char16_t>(c.key + 2962);
  ReplaceText(e, Char(sign), 2);
  return true;
}

bool RunsPreStep(char16_t key) {
  // Besides the vowels, S, X, j and s are left out, so an s typed before one of them stays ச்: s,
  // s gives ச்ச்.
  constexpr std::u16string_view kPreStepKeys = u"BPbpCKcDTtFfJLNRVWvYZlqwGgkHdMmnyzQrxh";
  return kPreStepKeys.find(key) != std::u16string_view::npos;
}

void RetypeSri(Engine& e) {
  // Expects ஸ் followed by two units, ர with a virama or a vowel sign. Those two come off so that
  // JoinSri finds ஸ் at the end, then ரீ is typed again.
  EraseN(e, 2);
  JoinSri(e);
  EmitLetter(e, kRa);
  ReplaceSign(e, kIi, 1);
}

void IyoAfterIOrE(Engine& e) {
  // Either sign ends up as the short i, so both கி and கெ become கி, then கிய், then கியோ.
  ReplaceSign(e, kI, 1);
  EmitLetter(e, kYa);
  ReplaceSign(e, kOo, 1);
}

}  // namespace tamil

void TamilPhoneticScheme::TypeTamilExt(Engine& e, char16_t key) {
  // The key must be entered before the context is taken, because TakeContext reads KeyCount() - 1
  // as the key before this one.
  PushLetterKey(e, key);
  const KeyContext c = TakeContext(e, key);
  if (TypeTamilSignOrNumeral(e, c)) return;
  // The context was taken before this step, so its L1 and C1 describe the word as it was then. The
  // result is not used: the key's own rule runs even when a mapping matched, so s, t becomes ஸ்
  // and then ஸ்ட்.
  if (RunsPreStep(key)) ConsonantPreStep(e, mappings_);
  ApplyKeyRule(e, c);
}

void TamilPhoneticScheme::ApplyKeyRule(Engine& e, const KeyContext& c) {
  // A key without a case leaves the word alone, though it is already in the history and later
  // rules will see it.
  switch (c.key) {
    case u'B':
    case u'P':
    case u'b':
    case u'p':
      return EmitLetter(e, kPa);
    case u'C':
    case u'K':
    case u'c':
      return EmitLetter(e, kKa);
    case u'D':
    case u'T':
    case u't':
      return EmitLetter(e, kTta);
    case u'F':
    case u'f':
      EmitSign(e, kAytham);
      return EmitLetter(e, kPa);
    case u'J':
      return EmitLetter(e, kJa);
    case u'L':
      return EmitLetter(e, kLla);
    case u'N':
      return EmitLetter(e, kNna);
    case u'R':
      return EmitLetter(e, kRra);
    case u'V':
    case u'W':
    case u'v':
      return EmitLetter(e, kVa);
    case u'Y':
      return EmitLetter(e, kYa);
    case u'Z':
      EmitSign(e, kAytham);
      return EmitLetter(e, kJa);
    case u'l':
      return EmitLetter(e, kLa);
    case u'q':
      return EmitSign(e, kAytham);
    case u'S':
      return EmitLetter(e, kSa);
    case u'X':
      // The preference is negated here and passed as it is in KeyX, so x and X swap their outputs
      // together.
      return TypeAythamSaOrKssa(e, !IsPreferenceOn(e, Preference::kXGivesKssa));

    case u'A':
      return CapitalVowel(e, c, kAa);
    case u'E':
      return CapitalVowel(e, c, kEe);
    case u'U':
      return CapitalVowel(e, c, kUu);
    case u'I':
      return KeyI(e, c);
    case u'O':
      return KeyO(e, c);

    case u'a':
      return KeyA(e, c, ea_lengthened_);
    case u'e':
      return KeyE(e, c);
    case u'i':
      return KeyLowerI(e, c);
    case u'o':
      return KeyLowerO(e, c);
    case u'u':
      return KeyLowerU(e, c);

    case u'w':
      return KeyW(e, c);
    case u'G':
      return KeyGk(e, c, true);
    case u'g':
    case u'k':
      return KeyGk(e, c, false);
    case u'H':
      return KeyCapitalH(e, c);
    case u'd':
      return KeyD(e, c);
    case u'j':
      return KeyJ(e, c);
    case u'M':
      return KeyCapitalM(e, c);
    case u'm':
      return KeyLowerM(e, c);
    case u'n':
      return KeyN(e, c);
    case u'y':
      return KeyAfterTamilSignM(e, c, u'\u0BF1', kYa);
    case u'z':
      return KeyAfterTamilSignM(e, c, u'\u0BF2', kLlla);
    case u'Q':
      return KeyCapitalQ(e, c);
    case u'r':
      return KeyR(e, c, ea_lengthened_);
    case u's':
      return KeyS(e, c);
    case u'x':
      return KeyX(e, c);
    case u'h':
      return KeyH(e, c);
    default:
      return;
  }
}

TamilPhoneticScheme& RegisterBuiltInTamilScheme(Engine& engine) {
  // The static object lives until the program ends, so the pointer given to the engine stays
  // valid. Engines registered here share this one scheme, with its ea_lengthened_ and mappings_.
  static TamilPhoneticScheme scheme;
  engine.SetBuiltInScheme(&scheme);
  return scheme;
}

}  // namespace kovira
