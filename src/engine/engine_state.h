#pragma once
// The typing engine: the state of the word being typed, the selected script and
// the entry points through which keys reach the schemes. An engine runs on one
// thread, one key at a time (the program's typing engine on the key side's
// thread, the pads' and tools' on the GUI thread); nothing here blocks,
// allocates per key beyond the word's own strings, or lets an exception escape.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output.h"

namespace kovira {

class XmlMatcher;
class Engine;

// The name of the LFK whose rules are built into the engine.
inline constexpr std::u16string_view kBuiltInLfkName = u"Tamil-Unicode-PhoneticTransliteration";

// The keys of the current word, one character each, indexes -5 to 100.
// KeyHistory[KeyCount] is the latest key. Entries up to 0 are always empty, so
// a rule may look up to five keys back before the word's first key; reading any
// index outside 1..100 gives the empty key (0), and writing there is ignored.
class KeyHistoryTable {
 public:
  static constexpr int kFirst = -5;
  static constexpr int kLast = 100;
  static constexpr char16_t kEmpty = 0;

  char16_t operator[](int index) const { return (index >= 1 && index <= kLast) ? keys_[index - kFirst] : kEmpty; }
  void Set(int index, char16_t key) {
    if (index >= 1 && index <= kLast) keys_[index - kFirst] = key;
  }
  // The entry as a string: empty or one character.
  std::u16string Text(int index) const {
    const char16_t key = (*this)[index];
    return key == kEmpty ? std::u16string() : std::u16string(1, key);
  }
  void Clear() { keys_.fill(kEmpty); }

 private:
  std::array<char16_t, kLast - kFirst + 1> keys_{};
};

// A range of code points, first and last inclusive.
struct CodeRange {
  char16_t first = 0;
  char16_t last = 0;
  bool Contains(char32_t code) const { return code >= first && code <= last; }
};

// One row of the script table: the script's virama and consonant ranges.
struct ScriptInfo {
  int offset = 0;            // U+0B80 minus the script's block
  char16_t virama = 0;       // ViramaCode
  CodeRange consonants1;     // the images of U+0B95..U+0BB9
  CodeRange consonants2;     // the images of U+0BD8..U+0BDF
  bool held_virama = false;  // the XML matcher keeps a trailing virama off the screen
  bool IsConsonant(char32_t code) const { return consonants1.Contains(code) || consonants2.Contains(code); }
};

// The script table by script index: 0 Tamil, 1 Hindi, 2 Sanskrit, 3 Telugu,
// 4 Kannada, 5 Malayalam, 6 Marathi, 7 Konkani, 8 Gujarati, 9 Bengali,
// 10 Punjabi, 11 Oriya, 12 Assamese; any other index is taken as Hindi.
ScriptInfo ScriptForIndex(int index);
inline constexpr int kScriptCount = 13;
// The language of each script index, in that order.
std::u16string_view ScriptLanguageName(int index);
// The script index of a language name (exact comparison); 0 when it is not listed.
int ScriptIndexOfLanguage(std::u16string_view language);

// For each character code 1..126 typed in a data-file LFK, the Windows-1252
// code typed in its place (0 = nothing).
using SpecialCodeTable = std::array<std::uint8_t, 127>;

// TypeChar(kKeypadCodeOffset + c) types keypad character c (1..126) of a
// data-file LFK through SpecialCodes; codes at or below it are ordinary keys.
inline constexpr int kKeypadCodeOffset = 1000;

// How a key is typed. Decided once, when an LFK is chosen for typing.
enum class EngineKind { kBuiltInTamil = 1, kTamilDataFile = 11, kXml = 10000 };

// The kind an LFK is switched to by its name: the built-in scheme for its exact
// name only; a Tamil data file for "Tamil-" ... "-PhoneticTransliteration" (the
// last one starting at character 8 or later), letter case ignored; else XML.
EngineKind EngineKindOf(std::u16string_view lfk_name);
// The kind when typing is started for the current LFK: any name beginning with
// "Tamil" (not only "Tamil-") passes the data-file test here.
EngineKind EngineKindAtStart(std::u16string_view lfk_name);

// A scheme that turns letter keys into the word's text: the built-in Tamil
// scheme, its extended-modifier variant, the Tamil data-file scheme.
class LetterScheme {
 public:
  virtual ~LetterScheme() = default;
  // One letter key (A-Z, a-z) of the current word.
  virtual void TypeLetter(Engine& engine, char16_t code) = 0;
  // Clears the scheme's own per-word flags (e.g. a lengthened vowel, pending
  // data-file state); called when the word ends and when a digit joins it.
  virtual void ClearWordFlags() {}
  // The scheme was selected (SelectDataFileScheme): prepare its tables.
  virtual void OnSelected() {}
};

// The extended modifiers, as the entry points see them.
class ModifierKeys {
 public:
  virtual ~ModifierKeys() = default;
  // The modifier character code (e.g. 96 backquote, 92 backslash); 0 for none.
  virtual int ModifierCharCode() const = 0;
  // Applies the modifier to the end of the word; true when something was applied.
  virtual bool ApplyXmod(Engine& engine) = 0;
};

// The options and preferences the Tamil schemes read at each key, as the option
// holders hold them (they keep what they read at start-up for the whole run).
struct TypingOptions {
  bool exclude_h = false;       // option h: "Exclude 'h' in words like Bhairavar"
  bool tamil_numerals = false;  // option M: Tamil signs and numerals for Ma, Mb, ...
  // The ticks of the "More Preferences..." list, by line of the preference keys file.
  std::vector<bool> preferences;

