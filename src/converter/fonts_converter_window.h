#pragma once
// FontsConverterWindow: the Tamil font-encoding converter's window. The user picks the
// encodings to convert from and to, the legacy and the Unicode font, three
// options, and converts the document open in the word processor, or only its
// quotation marks. Every choice is saved in the window's "Settings.txt" as
// soon as it changes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/conversions.h"
#include "shared/tamil_font_names.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/picture.h"

namespace kovira::converter {

inline constexpr std::u16string_view kEncodingsFile = u"KoviraDazi-TamilFontEncodings.txt";
inline constexpr std::u16string_view kDefaultFontsFile = u"KoviraDazi-TamilFontEncodings-DefaultFontToBeUsed.txt";
inline constexpr std::u16string_view kFontsCacheFile = u"KoviraDazi-WinFontsList.txt";
inline constexpr std::u16string_view kSettingsFile = u"Settings.txt";
// What "New form of  'ir, ri, ree'" chooses (Unicode to NonUnicode only).
inline constexpr std::u16string_view kNewFormTip =
    u"Unicode to NonUnicode: ticked, \u0BB0\u0BBF and \u0BB0\u0BC0 are written with the letter \u0BB0 as it "
    u"stands (the reformed shapes); unticked, with their older shapes in the fonts that also draw those. Fonts "
    u"without the older shapes give the same text either way.";
inline constexpr std::u16string_view kFontsCacheHeader = u"List of all fonts present in the system";

// Sorts items[low..high] in place by code units (Hoare's partition, middle pivot).
void QuickSortStrings(std::vector<std::u16string>& items, std::int32_t low, std::int32_t high);
// The installed fonts (elements 1 on of the cache) that begin with one of the
// beginnings, letter case ignored, in cache order; a font matching two
// beginnings is listed twice.
std::vector<std::u16string> MatchFonts(const std::vector<std::u16string>& installedFonts,
                                       const std::vector<std::u16string>& beginnings);

class FontsConverterWindow : public ui::Form {
 public:
  // The instance lives for the whole run: closing unloads the window, and the next
  // opening loads it again with LoadFinished and the font lists as they were.
  FontsConverterWindow();

  ui::ListBox fromEncodingList{*this, u"lbxFrom"};
  ui::ListBox toEncodingList{*this, u"lbxTo"};
  ui::ListBox legacyFontList{*this, u"lbxNonUniFonts"};
  ui::ListBox unicodeFontList{*this, u"lbxUniFonts"};
  ui::Label lblHead0{*this, u"lblHead", u"From this Font Encoding", 0};
  ui::Label lblHead1{*this, u"lblHead", u"To this Font Encoding", 1};
  ui::Label lblHead2{*this, u"lblHead", u"Select From/To NonUni Font", 2};
  ui::Label lblHead3{*this, u"lblHead", u"Select From/To Uni Font", 3};
  ui::Label lblAll{*this, u"lblAll",
                   u"Unicode-to-NonUnicode     |     NonUnicode-to-NonUnicode     |     NonUnicode-to-Unicode"};
  ui::CommandButton cmdSwap{*this, u"cmdSwap", u"< >"};
  ui::CommandButton cmdConvert{*this, u"cmdConvert", u"C O N V E R T"};
  ui::CheckBox chbConvertAsPlainText{*this, u"chbConvertAsPlainText", u"Convert As Plain Text"};
  ui::CheckBox chbNewForm{*this, u"chbNewForm", u"New form of  'ir, ri, ree'"};
  ui::CheckBox chbVowelSigns{*this, u"chbVowelSigns", u"Convert vowel signs"};
  ui::Frame fraQuotes{*this, u"fraQuotes", u"Quotes"};
  ui::OptionGroup quotesGroup;
  ui::OptionButton optNormalQ{*this, u"optNormalQ", quotesGroup, u"Normal"};
  ui::OptionButton optDecorQ{*this, u"optDecorQ", quotesGroup, u"Decorative"};
  ui::ComboBox cmbFromQuote{*this, u"cmbFromQuote"};
  ui::Label Label1{*this, u"Label1", u"to"};
  ui::ComboBox cmbToQuote{*this, u"cmbToQuote"};
  ui::ComboBox cmbToQuoteEng{*this, u"cmbToQuoteEng"};
  ui::CommandButton cmdConvertQuotes{*this, u"cmdConvertQuotes", u"CQ"};
  ui::CommandButton cmdGenFontsList{*this, u"cmdGenFontsList", u"Regenerate Fonts List"};
  ui::Label lblPerc{*this, u"lblPerc", u"100%"};
  ui::CommandButton cmdAboutHelp0{*this, u"cmdAboutHelp", u"License", 0};
  ui::CommandButton cmdAboutHelp1{*this, u"cmdAboutHelp", u"About", 1};
  ui::CommandButton cmdAboutHelp2{*this, u"cmdAboutHelp", u"Help", 2};
  ui::Label lblLove0{*this, u"lblLove", {}, 0};
  ui::Label lblLove1{*this, u"lblLove", {}, 1};
  ui::Label lblwNuvopelar{*this, u"lblwNuvopelar"};
  // The logo pictures; each opens the about box.
  ui::Picture picKovira1Logo{*this, u"picKovira", 1};
  ui::Picture picKovira2Logo{*this, u"picKovira", 2};
  ui::Picture picKovira1{*this, u"picKovira1"};
  ui::MenuItem mnuKovira{*this, u"mnuKovira", u"Kovira (kovira.example)"};
  ui::MenuItem mnuUniqueSince2K{*this, u"mnuUniqueSince2K", u"Unique . Since 2000"};
  ui::MenuItem mnuAll{*this, u"mnuAll", u"Free . Simple . Fast . Light . Portable . Reliable . Friendly"};
  ui::MenuItem mnuLasa{*this, u"mnuLasa", u"A Saga of Love"};

