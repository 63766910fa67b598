// The main window's Tools menu and top tool, its tab pages with their installed
// help texts, its links (only web addresses are opened) and its menus.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shared/data_folders.h"
#include "shared/rich_text.h"
#include "shared/site.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/tools/tool_catalogue.h"
#include "shared/utf.h"
#include "tray_fakes.h"
#include "shell/main_tabs.h"
#include "shell/main_window.h"
#include "main_window_ports_fake.h"
#include "shell/shell_services.h"
#include "ui/controls.h"

namespace kovira::shell {
namespace {

// The trailing backslash matters: paths are made by plain concatenation, here and in SetUp, with
// no separator added. The folder has to lie under the program folder that SetUp passes to
// SetProgramFolder.
const std::u16string kDataRoot = u"C:\\Kovira\\Kuvo\\";
const std::u16string kSettings = kDataRoot + u"Verur Erirer Ivori\\Settings.txt";

// Reads from the real disk under KOVIRA_DATA_DIR, not from the in-memory file system, so the tests
// see the texts as they are installed. A file that can't be opened gives an empty vector and no
// error; a wrong name shows up later, as an empty help text.
std::vector<std::uint8_t> InstalledFile(const std::string& relative) {
  std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/" + relative, std::ios::binary);
  // The two iterators select the vector's range constructor, since they can't convert to bytes for
  // an initializer list. Binary mode keeps the line ends and the bytes of the text encodings as
  // they are on disk.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Some other tool window, for the closing rules.
class OtherWindow : public ui::Form {
 public:
  // A form of a type the main window's code doesn't know, so the closing rules must work on it as
  // on an arbitrary open window.
  OtherWindow() : Form(u"kvOther", u"Other") {}
};

// Gives each test a main window over fakes. A test changes prefs or registers openers, acts on the
// window through Main(), then reads the results from shell, boxes, log or the settings file in
// files. Forms, typing state and tool catalogues are reached through global accessors, so SetUp
// and TearDown have to bring them back to a known state.
class ToolsTabsTest : public ::testing::Test {
 protected:
  // The window is made last, once the program folder, files and ports are in place. The fakes
  // themselves are already installed by then, because the ScopedService members are constructed
  // before SetUp runs.
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Kovira");
    Typing() = TypingState{};
    typing.log = &log;
    // No tool is there until a test registers it (a program composed before may have).
    for (int i = 1; i <= tools::kToolCount; ++i) {
      // Both catalogues are cleared: the Technical menu is tested as well, and its test expects
      // the notice for a tool that has no window.
      tools::Tools().Unregister(i);
      tools::TechnicalTools().Unregister(i);
    }
    for (const char* f :
         {"Verur Erirer Ivori/infs/info1.rtf", "Verur Erirer Ivori/infs/Tools.rtf",
          "Verur Erirer Ivori/tips/Hotkeys.rtf", "Verur Erirer Ivori/infs/tab-InTamil.txt", "License/License.txt"}) {
      std::u16string path = kDataRoot;
      // Turns the relative path into a Windows one, character by character: "License/License.txt"
      // is stored as "C:\Kovira\Kuvo\License\License.txt", the path the licence menu test expects.
      // Widening a char this way is right for ASCII names only.
      for (const char* c = f; *c; ++c) path += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
      files.Put(path, InstalledFile(f));
    }
    // A title line comes first, then each key line with its value on the line below. The menu test
    // relies on this layout when it looks for "TopTool Selected" followed by 9.
    files.Put(kSettings, EncodeTextBytes(u"Settings\r\n`````TopTool Selected\r\n1\r\n`````TopTool Fixed\r\n0\r\n",
                                         TextEncoding::kUtf16Le));
    // The map is read at the moment of the call, so a test may change a preference after the
    // window is made. Indexing a std::map adds a missing entry as 0, so a setting the test never
    // names reads as 0.
    mainPorts.prefNumber = [this](int setting) { return prefs[setting]; };
    ui::FormRuntime::Get().Make<MainWindow>(mainPorts);
  }
  void TearDown() override {
    ui::FormRuntime::Get().Reset();
    // The openers capture local variables of the test body by reference. Left registered, they
    // would refer to dead variables as soon as another test opened the same tool.
    for (int i = 1; i <= tools::kToolCount; ++i) tools::Tools().Unregister(i);
  }

  // Every form dropped; the main window made again with the test's ports.
  void ResetForms() {
    // References to forms obtained before this call are no longer usable; a test must call Main()
    // again afterwards.
    ui::FormRuntime::Get().Reset();
    ui::FormRuntime::Get().Make<MainWindow>(mainPorts);
  }

  MainWindow& Main() {
    MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
    // The count guards against adding the captions twice, as tests may call Main() repeatedly. A
    // window made by ResetForms brings its own list, so the check is made on each call and not
    // once per test. The order of kToolMenu makes list index n stand for tool n + 1.
    if (main.cmbTopTools.ListCount() == 0) {
      for (const auto& t : tools::kToolMenu) main.cmbTopTools.AddItem(std::u16string(t.caption));
    }
    return main;
  }

  std::vector<std::u16string> Opened() const {
    std::vector<std::u16string> targets;
    // Targets keep the order of the calls, so comparing the whole vector also checks the order of
    // opening and that nothing else was opened.
    for (const auto& c : shell.calls) targets.push_back(c.target);
    return targets;
  }

  // Setting number to value, read by mainPorts.prefNumber.
  std::map<int, int> prefs;
  kovira::testing::FakeMainWindowPorts mainPorts;
  kovira::testing::MemoryFileSystem files;
  // Each ScopedService is declared after the fake it refers to. Members are destroyed in reverse
  // order, so the service is withdrawn while its fake still exists; keep the pairs in this order.
  ScopedService<FileSystem> useFiles{files};
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  kovira::testing::FakeShell shell;
  ScopedService<ShellService> useShell{shell};
  // Declared before typing, which holds a pointer to it from SetUp on, so the log outlives its
  // writer.
  std::vector<std::u16string> log;
  shell::testing::RecordingTyping typing;
  ScopedService<TypingHost> useTyping{typing};
};

// ---------------------------------------------------------------- the registry

TEST(ToolCatalogue, EveryMenuIndexHasOneWindowOrIsASeparator) {
  // A catalogue of its own, apart from the global ones, so nothing has to be unregistered
  // afterwards.
  tools::ToolCatalogue registry;
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  int opened = 0;
  registry.Register(9, [&] { ++opened; });
  registry.Register(3, [&] { ++opened; });  // a separator takes no window
  // Runs from 0 to one past the last number, so both ends outside the menu are tried along with
  // each real entry. Neither may call an opener or show a notice.
  for (int i = 0; i <= tools::kToolCount + 1; ++i) registry.Open(i);
  // Just the opener of tool 9 ran. The one offered for entry 3 was not kept, which Available(3)
  // confirms.
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(registry.Available(3));
  // Twelve tools without a window said so, each by its own name; separators and
  // indexes outside the menu said nothing.
  ASSERT_EQ(boxes.shown.size(), 11u);
  EXPECT_EQ(boxes.shown[0].prompt, u"The tool 'Tamil Fonts Converter' is not part of this build of Kovira++ yet.");
  // Notices come in menu order and entry 3 shows none, so the third notice, shown[2], belongs to
  // entry 4.
  EXPECT_EQ(boxes.shown[2].prompt, u"The tool 'Diz Izozoravuruzid' is not part of this build of Kovira++ yet.");
}

TEST(ToolCatalogue, SeparatorsAreTheDashEntries) {
  for (int i = 1; i <= tools::kToolCount; ++i) {
    // Tool numbers start at 1 and the table at 0, hence the i - 1.
    EXPECT_EQ(tools::IsToolSeparator(i), tools::kToolMenu[i - 1].caption == u"-") << i;
  }
  // Number 0 would look one place before the start of the table, so the function has to answer
  // false without a lookup.
  EXPECT_FALSE(tools::IsToolSeparator(0));
  EXPECT_FALSE(tools::IsToolSeparator(16));
}

// ---------------------------------------------------------------- the Tools menu

TEST_F(ToolsTabsTest, ChoosingAToolMovesTheComboAndTheTopToolTip) {
  MainWindow& main = Main();
  int opened = 0;
  tools::Tools().Register(9, [&] { ++opened; });
  // One click has four effects: the opener runs, the number is stored in the settings file, the
  // combo moves and the button's tip changes. The file holds the menu number 9, while the combo,
  // counting from 0, stands at 8.
  main.ToolsItem(9).Click();
  EXPECT_EQ(opened, 1);
  EXPECT_NE(DecodeTextBytes(*files.Get(kSettings)).text.find(u"TopTool Selected\r\n9\r\n"), std::u16string::npos);
  EXPECT_EQ(main.cmbTopTools.ListIndex(), 8);
  EXPECT_EQ(main.cmdTopTool.ToolTipText(), u"Fonts Viewer");
  // Tool 1 has no opener, so choosing it shows a notice. The combo and the tip follow the choice
  // all the same: they don't depend on the tool having opened.
  main.ToolsItem(1).Click();
  EXPECT_EQ(main.cmbTopTools.ListIndex(), 0);
  EXPECT_EQ(main.cmdTopTool.ToolTipText(), u"Tamil Fonts Converter");
  ASSERT_EQ(boxes.shown.size(), 1u) << Utf16ToUtf8(boxes.shown.back().prompt);
  EXPECT_NE(boxes.shown[0].prompt.find(u"Tamil Fonts Converter"), std::u16string::npos);
}

TEST_F(ToolsTabsTest, AFixedTopToolKeepsTheButtonOnIt) {
  MainWindow& main = Main();
  // A value other than 0 is the number of the fixed tool. It may be set after the window exists
  // because the port looks it up when asked.
  prefs[settings::kSettingTopToolFixed] = 9;
  int viewer = 0;
  tools::Tools().Register(9, [&] { ++viewer; });
  main.mniTools_Click(1);
  EXPECT_EQ(main.cmdTopTool.ToolTipText(), u"Fonts Viewer");
  EXPECT_EQ(main.cmbTopTools.ListIndex(), 0) << "the combo still follows the tool last opened";
  EXPECT_EQ(main.cmdTopTool.Caption(), u"Top Tool") << "the button names its role; the tip names the tool";
  // Tool 1 was chosen last, yet the click must run the opener of tool 9: the button goes by the
  // fixed tool and not by the combo.
  main.cmdTopTool.Click();
  EXPECT_EQ(viewer, 1);
}

TEST_F(ToolsTabsTest, ASeparatorInTheComboOpensTheNextTool) {
  MainWindow& main = Main();
  int pads = 0;
  tools::Tools().Register(4, [&] { ++pads; });
  // List index 2 is menu entry 3, a separator. The choice moves on to entry 4, so its opener runs
  // once and the combo ends at index 3.
  main.cmbTopTools.UserSelect(2);  // "-"
  EXPECT_EQ(pads, 1);
  EXPECT_EQ(main.cmbTopTools.ListIndex(), 3);
  // The label carries a trailing space that the notice for the same tool leaves out, so the
  // comparison has to include it.
  EXPECT_EQ(main.labwTopTool.Caption(), u"Diz Izozoravuruzid ");
}

TEST_F(ToolsTabsTest, StartupToolFollowsItsKind) {
  MainWindow& main = Main();
  std::vector<int> opened;
  // The number is captured by value because the loop variable is gone when the opener runs; the
  // vector is captured by reference to collect the order.
  for (int i : {5, 9, 15}) tools::Tools().Register(i, [&opened, i] { opened.push_back(i); });
  main.OpenStartupTool(u"f");  // setting 1 is 0: nothing
  prefs[settings::kSettingTopToolFixed] = 9;
  main.OpenStartupTool(u"f");
  // A selection by the user would open tool 15 on its own, as the separator test shows, and the
  // list below would then hold 15 twice. Setting the index silently leaves the opening to
  // OpenStartupTool.
  main.cmbTopTools.SelectSilently(14);
  main.OpenStartupTool(u"s");
  // "f" takes the fixed tool, 9, and "s" the combo's choice, index 14 and so tool 15. A kind that
  // is neither opens nothing, so the expected list ends at two entries.
  main.OpenStartupTool(u"x");
  EXPECT_EQ(opened, (std::vector<int>{9, 15}));
}

TEST_F(ToolsTabsTest, SettingFourClosesTheOtherWindowsFirst) {
  struct Case {
    int setting;
    bool otherStays;
    bool mainStays;
  };
  // 0 leaves both windows alone, 1 unloads the other window, and 2 also hides the main window. In
  // the last case the main window is hidden but must stay loaded, which is why Visible and Loaded
  // are checked apart.
  for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}}) {
    SCOPED_TRACE(c.setting);
    MainWindow& main = Main();
    main.Show();
    OtherWindow& other = ui::FormRuntime::Get().Instance<OtherWindow>();
    other.Show();
    prefs[settings::kSettingToolOpening] = c.setting;
    // The opener does nothing: with a tool registered, no notice comes into play and the windows'
    // state is due to the setting alone.
    tools::Tools().Register(15, [] {});
    main.mniTools_Click(15);
    EXPECT_EQ(other.Loaded(), c.otherStays);
    EXPECT_EQ(main.Visible(), c.mainStays);
    EXPECT_TRUE(main.Loaded());
    // The next case needs both windows open again. The references main and other end here, so they
    // are fetched anew inside the loop.
    ResetForms();
  }
}

