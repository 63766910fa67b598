/*
 * Looks up Tamil text by table index and turns it into edits of the current word. The emit
 * operations all end in Engine::ChangeWord, which gets the number of UTF-16 units to take off the
 * end and the text to add. The key questions and ConsonantPreStep read KeyHistory backwards from
 * KeyCount(), so the present key must already have been entered. Preferences come from the
 * engine's own TypingOptions when it has them, otherwise from the program-wide holders, which
 * ProgramTypingOptions copies into such a TypingOptions.
 */
#include "engine/tamil/tamil_letters.h"

#include <array>
#include <exception>
#include <string>

#include "engine/engine_state.h"
#include "shared/error_report.h"
#include "shared/options/option_holders.h"
#include "shared/utf.h"

namespace kovira::tamil {
namespace {

// The position is the index, so the empty entries matter: they keep the digits at 19 to 28, where
// kTamilDigitZero + d finds them. For the digit 7 that is entry 26, U+0BED.
constexpr std::array<std::u16string_view, kVowelTableSize> kVowels = {
    u"",       u"\u0B85", u"\u0B86", u"\u0B87", u"\u0B88", u"\u0B89", u"\u0B8A", u"\u0B8E",
    u"\u0B8F", u"\u0B90", u"\u0B92", u"\u0B93", u"\u0B94", u"",       u"",       u"",
    u"",       u"",       u"",       u"\u0BE6", u"\u0BE7", u"\u0BE8", u"\u0BE9", u"\u0BEA",
    u"\u0BEB", u"\u0BEC", u"\u0BED", u"\u0BEE", u"\u0BEF", u"",       u"",       u""};

// Entries 24 to 38 and 40 to 51 are used by no Tamil scheme and stay empty.
constexpr std::array<std::u16string_view, kConsonantTableSize> kConsonants = [] {
  // Each consonant is two units, letter and virama, which is why ReplaceLetter2 takes off one
  // consonant and ReplaceLetter4 two. kKssa is the exception with four units. Indexes not set here
  // stay empty views.
  std::array<std::u16string_view, kConsonantTableSize> t{};
  t[kKa] = u"\u0B95\u0BCD";
  t[kNga] = u"\u0B99\u0BCD";
  t[kCa] = u"\u0B9A\u0BCD";
  t[kNya] = u"\u0B9E\u0BCD";
  t[kTta] = u"\u0B9F\u0BCD";
  t[kNna] = u"\u0BA3\u0BCD";
  t[kTa] = u"\u0BA4\u0BCD";
  t[kNa] = u"\u0BA8\u0BCD";
  t[kPa] = u"\u0BAA\u0BCD";
  t[kMa] = u"\u0BAE\u0BCD";
  t[kYa] = u"\u0BAF\u0BCD";
  t[kRa] = u"\u0BB0\u0BCD";
  t[kLa] = u"\u0BB2\u0BCD";
  t[kVa] = u"\u0BB5\u0BCD";
  t[kLlla] = u"\u0BB4\u0BCD";
  t[kLla] = u"\u0BB3\u0BCD";
  t[kRra] = u"\u0BB1\u0BCD";
  t[kNnna] = u"\u0BA9\u0BCD";
  t[kJa] = u"\u0B9C\u0BCD";
  t[kSsa] = u"\u0BB7\u0BCD";
  t[kSa] = u"\u0BB8\u0BCD";
  t[kHa] = u"\u0BB9\u0BCD";
  t[kKssa] = u"\u0B95\u0BCD\u0BB7\u0BCD";
  t[kSha] = u"\u0BB6\u0BCD";
  return t;
}();

// Entry 1 is empty because a short a has no sign: a consonant without its virama already carries
// that vowel.
constexpr std::array<std::u16string_view, kSignTableSize> kSigns = {
    u"\u0B83", u"",       u"\u0BBE", u"\u0BBF", u"\u0BC0", u"\u0BC1", u"\u0BC2", u"\u0BC6",
    u"\u0BC7", u"\u0BC8", u"\u0BCA", u"\u0BCB", u"\u0BCC", u"\u0BC3", u"\u0BC4", u"\u0BE2",
    u"\u0BE3", u"\u0B81", u"\u0B82", u"\u0BBC", u"\u0BBD", u"\u0BC5", u"\u0BC9", u"\u0BCD",
    u"\u0BD0", u"\u0BD1", u"\u0BD2", u"\u0BD3", u"\u0BD4", u"\u0BE4", u"\u0BE5", u""};

template <std::size_t N>
std::u16string_view Entry(const std::array<std::u16string_view, N>& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                           : std::u16string_view();
}

}  // namespace

std::u16string_view VowelTable(int index) { return Entry(kVowels, index); }
std::u16string_view ConsonantTable(int index) { return Entry(kConsonants, index); }
std::u16string_view SignTable(int index) { return Entry(kSigns, index); }

void EmitText(Engine& e, std::u16string_view text) { e.ChangeWord(0, text); }
void ReplaceText(Engine& e, std::u16string_view text, int remove) { e.ChangeWord(remove, text); }
void EmitZwj(Engine& e) { e.ChangeWord(0, std::u16string_view(&kZwj, 1)); }
void EmitZwnj(Engine& e) { e.ChangeWord(0, std::u16string_view(&kZwnj, 1)); }
void EmitLetter(Engine& e, int consonant) { e.ChangeWord(0, ConsonantTable(consonant)); }
void ReplaceLetter2(Engine& e, int consonant) { e.ChangeWord(2, ConsonantTable(consonant)); }
void ReplaceLetter4(Engine& e, int consonant) { e.ChangeWord(4, ConsonantTable(consonant)); }
void EmitVowel(Engine& e, int vowel) { e.ChangeWord(0, VowelTable(vowel)); }
void ReplaceVowel(Engine& e, int vowel, int remove) { e.ChangeWord(remove, VowelTable(vowel)); }
void EmitSign(Engine& e, int sign) { e.ChangeWord(0, SignTable(sign)); }
void ReplaceSign(Engine& e, int sign, int remove) { e.ChangeWord(remove, SignTable(sign)); }
void EraseOne(Engine& e) { e.ChangeWord(1, {}); }
void EraseN(Engine& e, int remove) { e.ChangeWord(remove, {}); }

std::u16string KeysBefore(const Engine& e, int m) {
  std::u16string keys;
  // The present key sits at KeyCount() and is left out. Zero slots are skipped, so the result is
  // shorter than m near the start of a word.
  for (int i = e.KeyCount() - m; i <= e.KeyCount() - 1; ++i) {
    if (const char16_t key = e.KeyHistory()[i]) keys.push_back(key);
  }
  return keys;
}

bool IsAfterNH(const Engine& e) {
  // Meant for the second key after the H: in n, H, d, h it is true at the h, when the d is at
  // KeyCount() - 1.
  return e.KeyHistory()[e.KeyCount() - 3] == u'n' && e.KeyHistory()[e.KeyCount() - 2] == u'H';
}

namespace {
void ReportPreStepFailure(const Engine& e, std::u16string description) {
  ShowErrorReport(u"DT-schm " + AsciiToUtf16(std::to_string(e.KeyCount())),
                  ErrorInfo{13, u"Kovira++", std::move(description)});
}
}  // namespace

bool ConsonantPreStep(Engine& e, KeyMappings* mappings) {
  try {
    // This comes before the mappings so that they see ஸ் and not ச். Both are two units long, so
    // the length of the word does not change. If Apply then throws, this replacement stays.
    if (e.KeyHistory()[e.KeyCount() - 1] == u's') ReplaceLetter2(e, kSa);
    return mappings != nullptr && mappings->Apply(e);
  } catch (const std::exception& ex) {
    ReportPreStepFailure(e, AsciiToUtf16(ex.what()));
  } catch (...) {
    ReportPreStepFailure(e, u"Unknown error");
  }
  return false;
}

namespace {
bool HolderPreferenceOn(int index) {
  const auto& names = SetKeyNames();
  // A preference whose line is missing from a shorter keys file counts as off.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return false;
  return IsSettingsListItemSelected(names[static_cast<std::size_t>(index)]) == 1;
}
}  // namespace

bool IsPreferenceOn(const Engine& e, int index) {
  // Given options decide alone; the holders are not asked even when the given value is off.
  if (const TypingOptions* given = e.GivenTypingOptions()) return given->PreferenceOn(index);
  return HolderPreferenceOn(index);
}

bool ExcludeHOn(const Engine& e) {
  if (const TypingOptions* given = e.GivenTypingOptions()) return given->exclude_h;
  return GetSettingsCheckValue(0) == 1;
}

bool TamilNumeralsOn(const Engine& e) {
  if (const TypingOptions* given = e.GivenTypingOptions()) return given->tamil_numerals;
  return GetSettingsCheckValue(1) == 1;
}

TypingOptions ProgramTypingOptions() {
  TypingOptions options;
  const OptionHolders& holders = ProgramOptionHolders();
  // The two holders are checked separately, as one may be loaded before the other.
  if (holders.kvset.IsLoaded()) {
    options.exclude_h = holders.kvset.GetSettingsCheckValue(0) == 1;
    options.tamil_numerals = holders.kvset.GetSettingsCheckValue(1) == 1;
  }
  if (holders.kvset2.IsLoaded()) {
    // Pushed in the order of the key names, so the position in the list is the preference index
    // that IsPreferenceOn is asked for.
    for (const std::u16string& name : holders.kvset2.SetKeyNames())
      options.preferences.push_back(holders.kvset2.IsSettingsListItemSelected(name) == 1);
  }
  return options;
}

void JoinSri(Engine& e) {
  // The word must end in ஸ் here, since the second branch takes off two units. With both
  // preferences on, ZWNJ wins; with neither, the word stays as it is.
  if (IsPreferenceOn(e, Preference::kSriWithZwnj)) {
    EmitZwnj(e);
  } else if (IsPreferenceOn(e, Preference::kSriWithShaSign)) {
    ReplaceText(e, ConsonantTable(kSha), 2);
  }
}

}  // namespace kovira::tamil
