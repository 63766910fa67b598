#pragma once
// The extended modifiers of the built-in Tamil LFK, read from an installed text
// file: a modifier character whose key replaces the Tamil letters just typed by
// an alternative, the alternatives themselves, and key mappings (short Latin key
// sequences that type a fixed Tamil text in place of what the scheme types).
//
// The file, lines separated by CR LF (tabs count as blanks; lines are trimmed
// and empty ones dropped):
//   ... "<Maps>" (never the first line), rows "keys = text erase-count"
//   "<ModifierCharacter>", then a line whose first character is the modifier
//   "<Mods>", rows "letters+one-character = alternative"
//   "<ExtendMods>", then a line beginning with 0 or 1
// Rows "#ee = ", "#oo = ", "#w = " count only with the alternate mappings.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_state.h"
#include "engine/tamil/tamil_letters.h"

namespace kovira {

// The file, relative to the application data folder.
inline constexpr std::u16string_view kXmodsFileName = u"Tamil\\xmods-Tamil-Unicode-PhoneticTransliteration.txt";
// The tag of every report of the loader.
inline constexpr std::u16string_view kXmodsLoadTag = u"XmodsFill";

// The two check boxes of the main window that switch parts of the file on.
struct XmodsLoadOptions {
  bool extended_mappings = false;   // "Use extended mappings (Lx, rx, nx, etc.)": the alternatives
  bool alternate_mappings = false;  // "Use alternate mappings": the key mappings
};

// What ResetXmods switches off.
inline constexpr int kResetAlternatives = 10;
inline constexpr int kResetKeyMappings = 20;

class XmodsTables final : public ModifierKeys, public tamil::KeyMappings {
 public:
  static constexpr std::size_t kMaxKeyMappings = 29;
  static constexpr std::size_t kMaxPairsPerLetter = 50;
  static constexpr char16_t kFirstLetter = u'\u0B81';
  static constexpr char16_t kLastLetter = u'\u0BCD';
  static constexpr std::size_t kLetterRows = kLastLetter - kFirstLetter + 1;

  struct Alternative {
    std::u16string key;          // Tamil text beginning with its row's letter
    std::u16string replacement;  // what the modifier puts in its place
  };
  struct KeyMapping {
    std::u16string keys;         // Latin keys, exact and case-sensitive
    std::u16string text;         // Tamil text typed in their place
    std::u16string erase_count;  // characters of the word erased first (a number)
  };

  // (Re)loads the file at path (ReadTextFile) as the two boxes now stand.
  // Returns false when something was reported; what loaded before that stays.
  bool LoadXmodsFile(std::u16string_view path, XmodsLoadOptions options);
  // The same for the file's text.
  bool LoadXmodsText(std::u16string_view text, XmodsLoadOptions options);
  // kResetAlternatives or kResetKeyMappings; any other mode does nothing.
  void ResetXmods(int mode);

  // ---- ModifierKeys ----
  // 0 until a file with the section was loaded; a later file without it keeps it.
  int ModifierCharCode() const override { return modifier_char_code_; }
  // Replaces the longest ending of the word that is a key of the alternatives
  // by its alternative; the modifier key then leaves the word's history.
  bool ApplyXmod(Engine& engine) override;

  // ---- tamil::KeyMappings: the key-mapping substitution of the consonant pre-step ----
  // Throws when the matching row's erase count is not a number.
  bool Apply(Engine& engine) override;

  bool MapsMatched() const { return maps_matched_; }
  void ClearMapsMatched() { maps_matched_ = false; }
  bool MapsHaveEe() const { return maps_have_ee_; }
  bool MapsHaveOo() const { return maps_have_oo_; }
  int ExtendModsOn() const { return extend_mods_on_; }
  std::size_t ExtKeyMaxLen() const { return ext_key_max_len_; }
  std::size_t MapsLongestKeys() const { return maps_longest_keys_; }

  // The alternatives of the letter (none outside U+0B81..U+0BCD).
  std::span<const Alternative> AlternativesOf(char16_t letter) const;
  std::span<const KeyMapping> KeyMappingRows() const { return {maps_.data(), maps_count_}; }

 private:
  class Loader;
  bool AlternativeAt(Engine& e, std::u16string_view word, std::size_t k);

  int modifier_char_code_ = 0;
  std::array<std::vector<Alternative>, kLetterRows> alternatives_;
  std::size_t ext_key_max_len_ = 1;
  int extend_mods_on_ = 0;
  std::array<KeyMapping, kMaxKeyMappings> maps_;
  std::size_t maps_count_ = 0;
  std::size_t maps_longest_keys_ = 1;
  bool maps_have_ee_ = false;
  bool maps_have_oo_ = false;
  bool maps_matched_ = false;
};

// The program's extended modifiers.
XmodsTables& ProgramXmods();
// The file in the installed data tree: AppDataFolder & kXmodsFileName.
std::u16string XmodsFilePath();
// (Re)loads the program's extended modifiers from that file, as the main
// window's two boxes now stand: at start-up and when either box is ticked.
bool LoadXmodsFile(XmodsLoadOptions options);

}  // namespace kovira
