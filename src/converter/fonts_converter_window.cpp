/*
 * Runs the converter window: it fills the encoding, font and quote lists, keeps the choices in a
 * settings file and starts conversions of the document open in MS Word. An encoding is known by
 * its list index throughout: 0 stands for Unicode, and the same index picks the line in the
 * patterns file, the default fonts file and the quotes table. A click in an encoding list rebuilds
 * the legacy font list, then the quote lists, then saves the indexes. The convert commands check
 * the state of Word, take a snapshot of the choices and pass it on with a rule table. The lists
 * must be filled before the stored settings are applied to them.
 */
#include "converter/fonts_converter_window.h"

#include "converter/conversion_table.h"
#include "converter/win1252_table_window.h"
#include "shared/busy_flag.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "shared/file_system.h"
#include "shared/fonts.h"
#include "forms/about_box.h"
#include "shared/msgbox.h"
#include "shared/resource_text.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "shared/utf.h"
#include "shared/word/word.h"
#include "ui/desktop.h"
#include "ui/form_setup.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::converter {
namespace {

// Set by the probe at every Convert; the quote conversion reads what the last
// Convert left.
bool useLateBoundWord = false;

constexpr std::u16string_view kDesignCaption = u"Kovira's Tamil Fonts Converter (To convert MS Word docs Directly)";
// The product's name in Tamil and "its Tamil font converter".
constexpr std::u16string_view kTamilCaption =
    u" | '\u0B95\u0BCB\u0BB5\u0BBF\u0BB0\u0BBE' \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD "
    u"\u0B8E\u0BB4\u0BC1\u0BA4\u0BCD\u0BA4\u0BC1\u0BB0\u0BC1 \u0BAE\u0BBE\u0BB1\u0BCD\u0BB1\u0BBF";
constexpr std::u16string_view kProductTitle =
    u"Kovira - A MultiLingual, MultiFont, MultiKeyboard Typing App - An ExtraOrdinary Tamil Fonts Converter - "
    u"AND, much much more.....";
// A check box whose tag holds this word has its click handler return without saving, so code can
// tick it without writing the settings file or raising a question.
constexpr std::u16string_view kIgnore = u"ignore";
constexpr int kHandPointer = 4;

// The keys of the settings file. They must match the file's key lines exactly, since loading and
// saving both compare whole lines and a key that is not found is passed over without a message.
const std::u16string kKeyFrom = u"From Index";
const std::u16string kKeyTo = u"To Index";
const std::u16string kKeyUni = u"Uni Index";
const std::u16string kKeyNonUni = u"NonUni Index";
const std::u16string kKeyNewForm = u"IrRiRee Form";
const std::u16string kKeyPlain = u"Plain Text";
const std::u16string kKeyVowels = u"Vowel Signs";
const std::u16string kKeyQuotes = u"Quotes Format";

// A key line is five backquotes and the key, for example `````From Index, and the value stands on
// the line after it.
std::u16string KeyLine(std::u16string_view key) { return u"`````" + std::u16string(key); }

// The integer of a settings value line; nothing when it is none.
std::optional<int> ParseInteger(std::u16string_view text) {
  const std::u16string t = TrimSpaces(text);
  // Nine characters at most keep the cast below in range: the largest such number, 999999999, fits
  // a 32-bit int, while ten digits might not.
  if (t.size() > 9) return std::nullopt;
  const std::optional<std::int64_t> value = ParseDecimal(t);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// The read status is dropped here, so callers can't tell a failed read from the text they get.
// SaveConverterSetting reads the file itself for that reason.
std::vector<std::u16string> ReadLines(const std::u16string& path) { return SplitCrLf(ReadTextFile(path).text); }

// Keeps the list's order, so an index taken from the list also fits the returned vector.
std::vector<std::u16string> ListEntries(const ui::ItemListControl& list) {
  std::vector<std::u16string> entries;
  for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
  return entries;
}

// A settings value that cannot be applied stops the scan with its line index.
class SettingLineError : public std::runtime_error {
 public:
  explicit SettingLineError(const char* what) : std::runtime_error(what) {}
};

// The converter's label shows the progress of a conversion.
class LabelProgress : public ConversionProgress {
 public:
  // Holds a reference to the window, so it must not outlive it; the commands create it on their
  // own stack for one conversion.
  explicit LabelProgress(FontsConverterWindow& form) : form_(form) {}
  void Show(std::u16string_view text) override { form_.lblPerc.SetCaption(std::u16string(text)); }
  void PumpMessages() override { ui::DoEvents(); }
  void Step() override { step_(); }

 private:
  FontsConverterWindow& form_;
  std::function<void()> step_ = ui::DoEventsEvery();
};

}  // namespace

// Sorts items[low..high] in place, both ends included. The range must hold at least one element,
// because the pivot is read before any check. The comparison is by UTF-16 code unit, so "Z" comes
// before "a".
void QuickSortStrings(std::vector<std::u16string>& items, std::int32_t low, std::int32_t high) {
  std::int32_t i = low;
  std::int32_t j = high;
  const std::u16string pivot = items[static_cast<std::size_t>((low + high) / 2)];
  while (i <= j) {
    while (items[i] < pivot && i < high) ++i;
    while (pivot < items[j] && j > low) --j;
    // Equal items are swapped too, and both indexes move, which is what ends the loop when many
    // names are the same. With b, a, c the pivot is a: j steps back to 1, b and a change places, i
    // becomes 1 and j 0, and just the part 1 to 2 is sorted further.
    if (i <= j) {
      std::swap(items[i], items[j]);
      ++i;
      --j;
    }
  }
  // Here j is below i, so the two parts do not overlap and whatever lies between them is already
  // in place.
  if (low < j) QuickSortStrings(items, low, j);
  if (i < high) QuickSortStrings(items, i, high);
}

// Returns the fonts whose names start with one of the beginnings, ignoring ASCII case, in the
// order of the installed list. A font that fits two beginnings is added twice.
std::vector<std::u16string> MatchFonts(const std::vector<std::u16string>& installedFonts,
                                       const std::vector<std::u16string>& beginnings) {
  std::vector<std::u16string> matches;
  // Element 0 is the header line of the fonts cache, not a font. Empty elements are the places
  // kept for names starting with '@'.
  for (std::size_t f = 1; f < installedFonts.size(); ++f) {
    const std::u16string& font = installedFonts[f];
    if (font.empty()) continue;
    for (const std::u16string& beginning : beginnings) {
      if (StartsWithIgnoringAsciiCase(font, beginning)) matches.push_back(font);
    }
  }
  return matches;
}

FontsConverterWindow::FontsConverterWindow() : Form(u"frmConverter", std::u16string(kDesignCaption)) {
  SetBorderStyle(ui::FormBorder::FixedSingle);
  SetKeptAfterUnload(true);
  Move(0, 0, 9960, 7650);
  Layout();
  // Connected after Layout on purpose: Layout ticks a check box and an option button, and their
  // handlers would try to save settings before the converter folder is known.
  ConnectHandlers();
}

void FontsConverterWindow::Layout() {
  // Positions in twips (15 a pixel).
  lblHead0.Move(120, 120, 2160, 255);
  lblHead1.Move(2640, 120, 2160, 255);
  lblHead2.Move(5040, 120, 2280, 255);
  lblHead3.Move(7440, 120, 2280, 255);
  for (ui::Label* head : {&lblHead0, &lblHead1, &lblHead2, &lblHead3}) head->SetWordWrap(false);
  lblHead2.SetFont({u"Tahoma", 8});
  fromEncodingList.Move(120, 400, 2040, 3900);
  // The From list ends at 120 + 2040 = 2160 and the To list starts at 2640, so the gap is 480
  // twips. The 420 wide button leaves 30 on either side.
  cmdSwap.Move(2190, 2100, 420, 375);  // room for its caption between the lists
  cmdSwap.SetToolTipText(u"Swap Encodings");
  toEncodingList.Move(2640, 400, 2160, 3900);
  legacyFontList.Move(5040, 400, 2280, 3900);
  unicodeFontList.Move(7440, 400, 2280, 3900);
  lblAll.Move(120, 4380, 9600, 255);
  lblAll.SetAlignment(ui::TextAlign::Center);
  chbConvertAsPlainText.Move(120, 4720, 2600, 300);
  chbNewForm.Move(2840, 4720, 2600, 300);
  chbNewForm.SetValue(1);
  chbNewForm.SetToolTipText(std::u16string(kNewFormTip));
  chbVowelSigns.Move(5560, 4720, 2400, 300);
  cmdConvert.Move(3600, 5120, 2760, 480);
  cmdConvert.SetFont({u"Tahoma", 10, true});
  cmdGenFontsList.Move(7440, 5120, 2280, 480);
  fraQuotes.Move(120, 5520, 2535, 615);
  // The option buttons go into the frame before they are moved, since their positions below are
  // meant from the frame's corner and not from the window's.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&optNormalQ, &optDecorQ}) c->SetContainer(&fraQuotes);
  // Side by side, neither over the other's circle.
  optNormalQ.Move(120, 240, 1020, 255);
  // The first button ends at 120 + 1020 = 1140, before this one starts, and this one ends at 1200
  // + 1260 = 2460, inside the frame's width of 2535.
  optDecorQ.Move(1200, 240, 1260, 255);
  optNormalQ.SetValue(true);
  cmbFromQuote.Move(2760, 5640, 735, 360);
  Label1.Move(3480, 5715, 330, 255);
  cmbToQuote.Move(3810, 5640, 735, 360);
  cmbToQuoteEng.Move(4620, 5640, 735, 360);
  cmdConvertQuotes.Move(5520, 5640, 495, 600);
  cmdConvertQuotes.SetToolTipText(
      u"Convert the existing quotes in your document to NonUnicode quotes, according to your own choice, ideally "
      u"after effecting any 'Unicode to NonUnicode' conversion");
  lblPerc.Move(6120, 5700, 3600, 300);
  cmdAboutHelp0.Move(120, 6300, 1080, 360);
  cmdAboutHelp1.Move(1260, 6300, 1080, 360);
  cmdAboutHelp2.Move(2400, 6300, 1080, 360);
  lblLove0.Move(3600, 6240, 2280, 255);
  lblLove1.Move(3600, 6480, 2280, 255);
  lblwNuvopelar.Move(6000, 6360, 3840, 300);
  lblwNuvopelar.SetWordWrap(false);
  // The logos at their own size, 72 x 26 pixels at 96 dpi, with a pixel to spare for
  // the rounding at other scales.
  picKovira1.Move(120, 5080, 1080, 420);
  picKovira1Logo.Move(1260, 5080, 1080, 420);
  picKovira2Logo.Move(2400, 5080, 1080, 420);
  for (ui::Picture* logo : {&picKovira1, &picKovira1Logo, &picKovira2Logo}) logo->SetImage(u"KVLOGOTINY");
  lblLove0.SetCaption(u"Love is God");
  lblLove1.SetCaption(u"\u0B85\u0BA9\u0BCD\u0BAA\u0BC7 \u0B9A\u0BBF\u0BB5\u0BAE\u0BCD");
}

// Joins the controls to their handlers. Errors are caught inside the handlers and reported under a
// short tag, which tells a maintainer where a report came from.
void FontsConverterWindow::ConnectHandlers() {
  fromEncodingList.onClick.Connect([this] { fromEncodingList_Click(); });
  toEncodingList.onClick.Connect([this] { toEncodingList_Click(); });
  // The quote lists depend on whether a legacy font is selected, so a click here refills them
  // before the indexes are saved.
  legacyFontList.onClick.Connect([this] {
    try {
      FillNonUnicodeQuotes();
      SaveListIndices();
    } catch (...) {
      ReportCurrentException(u"LNUF");
    }
  });
  unicodeFontList.onClick.Connect([this] { SaveListIndices(); });
  cmdSwap.onClick.Connect([this] { cmdSwap_Click(); });
  cmdGenFontsList.onClick.Connect([this] { cmdGenFontsList_Click(); });
  cmdConvert.onClick.Connect([this] { cmdConvert_Click(); });
  cmdConvertQuotes.onClick.Connect([this] { cmdConvertQuotes_Click(); });
  chbConvertAsPlainText.onClick.Connect([this] { chbConvertAsPlainText_Click(); });
  chbNewForm.onClick.Connect([this] {
    if (chbNewForm.Tag() != kIgnore) SaveConverterSetting(kKeyNewForm);
  });
  chbVowelSigns.onClick.Connect([this] {
    if (chbVowelSigns.Tag() != kIgnore) SaveConverterSetting(kKeyVowels);
  });
  optNormalQ.onClick.Connect([this] { SaveConverterSetting(kKeyQuotes); });
  optDecorQ.onClick.Connect([this] { SaveConverterSetting(kKeyQuotes); });
  // Both quote lists are filled with the same entries in the same order, so copying the index
  // shows the same character in the second font. It works in this direction only: a choice in the
  // second list does not change the first, which is the one the quote conversion reads.
  cmbToQuote.onClick.Connect([this] {
    try {
      ui::ComboBoxSetCurSel(cmbToQuoteEng, cmbToQuote.ListIndex());
    } catch (...) {
      ReportCurrentException(u"Tq1");
    }
  });

  // Wraps a handler so that an exception ends in a report under the given tag. The tag and the
  // body are captured by value because the returned handler lives on after this function has
  // returned.
  auto guarded = [](std::u16string tag, std::function<void()> body) {
    return [tag, body] {
      try {
        body();
      } catch (...) {
        ReportCurrentException(tag);
      }
    };
  };
  cmdAboutHelp0.onClick.Connect(
      guarded(u"Ahc", [this] { ShellOpenAnsi(toolsBrandFolder_ + u"License\\License.txt"); }));
  cmdAboutHelp1.onClick.Connect(guarded(u"Ahc", [this] { ShowAboutThenOpen({MakerPageUrl(u"contacts")}); }));
  cmdAboutHelp2.onClick.Connect(guarded(u"Ahc", [this] {
    ShowAboutThenOpen({MakerPageUrl(u"join-group"), std::u16string(kUserGroupPage)});
  }));
  mnuKovira.onClick.Connect(guarded(u"MnuKovira", [this] { ShowAboutThenOpen({std::u16string(kMakerSite)}); }));
  mnuUniqueSince2K.onClick.Connect(guarded(u"Us2K", [] {
    ShellOpen(MakerPageUrl(u"unique"));
    ShellOpen(MakerPageUrl(u"story"));
  }));
  mnuAll.onClick.Connect(guarded(u"MnuAll", [] { ShellOpen(MakerPageUrl(u"dazi")); }));
  auto lasa = guarded(u"Mnulasa", [] { ShellOpen(MakerPageUrl(u"motto#pond-is-light")); });
  mnuLasa.onClick.Connect(lasa);
  picKovira1Logo.onClick.Connect(guarded(u"pAc1", [this] { ShowAboutThenOpen({}); }));
  picKovira2Logo.onClick.Connect(guarded(u"pAc1", [this] { ShowAboutThenOpen({}); }));
  picKovira1.onClick.Connect(guarded(u"pA1", [this] { ShowAboutThenOpen({}); }));
  // The loop variable is captured as a pointer by value. It points at a member of the window, so
  // it stays good for as long as the handlers do.
  for (ui::Label* label : {&lblLove0, &lblLove1, &lblwNuvopelar}) {
    label->onClick.Connect(lasa);
    label->onMouseEnter.Connect([label] { label->SetAppearance(kHandPointer); });
    label->onMouseLeave.Connect([label] { label->SetAppearance(0); });
  }
}

// The box is modal, so the pages open in their given order after it has been closed. An empty list
// shows the box alone.
void FontsConverterWindow::ShowAboutThenOpen(std::vector<std::u16string> pages) {
  ui::FormRuntime::Get().Instance<forms::AboutBox>().ShowModal(this);
  for (const auto& page : pages) ShellOpen(page);
}

// ------------------------------------------------------------------ load

void FontsConverterWindow::OnLoad() {
  // The order matters: the folder comes first because the files are read from it, then the
  // installed fonts, then the lists, and last the settings that select entries in those lists.
  try {
    ui::SetupFormIconCaption(*this, false, false);
    converterFolder_ = GetDataFolder(kFontsConverterFolder);
    toolsBrandFolder_ = GetParentFolder(converterFolder_);
    SetCaption(std::u16string(kDesignCaption) + std::u16string(kTamilCaption));
    ui::AppendVersionToCaption(*this);
    // "Let every town be ours, every one our kin", halves around the digit two.
    lblwNuvopelar.SetCaption(
        u"\u0BAF\u0BBE\u0BA4\u0BC1\u0BAE\u0BCD \u0B8A\u0BB0\u0BC7     (\u0BE8)     "
        u"\u0BAF\u0BBE\u0BB5\u0BB0\u0BC1\u0BAE\u0BCD \u0B95\u0BC7\u0BB3\u0BBF\u0BB0\u0BCD");
    defaultFontNames_ = ReadLines(converterFolder_ + std::u16string(kDefaultFontsFile));
    picKovira1Logo.SetToolTipText(std::u16string(kProductTitle));
    picKovira2Logo.SetToolTipText(std::u16string(kProductTitle));
    const auto encodings = ReadLines(converterFolder_ + std::u16string(kEncodingsFile));
    const auto unicodeFonts = ReadLines(converterFolder_ + std::u16string(kUnicodeFontsFile));

    const std::u16string cache = converterFolder_ + std::u16string(kFontsCacheFile);
    if (Files().Exists(cache)) {
      installedFonts_ = ReadLines(cache);
      // The header line is taken off, so 301 lines count as 300 fonts. The count matches the
      // system's because the cache keeps an empty line for a name it leaves out.
      const auto cached = static_cast<std::int64_t>(installedFonts_.size()) - 1;
      const auto now = static_cast<std::int64_t>(ui::Platform().fonts->ScreenFontNames().size());
      // An empty cache counts as -1 fonts, so it is rebuilt too.
      const std::int64_t earlier = ReadTextFile(cache).text.empty() ? -1 : cached;
      if (earlier != now) {
        UniMsgBox(u"Fonts have got added or deleted in your system recently (Earlier - " + ui::NumberText(earlier) +
                      u". Now - " + ui::NumberText(now) +
                      u"). Hence, will regenerate the 'Fonts List' which may take a few seconds",
                  kMsgOk, kAppTitle);
        // Handles its own errors, so loading goes on even when the list can't be generated or
        // written.
        cmdGenFontsList_Click();
      }
    } else {
      cmdGenFontsList_Click();
    }

    unicodeFontList.Clear();
    unicodeFontList.AddItem(std::u16string(kAnyFont));
    unicodeFontList.AddItem(std::u16string(kDefaultFont));
    // Names that fail the check are left out, so an index in this list is not a line number of the
    // Unicode fonts file.
    for (const auto& font : unicodeFonts) {
      if (IsValidFontName(font)) unicodeFontList.AddItem(font);
    }
    ui::ListBoxSetCurSel(unicodeFontList, 0);
    // The two fixed entries take indexes 0 and 1; a count above 2 means that entry 2 is a real
    // font name.
    if (unicodeFontList.ListCount() > 2) {  // the Tamil labels in an installed Tamil font
      for (ui::Label* label : {&lblLove1, &lblwNuvopelar}) label->SetFont({unicodeFontList.List(2), 9});
    }
    fromEncodingList.Clear();
    toEncodingList.Clear();
    // Both lists get the same entries in the same order. Swapping and the check for equal
    // encodings rely on one index meaning one encoding in either list.
    for (const auto& encoding : encodings) {
      fromEncodingList.AddItem(encoding);
      toEncodingList.AddItem(encoding);
    }
    ui::ListBoxSetCurSel(fromEncodingList, 0);
    ui::ListBoxSetCurSel(toEncodingList, 0);
    RefillQuoteLists();
    // Comes after the lists are filled, since a stored index can't be selected in an empty list.
    LoadConverterSettings();
    // Set last: until then a click on the From list does nothing, so restoring its index does not
    // start a refill while the To index is still to be read.
    loadFinished_ = true;
  } catch (...) {
    ReportCurrentException(u"App Load");
  }
}

void FontsConverterWindow::cmdGenFontsList_Click() {
  try {
    ListInstalledFonts();
    lblPerc.SetCaption(u"Fonts list generation process completed.");
    // The empty elements are written as empty lines too. Dropping them would make the next start
    // count fewer fonts than the system reports and generate the list again.
    WriteTextFile(converterFolder_ + std::u16string(kFontsCacheFile), JoinCrLf(installedFonts_),
                  TextEncoding::kUtf16Le);
  } catch (...) {
    ReportCurrentException(u"GFL");
  }
}

void FontsConverterWindow::ListInstalledFonts() {
  // The hourglass covers the system's listing of its fonts too, the longest part.
  const ui::WaitPointer wait;
  const auto names = ui::Platform().fonts->ScreenFontNames();
  const auto count = static_cast<std::int32_t>(names.size());
  // One element more than there are fonts: the header sits at 0 and screen font i at i + 1.
  installedFonts_.assign(static_cast<std::size_t>(count) + 1, std::u16string{});
  installedFonts_[0] = std::u16string(kFontsCacheHeader);
  lblPerc.SetCaption(u"(Re)Generating the fonts list... Please wait...");
  for (std::int32_t i = 0; i < count; ++i) {
    const std::u16string& name = names[static_cast<std::size_t>(i)];
    // Names starting with '@' are the variants for vertical writing on Windows. Their element
    // stays empty instead of being removed, which keeps the count right.
    if (name.empty() || name.front() != u'@') installedFonts_[static_cast<std::size_t>(i) + 1] = name;
    // Updates the label and lets the window answer once per hundred fonts: at font 200 of 400 it
    // shows 50%. The division is not reached when the count is 0, as the loop then has no turn.
    if (i % 100 == 0) {
      lblPerc.SetCaption(u"(Re)Generating the fonts list... Please wait... " +
                         ui::NumberText(static_cast<std::int64_t>(static_cast<double>(i) / count * 100)) + u"%");
      ui::DoEvents();
    }
  }
}

// ------------------------------------------------------------------ settings

void FontsConverterWindow::ApplySetting(std::u16string_view key, int value) {
  // Selects what a stored value stands for. A key that fits none of the branches changes nothing.
  if (key == kKeyFrom) {
    fromEncodingList.SetListIndex(value);
  } else if (key == kKeyTo) {
    toEncodingList.SetListIndex(value);
  } else if (key == kKeyUni) {
    unicodeFontList.SetListIndex(value);
  } else if (key == kKeyNonUni) {
    // With To at index 0 during loading, the To handler passes on to the From handler, which still
    // returns at once, so the font list can be empty here. The refill builds it from the From
    // encoding.
    if (legacyFontList.ListCount() == 0) {
      RunFromListRefill();
    } else {
      legacyFontList.SetListIndex(value);
    }
  } else if (key == kKeyNewForm) {
    ui::SetCheckSilently(chbNewForm, value);
  } else if (key == kKeyPlain) {
    // Setting the value the ordinary way would run the click handler, and a stored 1 would then
    // ask the plain-text question at every start.
    ui::SetCheckSilently(chbConvertAsPlainText, value);
  } else if (key == kKeyVowels) {
    ui::SetCheckSilently(chbVowelSigns, value);
  } else if (key == kKeyQuotes) {
    // Saving writes 1 for normal and 2 for decorative quotes; any number other than 1 is read as
    // decorative.
    if (value == 1) {
      optNormalQ.SetValue(true);
    } else {
      optDecorQ.SetValue(true);
    }
  }
}

void FontsConverterWindow::LoadConverterSettings() {
  const auto lines = ReadLines(converterFolder_ + std::u16string(kSettingsFile));
  // The order of this array has no effect. Settings are applied in the order of the file's lines,
  // and there the encodings must stand before the NonUnicode font index, because choosing an
  // encoding rebuilds the font list.
  const std::u16string* keys[] = {&kKeyFrom,    &kKeyTo,    &kKeyUni,    &kKeyNonUni,
                                  &kKeyNewForm, &kKeyPlain, &kKeyVowels, &kKeyQuotes};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    try {
      for (const std::u16string* key : keys) {
        if (lines[i] != KeyLine(*key)) continue;
        if (i + 1 >= lines.size()) throw SettingLineError("a key line without a value line");
        const auto value = ParseInteger(lines[i + 1]);
        if (!value) throw SettingLineError("a value that is no number");
        ApplySetting(*key, *value);
      }
    } catch (...) {
      // The first bad line ends the loading. Settings from the lines before it stay applied, those
      // after it keep their defaults, and the report's tag carries the line index.
      ReportCurrentException(u"TFC - LdS " + ui::NumberText(static_cast<std::int64_t>(i)));
      return;
    }
  }
}

