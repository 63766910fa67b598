/*
 * Keeps the word being typed and routes each key to whatever turns it into text. TypeChar and
 * TypeCharPad sort a key code into letter, digit or full stop, modifier or word end; letters go
 * through DispatchTamilKey to one of the letter schemes, while XmlKeyInput hands its key straight
 * to the XML matcher. The composed text, the key history and the key count describe the same word,
 * so ResetEngine clears them together with the scheme flags. The name tests and the script tables
 * decide which engine kind and which code points apply.
 */
#include "engine/engine_state.h"

#include <algorithm>

#include "shared/code_points.h"
#include "engine/xml_matcher.h"

namespace kovira {
namespace {

constexpr std::u16string_view kLanguages[kScriptCount] = {
    u"Tamil",   u"Hindi",    u"Sanskrit", u"Telugu",  u"Kannada", u"Malayalam", u"Marathi",
    u"Konkani", u"Gujarati", u"Bengali",  u"Punjabi", u"Oriya",   u"Assamese"};

struct ScriptRow {
  char16_t block;
  bool held_virama;
};

// Rows follow the order of kLanguages, since one index reads both tables. Hindi and Sanskrit share
// the block 0x0900 yet need separate rows because held_virama differs.
constexpr ScriptRow kScriptRows[kScriptCount] = {
    {0x0B80, false},  // Tamil
    {0x0900, true},   // Hindi
    {0x0900, false},  // Sanskrit
    {0x0C00, false},  // Telugu
    {0x0C80, false},  // Kannada
    {0x0D00, false},  // Malayalam
    {0x0900, true},   // Marathi
    {0x0900, true},   // Konkani
    {0x0A80, true},   // Gujarati
    {0x0980, true},   // Bengali
    {0x0A00, true},   // Punjabi
    {0x0B00, true},   // Oriya
    {0x0980, true},   // Assamese
};

constexpr char16_t kTamilBlock = 0x0B80;
constexpr int kHindiIndex = 1;

char16_t Windows1252ToUnicode(int code) {
  const std::int32_t mapped = Cp1252ByteToUnicode(code);
  // A zero from the mapping falls back to the code itself, so a nonzero code never becomes a null
  // character.
  return static_cast<char16_t>(mapped != 0 ? mapped : code);
}

bool IsLetterCode(int code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }
bool IsDigitCode(int code) { return code >= '0' && code <= '9'; }

constexpr std::u16string_view kPhoneticSuffix = u"-PhoneticTransliteration";

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(s[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

// The last "-PhoneticTransliteration" starts at character 8 or later (counted
// from 1), letter case ignored.
bool PhoneticSuffixLateEnough(std::u16string_view name) {
  if (name.size() < kPhoneticSuffix.size()) return false;
  // Searching from the end makes the first match the last occurrence. In
  // "Tamil-X-PhoneticTransliteration" it is found at index 7, character 8, and passes; in
  // "Tamil-PhoneticTransliteration" it is at character 6, so the name counts as XML.
  for (std::size_t at = name.size() - kPhoneticSuffix.size() + 1; at-- > 0;) {
    if (StartsWithNoCase(name.substr(at), kPhoneticSuffix)) return at + 1 >= 8;
  }
  return false;
}

}  // namespace

EngineKind EngineKindOf(std::u16string_view lfk_name) {
  if (lfk_name == kBuiltInLfkName) return EngineKind::kBuiltInTamil;
  return StartsWithNoCase(lfk_name, u"Tamil-") && PhoneticSuffixLateEnough(lfk_name) ? EngineKind::kTamilDataFile
                                                                                     : EngineKind::kXml;
}

EngineKind EngineKindAtStart(std::u16string_view lfk_name) {
  if (lfk_name == kBuiltInLfkName) return EngineKind::kBuiltInTamil;
  return StartsWithNoCase(lfk_name, u"Tamil") && PhoneticSuffixLateEnough(lfk_name) ? EngineKind::kTamilDataFile
                                                                                    : EngineKind::kXml;
}

ScriptInfo ScriptForIndex(int index) {
  const ScriptRow& row = kScriptRows[(index >= 0 && index < kScriptCount) ? index : kHindiIndex];
  ScriptInfo info;
  // The other blocks are laid out parallel to Tamil, so one subtraction moves a Tamil code point
  // over. For Hindi the offset is 0x0B80 - 0x0900 = 0x280, and the virama 0x0BCD becomes 0x094D.
  // Blocks above Tamil give a negative offset: -0x80 for Telugu, virama 0x0C4D.
  info.offset = kTamilBlock - row.block;
  auto shift = [&](char16_t tamil) { return static_cast<char16_t>(tamil - info.offset); };
  info.virama = shift(0x0BCD);
  info.consonants1 = {shift(0x0B95), shift(0x0BB9)};
  info.consonants2 = {shift(0x0BD8), shift(0x0BDF)};
  info.held_virama = row.held_virama;
  return info;
}

std::u16string_view ScriptLanguageName(int index) {
  return (index >= 0 && index < kScriptCount) ? kLanguages[index] : std::u16string_view();
}

int ScriptIndexOfLanguage(std::u16string_view language) {
  for (int i = 0; i < kScriptCount; ++i) {
    if (kLanguages[i] == language) return i;
  }
  return 0;
}

Engine::Engine(OutputSink* sink)
    : output_(sink), script_(ScriptForIndex(0)), xml_(std::make_unique<XmlMatcher>(*this)) {}

// Defined here because the header only forward-declares XmlMatcher, and unique_ptr needs the
// complete type to delete it.
Engine::~Engine() = default;

void Engine::ChangeWord(int remove, std::u16string_view text) {
  const int held = static_cast<int>(composed_text_.size());
  // The clamped count also goes to the output, so word and screen lose the same number: with 3
  // characters held, a request for 5 erases 3.
  remove = std::clamp(remove, 0, held);
  composed_text_.resize(composed_text_.size() - static_cast<size_t>(remove));
  composed_text_.append(text);
  OutputText(remove, text);
}

void Engine::InitEngine() { ResetXmlMatcher(); }

// The index is stored as given, even when ScriptForIndex falls back to Hindi for it. script_ must
// be set before virama_text_ is taken from it.
void Engine::SelectScript(int index) {
  script_index_ = index;
  script_ = ScriptForIndex(index);
  ResetEngine();
  virama_text_.assign(1, script_.virama);
  ResetXmlMatcher();
}

// Leaves script_ and virama_text_ as they were. The word flags are cleared before the scheme
// prepares its tables.
void Engine::SelectDataFileScheme(int index) {
  script_index_ = index;
  ResetEngine();
  if (datafile_scheme_) datafile_scheme_->OnSelected();
}

void Engine::ClearSchemeFlags() {
  for (LetterScheme* scheme : {builtin_scheme_, xmods_scheme_, datafile_scheme_}) {
    if (scheme) scheme->ClearWordFlags();
  }
}

// Leaves dot_digit_run_ and the matcher's restart to the callers; BreakContext adds the latter.
void Engine::ResetEngine() {
  composed_text_.clear();
  key_count_ = 0;
  key_history_.Clear();
  xml_->ClearViramaHeld();
  ClearSchemeFlags();
}

void Engine::BreakContext() {
  ResetEngine();
  ResetXmlMatcher();
}

void Engine::XmlKeyInput(char16_t key) { xml_->XmlKeyInput(key); }

void Engine::ResetXmlMatcher() { xml_->ResetXmlMatcher(); }

// Letters are ignored for any script index but 0. The extended-modifier scheme takes over only in
// the built-in LFK with a modifier set; if it is absent, the built-in scheme still types the
// letter.
void Engine::DispatchTamilKey(int code) {
  if (script_index_ != 0) return;
  const auto key = static_cast<char16_t>(code);
  if (!IsBuiltInLfk()) {
    if (datafile_scheme_) datafile_scheme_->TypeLetter(*this, key);
  } else if (ModifierCharCode() >= 1 && xmods_scheme_) {
    xmods_scheme_->TypeLetter(*this, key);
  } else if (builtin_scheme_) {
    builtin_scheme_->TypeLetter(*this, key);
  }
}

bool Engine::ApplyModifier() { return modifiers_ != nullptr && modifiers_->ApplyXmod(*this); }

void Engine::EnterKey(char16_t key) {
  // With 100 keys entered, the next one is stored at entry 1 and the count becomes 1; entries 2 to
  // 100 keep their old keys.
  if (key_count_ >= KeyHistoryTable::kLast) key_count_ = 0;
  ++key_count_;
  key_history_.Set(key_count_, key);
}

void Engine::DropLastKey() {
  key_history_.Set(key_count_, KeyHistoryTable::kEmpty);
  --key_count_;
}

void Engine::LoadWord(std::u16string_view keys, std::u16string_view text) {
  for (std::size_t i = 0; i < keys.size(); ++i) key_history_.Set(static_cast<int>(i) + 1, keys[i]);
  composed_text_ = text;
  key_count_ = std::min<int>(static_cast<int>(keys.size()), KeyHistoryTable::kLast);
}

void Engine::AppendKey(char16_t key) {
  ++key_count_;
  key_history_.Set(key_count_, key);
}

// The word ends after two full stops or digits in a row; the older history
// entries stay, as the next key overwrites them from 1 again.
void Engine::EndWordKeepingHistory() {
  composed_text_.clear();
  key_count_ = 0;
  xml_->ClearViramaHeld();
  dot_digit_run_ = 0;
}

void Engine::TypeChar(int code) {
  if (code == ' ') {
    dot_digit_run_ = 0;
    ResetEngine();
    return;
  }
  if (IsLetterCode(code)) {
    DispatchTamilKey(code);
    dot_digit_run_ = 0;
    return;
  }
  const bool builtin = IsBuiltInLfk();
  const int modifier = ModifierCharCode();
  if (code == '.' || IsDigitCode(code) || code == '`') {
    bool modifier_ran = false;
    // The second such key in a row ends the word and then starts the next one. Typing 1, 2, 3
    // leaves "23": 2 clears the word and the run, and 3 begins a new run.
    if (dot_digit_run_ != 1) {
      dot_digit_run_ = 1;
    } else {
      bool applied = false;
      // When the key is itself the modifier, it is tried on the word first; success keeps the word
      // and the run going.
      if (builtin && modifier == code) {
        applied = ApplyModifier();
        modifier_ran = true;
      }
      if (!applied) EndWordKeepingHistory();
    }
    // These characters are only recorded, with no output from here, whereas TypeCharPad also
    // outputs them. While backquote is the modifier, none of them is recorded.
    if (modifier != '`') {
      composed_text_.push_back(static_cast<char16_t>(code));
      AppendKey(static_cast<char16_t>(code));
    }
    if (code != '`') {
      // modifier_ran keeps one backquote from being applied twice, or from being tried again on
      // the word just emptied.
      xml_->ClearViramaHeld();
    } else if (builtin && modifier == '`' && !modifier_ran) {
      ApplyModifier();
    }
    ClearSchemeFlags();
    return;
  }
  // The modifier arrives here as code 220 or 192 rather than as its own character, so the
  // character to output on failure comes from the modifier.
  const bool modifier_key = builtin && ((code == 220 && modifier == '\\') || (code == 192 && modifier == '`'));
  if (modifier_key) {
    dot_digit_run_ = 0;
    if (!ApplyModifier()) {
      ResetEngine();
      const auto ch = static_cast<char16_t>(modifier);
      OutputText(0, std::u16string_view(&ch, 1));
    }
    return;
  }
  dot_digit_run_ = 0;
  ResetEngine();
  // Code 1049 gives k = 49 and looks up special_codes_[49]. The bound of 126 keeps the index
  // inside the 127-entry table, and a zero entry types nothing. The character is output after the
  // reset and does not join the word.
  if (code > kKeypadCodeOffset) {
    const int k = code - kKeypadCodeOffset;
    if (k >= 1 && k <= 126 && special_codes_[k] != 0) {
      const char16_t ch = Windows1252ToUnicode(special_codes_[k]);
      OutputText(0, std::u16string_view(&ch, 1));
    }
  }
}

// Unlike TypeChar, this keeps no run of full stops and digits, so "12" stays one word, and it
// compares the modifier with the character code directly.
void Engine::TypeCharPad(int code) {
  if (code == ' ') {
    ResetEngine();
    return;
  }
  if (IsLetterCode(code)) {
    DispatchTamilKey(code);
    return;
  }
  const auto ch = static_cast<char16_t>(code);
  if (code == '.' || IsDigitCode(code)) {
    OutputText(0, std::u16string_view(&ch, 1));
    composed_text_.push_back(ch);
    AppendKey(ch);
    return;
  }
  const bool builtin = IsBuiltInLfk();
  if (builtin && code == ModifierCharCode()) {
    if (!ApplyModifier()) {
      OutputText(0, std::u16string_view(&ch, 1));
      composed_text_.push_back(ch);
      AppendKey(ch);
    }
    return;
  }
  ResetEngine();
}

}  // namespace kovira
