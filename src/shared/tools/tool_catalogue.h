#pragma once
// The one catalogue of the program's tools: every entry of the Tools menu by its
// menu number (1 to 15), with its caption and window name, and the window opener
// each tool registers under its entry. The main window's Tools menu, its top-tool
// combo and start-up tool, and the tray's Tools menu all read this list. Entries
// whose window is not part of this build keep their menu item (the list is fixed
// here, not built from what registered); opening one says so plainly.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kovira::tools {

struct ToolEntry {
  int number = 0;                // the menu number, 1 for the first item
  std::u16string_view caption;   // the menu caption; "-" for a separator
  std::u16string_view formName;  // the tool's window; empty for a separator

  constexpr bool IsSeparator() const { return formName.empty(); }
};

inline constexpr ToolEntry kFontsConverter{1, u"Tamil Fonts Converter", u"frmConverter"};
inline constexpr ToolEntry kColorizer{2, u"Sanskrit Tamil Colorizer", u"frmColorizer"};
inline constexpr ToolEntry kWordByWordPad{4, u"Diz Izozoravuruzid ", u"kvbest"};
inline constexpr ToolEntry kWholeTextPad{5, u"Veri Redovozevidizo", u"kvpat"};
inline constexpr ToolEntry kReverseTransliterator{6, u"Reverse Transliterator", u"kvprt"};
inline constexpr ToolEntry kDualScreenPad{7, u"Devi Vevodu Rovezedozudiri", u"kvpdst"};
inline constexpr ToolEntry kFontsViewer{9, u"Fonts Viewer", u"kvpviewer"};
inline constexpr ToolEntry kFontCharacterViewer{10, u"Ravid Oredi Deruvi", u"kvtv"};
inline constexpr ToolEntry kFontsAndStyles{11, u"Fonts and Styles Info", u"kvstylish"};
inline constexpr ToolEntry kUnicodeFontsLister{12, u"Unicode Fonts Viewer", u"kvufl"};
inline constexpr ToolEntry kUnicodeViewer{13, u"All Unicode Characters Viewer", u"allUnicode"};
inline constexpr ToolEntry kUrlNormaliser{15, u"URL Normalizer", u"kvUrlNormal"};

inline constexpr int kToolCount = 15;

// The Tools menu in its order: entry n at [n - 1].
inline constexpr std::array<ToolEntry, kToolCount> kToolMenu = {{
    kFontsConverter,
    kColorizer,
    {3, u"-", {}},
    kWordByWordPad,
    kWholeTextPad,
    kReverseTransliterator,
    kDualScreenPad,
    {8, u"-", {}},
    kFontsViewer,
    kFontCharacterViewer,
    kFontsAndStyles,
    kUnicodeFontsLister,
    kUnicodeViewer,
    {14, u"-", {}},
    kUrlNormaliser,
}};

// The items of the main window's Technical menu, by their item number.
inline constexpr int kWin1252TableItem = 1;

bool IsToolNumber(int number);
bool IsToolSeparator(int number);
// The menu caption of a tool number (a separator's "-"); empty outside the menu.
std::u16string_view ToolCaption(int number);

class ToolCatalogue {
 public:
  // The window opener of a tool (shown modeless, no owner, brought forward when
  // already visible); replaces any earlier one.
  void Register(int number, std::function<void()> open);
  void Register(const ToolEntry& tool, std::function<void()> open) { Register(tool.number, std::move(open)); }
  void Unregister(int number);
  bool Available(int number) const;
  // Opens the tool's window. A separator opens nothing; a tool without an opener
  // gets the "not in this build" message. False when no window was opened.
  bool Open(int number) const;
  bool Open(const ToolEntry& tool) const { return Open(tool.number); }

 private:
  std::array<std::function<void()>, kToolCount> openers_{};
};

// The program's Tools menu.
ToolCatalogue& Tools();
// The windows of the main window's Technical menu, by item number.
ToolCatalogue& TechnicalTools();

// The message for a tool whose window is not part of this build.
std::u16string ToolNotInBuildMessage(int number);

}  // namespace kovira::tools
