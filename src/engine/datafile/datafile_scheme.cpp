/*
 * Turns Latin keys, one at a time, into Tamil text made of glyph strings from a loaded data file.
 * Each key first enters the engine's history; then a KeyRules object made for that key alone reads
 * the keys before it and finds out how the composed word ends. The key's rule adds glyphs or
 * replaces that ending through the engine's ChangeWord. The tables and one flag live in the scheme
 * and carry over from key to key. Loading a file or a text fills the tables and sets the engine's
 * special codes from the same read.
 */
#include "engine/datafile/datafile_scheme.h"

#include <exception>
#include <initializer_list>

#include "engine/tamil/tamil_letters.h"
#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using Kind = DataFileTail::Kind;

// Consonant numbers the rules name.
enum : int {
  // These numbers index the data-file tables, so their order is fixed. They start at 1, which
  // leaves 0 for "no consonant" in D() and R().
  kKa = 1,
  kNga,
  kCa,
  kNya,
  kTta,
  kNna,
  kTa,
  kNa,
  kPa,
  kMa,
  kYa,
  kRa,
  kLa,
  kVa,
  kLlla /* ழ */,
  kLla /* ள */,
  kRra /* ற */,
  kNnna /* ன */,
  kJa,
  kSsa /* ஷ */,
  kSa /* ஸ */,
  kHa,
  kKssa /* க்ஷ */,
  kSha /* ஶ */
};
// Vowel numbers; column k of a form carries vowel k (column 1 the inherent one).
enum : int { kA = 1, kAa, kI, kIi, kU, kUu, kE, kEe, kAi, kO, kOo, kAu };

constexpr std::u16string_view kRulesTag = u"Indian Languages - Tamil NU - All";
constexpr std::u16string_view kTailTag = u"FT-Lasts";

bool EndsWith(std::u16string_view word, const std::u16string& glyph) {
  // An empty glyph is refused, because it would otherwise match the end of every word and hide the
  // entries tested after it.
  return !glyph.empty() && word.size() >= glyph.size() && word.substr(word.size() - glyph.size()) == glyph;
}

DataFileTail Dead(int i, const std::u16string& glyph) {
  return {Kind::kDeadConsonant, static_cast<int>(glyph.size()), i, 0, 0};
}

DataFileTail FormTail(int i, int k, const std::u16string& glyph) {
  return {Kind::kForm, static_cast<int>(glyph.size()), i, 0, k};
}

// The forms of consonants first..last, column 12 down to 1.
bool FindForm(const DataFileTables& t, std::u16string_view word, int first, int last, DataFileTail& tail) {
  // Higher columns go first because a longer form can end like a shorter one: where கொ is written
  // as sign, letter and ா, its end is also கா, and column 10 must win over column 2.
  for (int k = kDataColumnCount; k >= 1; --k) {
    for (int i = first; i <= last; ++i) {
      if (EndsWith(word, t.Form(i, k))) {
        tail = FormTail(i, k, t.Form(i, k));
        return true;
      }
    }
  }
  return false;
}

bool FindDead(const DataFileTables& t, std::u16string_view word, int first, int last, DataFileTail& tail) {
  for (int i = first; i <= last; ++i) {
    if (EndsWith(word, t.Consonant(i))) {
      tail = Dead(i, t.Consonant(i));
      return true;
    }
  }
  return false;
}

bool IsDigitKey(char16_t k) { return k >= u'0' && k <= u'9'; }

// Keys whose rule starts with the data-file pre-step.
bool RunsPreStep(char16_t key) {
  // The vowels, j, s, S and X are left out; before them an s stays ச். So s then a gives ச, while
  // s then k gives ஸ்க்.
  constexpr std::u16string_view kPreStepKeys = u"BPbpCKcDTtFfJLNQqRVWvYZlGgkHdMmnwxyzrh";
  return kPreStepKeys.find(key) != std::u16string_view::npos;
}

// One key's rules: the tables, the keys before it and the tail of the word.
class KeyRules {
 public:
  KeyRules(Engine& e, const DataFileTables& t, char16_t key, int& ea_lengthened)
      : e_(e), t_(t), key_(key), ea_(ea_lengthened) {
    // The current key is already in the history, so KeyCount() - 1 is the key typed before it; K1
    // is 0 when there is none.
    K1 = e.KeyHistory()[e.KeyCount() - 1];
    K2 = e.KeyHistory()[e.KeyCount() - 2];
    K3 = e.KeyHistory()[e.KeyCount() - 3];
    Classify();
  }

