/*
 * Fills the two option holders from their text files and answers the program's questions about
 * them. OptionsHolder::Load looks up one key after another through IniLookup and stores accepted
 * numbers in its arrays. PreferencesHolder::Load first builds its list from the key names and then
 * ticks it from a second file. The free accessors at the end share one static pair of holders and
 * go through Loaded, which loads a holder on first use from the current source. Read and number
 * problems are passed to reportError.
 */
#include "shared/options/option_holders.h"

#include <exception>
#include <optional>

#include "shared/data_folders.h"
#include "shared/options/option_text.h"
#include "shared/utf.h"

namespace kovira {

using options::FindIniValue;
using options::ParseWholeNumber;
using options::ParseWholeNumber16;
using options::SplitAtCrLf;

namespace {

// Run-time error numbers the reports carry.
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kInvalidCall = 5;
constexpr std::int32_t kNoOptionFound = 1004;

ErrorInfo MakeError(std::int32_t number, std::u16string description) {
  return ErrorInfo{number, u"Kovira++", std::move(description)};
}

// Appended piece by piece: GCC 12 at -O3 takes the chain of operator+ for overlapping
// copies (a false -Wrestrict).
std::u16string Quoted(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'\'';
  quoted += text;
  quoted += u'\'';
  return quoted;
}

ErrorInfo NotANumber(std::u16string_view value, std::u16string_view key, std::u16string_view path) {
  return MakeError(kTypeMismatch, u"The value " + Quoted(value) + u" of " + Quoted(key) + u" in " +
                                      std::u16string(path) + u" is not a whole number.");
}

// One lookup of a key in the options file; the file is read anew each time.
struct IniLookup {
  // Both references are borrowed from the running Load call, so a lookup must not be kept beyond
  // it.
  const std::u16string& path;
  const OptionFileServices& services;