// Reads the whole file, replaces the one value line and writes everything back, so other settings
// and unknown lines survive. A key line that is missing is not added: the file must already have
// it.
void FontsConverterWindow::SaveConverterSetting(std::u16string_view key) {
  try {
    const std::u16string path = converterFolder_ + std::u16string(kSettingsFile);
    const TextFileContent read = ReadTextFile(path);
    // A file that could not be read is left as it is: writing back what was
    // (not) read would lose every setting.
    if (!read.ok()) return;
    std::vector<std::u16string> lines = SplitCrLf(read.text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] != KeyLine(key)) continue;
      if (i + 1 >= lines.size()) throw SettingLineError("a key line without a value line");
      // Stays empty for a key that none of the tests below knows, and the old value line is then
      // kept.
      std::optional<std::int64_t> value;
      if (key == kKeyFrom) value = fromEncodingList.ListIndex();
      if (key == kKeyTo) value = toEncodingList.ListIndex();
      if (key == kKeyUni) value = unicodeFontList.ListIndex();
      if (key == kKeyNonUni) value = legacyFontList.ListIndex();
      if (key == kKeyNewForm) value = chbNewForm.Value();
      if (key == kKeyPlain) value = chbConvertAsPlainText.Value();
      if (key == kKeyVowels) value = chbVowelSigns.Value();
      if (key == kKeyQuotes) value = optNormalQ.Value() ? 1 : 2;
      if (value) lines[i + 1] = ui::NumberText(*value);
      break;
    }
    WriteTextFile(path, JoinCrLf(lines), TextEncoding::kUtf16Le);
  } catch (...) {
    ReportCurrentException(u"TFC - WrS");
  }
}

