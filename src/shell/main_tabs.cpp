// The main window's informational surface: the tab pages with their help texts,
// the hint texts beside the mapping options, the links to the maker's pages, the
// Mappings, Help and Technical menus, and the launchers of the Settings window,
// the LFK manager and the floater.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/fonts.h"
#include "shared/msgbox.h"
#include "shared/rich_text.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/tools/tool_catalogue.h"
#include "shared/utf.h"
#include "shell/main_tabs.h"
#include "shell/main_window.h"
#include "shell/settings/settings_window.h"
#include "shell/shell_services.h"

namespace kovira::shell {

// ---------------------------------------------------------------- the link table

namespace {

// The link labels of the tab pages: caption, the tab they sit on, and the pages
// they open (in this order).
struct TabLinkInfo {
  std::u16string_view caption;
  std::u16string_view tab;
  // One click opens all of these, so a single label can stand for several pages.
  std::vector<std::u16string_view> pages;
};

// An entry's position is its identity: entry 0 becomes label 1, and click handlers and TabLink(22)
// go by that number. Inserting or moving an entry renumbers the labels after it, so the fixed
// numbers used elsewhere must change with it.
const std::array<TabLinkInfo, 22>& TabLinkTable() {
  static const std::array<TabLinkInfo, 22> table = {{
      {u"Users of Kovira", u"UTR", {u"users"}},
      {u"Testimonials for Kovira", u"UTR", {u"users#comments"}},
      {u"Reviews on Kovira", u"UTR", {u"users#reviews"}},
      {u"All the key mappings of all the LFKs", u"Mappings", {u"lfks/key-mappings"}},
      {u"Tamil-Unicode-PhoneticTransliteration LFK", u"Mappings", {u"lfks/tamil-phonetic"}},
      {u"Tamil-Unicode-UserDefinedPhonetics1 LFK", u"Mappings", {u"lfks/Tamil-Unicode-UserDefinedPhonetics1.xml"}},
      {{}, u"Mappings", {u"lfks/key-mappings"}},  // 7 to 9: captioned by the load
      {{}, u"Mappings", {u"lfks/tamil-phonetic"}},
      {{}, u"Mappings", {u"lfks/Tamil-Unicode-UserDefinedPhonetics1.xml"}},
      {u"100 + Video Demos", u"Videos", {u"videos"}},
      {u"Alternate Page 1", u"Videos", {u"catalogue#videos"}},
      {u"Alternate Pages - 3 more", u"Videos", {u"videos/demos-2", u"videos/demos-3", u"videos/demos-1"}},
      {u"Free programs by the same maker", u"Products", {u"free-programs"}},
      {u"Two office add-ins: for the word processor and the spreadsheet",
       u"Products",
       {u"addins/word-processor", u"addins/spreadsheet"}},
      {u"A sibling program: typing on the web", u"Products", {u"sibling"}},
      {u"Since 2000", u"Story", {u"story#since2k"}},
      {u"About me", u"Story", {u"author"}},
      {u"About me", u"Story", {u"author-ta"}},  // captioned in Tamil by the load
      {u"Spread the News", u"Motto", {u"spread-the-news"}},
      {u"MOTTO", u"Motto", {u"motto"}},
      {u"Contribute NON-monetarily NON-materially", u"Motto", {u"contribute"}},
      {u"Thanks to everyone who helps Kovira++ grow", u"Tamil", {u"kovira-pp#thanks"}},
  }};
  return table;
}

void OpenMakerPage(std::u16string_view path) { OpenWebAddress(MakerPageUrl(path)); }

// A rich text box model seen through the rich-text helpers' interface.
class RichTextAdapter final : public kovira::RichTextBox {
 public:
  // The adapter keeps a reference and owns nothing, so the box must outlive it; SetHint makes one
  // on the stack for a single call.
  explicit RichTextAdapter(ui::RichTextBox& box) : box_(box) {}
  std::u16string Text() const override { return box_.Text(); }
  void SetText(std::u16string_view text) override { box_.SetText(std::u16string(text)); }
  std::int32_t Find(std::u16string_view what) override { return box_.Find(what); }
  void Select(std::int32_t start, std::int32_t length) override {
    box_.SetSelStart(start);
    box_.SetSelLength(length);
  }
  // Each call carries one kind of format, so one field of the character format is filled and
  // applied to the current selection. Centring is the exception: it is set through the alignment
  // call and returns early, before ApplySelFormat.
  void FormatSelection(const RichTextFormat& format) override {
    ui::CharFormat f;
    switch (format.kind) {
      case RichTextFormat::Kind::kBold:
        f.bold = true;
        break;
      case RichTextFormat::Kind::kItalic:
        f.italic = true;
        break;
      case RichTextFormat::Kind::kUnderline:
        f.underline = true;
        break;
      case RichTextFormat::Kind::kFontName:
        f.fontName = format.font_name;
        break;
      case RichTextFormat::Kind::kFontSize:
        f.fontSize = format.font_size;
        break;
      case RichTextFormat::Kind::kCentre:
        box_.SetSelAlignment(ui::TextAlign::Center);
        return;
      case RichTextFormat::Kind::kColor:
        // The colour is packed with red in the lowest byte: 0x0084FF gives red 255, green 132,
        // blue 0.
        f.color = ui::Rgb(static_cast<int>(format.color & 0xFF), static_cast<int>((format.color >> 8) & 0xFF),
                          static_cast<int>((format.color >> 16) & 0xFF));
        break;
    }
    box_.ApplySelFormat(f);
  }
  std::u16string SelectionFontName() const override { return box_.SelFontName(); }