  // The key's value; nullopt when it is absent, empty or the read failed.
  std::optional<std::u16string> operator()(std::u16string_view key) const {
    try {
      const std::u16string text = services.readTextFile(path);
      auto value = FindIniValue(text, key);
      // An empty value counts as an absent key: the option keeps what it held and no error is
      // reported here.
      if (!value || value->empty()) return std::nullopt;
      return value;
    } catch (const std::exception& e) {
      // Caught here, a failed read costs this key alone and the section goes on with the next one.
      services.reportError(u"L-Settings 1", MakeError(kInvalidCall, AsciiToUtf16(e.what())));
      return std::nullopt;
    }
  }
};

// Stores value when it is 0, 1 or 2; any other number leaves the option.
void StoreOptionValue(std::int16_t& option, std::int16_t value) {
  if (value >= 0 && value <= 2) option = value;
}

// Ties a key name to the array element that receives its number; the pointer leads into the holder
// being loaded.
struct OptionKey {
  std::u16string_view key;
  std::int16_t* option;
};

// One key of a section loaded the common way; true when the key counts as found.
bool ReadOptionIntoBox(const IniLookup& lookup, const OptionKey& k) {
  const auto text = lookup(k.key);
  if (!text) return false;
  const auto value = ParseWholeNumber16(*text);
  if (!value) {
    lookup.services.reportError(u"LA-Set", NotANumber(*text, k.key, lookup.path));
    return false;
  }
  // A number such as 7 leaves the option as it was, yet the key still counts as found and nothing
  // is reported.
  StoreOptionValue(*k.option, *value);
  return true;
}

void ReportSectionNotFound(const IniLookup& lookup, std::u16string_view section) {
  lookup.services.reportError(u"L2-Settings", MakeError(kNoOptionFound, u"No option of the section " + Quoted(section) +
                                                                            u" was found in " + lookup.path + u"."));
}

// The section name serves the report only. FindIniValue passes over headings, so a key is taken
// wherever it first stands in the file, and key names must differ between sections.
void LoadSection(const IniLookup& lookup, std::u16string_view section, std::initializer_list<OptionKey> keys) {
  bool found = false;
  // The call stands to the left of || because short-circuiting would otherwise skip the remaining
  // keys once one was found.
  for (const OptionKey& k : keys) found = ReadOptionIntoBox(lookup, k) || found;
  if (!found) ReportSectionNotFound(lookup, section);
}

// The Tamil phonetic options: a value that is no number ends the section.
void LoadTamilPhoneticsSection(const IniLookup& lookup, std::initializer_list<OptionKey> keys) {
  bool found = false;
  for (const OptionKey& k : keys) {
    const auto text = lookup(k.key);
    if (!text) continue;
    const auto value = ParseWholeNumber16(*text);
    if (!value) {
      lookup.services.reportError(u"L2-Settings", NotANumber(*text, k.key, lookup.path));
      // Leaves without the "not found" report as well; options stored before this key keep their
      // new values.
      return;
    }
    StoreOptionValue(*k.option, *value);
    found = true;
  }
  if (!found) ReportSectionNotFound(lookup, u"Tamil-Phonetics");
}

std::u16string PathIn(std::u16string_view folder, std::u16string_view file) {
  return std::u16string(folder) + std::u16string(file);
}

}  // namespace

void OptionsHolder::Load(std::u16string_view commonDataFolder, const OptionFileServices& services) {
  // Set before any reading, so a load that fails still counts and Loaded does not repeat it at
  // every later question.
  loaded_ = true;
  const std::u16string path = PathIn(commonDataFolder, kOptionsIniFile);
  try {
    const IniLookup lookup{path, services};
    LoadSection(lookup, u"General",
                {{u"StartKoviraSilently", &generalOptions[1]},
                 {u"OnCloseMinimizeKovira", &generalOptions[2]},
                 {u"StartKoviraMinimized", &generalOptions[3]},
                 {u"BalloonTipAtStartup", &generalOptions[4]}});
    LoadTamilPhoneticsSection(
        lookup, {{u"ExcludeH", &tamilPhoneticOptions[0]}, {u"TamilNumeralsConversion", &tamilPhoneticOptions[1]}});
    LoadSection(lookup, u"Tamil-Net99", {{u"ConsecutiveAgaraUyirmeys", &tamilNet99Options[0]}});

    bool found = ReadOptionIntoBox(lookup, {u"Classic", &otherLanguageOptions[1]});
    // Has to follow the Classic lookup: Classic 0 gives Modern 1, while 1 or 2 gives 0. With the
    // key absent, Modern is worked out from the value Classic already held.
    otherLanguageOptions[2] = otherLanguageOptions[1] == 0 ? 1 : 0;  // "Modern" is the other choice
    found = ReadOptionIntoBox(lookup, {u"chCh", &otherLanguageOptions[0]}) || found;
    if (!found) ReportSectionNotFound(lookup, u"OtherLangs-Phonetics");

    LoadSection(lookup, u"OtherLangs-Any", {{u"UseMyOwnKeyboardLayout", &otherLanguageOptions[3]}});
  } catch (const std::exception& e) {
    services.reportError(u"kvset - Load", MakeError(kInvalidCall, AsciiToUtf16(e.what())));
  }
}

std::int16_t OptionsHolder::GetSettingsCheckValue(std::int16_t index) const {
  // An index outside the array answers 0, the same as an option that is off.
  if (index < 0 || static_cast<std::size_t>(index) >= tamilPhoneticOptions.size()) return 0;
  return tamilPhoneticOptions[static_cast<std::size_t>(index)];
}

void PreferencesHolder::Load(std::u16string_view commonDataFolder, const OptionFileServices& services) {
  loaded_ = true;
  try {
    setKeyNames_ = SplitAtCrLf(services.readTextFile(PathIn(commonDataFolder, kPreferenceKeysFile)));
    // The list is rebuilt with nothing ticked before ApplyTicks runs, which only searches the list
    // and never adds an item.
    lset2_.clear();
    lset2_.reserve(setKeyNames_.size());
    for (const auto& name : setKeyNames_) lset2_.push_back(Item{name, false});

    const std::u16string iniPath = PathIn(commonDataFolder, kPreferencesIniFile);
    ApplyTicks(services.readTextFile(iniPath), iniPath, services);
  } catch (const std::exception& e) {
    services.reportError(u"kvset2 - Load", MakeError(kInvalidCall, AsciiToUtf16(e.what())));
  }
}

// Lines "name = number": 1 ticks the first item of that name, anything else unticks it.
void PreferencesHolder::ApplyTicks(std::u16string_view iniText, const std::u16string& path,
                                   const OptionFileServices& services) {
  for (const std::u16string& line : SplitAtCrLf(iniText)) {
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string::npos) continue;
    // With "=" at position 0 there is no name, and eq - 1 below would wrap around. The rest of the
    // file is not applied; ticks set so far stay.
    if (eq == 0) {
      services.reportError(u"L-Settings2", MakeError(kInvalidCall, u"A line of " + path + u" begins with '='."));
      return;
    }
    // Positions are fixed, one character on each side of "=". In "Classic scheme = 1" the "=" is
    // at 15, so the name is the first 14 characters and the value starts at 17.
    const std::u16string_view name = std::u16string_view(line).substr(0, eq - 1);  // less the blank before "="
    if (name.empty()) continue;
    // The length test keeps substr from throwing when the line ends right after "=": in "name ="
    // the value would start at 7 in a line of 6, so it is taken as empty.
    const std::u16string_view valueText =
        eq + 2 <= line.size() ? std::u16string_view(line).substr(eq + 2) : std::u16string_view();
    auto value = ParseWholeNumber(valueText, INT32_MIN, INT32_MAX);
    if (!value) {
      // These two names end the pass when their value is no number, so later lines have no effect;
      // with other names the loop goes on.
      if (name == u"Classic scheme" || name == u"Extended scheme") {
        services.reportError(u"L-Settings2", NotANumber(valueText, name, path));
        return;
      }
      services.reportError(u"LA-Get2", NotANumber(valueText, name, path));
      value = 1;  // such an item counts as ticked
    }
    // A name that is not in the list is passed over. Where two lines give the same name, the later
    // one decides.
    if (Item* item = FindItem(name)) item->ticked = *value == 1;
  }
}