// ---------------------------------------------------------------- tabs and their help texts

TEST_F(ToolsTabsTest, EachHelpTabShowsItsInstalledText) {
  MainWindow& main = Main();
  ASSERT_TRUE(main.SelectTab(u"Tools"));
  // The Tools page tells the program as it is: every tool of the menu by its caption,
  // and the tools that work on the word processor's document through its automation.
  const std::u16string& toolsHelp = main.HelpBox(2).Text();
  for (const tools::ToolEntry& tool : tools::kToolMenu) {
    if (tool.IsSeparator()) continue;
    // Looks for the whole list mark, such as "- Fonts Viewer: ", so a caption that merely occurs
    // inside a sentence doesn't pass. Captions are trimmed first because some end in a space.
    EXPECT_NE(toolsHelp.find(u"- " + TrimSpaces(tool.caption) + u": "), std::u16string::npos)
        << Utf16ToUtf8(tool.caption);
  }
  EXPECT_NE(toolsHelp.find(u"Every tool of the Tools menu is part of this build of Kovira++"), std::u16string::npos);
  EXPECT_NE(toolsHelp.find(u"Convert and the colorizer's Colour work on the document open in the word processor "
                           u"(Microsoft Word), through its automation"),
            std::u16string::npos);
  // Phrases that would contradict the sentence above must not occur anywhere in the page.
  EXPECT_EQ(toolsHelp.find(u"not available"), std::u16string::npos);
  EXPECT_EQ(toolsHelp.find(u"not included"), std::u16string::npos);
  EXPECT_EQ(main.HelpBox(2).LeftMargin(), 150);

  ASSERT_TRUE(main.SelectTab(u"Help"));
  const std::u16string& help = main.HelpBox(3).Text();
  const int caret = main.HelpBox(3).SelStart();
  // Guards the subtraction in the next check: with a caret below 13 the result would wrap to a
  // huge unsigned position and substr would throw.
  ASSERT_GT(caret, 13);
  // "towards it." has 11 characters and the line end 2, which gives the 13 taken from just before
  // the caret.
  EXPECT_EQ(help.substr(static_cast<std::size_t>(caret) - 13, 13), u"towards it.\r\n")
      << "the caret starts on the line after the introduction";

  ASSERT_TRUE(main.SelectTab(u"Editor"));
  EXPECT_NE(main.HelpBox(1).Text().find(u"Unicode editor"), std::u16string::npos);
  // The Editor page puts the caret behind the last character, unlike the Help page, so the user
  // can type on at the end.
  EXPECT_EQ(main.HelpBox(1).SelStart(), static_cast<int>(main.HelpBox(1).Text().size()));
}

