#pragma once
// MainWindow: the main window. Its load handler sets up the whole program in one
// fixed order: data folders, its own settings and the global hotkey, the routing
// of its messages to the typing side, the hidden forms that hold the program's
// data, the typing engine, and the rest of the window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/settings/setting_numbers.h"
#include "shared/data_folders.h"
#include "shell/hotkey.h"
#include "shell/main_settings.h"
#include "shell/shell_services.h"
#include "shell/typing_state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/picture.h"
#include "ui/timer.h"
#include "shell/main_timers.h"

namespace kovira::shell {

// Appends the ids of the processes named exeName (letter case ignored) from index 1
// on; keeps the list as it is when none matches or the snapshot fails. Errors: "Gen-FPIs".
void CollectProcessIds(std::u16string_view exeName);
// Rebuilds the list from a fresh snapshot; leaves it as it was on any failure.
void RefreshWordProcessIds();

// One hidden form that the main window's load brings up, in its place in the order.
// A slot with no loader keeps its place in the order (its form is loaded with
// another one, or its library plugs the loader in).
// The forms get their windows when first needed (shown, or asked for a handle),
// except a form whose slot asks for its window at load.
struct HiddenFormSlot {
  std::u16string name;
  std::function<void()> load;
  bool windowAtLoad = false;
};
// The option holders, ReverseTransliteratorWindow, WholeTextPad, ReverseLookupHolder,
// DualScreenPadConverter, FontFamiliesHolder, SettingsWindow, LfkManager,
// WordSuggestionsWindow, LfkFloater.
std::vector<HiddenFormSlot> StartupHiddenForms();

// The empty companion form loaded hidden at start-up.
class WordSuggestionsWindow : public ui::Form {
 public:
  WordSuggestionsWindow();
};

// What the main window asks of the program composed around it.
class MainWindowPorts {
 public:
  virtual ~MainWindowPorts() = default;
  // The numbered settings (GetPrefNumber).
  virtual int PrefNumber(int setting) const = 0;
  // The main window is gone: the program ends.
  virtual void Terminated() = 0;
};

class MainWindow : public ui::Form {
 public:
  static constexpr std::u16string_view kCaption =
      u"Kovira++ (nuvopelar) . Direct Tamil Typing (in a sole application even) . A potpourri of nifty Tools";
  static constexpr std::u16string_view kWindowClass = u"KoviraPPMainWindow";

  // The program makes its main window with its ports. One made on first use (a test
  // that needs only its controls) reads every setting as 0 and ends nothing.
  MainWindow();
  explicit MainWindow(MainWindowPorts& ports);

  // Public variables.
  std::u16string TyperFolder;
  bool ExitRequested = false;
  bool Exiting = false;
  std::int32_t CloseAnswer = 0;

  // The hidden forms in load order; replaced by tests.
  std::vector<HiddenFormSlot> hiddenForms = StartupHiddenForms();
  // Gives the hidden form of that name its loader (forms of the tool libraries).
  void PlugHiddenForm(std::u16string_view name, std::function<void()> load);
  bool HiddenFormLoaded(std::u16string_view name) const;
  const std::vector<std::u16string>& LoadedHiddenForms() const { return loadedHiddenForms_; }

  // The numbered settings, as the program reads them.
  int PrefNumber(int setting) const { return ports_.PrefNumber(setting); }

  // ---- the close button, the tray and the exit ----
  // The program's exit: every step runs even when one before it fails (each failure
  // is reported), so that no hook, hotkey or icon outlives the program.
  void RealExit();
  // Hides the window to the notification area, with the tray note when setting 7 asks.
  void HideToTray();