void FontsConverterWindow::SaveListIndices() {
  // Four separate reads and writes of the file. The indexes are saved together because a click in
  // one list can change the selection in another.
  for (const auto& key : {kKeyFrom, kKeyTo, kKeyUni, kKeyNonUni}) SaveConverterSetting(key);
}

void FontsConverterWindow::chbConvertAsPlainText_Click() {
  if (chbConvertAsPlainText.Tag() == kIgnore) return;
  if (chbConvertAsPlainText.Value() == 1) {
    const int answer = UniMsgBox(
        u"PLEASE NOTE THE FOLLOWING WELL:\r\n\r\nIf you choose this option, then it would be considered to clearly "
        u"mean that the text you are trying to convert has no formatting, whatsoever (Bold, Italic, Underline, "
        u"Colors, Tables, Alignments, etc., etc., etc.). \r\n\r\nIn other words, if you choose to do conversion with "
        u"this option ON, then any formatting your text contained earlier (before conversion) will 'NOT' be present "
        u"after conversion.\r\n\r\nIs it OKAY for you to proceed further selecting this option?",
        kMsgYesNo | kMsgDefaultButton2);
    if (answer == kIdNo) {
      chbConvertAsPlainText.SetValue(0);  // its handler saves the unticked state
      // The nested click caused by unticking has already saved the setting, so there is nothing
      // left to do here.
      return;
    }
  }
  SaveConverterSetting(kKeyPlain);
}

