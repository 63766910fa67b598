#pragma once
// ReverseTransliteratorWindow: the Reverse Transliterator window. Tamil Unicode
// text typed or pasted into the input box comes out as Latin phonetic text
// ("Tanglish") in the output box; the dual-sounding letters of the output can then
// be stepped through and swapped. The main window loads it hidden at start-up and
// shows it from the Tools menu; closing it unloads it.
#include <string>
#include <vector>

#include "texttools/reverse/conversion_core.h"
#include "texttools/reverse/conversion_driver.h"
#include "texttools/reverse/dual_sound_search.h"
#include "texttools/reverse/letter_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace kovira::reverse {

inline constexpr std::u16string_view kTableResourceType = u"MIRLAN";
inline constexpr std::int32_t kSoundTableResourceId = 102;
inline constexpr std::int32_t kWordRulesResourceId = 103;
// The tool's data folder (under Kuvo) and its sample text.
inline constexpr std::u16string_view kDataFolderName = u"Reverse Transliterator";
inline constexpr std::u16string_view kSampleFile = u"inps\\sample-for-rt.txt";
inline constexpr std::u16string_view kHelpPage = u"kovira-qmt-rt-reverse-trans.php";
inline constexpr std::u16string_view kOptionTakesEffectNextTime =
    u"This will take effect the next time you process the above Tamil text for 'reverse transliteration'";

class ReverseTransliteratorWindow : public ui::Form {
 public:
  ReverseTransliteratorWindow();

  ui::RichTextBox ttam{*this, u"ttam"};
  ui::RichTextBox teng{*this, u"teng"};
  ui::CommandButton bRT{*this, u"bRT", u"Reverse Transliterate"};
  ui::CommandButton bSearch1{*this, u"bSearch", u"Search for dual sounding letters (ka, sa, ta, pa, etc.)", 1};
  ui::CommandButton bSearch2{*this, u"bSearch", u"Search Backward", 2};
  ui::CommandButton bReplace{*this, u"bReplace", u"Replace dual sounding letters"};
  ui::CheckBox chkBQ{*this, u"chkBQ", u"Use backquote(`) character to mark out texts which need not be processed"};
  ui::CheckBox chkNumerals{*this, u"chkNumerals", u"Numerals"};
  ui::CheckBox chkSigns{*this, u"chkSigns", u"Signs"};
  ui::CheckBox chkLr{*this, u"chkLr", u"Left Right"};
  ui::TextBox txtPerc{*this, u"txtPerc"};
  ui::TextBox tChars{*this, u"tChars"};

  ui::MenuItem mnuMirlan{*this, u"mnuMirlan", u"Mirlan"};
  ui::MenuItem mnuTools{*this, u"mnuTools", u"Tools"};
  ui::MenuItem mnuToolsSample{*this, u"mnuToolsSample", u"Show Sample ", &mnuTools};
  ui::MenuItem mnuToolsSmallCase{*this, u"mnuToolsSmallCase", u"Make All Output Small Case", &mnuTools};
  ui::MenuItem mnuRemoveBQ{*this, u"mnuRemoveBQ", u"Remove All Backquote Characters", &mnuTools};
  ui::MenuItem mnuHelp{*this, u"mnuHelp", u"Help"};

  // Converts the input box into the output box.
  void bRT_Click();
  // 1 searches forward, 2 backward; other indexes do nothing.
  void bSearch_Click(int index);
  void bReplace_Click();
  void mnuToolsSample_Click();
  void mnuToolsSmallCase_Click();
  void mnuRemoveBQ_Click();
  void mnuHelp_Click();

  const LetterTables& Tables() const { return tables_; }
  const SoundKeyTable& Sounds() const { return sounds_; }
  DualSoundSearch& Search() { return search_; }

  // What the tool keeps for the program's run, also while its window is closed: the
  // ச state of the conversion and the place of the dual-sound search.
  struct KeptState {
    bool chMode = false;
    DualSoundSearch search;
  };
  static KeptState& Kept();

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  void ConnectHandlers();
  void LoadSoundKeyTable();
  void ConvertRuns(const std::vector<std::u16string>& runs);
  void FinishConversion();
  void ReverseTransliterateWithBackquotes(const std::u16string& workText);
  void SetBoxesLocked(bool locked);
  void ShowOptionNote();

  LetterTables tables_;
  SoundKeyTable sounds_;
  ConversionCore core_{tables_, sounds_, Kept().chMode};
  LiteralSeparatedWordMatcher matcher_;
  DualSoundSearch& search_ = Kept().search;
  bool converting_ = false;  // a conversion lets messages through: a second one waits
};

}  // namespace kovira::reverse