  void Run();

 private:
  // ---- The tail ----
  void Classify() {
    try {
      tail_ = ClassifyDataFileTail(t_, e_.ComposedText());
    } catch (const std::exception& ex) {
      ShowErrorReport(kTailTag, ErrorInfo{5, u"Kovira++", AsciiToUtf16(ex.what())});
    }
  }
  bool IsDead() const { return tail_.kind == Kind::kDeadConsonant; }
  int D() const { return IsDead() ? tail_.consonant : 0; }
  bool DeadIs(std::initializer_list<int> numbers) const {
    for (int n : numbers) {
      if (D() == n) return true;
    }
    return false;
  }
  bool FormOf(std::initializer_list<int> columns) const {
    if (tail_.kind != Kind::kForm) return false;
    for (int k : columns) {
      if (tail_.column == k) return true;
    }
    return false;
  }
  int R() const { return tail_.kind == Kind::kForm ? tail_.consonant : 0; }
  bool VowelIs(std::initializer_list<int> numbers) const {
    if (tail_.kind != Kind::kVowel) return false;
    for (int n : numbers) {
      if (tail_.vowel == n) return true;
    }
    return false;
  }
  bool IsSri() const { return tail_.kind == Kind::kSri; }
  int T() const { return tail_.length; }

  // The length of the dead consonant on the screen just before the tail;
  // that of consonant `expected` when none is there.
  int DeadBeforeTail(int expected) const {
    // Measures what really stands on the screen, since an n may be there as ந், ன் or another
    // nasal with glyphs of a different length. The tail is cut off and the rest classified; the
    // table's length for the expected consonant is only the fallback.
    std::u16string_view word = e_.ComposedText();
    const auto t = static_cast<std::size_t>(T());
    word = word.substr(0, word.size() >= t ? word.size() - t : 0);
    const DataFileTail before = ClassifyDataFileTail(t_, word);
    if (before.kind == Kind::kDeadConsonant) return before.length;
    return Len(C(expected));
  }

  // ---- Keys before this one ----
  bool Keys(std::u16string_view joined, int m) const { return tamil::KeysBefore(e_, m) == joined; }
  bool AfterNH() const { return tamil::IsAfterNH(e_); }

  // ---- Glyphs and actions ----
  const std::u16string& C(int i) const { return t_.Consonant(i); }
  const std::u16string& V(int i) const { return t_.Vowel(i); }
  const std::u16string& F(int i, int k) const { return t_.Form(i, k); }
  static int Len(const std::u16string& s) { return static_cast<int>(s.size()); }

  void Add(std::u16string_view text) {
    if (!text.empty()) e_.ChangeWord(0, text);
  }
  void Replace(int remove, std::u16string_view text) { e_.ChangeWord(remove, text); }
  // tail_ still describes the old ending after a change, so T() is good for one replacement; later
  // steps in the same rule must give their own lengths.
  void ReplaceTail(std::u16string_view text) { Replace(T(), text); }

  // The pre-step: an s typed just before becomes consonant 21 (its consonant 3 is replaced).
  void PreStep() {
    if (K1 != u's') return;
    Replace(Len(C(kCa)), C(kSa));
    // The rule that follows must see ஸ் and its length, not those of ச்: for s then h, KeyHAfterS
    // removes exactly this tail to write ஷ்.
    Classify();
  }

  void FixedKey();
  void KeyCapitalO();
  void KeyA();
  void KeyE();
  void KeyI();
  void KeyO();
  void KeyU();
  void KeyG(bool capital);
  void KeyD();
  void KeyJ();
  void KeyN();
  void KeyX();
  void KeySignOr(int number, int consonant);
  void KeyR();
  void KeyH();
  void KeyHAfterS();
  void AddHaUnlessExcluded() {
    if (!tamil::ExcludeHOn(e_)) Add(C(kHa));
  }
  void AythamThen(int consonant) {
    Add(t_.aytham);
    Add(C(consonant));
  }
  // Vowel key with one rule after a dead consonant: its form, else the vowel.
  void FormOrVowel(int vowel) {
    if (IsDead()) return ReplaceTail(F(D(), vowel));
    Add(V(vowel));
  }