 private:
  ui::RichTextBox& box_;
};

// The hint's text, then its Tamil pieces restyled when the system's Tamil font
// would show them poorly.
void SetHint(ui::RichTextBox& box, const std::u16string& text, const std::vector<std::u16string>& tamilPieces) {
  try {
    RichTextAdapter rich(box);
    // The default font is asked for before the hint is set, so the hint replaces whatever text the
    // box holds after that call.
    const std::u16string defaultFont = GetDefaultTamilFontName(rich);
    box.SetText(text);
    // With this default font the plain text is enough, and the restyling below is skipped.
    if (defaultFont == u"Nirmala UI") return;
    const bool nirmala = IsValidFontName(u"Nirmala UI");
    if (!nirmala) {
      // Without Nirmala UI installed, just these two default fonts get their Tamil pieces set to
      // size 11; with another default font the hint stays as set.
      if (defaultFont == u"Vijaya" || defaultFont == u"Arial Unicode MS") {
        for (const auto& piece : tamilPieces) FormatRichText(rich, piece, u"fs", u"11");
      }
      return;
    }
    // Arial goes on the whole text first and the Tamil pieces are restyled after it. In the
    // reverse order Arial would overwrite the font just given to the pieces.
    FormatRichText(rich, {}, u"all");
    RichTextFormat arial;
    arial.kind = RichTextFormat::Kind::kFontName;
    arial.font_name = u"Arial";
    rich.FormatSelection(arial);
    FormatRichText(rich, {}, u"none");
    for (const auto& piece : tamilPieces) {
      FormatRichText(rich, piece, u"fn", u"Nirmala UI");
      FormatRichText(rich, piece, u"fs", u"9");
    }
  } catch (...) {
  }
}

// The RTF of a help file under the typing data folder; nothing when it cannot be read
// (the reader reports it).
std::optional<std::string> ReadHelpRtf(std::u16string_view relativePath) {
  const TextFileContent file = ReadTextFile(AppDataFolder() + std::u16string(relativePath));
  if (!file.ok()) return std::nullopt;
  // The reader delivers UTF-16, while the box takes its RTF as a byte string, hence the conversion
  // to UTF-8.
  return Utf16ToUtf8(file.text);
}

}  // namespace

std::vector<std::u16string> TabLinkPages(int index) {
  std::vector<std::u16string> pages;
  // Label numbers start at 1. A number outside the table gives an empty list, so a click handler
  // looping over it opens nothing; number 12 reads entry 11 and gives three addresses in table
  // order.
  if (index < 1 || index > static_cast<int>(TabLinkTable().size())) return pages;
  for (const auto path : TabLinkTable()[index - 1].pages) pages.push_back(MakerPageUrl(path));
  return pages;
}

std::u16string AltMapsHintText() {
  // SetAltMapsHint passes these same three Tamil letters as the pieces to restyle, so a letter
  // changed here must be changed there too.
  return std::u16string(u" i.e. ") + u"ee=" + u"\u0B8F" + u", " + u"oo=" + u"\u0B93" + u", " + u"wa=" + u"\u0BA8";
}

std::u16string SmartEditingHintText() {
  // The Tamil pieces are listed again in SetSmartEditingHint for restyling; keep the two in step.
  return std::u16string(u" i.e. ") + u"\u0B95" + u"+o = " + u"\u0B95\u0BCA" + u", " + u"\u0B9F" + u"+u = " +
         u"\u0B9F\u0BC1" + u", etc., etc., etc.";
}

// ---------------------------------------------------------------- building

ui::LinkLabel& MainWindow::TabLink(int index) {
  // The range is checked before the number is turned into a vector position, as 0 would otherwise
  // become -1. The labels exist only once BuildToolsAndTabs has added them.
  ui::CheckRange("labwForTabs", "index", index, 1, static_cast<int>(labwForTabs.size()));
  return *labwForTabs[index - 1];
}

ui::RichTextBox& MainWindow::HelpBox(int index) {
  // Boxes 1, 2 and 3 are the Editor, Tools and Help boxes, in the order BuildToolsAndTabs creates
  // them.
  ui::CheckRange("rtbEditorHelpEtc", "index", index, 1, static_cast<int>(rtbEditorHelpEtc.size()));
  return *rtbEditorHelpEtc[index - 1];
}

std::u16string MainWindow::CurrentTabCaption() const {
  const int i = mainTabs.SelectedIndex();
  // With no tab selected the index is outside the range, and the caption comes back empty instead
  // of reading a tab that is not there.
  return i >= 0 && i < mainTabs.TabCount() ? mainTabs.Tab(i).caption : std::u16string();
}

bool MainWindow::SelectTab(std::u16string_view caption) {
  for (int i = 0; i < mainTabs.TabCount(); ++i) {
    // The first tab with exactly this caption is selected. Without a match the selection stays as
    // it is and the caller gets false.
    if (mainTabs.Tab(i).caption == caption) {
      mainTabs.UserSelect(i);
      return true;
    }
  }
  return false;
}

// Places the controls on pages that must already exist: tabPages needs at least one page and must
// follow the order of mainTabs, because a caption's tab position is used as the page's position.
// This runs before ConnectToolsAndTabs, which loops over the labels and boxes made here and would
// find none to connect.
void MainWindow::BuildToolsAndTabs() {
  auto page = [this](std::u16string_view caption) -> ui::Frame* {
    for (int i = 0; i < mainTabs.TabCount(); ++i) {
      if (mainTabs.Tab(i).caption == caption) return tabPages[static_cast<std::size_t>(i)].get();
    }
    // Any caption that matches no tab ends up here, so a table entry with a mistyped tab name puts
    // its link on the last page and raises no error.
    return tabPages.back().get();  // the Tamil tab, captioned in Tamil at load
  };

  ui::Frame& lfks = *tabPages[0];
  cmdLfkSettings.SetContainer(&lfks);
  cmdLfkSettings.Move(4440, 945, 2700, 375);
  labwLfksShifter.SetContainer(&lfks);
  labwLfksShifter.Move(7320, 1005, 2400, 300);

  rtbAltMaps.SetContainer(&fraTypingOptions);
  rtbAltMaps.Move(120, 3660, 9600, 360);
  rtbSmart.SetContainer(&fraTypingOptions);
  rtbSmart.Move(120, 4110, 9600, 360);
  for (ui::RichTextBox* hint : {&rtbAltMaps, &rtbSmart}) hint->SetLocked(true);

  const std::array<std::u16string_view, 3> helpTabs = {u"Editor", u"Tools", u"Help"};
  for (std::size_t i = 0; i < helpTabs.size(); ++i) {
    // The control index is one more than the loop index, to agree with HelpBox(1) to HelpBox(3).
    auto box = std::make_unique<ui::RichTextBox>(*this, u"rtbEditorHelpEtc", static_cast<int>(i) + 1);
    box->SetContainer(page(helpTabs[i]));
    box->Move(0, 0, 10320, 4560);
    box->SetLocked(i != 0);  // the editor is the user's; the help texts are read only
    rtbEditorHelpEtc.push_back(std::move(box));
  }

  // One counter per page, so the links of each page stack from the top whatever their order in the
  // table.
  std::vector<int> perPage(tabPages.size(), 0);
  for (std::size_t i = 0; i < TabLinkTable().size(); ++i) {
    const TabLinkInfo& info = TabLinkTable()[i];
    auto label =
        std::make_unique<ui::LinkLabel>(*this, u"labwForTabs", std::u16string(info.caption), static_cast<int>(i) + 1);
    ui::Frame* frame = page(info.tab);
    label->SetContainer(frame);
    // The page's position is found by comparing pointers. The search cannot run off the end, since
    // page() returns a pointer taken from tabPages itself. The counter is held by reference, so
    // the increment below is kept for the page's next link.
    int& row = perPage[static_cast<std::size_t>(
        std::find_if(tabPages.begin(), tabPages.end(), [frame](const auto& p) { return p.get() == frame; }) -
        tabPages.begin())];
    // Each link sits 420 below the one before: three links on a page get the tops 240, 660 and
    // 1080.
    label->Move(240, 240 + row * 420, 9600, 300);
    ++row;
    labwForTabs.push_back(std::move(label));
  }
  // This label later shows the whole text of a file, set by TabChosen, so it wraps and is ten
  // times as high as the single-line links. It must come after the loop, which creates the label
  // and gives it the ordinary size.
  TabLink(22).SetWordWrap(true);
  TabLink(22).Move(240, 240, 9600, 3000);
  BuildPictures();
}

// Right of the top-tool row, each at its artwork's own size (pixels at 96 dpi: the
// typing picture 152 x 48, the logo 104 x 38, the motto 40 x 40, the keyboard and the
// help 48 x 48); the logo and the motto take the typing picture's place in turn.
void MainWindow::BuildPictures() {
  // Positions are in units of 1/15 pixel at 96 dpi: the typing picture's 152 x 48 pixels become
  // 2280 x 720. All five pictures are centred on the same height, 480; the logo, for one, has its
  // top at 195 and half its height is 285.
  ui::Frame& lfks = *tabPages[0];
  struct Place {
    // A reference, so the loop moves the window's own pictures and not copies.
    ui::Picture& picture;
    int left, top, width, height;
  };
  // The logo and the motto together fill the typing picture's span: from 6240 to 7800 and from
  // 7920 to 8520, where 6240 + 2280 also ends. Widening one of them means shifting the others.
  for (const Place& p : {Place{imgDirectTyper1, 6240, 120, 2280, 720}, Place{picKovira, 6240, 195, 1560, 570},
                         Place{picHide, 7920, 180, 600, 600}, Place{imgDirectTyper0, 8640, 120, 720, 720},
                         Place{imgHelp, 9480, 120, 720, 720}}) {
    p.picture.SetContainer(&lfks);
    p.picture.Move(p.left, p.top, p.width, p.height);
  }
  imgDirectTyper0.SetImage(u"KVTYPERKEY");
  imgDirectTyper1.SetImage(u"KVTYPER");
  picKovira.SetFrames({u"KVLOGOANIM1", u"KVLOGOANIM2", u"KVLOGOANIM3", u"KVLOGOANIM4", u"KVLOGOANIM5", u"KVLOGOANIM6"},
                      kLogoFrameMs);
  picHide.SetImage(u"KVMOTTO");
  imgHelp.SetImage(u"KVHELP");
  ShowMottoPictures(false);  // the load shows the version first
}

void MainWindow::ShowMottoPictures(bool motto) {
  // The typing picture shows exactly when the logo and the motto do not. They overlap on the page,
  // so the three must be switched together.
  imgDirectTyper1.SetVisible(!motto);
  picHide.SetVisible(motto);
  picKovira.SetVisible(motto);
}

void MainWindow::ConnectToolsAndTabs() {
  // Wraps a handler so that an exception ends that click silently and does not reach the code that
  // raised the event. The body is captured by value because the wrapper is stored and runs long
  // after this function has returned.
  auto guarded = [](std::function<void()> body) {
    return [body] {
      try {
        body();
      } catch (...) {
      }
    };
  };
  for (int i = 1; i <= static_cast<int>(mniTools.size()); ++i) {
    // The number is captured by value, so each item keeps its own; a captured reference would
    // dangle once the loop is over.
    ToolsItem(i).onClick.Connect(guarded([this, i] { mniTools_Click(i); }));
  }
  cmbTopTools.onClick.Connect(guarded([this] { cmbTopTools_Click(); }));
  cmdTopTool.onClick.Connect(guarded([this] { cmdTopTool_Click(); }));
  cmdLfkSettings.onClick.Connect(guarded([] { ui::TheForm<LfkManager>().Show(); }));
  labwLfksShifter.onClick.Connect(guarded([] { Service<FloaterAccess>::Get().ShowFloater(); }));
  mnuSettings.onClick.Connect(guarded([] { ui::TheForm<settings::SettingsWindow>().Show(); }));

  watchTimer.onTimer.Connect([this] { watchTimer_Timer(); });
  mottoTimer.onTimer.Connect([this] { mottoTimer_Timer(); });

  // The bound is the number of labels that exist now; labels added after this call would get no
  // click handler.
  for (int i = 1; i <= static_cast<int>(labwForTabs.size()); ++i) {
    TabLink(i).onClick.Connect(guarded([this, i] { labwForTabs_Click(i); }));
  }
  for (ui::Label* motto : {&lblwNuvopelar1, &lblwNuvopelar2}) {
    motto->onClick.Connect(guarded([] { OpenMakerPage(u"motto"); }));
  }
  for (ui::Picture* typer : {&imgDirectTyper0, &imgDirectTyper1}) {
    typer->onClick.Connect(guarded([] { OpenMakerPage(kTypingPagePath); }));
  }
  imgHelp.onClick.Connect(guarded([this] { HelpMenuClick(1); }));
  picKovira.onClick.Connect(guarded([] { OpenMakerPage(u"motto"); }));
  for (int i = 1; i <= static_cast<int>(rtbEditorHelpEtc.size()); ++i) {
    ui::RichTextBox& box = HelpBox(i);
    // The box is captured by reference. It is held through a pointer in rtbEditorHelpEtc, so the
    // reference stays good even if that vector grows, as long as the box itself is not removed.
    box.onLink.Connect([&box](int message, int start, int end) {
      try {
        // The link event passes on the mouse message, and 514 is WM_LBUTTONUP. Acting on the
        // release alone keeps pointer moves and the button press over a link from opening it too.
        constexpr int kLeftButtonUp = 514;
        if (message == kLeftButtonUp) OpenRichTextLink(box.Text(), start, end);
      } catch (...) {
      }
    });
  }

  mniMaps1.onClick.Connect(guarded([] { OpenMakerPage(u"lfks/key-mappings"); }));
  mniMaps2.onClick.Connect(guarded([] { OpenMakerPage(u"lfks/key-mappings"); }));
  mniHelpHome.onClick.Connect(guarded([this] { HelpMenuClick(1); }));
  mniHelpLicense.onClick.Connect(guarded([this] { HelpMenuClick(2); }));
  mniTech1.onClick.Connect(guarded([] {
    // Availability is asked at each click and not when the handler is connected, so a tool
    // registered later is still found.
    if (tools::TechnicalTools().Available(tools::kWin1252TableItem)) {
      tools::TechnicalTools().Open(tools::kWin1252TableItem);
    } else {
      UniMsgBox(u"The Windows-1252 table is not part of this build of Kovira++ yet.");
    }
  }));
  StartStopGlobalTyping.onClick.Connect(guarded([this] { StartStopGlobalTyping_Click(); }));
}

// ---------------------------------------------------------------- handlers

void MainWindow::HelpMenuClick(int index) {
  // The home item opens a web page, while the licence is a local file opened through the shell.
  // Other numbers do nothing.
  if (index == 1) OpenMakerPage(u"kovira-pp");
  if (index == 2) ShellOpenAnsi(GetDataFolder(u"License") + u"License.txt");
}

// The typing host refuses the toggle with its message while typing is tied to one application.
void MainWindow::StartStopGlobalTyping_Click() { TheLfkChoice().ToggleFromMenu(); }

void MainWindow::labwForTabs_Click(int index) {
  // A label with several pages opens them one after another: label 14 opens two.
  for (const auto& page : TabLinkPages(index)) OpenWebAddress(page);
}

// Every statement of a tab change runs on its own: a missing help file leaves its
// box as it was.
void MainWindow::TabChosen() {
  // The chosen page is recognised by its caption, so renaming a tab means changing the matching
  // branch here. A caption that fits no branch loads nothing.
  const std::u16string caption = CurrentTabCaption();
  if (caption == kEditorTabCaption) {
    ui::RichTextBox& editor = HelpBox(1);
    // The editor's file is loaded on the first visit only, since loading it again would replace
    // what the user has typed. The counter is set before the read, so a failed read is not tried
    // again on the next visit.
    if (editorLoads_ == 0) {
      editorLoads_ = 1;
      if (auto rtf = ReadHelpRtf(kEditorHelpFile)) editor.SetRtf(std::move(*rtf));
      // The caret goes to the end of the text, ready for typing after it.
      editor.SetSelStart(static_cast<int>(editor.Text().size()));
    }
    editor.SetFocus();
  } else if (caption == u"Tools") {
    ui::RichTextBox& box = HelpBox(2);
    // Unlike the editor, this text is read again at each visit; the box is locked, so there is no
    // typing to lose.
    if (auto rtf = ReadHelpRtf(kToolsHelpFile)) box.SetRtf(std::move(*rtf));
    // Just the left margin changes; the right one is read back and passed on as it was.
    box.SetMargins(150, box.RightMargin());
    box.SetFocus();
  } else if (caption == u"Help") {
    ui::RichTextBox& box = HelpBox(3);
    if (auto rtf = ReadHelpRtf(kHotkeysHelpFile)) box.SetRtf(std::move(*rtf));
    box.SetMargins(150, box.RightMargin());
    // Past "towards it." and the line break that follows.
    const int at = box.Find(u"towards it");
    // "towards it" has 10 characters, the full stop makes 11 and a two-character line break 13.
    // The minimum keeps the caret inside the text when it ends sooner, and a negative result,
    // meaning the phrase was not found, leaves the caret alone.
    if (at >= 0) box.SetSelStart(std::min(at + 13, static_cast<int>(box.Text().size())));
    box.SetFocus();
  } else if (caption == std::u16string_view(kTamilTabCaption)) {
    const TextFileContent file = ReadTextFile(AppDataFolder() + std::u16string(kTamilTabTextFile));
    // When the read fails, the label keeps the caption it had, at first the one from the link
    // table. The number 22 is the entry's place in that table.
    if (file.ok()) TabLink(22).SetCaption(file.text);
  }
}

void MainWindow::SetAltMapsHint() { SetHint(rtbAltMaps, AltMapsHintText(), {u"\u0B8F", u"\u0B93", u"\u0BA8"}); }

void MainWindow::SetSmartEditingHint() {
  // A piece is listed both alone and joined with its vowel sign, because the hint shows the two
  // forms separately, before and after the equals sign.
  SetHint(rtbSmart, SmartEditingHintText(), {u"\u0B95", u"\u0B95\u0BCA", u"\u0B9F", u"\u0B9F\u0BC1"});
}

}  // namespace kovira::shell