  bool PreferenceOn(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < preferences.size() &&
           preferences[static_cast<std::size_t>(index)];
  }
  friend bool operator==(const TypingOptions&, const TypingOptions&) = default;
};

class Engine {
 public:
  explicit Engine(OutputSink* sink = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- The current word ----
  // What the engine has produced for the current word.
  const std::u16string& ComposedText() const { return composed_text_; }
  // The word's keys, see above; KeyHistory()[KeyCount()] is the latest.
  const KeyHistoryTable& KeyHistory() const { return key_history_; }
  int KeyCount() const { return key_count_; }
  // A scheme enters the word's next key; after the last entry the count starts
  // again at 1.
  void EnterKey(char16_t key);
  // Takes the latest key off the word's history.
  void DropLastKey();
  // The word goes on from text already on the screen, which these keys type
  // (one per entry from 1; those beyond the last entry are counted no more).
  void LoadWord(std::u16string_view keys, std::u16string_view text);

  // ---- Output ----
  // Erases backspaces characters before the caret and types text (nothing in mode 2).
  void OutputText(int backspaces, std::u16string_view text) { output_.OutputText(backspaces, text); }
  void SendAsciiKey(char16_t code) { output_.SendAsciiKey(code); }
  void SetOutputMode(int mode) { output_.SetOutputMode(mode); }
  int OutputMode() const { return output_.OutputMode(); }
  Output& GetOutput() { return output_; }

  // One change of the word, as ComposedText and the screen see it alike:
  // takes `remove` characters off the end of the word, then adds `text`, with
  // one OutputText call. `remove` is clamped to the word's length, so text
  // before the word is never erased.
  void ChangeWord(int remove, std::u16string_view text);

  // ---- Set-up and script ----
  void InitEngine();
  void SelectScript(int index);
  void SelectDataFileScheme(int index);
  int GetScriptIndex() const { return script_index_; }
  const ScriptInfo& Script() const { return script_; }
  int ScriptOffset() const { return script_.offset; }
  char16_t ViramaCode() const { return script_.virama; }
  // Empty until the first SelectScript.
  const std::u16string& ViramaText() const { return virama_text_; }
  static constexpr std::u16string_view kSriSa = u"\u0BB8\u0BCD\u0BB0\u0BC0";
  static constexpr std::u16string_view kSriSha = u"\u0BB6\u0BCD\u0BB0\u0BC0";

  // The current LFK and the kind it is typed with, as the LFK switch decided.
  void SetCurrentLfk(std::u16string_view name, EngineKind kind) {
    current_lfk_name_ = name;
    kind_ = kind;
  }
  // The kind by the name, as a switch decides it (the pads, the tools).
  void SetCurrentLfkName(std::u16string_view name) { SetCurrentLfk(name, EngineKindOf(name)); }
  const std::u16string& CurrentLfkName() const { return current_lfk_name_; }
  EngineKind Kind() const { return kind_; }
  bool IsBuiltInLfk() const { return kind_ == EngineKind::kBuiltInTamil; }

  // ---- Entry points ----
  // Ends the current word.
  void ResetEngine();
  // The caret context broke (arrow, Tab, Enter, Backspace, a click): ends the
  // word and restarts the XML matcher, so no later key takes back text that
  // was never part of the word.
  void BreakContext();
  void TypeChar(int code);
  void TypeCharPad(int code);
  void DispatchTamilKey(int code);
  std::u16string GetComposedText() const { return composed_text_; }
  // Replaces the word's text without any output.
  void SetComposedText(std::u16string_view text) { composed_text_ = text; }

  // ---- XML keymaps ----
  XmlMatcher& Xml() { return *xml_; }
  void XmlKeyInput(char16_t key);
  void ResetXmlMatcher();

  // ---- Scheme hooks (not owned; nullptr when absent) ----
  void SetBuiltInScheme(LetterScheme* scheme) { builtin_scheme_ = scheme; }
  void SetXmodsScheme(LetterScheme* scheme) { xmods_scheme_ = scheme; }
  void SetDataFileScheme(LetterScheme* scheme) { datafile_scheme_ = scheme; }
  void SetModifierKeys(ModifierKeys* modifiers) { modifiers_ = modifiers; }
  int ModifierCharCode() const { return modifiers_ ? modifiers_->ModifierCharCode() : 0; }

  // The Windows-1252 code typed for a keypad character code k (1..126) by a
  // data-file LFK; 0 for none. Filled by the data-file loader.
  const SpecialCodeTable& SpecialCodes() const { return special_codes_; }
  void SetSpecialCodes(const SpecialCodeTable& codes) { special_codes_ = codes; }

  // The options the schemes read, given whole (the key side's, from the state the
  // GUI side published). Without them the schemes read the program's option holders
  // (the pads and tools, on the GUI thread).
  void SetTypingOptions(std::shared_ptr<const TypingOptions> options) { options_ = std::move(options); }
  const TypingOptions* GivenTypingOptions() const { return options_.get(); }

  // 1 while the previous key given to TypeChar was a full stop, digit or backquote.
  int DotDigitRun() const { return dot_digit_run_; }

 private:
  void EndWordKeepingHistory();
  void ClearSchemeFlags();
  bool ApplyModifier();
  void AppendKey(char16_t key);

  std::u16string composed_text_;
  KeyHistoryTable key_history_;
  int key_count_ = 0;
  SpecialCodeTable special_codes_{};
  int dot_digit_run_ = 0;
  Output output_;
  int script_index_ = 0;
  ScriptInfo script_;
  std::u16string virama_text_;
  std::u16string current_lfk_name_;
  EngineKind kind_ = EngineKind::kXml;
  std::unique_ptr<XmlMatcher> xml_;
  LetterScheme* builtin_scheme_ = nullptr;
  LetterScheme* xmods_scheme_ = nullptr;
  LetterScheme* datafile_scheme_ = nullptr;
  ModifierKeys* modifiers_ = nullptr;
  std::shared_ptr<const TypingOptions> options_;
};

}  // namespace kovira