TEST_F(ToolsTabsTest, TheEditorKeepsTheUsersTextOnTheSecondVisit) {
  MainWindow& main = Main();
  main.SelectTab(u"Editor");
  // The first visit has filled the box, so this replaces the installed text. The second visit must
  // not load the file again over it.
  main.HelpBox(1).UserEdited(u"my own notes");
  main.SelectTab(u"LFKs");
  main.SelectTab(u"Editor");
  EXPECT_EQ(main.HelpBox(1).Text(), u"my own notes");
}

TEST_F(ToolsTabsTest, TheTamilTabShowsItsText) {
  MainWindow& main = Main();
  // SelectTab finds a page by its caption, so the last tab is given the Tamil one before it is
  // selected.
  main.mainTabs.SetTabCaption(main.mainTabs.TabCount() - 1, std::u16string(kTamilTabCaption));
  main.SelectTab(kTamilTabCaption);
  // "Kovira++ " is 9 characters with its space. The Tamil word checked next shows that the text
  // arrives as Unicode letters.
  EXPECT_EQ(main.TabLink(22).Caption().substr(0, 9), u"Kovira++ ");
  EXPECT_NE(main.TabLink(22).Caption().find(u"\u0BA8\u0BA9\u0BCD\u0BB1\u0BBF"), std::u16string::npos);
}