  Engine& e_;
  const DataFileTables& t_;
  char16_t key_;
  int& ea_;
  char16_t K1 = 0, K2 = 0, K3 = 0;
  DataFileTail tail_;
};

void KeyRules::Run() {
  // Tamil signs and numerals: M then a..w types the sign in place of ம்.
  if (key_ >= u'a' && key_ <= u'w' && K1 == u'M' && tamil::TamilNumeralsOn(e_)) {
    // Tested before the switch, where the same letters have their ordinary rules. The distance
    // from a is the index, 0 to 22, so M then c picks signs[2]; x, y and z are handled in KeyX and
    // KeySignOr.
    return Replace(Len(C(kMa)), t_.signs[static_cast<std::size_t>(key_ - u'a')]);
  }
  if (RunsPreStep(key_)) PreStep();
  switch (key_) {
    case u'A':
      return FormOrVowel(kAa);
    case u'E':
      return FormOrVowel(kEe);
    case u'I':
      return FormOrVowel(kIi);
    case u'U':
      return FormOrVowel(kUu);
    case u'O':
      return KeyCapitalO();
    case u'a':
      return KeyA();
    case u'e':
      return KeyE();
    case u'i':
      return KeyI();
    case u'o':
      return KeyO();
    case u'u':
      return KeyU();
    case u'G':
      return KeyG(true);
    case u'g':
    case u'k':
      return KeyG(false);
    case u'H':
      if (K1 == u'n' && D() == kNa) return ReplaceTail(C(kNnna));
      return Add(C(kHa));
    case u'd':
      return KeyD();
    case u'j':
      return KeyJ();
    case u'M':
      if (Keys(u"O", 2)) return ReplaceTail(t_.om);
      return Add(C(kMa));
    case u'm':
      if (Keys(u"au", 3)) return ReplaceTail(t_.om);
      // A then u leaves two letters, ஆ and உ, so both lengths are removed; a then u has already
      // merged into ஔ, which is the tail alone.
      if (Keys(u"Au", 3)) return Replace(Len(V(kAa)) + T(), t_.om);
      return Add(C(kMa));
    case u'n':
      return KeyN();
    case u'w':
      if (VowelIs({kO})) return ReplaceTail(V(kAu));
      if (FormOf({kO})) return ReplaceTail(F(R(), kAu));
      return Add(C(kVa));
    case u'x':
      return KeyX();
    case u'y':
      return KeySignOr(1, kYa);
    case u'z':
      return KeySignOr(2, kLlla);
    case u'r':
      return KeyR();
    case u'h':
      return KeyH();
    default:
      return FixedKey();
  }
}

// Keys with one fixed result.
void KeyRules::FixedKey() {
  switch (key_) {
    case u'B':
    case u'P':
    case u'b':
    case u'p':
      return Add(C(kPa));
    case u'C':
    case u'K':
    case u'c':
      return Add(C(kKa));
    case u'D':
    case u'T':
    case u't':
      return Add(C(kTta));
    case u'F':
    case u'f':
      return AythamThen(kPa);
    case u'J':
      return Add(C(kJa));
    case u'L':
      return Add(C(kLla));
    case u'N':
      return Add(C(kNna));
    case u'Q':
    case u'q':
      return Add(t_.aytham);
    case u'R':
      return Add(C(kRra));
    case u'S':
      return Add(C(kSa));
    case u'V':
    case u'W':
    case u'v':
      return Add(C(kVa));
    case u'Y':
      return Add(C(kYa));
    case u'Z':
      return AythamThen(kJa);
    case u'l':
      return Add(C(kLa));
    case u's':
      return Add(C(kCa));
    case u'X':
      // The option swaps X and x: when off, X gives க்ஷ் and x gives ஃஸ்; when on, the reverse.
      // KeyX tests the same option and must stay the opposite of this.
      if (tamil::IsPreferenceOn(e_, tamil::Preference::kXGivesKssa)) return AythamThen(kSa);
      return Add(C(kKssa));
    default:
      return;
  }
}

// ி or ெ then O or o: the form with ி, then யோ.
void KeyRules::KeyCapitalO() {
  if (FormOf({kI, kE})) {
    ReplaceTail(F(R(), kI));
    return Add(F(kYa, kOo));
  }
  if (IsDead()) return ReplaceTail(F(D(), kOo));
  Add(V(kOo));
}