// The pointer leads into lset2_ and holds only until that vector is rebuilt by Load.
PreferencesHolder::Item* PreferencesHolder::FindItem(std::u16string_view text) {
  for (Item& item : lset2_) {
    if (item.text == text) return &item;
  }
  return nullptr;
}

// A text that is not in the list answers 0, just like an unticked item.
std::int32_t PreferencesHolder::IsSettingsListItemSelected(std::u16string_view text) const {
  for (const Item& item : lset2_) {
    if (item.text == text) return item.ticked ? 1 : 0;
  }
  return 0;
}

void PreferencesHolder::SetTicked(std::size_t index, bool ticked) {
  if (index < lset2_.size()) lset2_[index].ticked = ticked;
}

namespace {

// Where a holder not yet loaded loads itself from: the program's data folder
// and services unless the main window or a test set another.
struct HoldersSource {
  std::u16string commonDataFolder;
  OptionFileServices services;
  // While false, the two members above are ignored and Loaded asks the program for its folder and
  // services.
  bool set = false;
};

HoldersSource& Source() {
  static HoldersSource source;
  return source;
}

template <class Holder>
Holder& Loaded(Holder& holder) {
  // A loaded holder is returned as it stands, so a source set afterwards does not reach it.
  if (holder.IsLoaded()) return holder;
  const HoldersSource& source = Source();
  if (source.set) {
    holder.Load(source.commonDataFolder, source.services);
  } else {
    holder.Load(CommonDataFolder(), ProgramOptionFileServices());
  }
  return holder;
}

}  // namespace

// The holders are created on the first call and live until the program ends, so callers may keep
// the reference.
OptionHolders& ProgramOptionHolders() {
  static OptionHolders holders;
  return holders;
}

// Does not ask IsLoaded, so a second call reads the files again. Options whose keys are absent
// then keep their current values, while the preference list starts over unticked.
void LoadProgramOptionHolders() {
  const OptionFileServices services = ProgramOptionFileServices();
  ProgramOptionHolders().kvset.Load(CommonDataFolder(), services);
  ProgramOptionHolders().kvset2.Load(CommonDataFolder(), services);
}

// Takes effect at the next load through Loaded; LoadProgramOptionHolders does not look at this
// source.
void SetOptionHoldersSource(std::u16string commonDataFolder, OptionFileServices services) {
  Source() = HoldersSource{std::move(commonDataFolder), std::move(services), true};
}

void UseProgramOptionHoldersSource() { Source() = HoldersSource{}; }

std::int16_t GetSettingsCheckValue(std::int16_t index) {
  return Loaded(ProgramOptionHolders().kvset).GetSettingsCheckValue(index);
}

std::int32_t IsSettingsListItemSelected(std::u16string_view text) {
  return Loaded(ProgramOptionHolders().kvset2).IsSettingsListItemSelected(text);
}

// The reference leads into the holder, and another Load replaces the names behind it.
const std::vector<std::u16string>& SetKeyNames() { return Loaded(ProgramOptionHolders().kvset2).SetKeyNames(); }

}  // namespace kovira