TEST_F(ToolsTabsTest, AMissingHelpFileLeavesTheBoxAsItWas) {
  // Empties the whole in-memory disk after SetUp has filled it. Reading the help file then fails,
  // and the failure must not blank the box.
  files.files.clear();
  MainWindow& main = Main();
  main.HelpBox(2).SetText(u"before");
  main.SelectTab(u"Tools");
  EXPECT_EQ(main.HelpBox(2).Text(), u"before");
}

// ---------------------------------------------------------------- links and menus

TEST_F(ToolsTabsTest, LinkLabelsOpenTheirPagesInOrder) {
  MainWindow& main = Main();
  main.TabLink(12).UserClick();
  const auto pages = TabLinkPages(12);
  ASSERT_EQ(pages.size(), 3u);
  // TabLinkPages gives the pages in the order they are to be opened, so the click has to follow
  // that list from first to last.
  EXPECT_EQ(Opened(), pages);
  EXPECT_NE(pages[0].find(u"demos-2"), std::u16string::npos) << "second, third, then first";
  for (int i = 1; i <= 22; ++i) {
    // Holds for link numbers 1 to 22. The numbers just outside, 0 and 23, give an empty list
    // rather than an error.
    for (const auto& page : TabLinkPages(i)) EXPECT_TRUE(IsWebAddress(page)) << i;
  }
  EXPECT_TRUE(TabLinkPages(0).empty());
  EXPECT_TRUE(TabLinkPages(23).empty());
}