void KeyRules::KeyA() {
  if (IsDead()) return ReplaceTail(F(D(), kA));
  if (FormOf({kA})) return ReplaceTail(F(R(), kAa));
  if (FormOf({kO})) return ReplaceTail(F(R(), kOo));
  if (VowelIs({kA})) return ReplaceTail(V(kAa));
  if (VowelIs({kO})) return ReplaceTail(V(kOo));
  if (VowelIs({kE})) return ReplaceTail(V(kIi));
  if (FormOf({kE})) {
    ReplaceTail(F(R(), kIi));
    // A note for KeyR: k, e, a gives கீ, but an r typed right after it splits the vowel again and
    // the word becomes கியர்.
    ea_ = -1;
    return;
  }
  if (FormOf({kI})) return Add(F(kYa, kA));
  Add(V(kA));
}

void KeyRules::KeyE() {
  if (IsDead()) return ReplaceTail(F(D(), kE));
  if (FormOf({kA})) return ReplaceTail(F(R(), kEe));
  if (FormOf({kE})) {
    // The pre-step has already made the s ஸ், so ஸ் and the tail ரெ are removed together and the
    // single sign ஸ்ரீ takes their place.
    if (Keys(u"sre", 3)) return Replace(Len(C(kSa)) + T(), t_.sri);
    return ReplaceTail(F(R(), kIi));
  }
  if (FormOf({kO})) return ReplaceTail(F(R(), kOo));
  if (VowelIs({kA})) return ReplaceTail(V(kEe));
  if (VowelIs({kE})) return ReplaceTail(V(kIi));
  if (VowelIs({kO})) return ReplaceTail(V(kOo));
  Add(V(kE));
}

void KeyRules::KeyI() {
  if (IsDead()) {
    if (K1 == u'r' && K2 == u's') return Replace(Len(C(kSa)) + T(), t_.sri);
    return ReplaceTail(F(D(), kI));
  }
  if (FormOf({kA})) return ReplaceTail(F(R(), kAi));
  if (VowelIs({kA})) return ReplaceTail(V(kAi));
  if (FormOf({kI})) return ReplaceTail(F(R(), kIi));
  if (VowelIs({kI})) return ReplaceTail(V(kIi));
  // A second i after s, r, i takes the single sign apart again and writes ஸ் and ரீ.
  if (IsSri() && Keys(u"sri", 3)) {
    Replace(Len(t_.sri), {});
    Add(C(kSa));
    return Add(F(kRa, kIi));
  }
  // After these vowels i is read as a closing y: k, O, i gives கோய். The lists differ in short u:
  // உ then i gives உய், while கு then i adds இ.
  if (FormOf({kAa, kIi, kUu, kE, kEe, kAi, kO, kOo}) || VowelIs({kAa, kIi, kU, kUu, kE, kEe, kAi, kO, kOo}) ||
      IsSri()) {
    return Add(C(kYa));
  }
  Add(V(kI));
}

void KeyRules::KeyO() {
  // Double o is the long u, not a long o: ஒ becomes ஊ, and below, கொ becomes கூ.
  if (VowelIs({kO})) return ReplaceTail(V(kUu));
  if (FormOf({kI, kE})) {
    ReplaceTail(F(R(), kI));
    return Add(F(kYa, kOo));
  }
  if (FormOf({kO})) return ReplaceTail(F(R(), kUu));
  if (IsDead()) return ReplaceTail(F(D(), kO));
  Add(V(kO));
}

void KeyRules::KeyU() {
  if (IsDead()) return ReplaceTail(F(D(), kU));
  if (FormOf({kA})) return ReplaceTail(F(R(), kAu));
  if (FormOf({kU})) return ReplaceTail(F(R(), kUu));
  if (FormOf({kO})) return ReplaceTail(F(R(), kAu));
  if (VowelIs({kA, kO})) return ReplaceTail(V(kAu));
  if (VowelIs({kU})) return ReplaceTail(V(kUu));
  Add(V(kU));
}

void KeyRules::KeyG(bool capital) {
  if (DeadIs({kNa, kNnna})) {
    // The nasal follows the consonant after it: n, g gives ங்க், while n, G stops at ங்.
    ReplaceTail(C(kNga));
    if (capital) return;
  }
  Add(C(kKa));
}

