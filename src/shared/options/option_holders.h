#pragma once
// The two hidden option holders that the typing engine consults on many keys:
// OptionsHolder (numbered check-box options from "inis\kv-settings.ini") and
// PreferencesHolder (the "More Preferences..." list from "inis\kv-setkeys.txt", ticked by
// "inis\kv-settings-2.ini"). Both are read once at start-up and never written.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/error_report.h"

namespace kovira {

inline constexpr std::u16string_view kOptionsIniFile = u"inis\\kv-settings.ini";
inline constexpr std::u16string_view kPreferenceKeysFile = u"inis\\kv-setkeys.txt";
inline constexpr std::u16string_view kPreferencesIniFile = u"inis\\kv-settings-2.ini";

// How the holders read their files and report problems. The program uses the
// shared text-file reader (which reports a file it cannot read and gives the
// empty text) and the common error report; tests pass fakes.
struct OptionFileServices {
  std::function<std::u16string(const std::u16string& path)> readTextFile;
  std::function<void(std::u16string_view tag, const ErrorInfo& err)> reportError;
};

// The program's own services: ReadTextFile and ShowErrorReport.
OptionFileServices ProgramOptionFileServices();

// OptionsHolder: option values are 0 off, 1 on, 2 (read as off). The members start
// with the values an absent or empty key leaves.
class OptionsHolder {
 public:
  std::array<std::int16_t, 2> tamilPhoneticOptions{1, 1};        // ExcludeH, TamilNumeralsConversion
  std::array<std::int16_t, 1> tamilNet99Options{1};              // ConsecutiveAgaraUyirmeys
  std::array<std::int16_t, 5> generalOptions{0, 0, 0, 0, 0};     // 1..4 used
  std::array<std::int16_t, 4> otherLanguageOptions{0, 1, 0, 0};  // chCh, Classic, Modern (derived), own layout

  // Reads commonDataFolder & "inis\kv-settings.ini" key by key.
  void Load(std::u16string_view commonDataFolder, const OptionFileServices& services);
  bool IsLoaded() const { return loaded_; }

  // The value of tamilPhoneticOptions(index); callers pass 0 or 1 and compare with 1.
  std::int16_t GetSettingsCheckValue(std::int16_t index) const;

 private:
  bool loaded_ = false;
};

// PreferencesHolder: one list item per line of the preference keys file.
class PreferencesHolder {
 public:
  struct Item {
    std::u16string text;
    bool ticked = false;
  };

  void Load(std::u16string_view commonDataFolder, const OptionFileServices& services);
  bool IsLoaded() const { return loaded_; }

  // 1 when the first item whose text equals text exactly is ticked, else 0.
  std::int32_t IsSettingsListItemSelected(std::u16string_view text) const;

  // The lines of the preference keys file (index 0 = first line).
  const std::vector<std::u16string>& SetKeyNames() const { return setKeyNames_; }
  const std::vector<Item>& Items() const { return lset2_; }
  // Ticks or unticks the item at index; out-of-range indexes are ignored.
  void SetTicked(std::size_t index, bool ticked);

 private:
  void ApplyTicks(std::u16string_view iniText, const std::u16string& path, const OptionFileServices& services);
  Item* FindItem(std::u16string_view text);

  std::vector<std::u16string> setKeyNames_;
  std::vector<Item> lset2_;
  bool loaded_ = false;
};

// The program's two holders, as the main window loads them (options first).
struct OptionHolders {
  OptionsHolder kvset;
  PreferencesHolder kvset2;
};

// The program-wide holders, as they stand (nothing is loaded here).
OptionHolders& ProgramOptionHolders();

// The main window's load: the options, then the preferences, from CommonDataFolder() with the
// program's services.
void LoadProgramOptionHolders();

// Where a holder read before it was loaded loads itself from: by default
// CommonDataFolder() with the program's services. Tests set their own and
// restore the default with UseProgramOptionHoldersSource.
void SetOptionHoldersSource(std::u16string commonDataFolder, OptionFileServices services);
void UseProgramOptionHoldersSource();

// Accessors of the program-wide holders; a holder not yet loaded loads first.
std::int16_t GetSettingsCheckValue(std::int16_t index);
std::int32_t IsSettingsListItemSelected(std::u16string_view text);
const std::vector<std::u16string>& SetKeyNames();

}  // namespace kovira