// Each picture of the LFKs page opens its page, as the help menu's home page item does
// for the help picture; the motto logo opens the page the motto labels open.
TEST_F(ToolsTabsTest, PicturesOpenTheirPages) {
  MainWindow& main = Main();
  main.mniHelpHome.Click();
  main.lblwNuvopelar1.UserClick();
  // A copy, so it survives the clearing of shell.calls. Entry 0 is the page of the help menu and
  // entry 1 that of the motto label; the pictures are compared with these and not with addresses
  // written out here.
  const auto menuAndLabel = Opened();
  ASSERT_EQ(menuAndLabel.size(), 2u);
  shell.calls.clear();
  struct Case {
    // A reference, since the case must act on the window's own picture.
    ui::Picture& picture;
    std::u16string page;
  };
  const std::u16string typingPage = MakerPageUrl(kTypingPagePath);
  for (const Case& c : {Case{main.imgDirectTyper0, typingPage}, Case{main.imgDirectTyper1, typingPage},
                        Case{main.imgHelp, menuAndLabel[0]}, Case{main.picKovira, menuAndLabel[1]}}) {
    shell.calls.clear();
    EXPECT_TRUE(c.picture.Clickable()) << Utf16ToUtf8(c.picture.Name());
    c.picture.UserClick();
    EXPECT_EQ(Opened(), std::vector<std::u16string>{c.page}) << Utf16ToUtf8(c.picture.Name());
  }
  EXPECT_FALSE(main.picHide.Clickable()) << "the motto picture only shows the motto";
}