void KeyRules::KeyD() {
  // The test on K1 also catches an n shown as ந் at the start of a word; the one on D() catches a
  // ன் made by n then H. Either way nd gives ண்ட்.
  if (K1 == u'n' || D() == kNnna) ReplaceTail(C(kNna));
  Add(C(kTta));
}

void KeyRules::KeyJ() {
  if (!DeadIs({kNa, kNnna})) return Add(C(kJa));
  ReplaceTail(C(kNya));
  // As a word's first two keys, nj gives ஞ் alone; later it gives ஞ்ச், so a, n, j makes அஞ்ச்.
  if (e_.KeyCount() >= 3) Add(C(kCa));
}

void KeyRules::KeyN() {
  if (K1 == 0 || K1 == u'.') return Add(C(kNa));
  if ((K1 == u'g' && K2 == 0) || (K1 == u'G' && D() == kKa)) return ReplaceTail(C(kNya));
  Add(C(kNnna));
}

void KeyRules::KeyX() {
  if (IsDigitKey(K1)) return Replace(1, t_.digits[static_cast<std::size_t>(K1 - u'0')]);
  if (K1 == u'M' && tamil::TamilNumeralsOn(e_)) return ReplaceTail(t_.numbers[0]);
  if (tamil::IsPreferenceOn(e_, tamil::Preference::kXGivesKssa)) return Add(C(kKssa));
  AythamThen(kSa);
}

// y and z: after M with option M, the sign for hundred or thousand.
void KeyRules::KeySignOr(int number, int consonant) {
  if (K1 == u'M' && tamil::TamilNumeralsOn(e_)) return ReplaceTail(t_.numbers[static_cast<std::size_t>(number)]);
  Add(C(consonant));
}

void KeyRules::KeyR() {
  switch (K1) {
    case u't':
      // As the first two keys, tr stays ட்ர்; later in a word it ends as ற்ற். The last step
      // removes the ர் just added by its own length, because T() still measures the old tail.
      if (e_.KeyCount() < 3) return Add(C(kRa));
      ReplaceTail(C(kRra));
      Add(C(kRa));
      return Replace(Len(C(kRa)), C(kRra));
    case u'd':
      if (K2 == u'n') {
        Replace(Len(C(kNna)) + T(), C(kNnna));
        return Add(C(kRra));
      }
      if (AfterNH()) {
        // n H d typed ண் ட்: take back the ண் on the screen.
        Replace(DeadBeforeTail(kNna) + T(), C(kNnna));
        return Add(C(kRra));
      }
      return Add(C(kRa));
    case u'a':
      if (K2 == u'e' && ea_ == -1) {
        ReplaceTail(F(R(), kI));
        Add(F(kYa, kA));
        Add(C(kRa));
        ea_ = 0;
        return;
      }
      return Add(C(kRa));
    default:
      return Add(C(kRa));
  }
}

void KeyRules::KeyHAfterS() {
  if (K2 == u'k') {
    const bool kk = K3 == u'k';
    // The tail is ஸ் after the pre-step. With kk and its option, one க் goes with it and ஷ்
    // follows the other; with the ksh option only ஸ் goes, so க் and ஷ் stay separate glyphs;
    // otherwise both become the joined consonant 23.
    if (kk && tamil::IsPreferenceOn(e_, tamil::Preference::kKkshWithZwnj)) return Replace(Len(C(kKa)) + T(), C(kSsa));
    if (tamil::IsPreferenceOn(e_, tamil::Preference::kKshWithZwnj)) return ReplaceTail(C(kSsa));
    return Replace(Len(C(kKa)) + T(), C(kKssa));
  }
  ReplaceTail(C(kSsa));
}

