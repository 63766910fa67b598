#pragma once
// The Tamil letter tables and the emit operations through which the Tamil
// schemes change the word: each operation changes ComposedText and the screen
// alike with exactly one OutputText call.
#include <cstdint>
#include <string>
#include <string_view>

namespace kovira {

class Engine;
struct TypingOptions;

namespace tamil {

// Indexes of ConsonantTable (each entry a consonant with the virama).
enum Consonant : int {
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
  kSha = 39 /* ஶ */
};

// Indexes of VowelTable and SignTable: a vowel and its sign share the index.
enum Vowel : int {
  kAytham = 0,  // SignTable only
  kA = 1,
  kAa,
  kI,
  kIi,
  kU,
  kUu,
  kE,
  kEe,
  kAi,
  kO,
  kOo,
  kAu,
  kTamilDigitZero = 19,  // VowelTable: 19 + d is the Tamil digit d
  kVirama = 23,          // SignTable
  kOm = 24,              // SignTable
};

inline constexpr int kVowelTableSize = 32;
inline constexpr int kConsonantTableSize = 52;  // indexes 1..51
inline constexpr int kSignTableSize = 32;

// The tables; an index outside the table gives the empty text.
std::u16string_view VowelTable(int index);
std::u16string_view ConsonantTable(int index);
std::u16string_view SignTable(int index);

inline constexpr char16_t kViramaCode = u'\u0BCD';
// Letters and vowel signs the typing rules look at.
inline constexpr char16_t kLetterA = u'\u0B85';
inline constexpr char16_t kLetterI = u'\u0B87';
inline constexpr char16_t kLetterIi = u'\u0B88';
inline constexpr char16_t kLetterU = u'\u0B89';
inline constexpr char16_t kLetterUu = u'\u0B8A';
inline constexpr char16_t kLetterE = u'\u0B8E';
inline constexpr char16_t kLetterO = u'\u0B92';
inline constexpr char16_t kSignI = u'\u0BBF';
inline constexpr char16_t kSignIi = u'\u0BC0';
inline constexpr char16_t kSignU = u'\u0BC1';
inline constexpr char16_t kSignUu = u'\u0BC2';
inline constexpr char16_t kSignE = u'\u0BC6';
inline constexpr char16_t kSignO = u'\u0BCA';
inline constexpr char16_t kZwj = u'\u200D';
inline constexpr char16_t kZwnj = u'\u200C';

// ---- Emit operations ----
// To remove k is to take the last k characters of the word off ComposedText and
// the screen; a k beyond the word's length takes only the word, so text before
// the word is never erased.
void EmitText(Engine& e, std::u16string_view text);
void ReplaceText(Engine& e, std::u16string_view text, int remove);
void EmitZwj(Engine& e);
void EmitZwnj(Engine& e);
void EmitLetter(Engine& e, int consonant);
void ReplaceLetter2(Engine& e, int consonant);
void ReplaceLetter4(Engine& e, int consonant);
void EmitVowel(Engine& e, int vowel);
void ReplaceVowel(Engine& e, int vowel, int remove);
void EmitSign(Engine& e, int sign);
void ReplaceSign(Engine& e, int sign, int remove);
void EraseOne(Engine& e);
void EraseN(Engine& e, int remove);

// ---- Questions about the typed keys ----
// The m keys before the present one, oldest first; keys before the word count as empty.
std::u16string KeysBefore(const Engine& e, int m);
// The keys three and two before the present one were n and H (the dispatcher
// feeds n, H for an n typed right after Tamil text).
bool IsAfterNH(const Engine& e);

// ---- Shared steps of the built-in schemes ----

// The extended modifiers' key mappings, run by the consonant pre-step. Apply
// returns whether a mapping replaced the end of the word; it throws when a
// mapping row is unusable.
class KeyMappings {
 public:
  virtual ~KeyMappings() = default;
  virtual bool Apply(Engine& e) = 0;
};

// The pre-step of the consonant keys: an s typed just before becomes ஸ் (its
// ச் is replaced), then the key mappings (when given) may rewrite the end of
// the word. Returns whether a mapping matched. A failure is reported with the
// tag "DT-schm " and the key count, and ends the step.
bool ConsonantPreStep(Engine& e, KeyMappings* mappings);

// The preferences of the "More Preferences..." list that the schemes ask, by
// their line (from 0) in the installed preference keys file.
enum class Preference {
  kXGivesKssa = 4,       // x gives க்ஷ் and X gives ஃஸ் (in place of x ஃஸ், X க்ஷ்)
  kKshWithZwnj = 5,      // ksh gives க், ZWNJ, ஷ் in place of க்ஷ்
  kKkshWithZwnj = 6,     // kksh gives க், ZWNJ, ஷ் in place of க்க்ஷ்
  kQGivesZwnj = 9,       // Q gives ZWNJ (in place of ஃ)
  kQqGivesZwj = 10,      // QQ gives ZWJ (in place of ஃஃ)
  kSriWithZwnj = 11,     // Sri gives ஸ், ZWNJ, ரீ
  kSriWithShaSign = 14,  // sri gives ஶ்ரீ in place of ஸ்ரீ
};

// Preference i of the "More Preferences..." list, as the engine's typing options
// have it (without them, as the program's option holders do: the item whose text
// is line i of the preference keys file is ticked).
bool IsPreferenceOn(const Engine& e, int index);
inline bool IsPreferenceOn(const Engine& e, Preference preference) {
  return IsPreferenceOn(e, static_cast<int>(preference));
}
// Option h ("Exclude 'h' in words like Bhairavar") and option M (Tamil signs and
// numerals for Ma, Mb, ...), the same way.
bool ExcludeHOn(const Engine& e);
bool TamilNumeralsOn(const Engine& e);

// What the program's option holders hold, for the engine's typing options: the
// defaults while they are not loaded yet (read on the GUI thread).
TypingOptions ProgramTypingOptions();

// Joins Sri: with kSriWithZwnj adds ZWNJ; else with kSriWithShaSign turns the ஸ் before into ஶ்.
void JoinSri(Engine& e);

}  // namespace tamil
}  // namespace kovira
