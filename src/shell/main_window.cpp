/*
 * Builds the main window, loads it in timed steps, and keeps its options, global hotkey and
 * settings file in step. The constructor places the controls before it connects their handlers;
 * OnLoad then runs LoadSteps, whose order matters because later steps read what earlier ones
 * filled. Stored settings come in through ApplyMainSetting and go out through SaveMainSetting,
 * which reads the value back from the controls, so the controls hold the current choice. The
 * hotkey is first recorded as text, and RegisterTheHotkey then registers what the controls show.
 * Typing state used outside the window sits in the single object that Typing returns.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "keymaps/lfk_manager.h"
#include "kovira/version.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "forms/about_box.h"
#include "forms/font_families.h"
#include "shared/marker_file.h"
#include "shared/msgbox.h"
#include "shared/options/option_holders.h"
#include "shared/settings/settings_writer.h"
#include "shared/startup_profile.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/tools/tool_catalogue.h"
#include "shared/utf.h"
#include "shell/floater.h"
#include "shell/hotkey.h"
#include "shell/main_settings.h"
#include "shell/main_tabs.h"
#include "shell/settings/settings_window.h"
#include "shell/shell_services.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/form_setup.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::shell {

// The state is made on the first call and shared by the whole program; callers get a reference, so
// what they write is seen by the others.
TypingState& Typing() {
  static TypingState state;
  return state;
}

// ---------------------------------------------------------------- process ids

namespace {
// Only a is cut at its first NUL, so a name from a fixed-size buffer with leftovers behind the NUL
// still matches. Without a NUL, find gives npos and substr keeps the whole name.
bool SameExeName(std::u16string_view a, std::u16string_view b) {
  const auto nul = a.find(u'\0');
  return EqualsIgnoringAsciiCase(a.substr(0, nul), b);
}
}  // namespace

// Ids are stored from slot 1 on and slot 0 is left as it was. With no match, or no process list,
// the vector stays untouched, which is why LoadSteps puts {0, -1} in it first.
void CollectProcessIds(std::u16string_view exeName) {
  try {
    const auto processes = Service<ProcessLister>::Get().Processes();
    if (!processes) return;
    auto& ids = Typing().WordProcessIds;
    std::size_t n = 0;
    for (const ProcessEntry& p : *processes) {
      if (!SameExeName(p.exeName, exeName)) continue;
      ++n;
      // The resize also shrinks: the first match cuts the vector to two slots and so drops older
      // ids. Matches 40 and 52 after {0, -1} give {0, 40} and then {0, 40, 52}.
      ids.resize(n + 1);
      ids[n] = static_cast<std::int32_t>(p.id);
    }
  } catch (...) {
    ReportCurrentException(u"Gen-FPIs");
  }
}

// Unlike CollectProcessIds, this builds a new list aside and moves it in at the end, so a failure
// on the way leaves the former ids in place. Ids of processes that have ended drop out.
void RefreshWordProcessIds() {
  try {
    const auto processes = Service<ProcessLister>::Get().Processes();
    if (!processes) return;
    std::vector<std::int32_t> fresh{0};
    for (const ProcessEntry& p : *processes) {
      if (SameExeName(p.exeName, u"winword.exe")) fresh.push_back(static_cast<std::int32_t>(p.id));
    }
    // A size of 1 means that only the filler of slot 0 is there; -1 then marks that no process was
    // found, giving the same {0, -1} as at start-up.
    if (fresh.size() == 1) fresh.push_back(-1);
    Typing().WordProcessIds = std::move(fresh);
  } catch (...) {
  }
}

// ---------------------------------------------------------------- hidden forms

WordSuggestionsWindow::WordSuggestionsWindow() : Form(u"BelovedQuonLove", u"Words Suggestions") {
  SetHidesOnClose(true);
}

// LoadHiddenForms works through such entries from first to last. The names are keys:
// PlugHiddenForm and HiddenFormLoaded compare them exactly, so renaming one here means renaming it
// at the callers as well. Only the last entry sets the third value, windowAtLoad.
std::vector<HiddenFormSlot> StartupHiddenForms() {
  // One entry per hidden form, in load order. A form whose loader lives in a
  // tool library keeps its place here without one; the library plugs it in.
  return {
      {u"kvset", [] { LoadProgramOptionHolders(); }},  // loads kvset, then kvset2
      {u"kvset2", {}},                                 // loaded with kvset just above
      {u"kvprt", {}},
      {u"kvpat", {}},
      {u"kvprt2", [] { ui::TheForm<ReverseLookupHolder>(); }},
      {u"kvpat2", {}},
      {u"allTheFonts", [] { ui::TheForm<forms::FontFamiliesHolder>(); }},
      {u"kvppset", [] { ui::TheForm<settings::SettingsWindow>(); }},
      {u"kvAllXmls", [] { ui::TheForm<LfkManager>(); }},
      {u"BelovedQuonLove", [] { ui::TheForm<WordSuggestionsWindow>(); }},
      // The floater fits its grid to its window's view as it loads.
      {u"BelovedQuonGrace", [] { ui::TheForm<LfkFloater>(); }, true},
  };
}

// Gives the loader to the slot of that name and leaves the slot's place and windowAtLoad as they
// are. A name that is not in the list is passed over silently. The loaders run only in
// LoadHiddenForms, so a library has to plug in before that step.
void MainWindow::PlugHiddenForm(std::u16string_view name, std::function<void()> load) {
  for (HiddenFormSlot& slot : hiddenForms) {
    if (slot.name == name) slot.load = load;
  }
}

// Tells whether the slot's turn in LoadHiddenForms is over. A slot without a loader is recorded
// too, so true does not prove that a form was made.
bool MainWindow::HiddenFormLoaded(std::u16string_view name) const {
  for (const auto& loaded : loadedHiddenForms_) {
    if (loaded == name) return true;
  }
  return false;
}

// Runs the loaders in list order. A loader that throws ends the loop, its name is not recorded,
// and the exception goes up to OnLoad, which gives up the remaining load steps.
void MainWindow::LoadHiddenForms() {
  ui::FormRuntime& runtime = ui::FormRuntime::Get();
  // The loop switches a setting of the whole form runtime; the destructor puts the earlier value
  // back on each way out, a throwing loader included.
  struct Restore {
    ui::FormRuntime& runtime;
    bool onDemand;
    ~Restore() { runtime.SetWindowsOnDemand(onDemand); }
  } restore{runtime, runtime.WindowsOnDemand()};
  for (const HiddenFormSlot& slot : hiddenForms) {
    const startup_profile::Step timed("hidden form ", slot.name);
    // Windows are made on demand except for a slot with windowAtLoad, whose form needs a real
    // window while it loads. The value is set anew for each slot, so one slot's choice does not
    // reach the next.
    runtime.SetWindowsOnDemand(!slot.windowAtLoad);
    if (slot.load) slot.load();
    // Recorded after the loader has returned, so code that runs during the load still gets false
    // from HiddenFormLoaded for this form.
    loadedHiddenForms_.push_back(slot.name);
  }
}

// ---------------------------------------------------------------- construction

namespace {
// The tabs in their order; the sixth, a product tab, is hidden. The last one is
// captioned in Tamil by the load.
constexpr std::array<std::u16string_view, 12> kTabCaptions = {u"LFKs",   u"Mappings",        u"Editor",   u"Tools",
                                                              u"Videos", u"Product Updates", u"Products", u"UTR",
                                                              u"Story",  u"Motto",           u"Help",     u"Tamil"};
constexpr int kHiddenProductTab = 5;
// The tab each panel picForTabs(0..6) is the page of.
constexpr std::array<int, 7> kPanelTabs = {1, 7, 4, 6, 8, 9, 11};
}  // namespace

// The caption, by which a second start finds this window, is put on when the load is
// done: until then there is no window ready to be brought forward.
namespace {

// The ports of a main window made on first use: no settings, no program to end.
class NoProgram final : public MainWindowPorts {
 public:
  // For every setting 0 is a neutral answer: no fixed top tool, so the combo decides, and no
  // closing of other windows before a tool opens.
  int PrefNumber(int) const override { return 0; }
  void Terminated() override {}
};

// A static object, because the window goes on calling its ports after the constructor has
// returned.
MainWindowPorts& NoProgramPorts() {
  static NoProgram none;
  return none;
}

}  // namespace

MainWindow::MainWindow() : MainWindow(NoProgramPorts()) {}

// BuildControls has to come before ConnectHandlers: it selects the first tab and the first hooking
// option, and with handlers connected those selections would already act and save. The ports
// passed in must outlive the window.
MainWindow::MainWindow(MainWindowPorts& ports) : Form(u"BelovedQuon", u""), ports_(ports) {
  SetWindowClassName(std::u16string(kWindowClass));
  SetTag(version::kReleaseText);
  SetIcon(ui::FormIcon::Main);
  BuildControls();
  ConnectHandlers();
  ObserveLfkChoice();
}

// Boxes are numbered from 1, while HotkeyChoice::modifiers counts from 0, so box i belongs to
// modifiers[i - 1]. Any other number throws.
ui::CheckBox& MainWindow::HotkeyBox(int index) {
  switch (index) {
    case 1:
      return chbHotkey1;
    case 2:
      return chbHotkey2;
    case 3:
      return chbHotkey3;
    case 4:
      return chbHotkey4;
    default:
      throw ui::UiError::OutOfRange("chbHotkey", "index", index, 1, 4);
  }
}
ui::CheckBox& MainWindow::ExtMapsBox(int index) {
  if (index == 1) return chbwExtMaps1;
  if (index == 2) return chbwExtMaps2;
  throw ui::UiError::OutOfRange("chbwExtMaps", "index", index, 1, 2);
}
// Option 1 is typing in one application and option 2 typing in all, the pairing that
// ApplyMainSetting uses for the stored value.
ui::OptionButton& MainWindow::HookingTypeOption(int index) {
  if (index == 1) return optHookingType1;
  if (index == 2) return optHookingType2;
  throw ui::UiError::OutOfRange("optHookingType", "index", index, 1, 2);
}
// Tool numbers start at 1 and the vector at 0, so tool 1 is mniTools[0]; the range is checked
// before the subtraction is used.
ui::MenuItem& MainWindow::ToolsItem(int index) {
  ui::CheckRange("mniTools", "index", index, 1, static_cast<int>(mniTools.size()));
  return *mniTools[index - 1];
}

// Lays the window out from top to bottom: tab row, pages, hotkey frame, typing options, motto
// labels. The heights depend on each other: the pages start at 540 and are 4560 high, so they end
// at 5100, and the hotkey frame starts at 5160. A taller page means moving everything below it.
void MainWindow::BuildControls() {
  Move(0, 0, 10800, 13200);
  for (const tools::ToolEntry& tool : tools::kToolMenu) {
    mniTools.push_back(
        std::make_unique<ui::MenuItem>(*this, u"mniTools", std::u16string(tool.caption), &mnuTools, tool.number));
  }
  // The tab row alone; the pages sit below it, so that nothing overlaps.
  mainTabs.Move(120, 120, 10320, 375);
  for (std::size_t i = 0; i < kTabCaptions.size(); ++i) {
    mainTabs.AddTab(std::u16string(kTabCaptions[i]));
    // Finds out whether tab i is the page of a panel. Tab 7 is found at position 1 and becomes
    // picForTabs(1); tab 0 is not found and becomes tabPage(0).
    const auto panel = std::find(kPanelTabs.begin(), kPanelTabs.end(), static_cast<int>(i));
    auto page = panel != kPanelTabs.end() ? std::make_unique<ui::Frame>(*this, u"picForTabs", u"",
                                                                        static_cast<int>(panel - kPanelTabs.begin()))
                                          : std::make_unique<ui::Frame>(*this, u"tabPage", u"", static_cast<int>(i));
    page->Move(120, 540, 10320, 4560);
    page->SetBorder(false);
    // All pages cover the same area, so only one may show; page 0 matches the tab selected below.
    page->SetVisible(i == 0);
    tabPages.push_back(std::move(page));
  }
  // tabPages owns the frames in tab order, and picForTabs holds plain pointers to some of them in
  // panel order: picForTabs[2] is tabPages[4]. The pointers are good only as long as tabPages
  // keeps its frames.
  for (int tab : kPanelTabs) picForTabs.push_back(tabPages[static_cast<std::size_t>(tab)].get());
  mainTabs.SetTabVisible(kHiddenProductTab, false);
  mainTabs.SetSelectedIndex(0);  // before the handlers are connected: no click

  ui::Frame& lfks = *tabPages[0];
  labwTopTool.SetContainer(&lfks);
  labwTopTool.Move(120, 120, 6000, 300);
  cmbTopTools.SetContainer(&lfks);
  cmbTopTools.Move(120, 480, 4200, 315);
  cmdTopTool.SetContainer(&lfks);
  cmdTopTool.Move(4440, 465, 1215, 345);
  cmbThemes.SetContainer(&lfks);
  cmbThemes.Move(120, 960, 4200, 315);
  lfkGrid.SetContainer(&lfks);
  lfkGrid.Move(120, 1440, 10080, 3000);

  fraHotkey.Move(120, 5160, 10320, 2040);
  for (int i = 1; i <= 4; ++i) {
    HotkeyBox(i).SetContainer(&fraHotkey);
    // The boxes start at 120, 1200, 2280 and 3360. The last one ends at 4360, just before the key
    // combo at 4560.
    HotkeyBox(i).Move(120 + (i - 1) * 1080, 300, 1000, 300);
  }
  cmbHotkeys.SetContainer(&fraHotkey);
  cmbHotkeys.Move(4560, 285, 1200, 315);
  chbKplusHkeys.SetContainer(&fraHotkey);
  chbKplusHkeys.Move(120, 720, 5400, 300);
  cmdSetHotkey.SetContainer(&fraHotkey);
  cmdSetHotkey.Move(6000, 690, 2700, 375);
  rtbPresentHotkey.SetContainer(&fraHotkey);
  rtbPresentHotkey.Move(120, 1140, 10080, 780);
  rtbPresentHotkey.SetLocked(true);

  fraTypingOptions.Move(120, 7260, 10320, 4560);
  // The order in this array is the order on screen, from the top down.
  ui::Control* optionControls[] = {&optHookingType1, &optHookingType2, &chbInstantTyping, &chbEasy,
                                   &chbSmart,        &chbCopyPaste,    &chbwExtMaps1,     &chbwExtMaps2};
  int top = 300;
  for (ui::Control* c : optionControls) {
    c->SetContainer(&fraTypingOptions);
    // The instant typing box gets more height than the others. The tops run 300, 690, 1080 and
    // then, after the tall box, 1710; the last box ends at 3570, inside the frame's 4560.
    const int height = c == &chbInstantTyping ? 540 : 300;
    c->Move(120, top, 9600, height);
    top += height + 90;
  }
  optHookingType1.SetValue(true);  // the starting choice, before the handlers exist

  lblwNuvopelar1.Move(240, 11940, 5000, 330);
  lblwNuvopelar2.Move(5400, 11940, 5000, 330);
  for (ui::Label* l : {&lblwNuvopelar1, &lblwNuvopelar2}) l->SetFont({u"Latha", 11, true});
  BuildToolsAndTabs();
}

void MainWindow::ConnectHandlers() {
  // The handlers of the options ignore their errors statement by statement, as the
  // rest of the window does; an error never leaves a handler.
  auto guarded = [](std::function<void()> body) {
    // The body is captured by copy, since the connected handler runs long after ConnectHandlers
    // has returned and its parameter is gone.
    return [body] {
      try {
        body();
      } catch (...) {
      }
    };
  };
  chbEasy.onClick.Connect(guarded([this] { chbEasy_Click(); }));
  // Smart editing and copy-paste editing have nothing to switch here; saving reads the new state
  // from the box itself.
  chbSmart.onClick.Connect(guarded([this] { SaveMainSetting(kKeySmartEditing); }));
  chbCopyPaste.onClick.Connect(guarded([this] { SaveMainSetting(kKeyCopyPasteEditing); }));
  chbInstantTyping.onClick.Connect(guarded([this] { chbInstantTyping_Click(); }));
  chbwExtMaps1.onClick.Connect(guarded([this] { chbwExtMaps_Click(1); }));
  chbwExtMaps2.onClick.Connect(guarded([this] { chbwExtMaps_Click(2); }));
  chbKplusHkeys.onClick.Connect(guarded([this] { chbKplusHkeys_Click(); }));
  cmdSetHotkey.onClick.Connect(guarded([this] { cmdSetHotkey_Click(); }));
  optHookingType1.onClick.Connect(guarded([this] { optHookingType_Click(1); }));
  optHookingType2.onClick.Connect(guarded([this] { optHookingType_Click(2); }));
  mainTabs.onClick.Connect(guarded([this] { mainTabs_Click(); }));
  // The grid's events pass arguments, which guarded cannot forward, so the same catch is written
  // out here and for the mouse move.
  lfkGrid.onCellClick.Connect([this](int row, int col, int button) {
    try {
      lfkGrid_CellClick(row, col, button);
    } catch (...) {
    }
  });
  lfkGrid.onMouseMove.Connect([this](int, int, int, int) {
    try {
      lfkGrid_MouseMove();
    } catch (...) {
    }
  });
  mniHelpAbout.onClick.Connect(guarded([] { ui::TheForm<forms::AboutBox>().Show(); }));
  cmbThemes.onClick.Connect(guarded([this] {
    // The index is -1 when nothing is selected, and there is then no theme name to read.
    if (cmbThemes.ListIndex() >= 0) mainTabs.SetTheme(cmbThemes.List(cmbThemes.ListIndex()));
  }));
  ConnectToolsAndTabs();
}

// Relies on tabPages having one page per tab in tab order, so that the selected index is also the
// page's index. The pages are switched before TabChosen reacts to the new tab.
void MainWindow::mainTabs_Click() {
  for (std::size_t i = 0; i < tabPages.size(); ++i) {
    tabPages[i]->SetVisible(static_cast<int>(i) == mainTabs.SelectedIndex());
  }
  TabChosen();
}

// ---------------------------------------------------------------- load

void MainWindow::OnLoad() {
  // Marks the load as running; Done clears the mark however the function is left, so it cannot
  // stay set after an error.
  loadRunning_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loadRunning_};
  try {
    LoadSteps();
  } catch (...) {
    // The steps after the failing one do not run; the window shows what was set up.
    ReportCurrentException(u"dt-load");
  }
  // Also reached when a step has failed, so even a partly loaded window gets the caption by which
  // it is found.
  SetCaption(std::u16string(kCaption));
}

// The order carries dependencies. The combos are filled before the settings select entries in
// them, and the settings are applied before the hotkey step registers what the controls show. The
// hidden forms load after the settings, so optHookingType_Click can tell that nothing has been
// chosen yet. The grid is set up before its starting row is set. An exception in a step leaves
// this function, and the later steps do not run.
void MainWindow::LoadSteps() {
  // Each step is timed when the start-up profile is on.
  const auto step = [](std::string_view name, const auto& body) {
    const startup_profile::Step timed(name);
    body();
  };
  step("window set-up", [&] {
    ui::SetupFormIconCaption(*this, false, false);
    ui::InitTwipsPerPixel();
  });
  step("note window", [] { Service<TrayNotes>::Get().LoadNoteWindow(); });
  SetUpDataFolders();
  step("top tools and hotkey combos", [&] {
    FillTopToolsCombo();
    FillHotkeyCombo();
  });
  step("main settings", [&] { LoadMainSettings(); });
  step("global hotkey", [&] {
    // This must come first: it leaves the present hotkey, or the text for none, for
    // ShowPresentHotkey to show.
    RegisterHotkeyAtStartup();
    ShowPresentHotkey();
  });
  step("subclass", [&] { Service<TypingHost>::Get().HookMainWindow(Handle()); });
  step("hidden forms", [&] { LoadHiddenForms(); });
  step("typing engine", [&] {
    Service<TypingHost>::Get().InitTyping();
    watchTimer.SetInterval(100);
    ui::FormLoadHook(*this);
  });
  step("hints, mottos, word processes, version", [&] {
    SetAltMapsHint();
    SetSmartEditingHint();
    SetMottoLabels();
    // The list for "no process found", with slot 0 as filler; CollectProcessIds overwrites it only
    // when there is a match.
    Typing().WordProcessIds = {0, -1};
    CollectProcessIds(u"winword.exe");
    SetVersionMenuCaption();
  });
  step("tray icon and start-up note", [] {
    Service<TrayNotes>::Get().AddMainTrayIcon();
    Service<TrayNotes>::Get().ShowNote(1);
  });
  step("main LFK grid", [&] {
    SetUpGrid();
    ObserveLfkChoice();
    ConnectLfkListChanges();
  });
  step("top tool label and tabs", [&] {
    ShowTopToolLabel();
    SetUpTabs();
    SetUpTabLabels();
  });
  step("hotkey-watch hook", [] { Service<TypingHost>::Get().InstallHotkeyHook(); });
  step("starting LFK row", [&] {
    int row = 0, tab = 0, theme = 0;
    LoadGeneralSettings(row, tab, theme);
    SetTheStartingRowForLFKs(row, true);
    // FillThemes takes the theme first, whereas LoadGeneralSettings takes the tab first. All are
    // ints, so the compiler would not notice a swap.
    FillThemes(theme, tab);
    ApplyMainGridColumnSettings();
  });
}

void MainWindow::SetUpDataFolders() {
  // The folders derive from the program's folder (BrandFolder "Kuvo" beside it).
  TyperFolder = AppDataFolder();
}

void MainWindow::SetMottoLabels() {
  // "tamizh vaazhga" and "anbe sivam", built from their character codes.
  const char16_t motto1[] = {0x0BA4, 0x0BAE, 0x0BBF, 0x0BB4, 0x0BCD, u' ',   0x0BB5,
                             0x0BBE, 0x0BB4, 0x0BCD, 0x0B95, 0x0020, 0x0021, 0};
  const char16_t motto2[] = {0x0B85, 0x0BA9, 0x0BCD, 0x0BAA, 0x0BC7, u' ', 0x0B9A, 0x0BBF, 0x0BB5, 0x0BAE, 0x0BCD, 0};
  // The arrays reach the caption as zero-ended strings, so the closing 0 in each is needed.
  lblwNuvopelar1.SetCaption(motto1);
  lblwNuvopelar2.SetCaption(motto2);
}

// The tag is the release text set by the constructor. For version numbers 2, 5 and 7 the caption
// reads "    V 2.5.7  " followed by that text.
void MainWindow::SetVersionMenuCaption() {
  mnuVerDate.SetCaption(u"    V " + ui::NumberText(version::kMajor) + u"." + ui::NumberText(version::kMinor) + u"." +
                        ui::NumberText(version::kRevision) + u"  " + Tag());
}

// Setting 1 decides when it is not 0; otherwise the combo row does, and row 4 stands for tool 5.
// With no selection, -1 + 1 gives 0. The number is checked before the catalogue is asked for a
// caption.
void MainWindow::ShowTopToolLabel() {
  const int fixed = PrefNumber(settings::kSettingTopToolFixed);
  const int index = fixed == 0 ? cmbTopTools.ListIndex() + 1 : fixed;
  if (tools::IsToolNumber(index)) labwTopTool.SetCaption(std::u16string(tools::ToolCaption(index)));
}

void MainWindow::SetUpTabs() {
  const std::u16string inTamil(kTamilTabCaption);
  // The Tamil tab is addressed as the last one, so tabs added before it do not disturb this; with
  // twelve tabs it is index 11.
  mainTabs.SetTabCaption(mainTabs.TabCount() - 1, inTamil);
  mainTabs.SetTabToolTip(mainTabs.TabCount() - 1, inTamil);
}

// The labels of the Mappings page that name the mapping pages by example, each on
// its own tint, and "About me" in Tamil.
void MainWindow::SetUpTabLabels() {
  TabLink(7).SetBackColor(ui::Rgb(0xEF, 0xFF, 0xEF));
  TabLink(8).SetBackColor(ui::Rgb(0xFF, 0xEF, 0xEF));
  TabLink(9).SetBackColor(ui::Rgb(0xEF, 0xFF, 0xEF));
  TabLink(7).SetCaption(u"Tamil, Hindi, Kannada, etc.");
  TabLink(8).SetCaption(u"ee=\u0B88, oo=\u0B8A, na=\u0BA8, etc.");
  TabLink(9).SetCaption(u"ee=\u0B8F, oo=\u0B93, wa=\u0BA8, etc.");
  TabLink(18).SetCaption(u"\u0B8E\u0BA9\u0BCD\u0BA9\u0BC8\u0BAA\u0BCD \u0BAA\u0BB1\u0BCD\u0BB1\u0BBF");
}

// The stored theme is selected by its list index, which runs the combo's click
// handler (the tab control takes that theme); then the stored tab is selected.
// A stored number out of range keeps the first theme and tab.
void MainWindow::FillThemes(int theme, int tab) {
  // Theme and tab have a try block each, so trouble with the themes does not keep the stored tab
  // from being selected.
  try {
    cmbThemes.Clear();
    for (const auto& look : mainTabs.Themes()) cmbThemes.AddItem(look.name);
    if (cmbThemes.ListCount() > 0) cmbThemes.SetListIndex(theme >= 0 && theme < cmbThemes.ListCount() ? theme : 0);
  } catch (...) {
  }
  try {
    if (tab >= 0 && tab < mainTabs.TabCount()) mainTabs.SetSelectedIndex(tab);
  } catch (...) {
  }
}

// ---------------------------------------------------------------- settings file

std::u16string MainWindow::SettingsPath() const { return settingsFile_.Path(); }

// Hands each key and value that the file yields to ApplyMainSetting. The combos must be filled by
// then, as the hotkey and the top tool are selected in them.
void MainWindow::LoadMainSettings() {
  settingsFile_.Load([this](std::u16string_view key, std::u16string_view value) { ApplyMainSetting(key, value); });
}

namespace {
// Throws instead of assuming a default, and names both value and key, so that the error report
// shows which entry is wrong.
int NumberOrThrow(std::u16string_view key, std::u16string_view value) {
  const auto n = MainSettingNumber(value);
  if (!n) {
    throw std::runtime_error("the value '" + Utf16ToUtf8(value) + "' of '" + Utf16ToUtf8(key) + "' is not a number");
  }
  return *n;
}
// Turns a stored number into a box state: 0 is unticked, 2 is grayed, and anything else, such as 1
// or -1, is ticked.
int Tick(int n) {
  return n == 0 ? ui::CheckBox::kUnchecked : (n == 2 ? ui::CheckBox::kGrayed : ui::CheckBox::kChecked);
}
}  // namespace

// The counterpart of MainSettingValue: a new setting needs a branch in both. The hotkey is text
// and is dealt with before the number conversion, which throws on anything that is not a number.
// An unknown key with a numeric value is ignored. Most boxes are set silently, so that loading a
// setting does not act as a click and write it back.
void MainWindow::ApplyMainSetting(std::u16string_view key, std::u16string_view value) {
  if (key == kKeyPresentHotkey) {
    SetHotkey(TrimSpaces(value));
    return;
  }
  const int n = NumberOrThrow(key, value);
  if (key == kKeyFastEditing) {
    ui::SetCheckSilently(chbEasy, Tick(n));
    // The silent change does not run chbEasy_Click, so the typing state is brought in line here. A
    // grayed box counts as off.
    Typing().FastEditingOn = chbEasy.Value() == ui::CheckBox::kChecked ? 1 : 0;
  } else if (key == kKeyIncludeHotkeys) {
    chbKplusHkeys.SetValue(Tick(n));
    // Calling this again does no harm: added keys already in the combo are removed before they are
    // put in again.
    if (chbKplusHkeys.Value() == ui::CheckBox::kChecked) AddOrRemoveHotkeyKeys();
  } else if (key == kKeyGlobalTyping) {
    HookingTypeOption(n != 0 ? 2 : 1).SetValue(true);
    TheLfkChoice().SetMode(n != 0 ? kTypingInAllApplications : kTypingInOneApplication);
  } else if (key == kKeyInstantTyping) {
    ui::SetCheckSilently(chbInstantTyping, Tick(n));
    // Instant typing goes with typing in all applications, so a ticked box also selects option 2
    // and its mode.
    if (chbInstantTyping.Value() == ui::CheckBox::kChecked) {
      optHookingType2.SetValue(true);
      TheLfkChoice().SetMode(kTypingInAllApplications);
    }
  } else if (key == kKeyExtendedMappings) {
    ui::SetCheckSilently(chbwExtMaps1, Tick(n));
  } else if (key == kKeyAlternateMappings) {
    ui::SetCheckSilently(chbwExtMaps2, Tick(n));
  } else if (key == kKeySmartEditing) {
    ui::SetCheckSilently(chbSmart, Tick(n));
  } else if (key == kKeyCopyPasteEditing) {
    ui::SetCheckSilently(chbCopyPaste, Tick(n));
  } else if (key == kKeyTopToolSelected) {
    // The file holds the tool number, counted from 1: a stored 3 selects row 2. The number is then
    // read back from the combo, so the tip follows what was really selected.
    ui::ComboBoxSetCurSel(cmbTopTools, n - 1);
    const int index = cmbTopTools.ListIndex() + 1;
    if (tools::IsToolNumber(index)) cmdTopTool.SetToolTipText(std::u16string(tools::ToolCaption(index)));
  }
}

// Reads the controls, so a handler must have them in their final state before it saves. Global
// typing is stored as "0" for one application and "1" for all.
std::u16string MainWindow::MainSettingValue(std::u16string_view key) const {
  auto tick = [](const ui::CheckBox& box) { return ui::NumberText(box.Value()); };
  if (key == kKeyFastEditing) return tick(chbEasy);
  if (key == kKeyPresentHotkey) return GetHotkeyStr();
  if (key == kKeyIncludeHotkeys) return tick(chbKplusHkeys);
  if (key == kKeyGlobalTyping) return optHookingType1.Value() ? u"0" : u"1";
  if (key == kKeyInstantTyping) return tick(chbInstantTyping);
  if (key == kKeyExtendedMappings) return tick(chbwExtMaps1);
  if (key == kKeyAlternateMappings) return tick(chbwExtMaps2);
  if (key == kKeySmartEditing) return tick(chbSmart);
  if (key == kKeyCopyPasteEditing) return tick(chbCopyPaste);
  if (key == kKeyTopToolSelected) return ui::NumberText(cmbTopTools.ListIndex() + 1);
  // Here an unknown key is a mistake of the calling code and throws, while ApplyMainSetting lets
  // an unknown numeric key pass.
  throw std::invalid_argument("no such setting of the main window: " + Utf16ToUtf8(key));
}

void MainWindow::SaveMainSetting(std::u16string_view key) {
  // Store receives a function rather than a finished value, and an unknown key throws only when
  // that function runs. The key is a view, so its text must live until then; the key constants do.
  settingsFile_.Store(key, [this, key] { return MainSettingValue(key); });
}

// ---------------------------------------------------------------- option handlers

void MainWindow::chbEasy_Click() {
  Typing().FastEditingOn = chbEasy.Value() == ui::CheckBox::kChecked ? 1 : 0;
  SaveMainSetting(kKeyFastEditing);
}

// Ticking the box brings typing in all applications with it; unticking leaves the mode as it is
// and only saves.
void MainWindow::chbInstantTyping_Click() {
  if (chbInstantTyping.Value() == ui::CheckBox::kChecked) {
    optHookingType2.SetValue(true);
    // Set directly as well, so the mode is right whether or not selecting the option ran its
    // handler.
    TheLfkChoice().SetMode(kTypingInAllApplications);
  }
  SaveMainSetting(kKeyInstantTyping);
}

void MainWindow::chbwExtMaps_Click(int index) {
  ui::CheckBox& box = ExtMapsBox(index);
  // A box marked with this tag is not being changed by the user, so neither the typing host nor
  // the file is touched.
  if (box.Tag() == ui::kIgnoreTag) return;
  Service<TypingHost>::Get().SetExtendedMappings(index, box.Value() == ui::CheckBox::kChecked);
  // Both keys are stored whichever box was clicked, so the file agrees with the pair of boxes.
  SaveMainSetting(kKeyExtendedMappings);
  SaveMainSetting(kKeyAlternateMappings);
}

void MainWindow::optHookingType_Click(int index) {
  // Typing off and the hook let go, then the new mode. Not while the load
  // applies the settings: nothing has been chosen yet.
  if (HiddenFormLoaded(u"BelovedQuonGrace")) TheLfkChoice().Reset();
  // The option's number is passed on as the mode, so 1 and 2 have to stay equal to the two typing
  // mode constants.
  TheLfkChoice().SetMode(index);
  Service<TimerDesktop>::Get().SetHookedWindow(0);  // typing is tied to no window until it starts again
  // Instant typing needs typing in all applications, so choosing one application unticks it. The
  // box changes silently and its own handler does not save, hence the save here.
  if (index == 1) {
    ui::SetCheckSilently(chbInstantTyping, ui::CheckBox::kUnchecked);
    SaveMainSetting(kKeyInstantTyping);
    StartStopGlobalTyping.SetCaption(u"'Start' Global Typing");
  }
  SaveMainSetting(kKeyGlobalTyping);
  // The user goes on with choosing an LFK. Not while the window loads its
  // settings: the focus would show the window before its first activation.
  if (Visible()) lfkGrid.SetFocus();
}

// ---------------------------------------------------------------- global hotkey

void MainWindow::FillHotkeyCombo() {
  try {
    cmbHotkeys.Clear();
    for (const HotkeyKey& key : BaseHotkeyKeys()) {
      const int i = cmbHotkeys.AddItem(std::u16string(key.text));
      // The key code travels with the entry, and RegisterTheHotkey reads it from there; an entry
      // without it could not be registered properly.
      cmbHotkeys.SetItemData(i, key.vk);
    }
    // Row 1 is the starting choice. Row 0 is the one RegisterHotkeyAtStartup goes back to when no
    // hotkey is set.
    ui::ComboSelectIndex(cmbHotkeys, 1);
  } catch (...) {
    ReportCurrentException(u"DT-hkeys");
  }
}

// Makes the combo match the box: ticked means base keys and then the added ones, unticked means
// base keys alone. The added keys must stay at the end, because they are removed from the end and
// chbKplusHkeys_Click recognises them by their index.
void MainWindow::AddOrRemoveHotkeyKeys() {
  try {
    auto removeAdded = [this] {
      // Two limits apply: no more removals than there are added keys, and never below the base
      // count. With 20 base and 4 added keys, say, 24 entries go down to 20 and the loop stops.
      for (int i = 0; i < kAddedHotkeyKeyCount && cmbHotkeys.ListCount() > kBaseHotkeyKeyCount; ++i) {
        cmbHotkeys.RemoveItem(cmbHotkeys.ListCount() - 1);
      }
    };
    if (chbKplusHkeys.Value() != ui::CheckBox::kChecked) {
      if (cmbHotkeys.ListCount() >= kBaseHotkeyKeyCount + 1) removeAdded();
      return;
    }
    // Old additions go first, so that a repeated call does not list a key twice.
    if (cmbHotkeys.ListCount() > kBaseHotkeyKeyCount) removeAdded();
    if (cmbHotkeys.ListCount() < kBaseHotkeyKeyCount + 1) {
      for (const HotkeyKey& key : AddedHotkeyKeys()) {
        const int i = cmbHotkeys.AddItem(std::u16string(key.text));
        cmbHotkeys.SetItemData(i, key.vk);
      }
    }
  } catch (...) {
    ReportCurrentException(u"DT - AoRH");
  }
}

// Composes the text from what the controls show, registered or not. Only fully ticked boxes count
// as modifiers, and without a selected entry the key stays as HotkeyChoice starts it. The boxes
// are listed here because HotkeyBox cannot be called from a const method.
std::u16string MainWindow::GetHotkeyStr() const {
  HotkeyChoice choice;
  const ui::CheckBox* boxes[] = {&chbHotkey1, &chbHotkey2, &chbHotkey3, &chbHotkey4};
  for (int i = 0; i < 4; ++i) choice.modifiers[i] = boxes[i]->Value() == ui::CheckBox::kChecked;
  if (cmbHotkeys.ListIndex() >= 0) choice.key = cmbHotkeys.List(cmbHotkeys.ListIndex());
  return HotkeyText(choice);
}

// Shows a hotkey on the controls and records it as the present one, without registering anything;
// registration is up to RegisterTheHotkey. An error is reported and not passed on.
void MainWindow::SetHotkey(std::u16string_view text) {
  try {
    const HotkeyChoice choice = ParseHotkeyText(text);
    // All boxes are cleared first, or the modifiers of the former hotkey would mix with the new
    // ones.
    for (int i = 1; i <= 4; ++i) ui::SetCheckSilently(HotkeyBox(i), ui::CheckBox::kUnchecked);
    // A key that is not in the combo leaves the selection as it was. One of the added keys is
    // therefore found only after AddOrRemoveHotkeyKeys has put them in.
    for (int i = 0; i < cmbHotkeys.ListCount(); ++i) {
      if (cmbHotkeys.List(i) == choice.key) {
        ui::ComboSelectIndex(cmbHotkeys, i);
        break;
      }
    }
    for (int i = 0; i < 4; ++i) {
      if (choice.modifiers[i]) ui::SetCheckSilently(HotkeyBox(i + 1), ui::CheckBox::kChecked);
    }
    hotkey_.SetPresent(text);
    ShowPresentHotkey();
  } catch (...) {
    ReportCurrentException(u"DT-SH");
  }
}

// Registers the combination on the controls in place of the present one. True means that it is
// registered, or that "None" was chosen and the old one is gone. On a refusal or failure the user
// gets a message and the controls return to the earlier hotkey, except at start-up, when an empty
// present text keeps it silent.
bool MainWindow::RegisterTheHotkey() {
  // Shows in the error report how far the boxes were read: 0 before the loop and 1 to 4 at a box.
  // After the loop it is 5 and is reported as 4.
  int examined = 0;
  try {
    if (cmbHotkeys.ListIndex() < 0) return false;
    HotkeyChoice choice;
    for (examined = 1; examined <= 4; ++examined) {
      choice.modifiers[examined - 1] = HotkeyBox(examined).Value() == ui::CheckBox::kChecked;
    }
    choice.key = cmbHotkeys.List(cmbHotkeys.ListIndex());
    const std::u16string hk = HotkeyText(choice);
    const bool quiet = hotkey_.Present().empty();  // the start-up registration shows nothing

    // When the old hotkey cannot be released it is still in force, so the controls are set back to
    // it and the caller gives up.
    auto unregisterPresent = [&] {
      if (hotkey_.Unregister()) return true;
      if (!quiet) {
        UniMsgBox(kUnregisterFailedMessage);
        SetHotkey(hotkey_.Present());
      }
      return false;
    };

    const HotkeyVerdict verdict = ValidateHotkey(choice);
    switch (verdict) {
      case HotkeyVerdict::kNoKey:
        return false;
      case HotkeyVerdict::kNone:
        // "None" takes the present hotkey away.
        if (!unregisterPresent()) return false;
        // At start-up the present text is left empty, and RegisterHotkeyAtStartup takes that to
        // mean that no hotkey was registered.
        if (!quiet) {
          hotkey_.SetPresent(kNoHotkey);
          ShowPresentHotkey();
        }
        return true;
      case HotkeyVerdict::kValid:
        break;
      // Every other verdict is a refusal. It is given before the old hotkey is released, so that
      // one goes on working.
      default:
        if (!quiet) {
          UniMsgBox(HotkeyRefusalMessage(verdict, hk));
          SetHotkey(hotkey_.Present());
        }
        return false;
    }

    const int flags = HotkeyModifierFlags(choice);
    const int code = cmbHotkeys.ItemData(cmbHotkeys.ListIndex());
    // Text and state are copied before the release, because the way back after a failed
    // registration needs both.
    const std::u16string previous = hotkey_.Present();
    const bool hadOne = hotkey_.Registered();
    if (!unregisterPresent()) return false;
    if (hotkey_.Register(hk, flags, code)) {
      ShowPresentHotkey();
      return true;
    }
    if (quiet) {
      // Kept for RegisterHotkeyAtStartup, which tells by it that a valid hotkey was refused by the
      // system, as opposed to none being stored.
      hotkeyHeldAtStartup_ = hk;
      return false;
    }
    UniMsgBox(RegisterFailedMessage(hk));
    // The controls go back to the previous hotkey; it is shown as present only when it
    // is registered again.
    if (hadOne && hotkey_.RegisterLastAgain()) {
      SetHotkey(hotkey_.LastRegisteredText());
      return false;
    }
    // SetHotkey also records the text as present. If that hotkey had been registered and could not
    // be regained, the record is corrected to none, while the controls keep the previous choice.
    SetHotkey(previous);
    if (hadOne) {
      hotkey_.SetPresent(kNoHotkey);
      ShowPresentHotkey();
    }
    return false;
  } catch (...) {
    ReportCurrentException(u"DT-rnh" + ui::NumberText(examined > 4 ? 4 : examined));
    return false;
  }
}

// Has three outcomes: the stored hotkey is registered, or it is held elsewhere and stays on the
// controls and in the file, or there is none and the controls and the file are set to none.
void MainWindow::RegisterHotkeyAtStartup() {
  hotkey_.SetPresent({});  // silences the messages of the registration
  hotkeyHeldAtStartup_.clear();
  RegisterTheHotkey();
  // The text was emptied above, so anything in it now comes from a successful registration.
  if (!hotkey_.Present().empty()) {
    hotkey_.SetPresent(GetHotkeyStr());
    return;
  }
  hotkey_.SetPresent(kNoHotkey);
  if (!hotkeyHeldAtStartup_.empty()) {
    // Another program holds the stored hotkey: say so, and keep the choice in the
    // settings so that a later start registers it again.
    UniMsgBox(StartupRegisterFailedMessage(hotkeyHeldAtStartup_), kMsgOk | kMsgIconExclamation);
    return;
  }
  // Row and boxes are reset before the save, because the saved value is read from them.
  ui::ComboSelectIndex(cmbHotkeys, 0);
  for (int i = 1; i <= 4; ++i) ui::SetCheckSilently(HotkeyBox(i), ui::CheckBox::kUnchecked);
  SaveMainSetting(kKeyPresentHotkey);
}

// The display text has two parts parted by a line break, and the formatting relies on that break
// being there. All of it is centred first, then the part from the break on is made bold and
// larger.
void MainWindow::ShowPresentHotkey() {
  try {
    const std::u16string text = PresentHotkeyDisplayText(hotkey_.Present());
    rtbPresentHotkey.SetText(text);
    rtbPresentHotkey.SetSelStart(0);
    rtbPresentHotkey.SetSelLength(static_cast<int>(text.size()));
    rtbPresentHotkey.SetSelAlignment(ui::TextAlign::Center);
    const auto lineBreak = text.find(u"\r\n");
    rtbPresentHotkey.SetSelStart(static_cast<int>(lineBreak));
    // With 20 characters and the break at 12, the selection starts at 12 and covers the remaining
    // 8.
    rtbPresentHotkey.SetSelLength(static_cast<int>(text.size() - lineBreak));
    ui::CharFormat bold;
    bold.bold = true;
    bold.fontSize = 16;
    rtbPresentHotkey.ApplySelFormat(bold);
    rtbPresentHotkey.SetSelLength(0);
  } catch (...) {
    ReportCurrentException(u"dt-sphd");
  }
}

// Saves only after a success, so a refused combination does not replace the stored one.
void MainWindow::cmdSetHotkey_Click() {
  if (RegisterTheHotkey()) SaveMainSetting(kKeyPresentHotkey);
}

void MainWindow::chbKplusHkeys_Click() {
  if (chbKplusHkeys.Tag() == ui::kIgnoreTag) return;
  // Rows from the base count on hold added keys. Unticking would remove the very key that is
  // selected, so the box is ticked again silently and nothing is saved.
  if (chbKplusHkeys.Value() != ui::CheckBox::kChecked && cmbHotkeys.ListIndex() >= kBaseHotkeyKeyCount) {
    UniMsgBox(kUntickAddedKeysMessage);
    ui::SetCheckSilently(chbKplusHkeys, ui::CheckBox::kChecked);
    return;
  }
  AddOrRemoveHotkeyKeys();
  SaveMainSetting(kKeyIncludeHotkeys);
}

// Passes on the row already in use, so pressing the hotkey does not move the choice to another
// LFK.
void MainWindow::OnGlobalHotkey() {
  // The LFK in use: typing on with it, or off when it is on.
  TheLfkChoice().ChooseByKey(TheLfkChoice().State().row);
}

// ---------------------------------------------------------------- end

void MainWindow::OnTerminate() { ports_.Terminated(); }

}  // namespace kovira::shell