  // The global hotkey.
  void SetHotkey(std::u16string_view text);
  std::u16string GetHotkeyStr() const;
  const std::u16string& PresentHotkey() const { return hotkey_.Present(); }
  bool HotkeyRegistered() const { return hotkey_.Registered(); }
  void FillHotkeyCombo();
  void AddOrRemoveHotkeyKeys();
  // Validates and registers the controls' hotkey; true when the hotkey in force
  // changed (registered, or none wanted any more).
  bool RegisterTheHotkey();
  void ShowPresentHotkey();
  // WM_HOTKEY with id 1 arrived.
  void OnGlobalHotkey();

  // The settings file.
  std::u16string SettingsPath() const;
  void LoadMainSettings();
  void SaveMainSetting(std::u16string_view key);

  // ---- the main LFK grid and the starting LFK ----
  // Builds lfkGrid from the LFK manager's grid; rows follow the manager's row count.
  void SetUpGrid();
  void WidenColumnsToTexts();
  // At start-up: selects the stored row in the floater (typing stays off, unless
  // typing for all applications with "Instant Typing" ticked). After a change of
  // the LFK list: row 1 becomes the current LFK.
  void SetTheStartingRowForLFKs(int row, bool atStartUp);
  // "Settings - General.txt": the starting LFK row, the tab and the theme, by
  // position. A missing or non-number value leaves its output as it was.
  void LoadGeneralSettings(int& row, int& tab, int& theme) const;
  // Writes the LFK chosen last (the floater's current row), the tab and the theme.
  void SaveGeneralSettings();
  std::u16string GeneralSettingsPath() const;
  void lfkGrid_CellClick(int row, int col, int button);
  void lfkGrid_MouseMove();
  // The address the HELP column opens.
  static std::u16string LfkHelpPageUrl();
  static constexpr int kHelpColumn = 11;
  bool FirstActivationDone() const { return firstActivationDone_; }

  // ---- controls ----
  ui::MenuItem mnuTools{*this, u"mnuTools", u"&Tools"};
  std::vector<std::unique_ptr<ui::MenuItem>> mniTools;  // index 1..15 at [0..14]
  ui::MenuItem mnuHelp{*this, u"mnuHelp", u"&Help"};
  ui::MenuItem mniHelpHome{*this, u"mniHelp", u"Kovira++ Home Page", &mnuHelp, 1};
  ui::MenuItem mniHelpLicense{*this, u"mniHelp", u"License", &mnuHelp, 2};
  ui::MenuItem mniHelpSeparator{*this, u"mniHelp", u"-", &mnuHelp, 3};
  ui::MenuItem mniHelpTechnical{*this, u"mniHelp", u"Technical", &mnuHelp, 4};
  ui::MenuItem mniTech1{*this, u"mniTech", u"Win1252 Table", &mniHelpTechnical, 1};
  ui::MenuItem mniHelpAbout{*this, u"mniHelp", u"&About Kovira", &mnuHelp, 5};
  ui::MenuItem StartStopGlobalTyping{*this, u"StartStopGlobalTyping", u"'Start' Global Typing"};
  ui::MenuItem mnuVerDate{*this, u"mnuVerDate", u"[Nov 2023]"};

  ui::TabStrip mainTabs{*this, u"Mirlan1"};
  // One page per tab, by tab index; the panels picForTabs(0..6) are seven of them.
  std::vector<std::unique_ptr<ui::Frame>> tabPages;
  std::vector<ui::Frame*> picForTabs;  // 0..6
  // The hotkey and the typing options, below the tab pages.
  ui::Frame fraHotkey{*this, u"fraHotkey", u"Hotkey"};
  ui::Frame fraTypingOptions{*this, u"fraTypingOptions", u"Typing Options"};
  ui::Label lblwNuvopelar1{*this, u"lblwNuvopelar", {}, 1};
  ui::Label lblwNuvopelar2{*this, u"lblwNuvopelar", {}, 2};
  // The pictures at the top of the LFKs page: the typing pictures open the program's
  // typing page, the help picture its home page, the animated logo the motto page.
  // mottoTimer shows imgDirectTyper(1) with the version, the logo and the motto
  // picture picHide with the motto.
  ui::Picture imgDirectTyper0{*this, u"imgDirectTyper", 0};
  ui::Picture imgDirectTyper1{*this, u"imgDirectTyper", 1};
  ui::Picture picKovira{*this, u"picKovira"};
  ui::Picture picHide{*this, u"picHide"};
  ui::Picture imgHelp{*this, u"imgHelp"};
  ui::Label labwTopTool{*this, u"labwTopTool"};
  ui::ComboBox cmbTopTools{*this, u"cmbTopTools"};
  ui::CommandButton cmdTopTool{*this, u"cmdTopTool", u"Top Tool"};
  ui::ComboBox cmbThemes{*this, u"cmbThemes"};
  // The LFK list, a copy of the LFK manager's grid in the floater's layout.
  ui::Grid lfkGrid{*this, u"flx1", 2, 12};