void KeyRules::KeyH() {
  switch (K1) {
    case u'H':
      if (K2 == u'n') return ReplaceTail(C(kNa));
      return Add(C(kHa));
    case u'n':
      return ReplaceTail(C(kNa));
    case u'k':
    case u'g':
      if (K2 == u'n') {
        Replace(Len(C(kNga)) + T(), C(kNnna));
        return Add(C(kKa));
      }
      if (AfterNH()) {
        // n H g typed ங் க்: take back the ங் on the screen.
        Replace(DeadBeforeTail(kNga) + T(), C(kNnna));
        return Add(C(kKa));
      }
      return AddHaUnlessExcluded();
    case u'c':
    case u'C':
      // c alone has typed க், so the h must replace it to give ச்.
      return ReplaceTail(C(kCa));
    case u't':
      if (K2 == u'n' || AfterNH()) {
        // n t typed ந் (or ன், ஞ்) ட்: take back the one on the screen.
        Replace(DeadBeforeTail(kNnna) + T(), C(kNa));
        return Add(C(kTa));
      }
      return ReplaceTail(C(kTa));
    case u'd':
      if (K2 == u'n' || AfterNH()) {
        Replace(Len(C(kNna)) + T(), C(kNa));
        return Add(C(kTa));
      }
      return ReplaceTail(C(kTa));
    case u'T':
    case u'D':
      return ReplaceTail(C(kTa));
    case u'p':
    case u'P':
      // ph gives ஃப்: ஃ takes the place of the ப் on the screen, and ப் is written again after it.
      ReplaceTail(t_.aytham);
      return Add(C(kPa));
    case u's':
      return KeyHAfterS();
    case u'S':
      return ReplaceTail(C(kSha));
    case u'z':
      return;
    case u'h':
      return Add(C(kHa));
    default:
      if (IsDead()) return AddHaUnlessExcluded();
      return Add(C(kHa));
  }
}

}  // namespace

DataFileTail ClassifyDataFileTail(const DataFileTables& t, std::u16string_view word) {
  DataFileTail tail;
  if (word.empty()) return tail;
  // The first match wins, so this order decides between glyphs that share an ending. The first
  // kDataTamilConsonantCount consonants and the vowels come before the remaining consonants, and
  // ஸ்ரீ comes last; a word that matches nothing gets the default tail.
  if (FindDead(t, word, 1, kDataTamilConsonantCount, tail)) return tail;
  for (int i = 1; i <= kDataVowelCount; ++i) {
    if (EndsWith(word, t.Vowel(i))) return {Kind::kVowel, static_cast<int>(t.Vowel(i).size()), 0, i, 0};
  }
  if (FindForm(t, word, 1, kDataTamilConsonantCount, tail)) return tail;
  if (FindDead(t, word, kDataTamilConsonantCount + 1, kDataConsonantCount, tail)) return tail;
  if (FindForm(t, word, kDataTamilConsonantCount + 1, kDataConsonantCount, tail)) return tail;
  if (EndsWith(word, t.sri)) return {Kind::kSri, static_cast<int>(t.sri.size()), 0, 0, 0};
  return tail;
}

void TamilDataFileScheme::TypeLetter(Engine& engine, char16_t key) {
  try {
    // An exception ends here as an error report and does not reach the caller; changes the rule
    // had already made to the word are not undone.
    TypeKey(engine, key);
  } catch (const std::exception& ex) {
    ShowErrorReport(kRulesTag, ErrorInfo{5, u"Kovira++", AsciiToUtf16(ex.what())});
  } catch (...) {
    ShowErrorReport(kRulesTag, ErrorInfo{5, u"Kovira++", u"Unknown error"});
  }
}

void TamilDataFileScheme::TypeKey(Engine& e, char16_t key) {
  // The 101st key of a word is taken as a first key; the word's text stays.
  e.EnterKey(key);
  // Built after EnterKey, because the constructor reads the history. The flag is passed by
  // reference so that KeyA's note outlives this object and reaches the next key's.
  KeyRules(e, tables_, key, ea_lengthened_).Run();
}

bool TamilDataFileScheme::LoadDataFile(Engine& engine, std::u16string_view path) {
  SpecialCodeTable codes = engine.SpecialCodes();
  // The qualifier reaches the free function that this member's name hides. It gets a copy of the
  // engine's codes, which is set back even when the read fails, so the result must be checked by
  // the caller.
  const bool read = kovira::LoadDataFile(path, tables_, codes).ok();
  engine.SetSpecialCodes(codes);
  return read;
}

bool TamilDataFileScheme::LoadDataText(Engine& engine, std::u16string_view text) {
  SpecialCodeTable codes = engine.SpecialCodes();
  const bool read = ParseDataFile(text, tables_, codes).ok();
  engine.SetSpecialCodes(codes);
  return read;
}

TamilDataFileScheme& RegisterDataFileScheme(Engine& engine) {
  // Made on the first call and kept for the whole run, since the engine is given a pointer to it;
  // engines registered later share this scheme and its tables.
  static TamilDataFileScheme scheme;
  engine.SetDataFileScheme(&scheme);
  return scheme;
}

}  // namespace kovira