// The version phase shows the typing picture; the motto phase the logo, animated only
// while its page is shown, and the motto picture.
TEST_F(ToolsTabsTest, TheMottoTimerSwapsThePicturesWithTheTexts) {
  MainWindow& main = Main();
  // Gives the menu a caption starting with "V" once trimmed, which is how the last part of the
  // test recognises the version phase.
  main.mnuVerDate.SetCaption(u"    V 1.2.3  Nov 2023");
  main.Show();
  // Captures the window and reads the three pictures at each call, in the order typing picture,
  // logo, motto picture, so one comparison covers the whole state after a tick.
  auto shown = [&main] {
    return std::vector<bool>{main.imgDirectTyper1.ShownNow(), main.picKovira.ShownNow(), main.picHide.ShownNow()};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  main.mottoTimer.Tick();
  EXPECT_EQ(TrimSpaces(main.mnuVerDate.Caption()), u"Pond is Light");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
  ASSERT_TRUE(main.picKovira.Animated());
  main.picKovira.AdvanceFrame();
  EXPECT_EQ(main.picKovira.FrameIndex(), 1);
  main.SelectTab(u"Help");  // the LFKs page goes: the logo stands still
  main.picKovira.AdvanceFrame();
  EXPECT_EQ(main.picKovira.FrameIndex(), 1);
  // The LFKs page is brought back before the second tick, because the checks that follow expect
  // its pictures on the screen.
  main.SelectTab(u"LFKs");
  main.mottoTimer.Tick();
  EXPECT_EQ(TrimSpaces(main.mnuVerDate.Caption()).substr(0, 1), u"V");
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(main.imgDirectTyper0.ShownNow()) << "the keyboard picture stays";
  EXPECT_TRUE(main.imgHelp.ShownNow());
}

TEST(RichTextLinks, OnlyWebAddressesAreOpened) {
  kovira::testing::FakeShell shell;
  ScopedService<ShellService> use(shell);
  struct Case {
    std::u16string text;
    int start, end;
    std::u16string opened;  // empty: nothing opened
  };
  const std::u16string page = u"see https://www.kovira.example/help now";
  const Case cases[] = {
      {page, 4, 35, u"https://www.kovira.example/help"},
      // The box reported the link 8 characters after its scheme: the full address is taken.
      {page, 12, 43, u"https://www.kovira.example/help"},
      {u"open file:///C:/Windows/system32/calc.exe", 5, 42, u""},
      {u"run javascript:alert(1) here", 4, 23, u""},
      {u"short", 3, 40, u""},
  };
  for (const Case& c : cases) {
    shell.calls.clear();
    OpenRichTextLink(c.text, c.start, c.end);
    if (c.opened.empty()) {
      EXPECT_TRUE(shell.calls.empty()) << Utf16ToUtf8(c.text);
    } else {
      ASSERT_EQ(shell.calls.size(), 1u) << Utf16ToUtf8(c.text);
      // Compares the front of the target, over the length of the expected address.
      EXPECT_EQ(shell.calls[0].target.substr(0, c.opened.size()), c.opened);
    }
  }
}

TEST_F(ToolsTabsTest, HelpMenusOpenTheHomePageAndTheLicence) {
  MainWindow& main = Main();
  main.mniHelpHome.Click();
  main.mniHelpLicense.Click();
  const auto opened = Opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(IsWebAddress(opened[0]));
  // The licence is a file of the installation and not a web address, yet the menu item hands it to
  // the same shell service.
  EXPECT_EQ(opened[1], u"C:\\Kovira\\Kuvo\\License\\License.txt");
  // No technical tool is registered after SetUp, so the item shows the notice instead of a window.
  main.mniTech1.Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"not part of this build"), std::u16string::npos);
}

TEST_F(ToolsTabsTest, StartStopGlobalTypingTogglesTypingWithTheLfkInUse) {
  MainWindow& main = Main();
  typing.Choice().SetMode(kTypingInAllApplications);
  // Both the mode and the LFK are set before the first click, as starting needs to know where to
  // type and with what. The exact log comparison also shows that these two calls switch nothing
  // on.
  typing.UseLfk(u"Tamil-Unicode-PhoneticTransliteration");
  main.StartStopGlobalTyping.Click();
  EXPECT_EQ(log, std::vector<std::u16string>{u"typing on"});
  EXPECT_EQ(main.StartStopGlobalTyping.Caption(), u"'Stop' Global Typing");
  main.StartStopGlobalTyping.Click();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"typing on", u"typing off"}));
}