// ------------------------------------------------------------------ lists

void FontsConverterWindow::FillFontsForEncoding(std::int32_t encoding) {
  // The list is cleared before the line is looked up. An encoding of -1 turns into a huge index,
  // so the lookup throws just as for a missing line, and the caller reports it with the font list
  // left empty.
  const auto patterns = ReadLines(converterFolder_ + std::u16string(kPatternsFile));
  legacyFontList.Clear();
  const std::u16string& line = patterns.at(static_cast<std::size_t>(encoding));
  std::vector<std::u16string> matches = MatchFonts(installedFonts_, PatternBeginnings(line));
  // The count without the header is the limit: 5 elements hold 4 fonts. The test for empty must
  // come first, since size() - 1 of an empty vector wraps round to a huge number.
  if (installedFonts_.empty() || matches.size() > installedFonts_.size() - 1)
    throw std::out_of_range("more matching fonts than installed fonts");
  // Leaves the list without even its two fixed entries, which the Convert command recognises by
  // the count. It also protects the sort below, which reads a pivot and can't take an empty range.
  if (matches.empty()) return;
  QuickSortStrings(matches, 0, static_cast<std::int32_t>(matches.size()) - 1);
  // Added after the sort so that they stay at 0 and 1, with the real fonts following from index 2.
  legacyFontList.AddItem(std::u16string(kAnyFont));
  legacyFontList.AddItem(std::u16string(kDefaultFont));
  for (auto& m : matches) legacyFontList.AddItem(std::move(m));
  ui::ListBoxSetCurSel(legacyFontList, 0);
}