  // Hotkey page.
  ui::CheckBox chbHotkey1{*this, u"chbHotkey", u"Ctrl", 1};
  ui::CheckBox chbHotkey2{*this, u"chbHotkey", u"Alt", 2};
  ui::CheckBox chbHotkey3{*this, u"chbHotkey", u"Shift", 3};
  ui::CheckBox chbHotkey4{*this, u"chbHotkey", u"Win", 4};
  ui::ComboBox cmbHotkeys{*this, u"cmbHotkeys"};
  ui::CheckBox chbKplusHkeys{*this, u"chbKplusHkeys", u"Include the keys F1 to F12, 0-9 too"};
  ui::CommandButton cmdSetHotkey{*this, u"cmdSetHotkey", u"Set/Change the hotkey"};
  ui::RichTextBox rtbPresentHotkey{*this, u"rtbPresentHotkey"};

  // Options page.
  ui::OptionGroup hookingTypeGroup;
  ui::OptionButton optHookingType1{*this, u"optHookingType", hookingTypeGroup,
                                   u"Enable typing in that application alone", 1};
  ui::OptionButton optHookingType2{*this, u"optHookingType", hookingTypeGroup, u"Enable typing in all the applications",
                                   2};
  ui::CheckBox chbInstantTyping{*this, u"chbInstantTyping",
                                u"As soon as Kovira++ is started, enable Indic typing, in all the applications, "
                                u"automatically. That is to say, even without pressing any hotkey"};
  ui::CheckBox chbEasy{*this, u"chbEasy", u"Super-Fast, Easy editing in MS-Word"};
  ui::CheckBox chbSmart{*this, u"chbSmart", u"Smart Editing ON"};
  ui::CheckBox chbCopyPaste{*this, u"chbCopyPaste",
                            u"Enable correct editing for 'copy pasted' external Tamil texts also"};
  ui::CheckBox chbwExtMaps1{*this, u"chbwExtMaps", u"Use extended mappings (Lx, rx, nx, etc.)", 1};
  ui::CheckBox chbwExtMaps2{*this, u"chbwExtMaps", u"Use alternate mappings", 2};

  ui::CheckBox& HotkeyBox(int index);              // 1..4
  ui::CheckBox& ExtMapsBox(int index);             // 1..2
  ui::OptionButton& HookingTypeOption(int index);  // 1..2
  ui::MenuItem& ToolsItem(int index);              // 1..15