// The font and size a character of a rich text box ends with: the last run over it
// that sets each (nothing when no run sets it).
struct ShownFormat {
  std::optional<std::u16string> font;
  std::optional<double> size;
  // An empty member equals only another empty one, so a case that expects {} fails as soon as a
  // run sets a font or a size there.
  bool operator==(const ShownFormat&) const = default;
};
ShownFormat FormatAt(const ui::RichTextBox& box, int position) {
  ShownFormat shown;
  for (const ui::FormatRun& run : box.Runs()) {
    // A run covers its start but not its end: start 3 and length 2 cover positions 3 and 4. Later
    // runs overwrite earlier ones, font and size separately, so a run that sets just the font
    // leaves the size of an earlier run in force.
    if (position < run.start || position >= run.start + run.length) continue;
    if (run.format.fontName) shown.font = run.format.fontName;
    if (run.format.fontSize) shown.size = run.format.fontSize;
  }
  return shown;
}

// The two hints beside the mapping options: their texts, and the Tamil letters in
// them shown in a font that has them, by the Tamil font the box would choose and by
// whether "Nirmala UI" is installed.
struct HintCase {
  const char* what;
  std::u16string boxFont;  // the font the rich text box chooses for Tamil
  bool nirmalaInstalled;
  ShownFormat tamil;  // each Tamil letter of the hints
  ShownFormat latin;  // the rest
};

// What the main window shows by name: captions of its controls and menu items, its
// tabs and its frames, and the items of its lists.
struct ShownNames {
  std::set<std::u16string> any, tabs, frames;
};
ShownNames NamesShownBy(MainWindow& main) {
  ShownNames names;
  const auto add = [&](std::u16string caption) {
    // The mark for the access key is removed, as the help pages write names without it: "&Tools"
    // is stored as "Tools".
    std::erase(caption, u'&');
    names.any.insert(std::move(caption));
  };
  for (ui::Control* c : main.Controls()) {
    if (auto* label = dynamic_cast<ui::Label*>(c)) add(label->Caption());
    if (auto* button = dynamic_cast<ui::CommandButton*>(c)) add(button->Caption());
    if (auto* box = dynamic_cast<ui::CheckBox*>(c)) add(box->Caption());
    if (auto* option = dynamic_cast<ui::OptionButton*>(c)) add(option->Caption());
    if (auto* item = dynamic_cast<ui::MenuItem*>(c)) add(item->Caption());
    if (auto* frame = dynamic_cast<ui::Frame*>(c)) names.frames.insert(frame->Caption());
    // List items count as names too, so a help page may quote a key of the hotkey list or a tool
    // of the combo.
    if (auto* list = dynamic_cast<ui::ItemListControl*>(c)) {
      for (int i = 0; i < list->ListCount(); ++i) add(list->List(i));
    }
  }
  // Tabs and frames are kept in sets of their own, so that "Editor tab" isn't satisfied by a
  // button called Editor. Visibility is not looked at here.
  for (int i = 0; i < main.mainTabs.TabCount(); ++i) names.tabs.insert(main.mainTabs.Tab(i).caption);
  return names;
}