void FontsConverterWindow::RunFromListRefill() {
  // The font list belongs to the encoding that is not Unicode. When From is 0 the work goes to the
  // To handler, which hands back only when To is 0 and From is not, so the two can't call each
  // other without end. With neither at 0, the list clicked last decides.
  try {
    if (fromEncodingList.ListIndex() == 0) {
      if (toEncodingList.ListIndex() == 0) {
        legacyFontList.Clear();
      } else {
        toEncodingList_Click();
      }
    } else {
      FillFontsForEncoding(fromEncodingList.ListIndex());
      cmbToQuote.Clear();
      cmbToQuoteEng.Clear();
      RefillQuoteLists();
    }
    SaveListIndices();
  } catch (...) {
    ReportCurrentException(u"LF1");
  }
}

void FontsConverterWindow::RefillQuoteLists() {
  // This order is needed: the second call goes on only if the first has left entry 0 of the From
  // quotes selected.
  FillUnicodeQuotes();
  FillNonUnicodeQuotes();
}

void FontsConverterWindow::fromEncodingList_Click() {
  if (!loadFinished_) return;
  RunFromListRefill();
}

void FontsConverterWindow::toEncodingList_Click() {
  try {
    if (toEncodingList.ListIndex() == 0) {
      if (fromEncodingList.ListIndex() == 0) {
        legacyFontList.Clear();
        RefillQuoteLists();
      } else {
        fromEncodingList_Click();
      }
    } else {
      FillFontsForEncoding(toEncodingList.ListIndex());
      RefillQuoteLists();
    }
    SaveListIndices();
  } catch (...) {
    ReportCurrentException(u"LTo");
  }
}