  // The converter's folder of data files and settings, ending in "\".
  const std::u16string& ConverterFolder() const { return converterFolder_; }
  bool LoadFinished() const { return loadFinished_; }
  const std::vector<std::u16string>& InstalledFonts() const { return installedFonts_; }
  const std::vector<std::u16string>& DefaultFontNames() const { return defaultFontNames_; }

  // The window's state as the conversions read it.
  ConversionChoices Choices() const;

  void LoadConverterSettings();
  void SaveConverterSetting(std::u16string_view key);
  void SaveListIndices();
  void cmdGenFontsList_Click();
  void fromEncodingList_Click();
  void toEncodingList_Click();
  void cmdSwap_Click();
  void FillUnicodeQuotes();
  void FillNonUnicodeQuotes();
  void cmdConvert_Click();
  void cmdConvertQuotes_Click();

  // Lets the window answer during long work; the program installs the real one.

 protected:
  void OnLoad() override;

 private:
  void Layout();
  void ConnectHandlers();
  void FillFontsForEncoding(std::int32_t encoding);
  // installedFonts_ from the system's fonts, under the hourglass, with the progress.
  void ListInstalledFonts();
  void RunFromListRefill();
  // The Unicode quote list, then the legacy ones that follow it.
  void RefillQuoteLists();
  void ApplySetting(std::u16string_view key, int value);
  void chbConvertAsPlainText_Click();
  void ShowAboutThenOpen(std::vector<std::u16string> pages);

  std::u16string converterFolder_;
  std::u16string toolsBrandFolder_;
  bool loadFinished_ = false;
  // A conversion lets the window's messages run: a second one asked for meanwhile
  // (another click on Convert or CQ) would work on the same document; it is ignored.
  bool converting_ = false;
  std::vector<std::u16string> installedFonts_;
  std::vector<std::u16string> defaultFontNames_;
};

// The Tools-menu entry of the converter and the Technical menu's Win1252 table.
void RegisterConverterTool();

// The program's list of the word processor's running processes, as the
// Convert command's error handler asks it: whether it holds one, and a fresh
// look. Without a watch the list is empty.
struct WordProcessWatch {
  std::function<bool()> anyKnown;
  std::function<void()> lookAgain;
};
void SetWordProcessWatch(WordProcessWatch watch);

}  // namespace kovira::converter