  // ---- timers, tools, tabs, hints, links and menus (main_timers.cpp, main_tools.cpp, main_tabs.cpp) ----
  ui::Timer watchTimer{*this, u"watchTimer", 0, true};  // interval set once typing is initialised
  ui::Timer mottoTimer{*this, u"mottoTimer", 10000, true};
  CaretAndFocusWatch caretAndFocusWatch;
  ui::CommandButton cmdLfkSettings{*this, u"cmdLfkSettings", u"Reorder the above LKFs"};
  ui::LinkLabel labwLfksShifter{*this, u"labwLfksShifter", u"Show LFKs Floater"};
  ui::MenuItem mnuSettings{*this, u"mnuSettings", u"&Settings"};
  ui::MenuItem mnuMaps{*this, u"mnuMaps", u"&Mappings"};
  ui::MenuItem mniMaps1{*this, u"mniMaps", u"ALL the LFKs' Key Mappings", &mnuMaps, 1};
  ui::MenuItem mniMaps2{*this, u"mniMaps", u"List of ALL the XML files", &mnuMaps, 2};
  std::vector<std::unique_ptr<ui::LinkLabel>> labwForTabs;         // index 1..22 at [0..21]
  std::vector<std::unique_ptr<ui::RichTextBox>> rtbEditorHelpEtc;  // index 1..3 at [0..2]
  ui::RichTextBox rtbAltMaps{*this, u"rtbAltMaps"};
  ui::RichTextBox rtbSmart{*this, u"rtbSmart"};

  // Opens the tool of a Tools-menu index (also from the tray menu).
  void mniTools_Click(int index);
  // "f": the fixed top tool of setting 1; "s": the tool selected in the combo.
  void OpenStartupTool(std::u16string_view kind);
  void SetAltMapsHint();
  void SetSmartEditingHint();
  void watchTimer_Timer();
  void mottoTimer_Timer();
  ui::LinkLabel& TabLink(int index);    // 1..22
  ui::RichTextBox& HelpBox(int index);  // 1..3
  std::u16string CurrentTabCaption() const;
  // Chooses the tab of that caption (the user's click); false when none has it.
  bool SelectTab(std::u16string_view caption);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;
  void OnTerminate() override;

 private:
  void BuildControls();
  void ConnectHandlers();
  void LoadSteps();
  void SetUpDataFolders();
  void FillTopToolsCombo();
  void RegisterHotkeyAtStartup();
  void LoadHiddenForms();
  void SetMottoLabels();  // the Tamil mottos
  void SetVersionMenuCaption();
  void ShowTopToolLabel();
  void SetUpTabs();
  void SetUpTabLabels();
  void FillThemes(int theme, int tab);
  void ApplyMainGridColumnSettings();
  void ConnectLfkListChanges();
  void FirstActivation();
  void ShowFocusedModeGridMessage();
  void ApplyMainSetting(std::u16string_view key, std::u16string_view value);
  std::u16string MainSettingValue(std::u16string_view key) const;
  void ObserveLfkChoice();

  void chbEasy_Click();
  void chbInstantTyping_Click();
  void chbwExtMaps_Click(int index);
  void chbKplusHkeys_Click();
  void cmdSetHotkey_Click();
  void optHookingType_Click(int index);
  void mainTabs_Click();
  // timers, tools, tabs
  void BuildToolsAndTabs();
  void BuildPictures();
  void ConnectToolsAndTabs();
  // The version phase of mottoTimer shows the typing picture, the motto phase the logo.
  void ShowMottoPictures(bool motto);
  void CloseOtherFormsForTool();
  void cmbTopTools_Click();
  void cmdTopTool_Click();
  void ShowTopToolTip(int index);
  void TabChosen();
  void labwForTabs_Click(int index);
  void HelpMenuClick(int index);
  void StartStopGlobalTyping_Click();
  int editorLoads_ = 0;

  MainWindowPorts& ports_;
  GlobalHotkey hotkey_{[this] { return Handle(); }};
  bool loadRunning_ = false;
  MainSettingsFile settingsFile_{[this] { return TyperFolder.empty() ? AppDataFolder() : TyperFolder; }};
  // The stored hotkey that another program held at start-up (kept in the settings).
  std::u16string hotkeyHeldAtStartup_;
  std::vector<std::u16string> loadedHiddenForms_;
  int gridBuilds_ = 0;
  int startingRow_ = 0;  // the row "Settings - General.txt" gave at start-up
  bool firstActivationDone_ = false;
  bool listChangesConnected_ = false;
  LfkChoice::Subscription choiceShown_;
};

}  // namespace kovira::shell