void FontsConverterWindow::cmdSwap_Click() {
  // All three indexes are read before anything changes. With From 3, To 0 and font 2, the lists
  // become 0 and 3; the rebuilt font list has its first entry selected, so 2 is put back last.
  // Each step has its own try, so one that fails does not stop the next.
  const int fontIndex = legacyFontList.ListIndex();
  const int fromIndex = fromEncodingList.ListIndex();
  try {
    fromEncodingList.SetListIndex(toEncodingList.ListIndex());
  } catch (...) {
  }
  try {
    toEncodingList.SetListIndex(fromIndex);
  } catch (...) {
  }
  try {
    legacyFontList.SetListIndex(fontIndex);
  } catch (...) {
  }
}

// ------------------------------------------------------------------ quotes

void FontsConverterWindow::FillUnicodeQuotes() {
  try {
    cmbFromQuote.Clear();
    // The quote lists serve just the direction from Unicode to a legacy encoding. Otherwise the
    // list stays cleared and its tooltip says when it gets filled.
    if (fromEncodingList.ListIndex() == 0 && toEncodingList.ListIndex() >= 1) {
      for (const char16_t* q : {u"'", u"\"", u"\u2018", u"\u2019", u"\u201C", u"\u201D"}) cmbFromQuote.AddItem(q);
      cmbFromQuote.SetFont({u"Arial", 20});
      cmbFromQuote.SetToolTipText(
          u"Listed hereunder (displayed in 'Arial' font) are the quotes used in general in 'Unicode' texts, viz. "
          u"'single' quote, 'double' quote and the 4 'decorative' quotes");
      ui::ComboBoxSetCurSel(cmbFromQuote, 0);
      cmbToQuoteEng.SetFont({cmbToQuoteEng.Font().name, 20});
    } else {
      cmbFromQuote.SetToolTipText(
          u"This list will get filled with quotes (used in general in 'Unicode' texts, viz. 'single' quote, 'double' "
          u"quote and the 4 'decorative' quotes) only when you do Unicode-to-NonUnicode conversion and not otherwise");
    }
  } catch (...) {
    ReportCurrentException(u"FillUniQ");
  }
}