// The help pages of the main window's tabs name its buttons, boxes and menu items in
// quotes, and its tabs and frames as "NAME tab" and "NAME frame": each is there.
TEST_F(ToolsTabsTest, EveryControlTheHelpPagesNameIsOnTheMainWindow) {
  MainWindow& main = Main();
  // Has to come before the names are collected, since the list's items are copied at that moment.
  main.FillHotkeyCombo();
  const ShownNames shown = NamesShownBy(main);
  for (const char* page : {"Verur Erirer Ivori/infs/Tools.rtf", "Verur Erirer Ivori/tips/Hotkeys.rtf",
                           "Verur Erirer Ivori/infs/info1.rtf"}) {
    const std::vector<std::uint8_t> bytes = InstalledFile(page);
    // The RTF is reduced to its plain text first, so font names and control words can't match. The
    // text then goes to UTF-8 because std::regex works on char here.
    const std::string text = Utf16ToUtf8(ui::PlainTextOfRtf(std::string(bytes.begin(), bytes.end())));
    // The expressions are named objects because the iterators keep pointers to them. The tab
    // pattern takes the one word before "tab": "Help tab" gives Help, "Help tabs" gives nothing,
    // and "this tab" would be looked up as a tab named "this".
    const std::regex quoted("\"([^\"]+)\""), tab("([A-Za-z]+) tab\\b"), frame("([A-Za-z]+) frame\\b");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), quoted); m != std::sregex_iterator(); ++m) {
      const std::u16string name = Utf8ToUtf16((*m)[1].str());
      // A single word with a dot, such as "Settings.txt", is taken for a file name and passed
      // over. A quoted file name with a space in it would still be looked up as a control.
      if (name.find(u' ') == std::u16string::npos && name.find(u'.') != std::u16string::npos) continue;  // a file
      EXPECT_TRUE(shown.any.contains(name)) << page << " names \"" << (*m)[1] << "\"";
    }
    for (auto m = std::sregex_iterator(text.begin(), text.end(), tab); m != std::sregex_iterator(); ++m) {
      EXPECT_TRUE(shown.tabs.contains(Utf8ToUtf16((*m)[1].str()))) << page << " names the " << (*m)[0];
    }
    for (auto m = std::sregex_iterator(text.begin(), text.end(), frame); m != std::sregex_iterator(); ++m) {
      EXPECT_TRUE(shown.frames.contains(Utf8ToUtf16((*m)[1].str()))) << page << " names the " << (*m)[0];
    }
  }
}

TEST_F(ToolsTabsTest, HintsShowTheirTamilLettersInAFontThatHasThem) {
  const HintCase cases[] = {
      {"Nirmala UI chosen: the box's own formatting", u"Nirmala UI", true, {}, {}},
      {"Vijaya, no Nirmala UI: larger Tamil letters", u"Vijaya", false, {std::nullopt, 11}, {}},
      {"Arial Unicode MS, no Nirmala UI", u"Arial Unicode MS", false, {std::nullopt, 11}, {}},
      {"Vijaya with Nirmala UI", u"Vijaya", true, {u"Nirmala UI", 9}, {u"Arial", std::nullopt}},
      {"another font with Nirmala UI", u"Latha", true, {u"Nirmala UI", 9}, {u"Arial", std::nullopt}},
      {"another font, no Nirmala UI: as it is", u"Latha", false, {}, {}},
  };
  const std::u16string altText = u" i.e. ee=\u0B8F, oo=\u0B93, wa=\u0BA8";
  const std::u16string smartText = u" i.e. \u0B95+o = \u0B95\u0BCA, \u0B9F+u = \u0B9F\u0BC1, etc., etc., etc.";
  for (const HintCase& c : cases) {
    // A new window for each case, so no format runs of the case before remain in the boxes.
    ResetForms();
    kovira::testing::FakeFonts fonts;
    if (c.nirmalaInstalled) fonts.installed = {u"Nirmala UI"};
    ScopedService<FontService> useFonts{fonts};
    MainWindow& main = Main();
    // Sets the font the case starts from. It must come before the two hint calls, which choose
    // their formatting by it.
    for (ui::RichTextBox* box : {&main.rtbAltMaps, &main.rtbSmart}) box->SetFont({c.boxFont, 8, false});
    main.SetAltMapsHint();
    main.SetSmartEditingHint();
    // The texts are asserted first, since the check of the formats goes by character position.
    ASSERT_EQ(main.rtbAltMaps.Text(), altText) << c.what;
    ASSERT_EQ(main.rtbSmart.Text(), smartText) << c.what;
    for (const ui::RichTextBox* box : {&main.rtbAltMaps, &main.rtbSmart}) {
      // " i.e. " is never Tamil; every letter from U+0B80 on is.
      for (int i = 1; i < static_cast<int>(box->Text().size()); ++i) {
        // The range also takes in vowel signs such as U+0BCA and U+0BC1, so a sign must have the
        // same format as the letter it belongs to.
        const bool tamil = box->Text()[i] >= 0x0B80 && box->Text()[i] <= 0x0BFF;
        EXPECT_EQ(FormatAt(*box, i), tamil ? c.tamil : c.latin) << c.what << ", position " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kovira::shell