void FontsConverterWindow::FillNonUnicodeQuotes() {
  try {
    const int toIndex = toEncodingList.ListIndex();
    // An index other than 0 in the From quotes is taken to mean that the direction does not fit,
    // so this must run after FillUnicodeQuotes.
    if (cmbFromQuote.ListIndex() != 0 || toIndex < 1) {
      const std::u16string tip =
          u"This list will get filled (with quotes from the NonUnicode font selected above) only when you do "
          u"'Unicode-to-NonUnicode conversion' and not otherwise";
      cmbToQuote.SetToolTipText(tip);
      cmbToQuoteEng.SetToolTipText(tip);
      cmbToQuote.Clear();
      cmbToQuoteEng.Clear();
      return;
    }
    // A missing resource becomes an empty text. The line lookup below then throws, as toIndex is
    // at least 1 here, and the error is reported.
    const std::u16string table = LoadScrambledResourceText(101, u"MIRLAN", kQuotesTable).value_or(std::u16string{});
    const auto lines = SplitCrLf(table);
    const std::u16string& line = lines.at(static_cast<std::size_t>(toIndex));
    // Five spaces separate the fields. Field 0 is not a quote, so the entries start at field 1.
    const auto items = Split(line, u"     ");
    cmbToQuote.Clear();
    cmbToQuoteEng.Clear();
    if (items.size() < 2 || items[1].empty() || legacyFontList.ListIndex() < 0) {
      const std::u16string tip =
          u"This list will get filled (with quotes from the NonUnicode font selected above) only when the selected "
          u"font is present in your system and it has at least one quote in it";
      cmbToQuote.SetToolTipText(tip);
      cmbToQuoteEng.SetToolTipText(tip);
      if (items.size() < 2) throw std::out_of_range("a quotes line without entries");
      return;
    }
    // Shown in the encoding's default font, because a legacy character code shows its real shape
    // only in a font made for that encoding.
    cmbToQuote.SetFont({defaultFontNames_.at(static_cast<std::size_t>(toIndex)), 24});
    const std::u16string tip =
        u"Listed hereunder are the quotes available in the 'NonUnicode' font selected above (" + cmbToQuote.Font().name;
    cmbToQuote.SetToolTipText(tip + u")");
    cmbToQuoteEng.SetToolTipText(tip + u") but displayed in Arial font");
    bool wholeEntries = false;
    for (std::size_t i = 1; i < items.size(); ++i) {
      const std::u16string& item = items[i];
      // A field starting with U+FF5E switches the reading: fields before it give their first
      // character, fields after it are taken whole. So the fields ab, the mark, cd give the
      // entries a and cd; the mark itself and blank fields after it are left out.
      if (AscWUnsigned(item) == 0xFF5E) wholeEntries = true;
      std::u16string entry;
      if (wholeEntries) {
        if (AscWUnsigned(item) == 0xFF5E || TrimSpaces(item).empty()) continue;
        entry = item;
      } else {
        entry = item.substr(0, 1);
      }
      cmbToQuote.AddItem(entry);
      cmbToQuoteEng.AddItem(entry);
    }
    ui::ComboBoxSetCurSel(cmbToQuote, 0);
    ui::ComboBoxSetCurSel(cmbToQuoteEng, 0);
  } catch (...) {
    ReportCurrentException(u"FNUQ");
  }
}

// ------------------------------------------------------------------ commands

ConversionChoices FontsConverterWindow::Choices() const {
  // A copy of the window's state. The window answers messages while a conversion runs, so reading
  // the controls during it could mix old and new choices.
  ConversionChoices c;
  c.plainText = chbConvertAsPlainText.Value() == 1;
  c.vowelSigns = chbVowelSigns.Value() == 1;
  c.fromIndex = fromEncodingList.ListIndex();
  c.toIndex = toEncodingList.ListIndex();
  // With nothing selected the index is -1 and the name stays empty.
  if (c.toIndex >= 0) c.toName = toEncodingList.List(c.toIndex);
  c.uniFonts = ListEntries(unicodeFontList);
  c.uniFontIndex = unicodeFontList.ListIndex();
  c.nonUniFonts = ListEntries(legacyFontList);
  c.nonUniFontIndex = legacyFontList.ListIndex();
  c.defaultFonts = defaultFontNames_;
  c.lateBoundWord = useLateBoundWord;
  return c;
}

namespace {

WordProcessWatch& TheWordProcessWatch() {
  // Created at its first use, so the watch can be set from any start-up code without depending on
  // the order in which globals are initialised.
  static WordProcessWatch watch;
  return watch;
}

bool AnyWordProcessKnown() {
  const WordProcessWatch& watch = TheWordProcessWatch();
  // A function that has not been set counts as no process known; calling it would throw.
  return watch.anyKnown && watch.anyKnown();
}

// True when the active window's selection is reachable through the word
// processor's application-global object (the early road).
bool ProbeWordEarlyBinding(word::WordProcessor& processor) {
  // Reset each time, since an earlier failure says nothing about the present state of Word.
  useLateBoundWord = false;
  try {
    // The result is dropped: what counts is whether the call throws.
    processor.Global().SelectionRange();
  } catch (...) {
    useLateBoundWord = true;
  }
  return !useLateBoundWord;
}

// The application a conversion works with: the kept global object on the
// early road, the running instance looked up afresh on the late one (a lookup
// that fails is the conversion's own error).
word::Application* ConversionApplication(word::WordProcessor& processor, std::u16string_view lateTag) {
  // The pointer is not owned by the caller. Null means that the error has already been shown, so
  // the caller just skips the conversion. Errors of another type than WordError go on to the
  // caller.
  if (!useLateBoundWord) return &processor.Global();
  try {
    return &processor.Running();
  } catch (const word::WordError& e) {
    ShowErrorReport(lateTag, e.Info());
    return nullptr;
  }
}

// The Convert command's error handler: no report, one of two texts depending
// on whether a process of the word processor is known to run.
void HandleConvertError() {
  // Looks for Word once more before choosing the text, because it may have started since the last
  // look. A failure of that look is swallowed so that the user still gets a message.
  if (!AnyWordProcessKnown()) {
    const WordProcessWatch& watch = TheWordProcessWatch();
    try {
      if (watch.lookAgain) watch.lookAgain();
    } catch (...) {
    }
  }
  if (!AnyWordProcessKnown()) {
    UniMsgBox(
        u"It seems like you have not started MS Word yet OR opened any document in it yet. So, please check and "
        u"start MS Word and/or open any MS Word document, for the conversion process to be effected.");
  } else {
    UniMsgBox(
        u"Kovira++ detects a 'situation' wherein you need to close and restart it, for the conversion process "
        u"to take place.\r\n\r\nThe aforesaid situation usually arises when you 'close MS Word (OR) close and "
        u"restart MS Word', when Kovira++ is running.");
  }
}

// Whether the word processor runs with a document, by the road the probe chose;
// the message of that road when it has none.
bool WordHasDocument(word::WordProcessor& processor) {
  if (!useLateBoundWord) {
    // Errors are not caught here. On either road they reach the command's handler, which chooses
    // its own message.
    if (processor.Global().DocumentCount() != 0) return true;
    UniMsgBox(u"You have not started MS Word yet (OR) You have not opened any MS Word document yet.");
    return false;
  }
  // A lookup that finds no running instance raises the error the handler takes.
  if (processor.Running().DocumentCount() != 0) return true;
  UniMsgBox(u"You have not opened any MS Word document yet. Or, you have not started MS Word yet.");
  return false;
}

}  // namespace

// Replaces the whole watch, so both functions must be given together if both are wanted.
void SetWordProcessWatch(WordProcessWatch watch) { TheWordProcessWatch() = std::move(watch); }

void FontsConverterWindow::cmdConvert_Click() {
  // The conversion handles window messages while it runs, so a second click can arrive in the
  // middle of it. The flag turns that click away, and it is shared with the quotes command so that
  // neither starts inside the other.
  if (converting_) return;
  const BusyFlag busy(converting_);
  try {
    word::WordProcessor& processor = Service<word::WordProcessor>::Get();
    // Must come first: the document check, the choices and the lookup of the application all
    // follow the road this call finds.
    ProbeWordEarlyBinding(processor);
    if (!WordHasDocument(processor)) return;
    if (UniMsgBox(u"Kindly PLEASE ENSURE that you have taken a BACKUP of this document before proceeding further."
                  u"\r\n\r\nProceed further now with the conversion process?",
                  kMsgYesNoCancel) != kIdYes)
      return;
    const int from = fromEncodingList.ListIndex();
    const int to = toEncodingList.ListIndex();
    const std::u16string fromName = from >= 0 ? fromEncodingList.List(from) : std::u16string{};
    const std::u16string toName = to >= 0 ? toEncodingList.List(to) : std::u16string{};
    // Compares names, not indexes, so two lists without a selection also end here, both names
    // being empty. Two Unicode choices stop here as well, before the tests for index 0 below.
    if (fromName == toName) {
      UniMsgBox(u"Same encoding chosen for 'From' and 'To' encodings");
      return;
    }
    // Two entries are fixed, so fewer than three means that no installed font fits the encoding.
    if (legacyFontList.ListCount() < 3) {
      UniMsgBox(
          u"No suitable font found in your system to match the NonUnicode font encoding you have currently "
          u"selected");
      return;
    }
    const ConversionChoices choices = Choices();
    LabelProgress progress(*this);
    // Index 0 decides the direction: from 4 to 0 loads the table of encoding 4 for Unicode, from 0
    // to 4 the opposite one. Two legacy encodings have no direct table and need two runs through
    // Unicode.
    if (to == 0) {
      const std::u16string table = LoadConversionTable(ToUnicodeTableId(from, optNormalQ.Value()));
      // The late-bound tag is asked for with a fixed true because ConversionApplication shows a
      // report on the late road only.
      word::Application* word = ConversionApplication(processor, ConversionErrorTag(true, choices.plainText, true));
      if (word) ConvertDocToUnicode(*word, table, choices, progress);
    } else if (from == 0) {
      // Not const: the conversion takes the table by reference and may put rules in front of it.
      std::u16string table = LoadConversionTable(FromUnicodeTableId(to, chbNewForm.Value() == 1));
      word::Application* word = ConversionApplication(processor, ConversionErrorTag(false, choices.plainText, true));
      if (word) ConvertDocFromUnicode(*word, table, choices, progress);
    } else {
      UniMsgBox(u"First, convert your text in '" + fromName +
                u"' font(s) to Unicode. Then, convert the resultant "
                u"Unicode text to '" +
                toName + u"' font.");
    }
  } catch (...) {
    HandleConvertError();
  }
}

void FontsConverterWindow::cmdConvertQuotes_Click() {
  if (converting_) return;
  const BusyFlag busy(converting_);
  try {
    word::WordProcessor& processor = Service<word::WordProcessor>::Get();
    if (processor.Global().DocumentCount() == 0) {
      UniMsgBox(u"You have not opened any document yet.");
      return;
    }
    // Needs the same pair of encodings that fills the quote lists, so past this point a From quote
    // can be expected in its list.
    if (!(fromEncodingList.ListIndex() == 0 && toEncodingList.ListIndex() >= 1)) {
      UniMsgBox(
          u"To be used only when you wish to convert the existing quotes in your document to NonUnicode "
          u"quotes, according to your own choice, ideally after effecting any 'Unicode to NonUnicode' "
          u"conversion.");
      return;
    }
    if (cmbToQuote.ListCount() == 0) {
      UniMsgBox(legacyFontList.ListCount() > 0
                    ? u"The NonUnicode font you have selected above does not have any quote characters in it."
                    : u"The NonUnicode font you have selected does not exist in your system.");
      return;
    }
    // Builds a table text with a single rule, the quote to find, a space, and its replacement: a
    // straight double quote and the entry K give " K. The ordinary conversion then runs with that
    // rule instead of a loaded table.
    std::u16string table = cmbFromQuote.List(cmbFromQuote.ListIndex()) + u" " + cmbToQuote.List(cmbToQuote.ListIndex());
    const ConversionChoices choices = Choices();
    LabelProgress progress(*this);
    word::Application* word = ConversionApplication(processor, ConversionErrorTag(false, choices.plainText, true));
    if (word) ConvertDocFromUnicode(*word, table, choices, progress);
  } catch (const word::WordError& e) {
    // Unlike Convert, the quotes command reports an unreachable word processor in
    // the common error report, with the processor's own number and text.
    ShowErrorReport(u"CQ1", e.Info());
  } catch (...) {
    ReportCurrentException(u"CQ1");
  }
}

void RegisterConverterTool() {
  // Hands over functions to be called when a tool is chosen; no window is created at registration.
  tools::Tools().Register(tools::kFontsConverter, ui::ShowToolWindow<FontsConverterWindow>);
  tools::TechnicalTools().Register(tools::kWin1252TableItem, OpenWin1252Table);
}

}  // namespace kovira::converter
