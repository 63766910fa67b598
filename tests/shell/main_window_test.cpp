// The main window's load against its settings file, its hotkey and its hidden forms,
// in the program composed as it runs over fakes for the operating system.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/screen_simulator.h"
#include "program/program.h"
#include "program/testing/fake_program_platform.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shared/tools/tool_catalogue.h"
#include "shell/floater.h"
#include "shell/hotkey.h"
#include "shell/main_settings.h"
#include "shell/main_window.h"
#include "shell/settings/settings_window.h"
#include "shell/shell_services.h"
#include "shell/tray_notes.h"
#include "shell/typing_session.h"

namespace kovira::shell {
namespace {

// Behaves like a system that grants the program one hotkey at a time and refuses combinations held
// elsewhere. Tests fill held to make a registration fail and read registered to see what is in
// force, independently of what the main window believes.
class FakeRegistrar final : public HotkeyRegistrar {
 public:
  std::vector<std::pair<int, int>> held;  // modifier flags and key codes other programs hold
  // Belongs to the fixture and not to the window, so it keeps its value when the forms are reset.
  // A test that loads a second window must clear it first, or the registration is refused.
  std::optional<std::pair<int, int>> registered;
  std::vector<std::u16string> calls;
  bool Register(ui::WindowHandle, int flags, int vk) override {
    calls.push_back(u"register");
    for (const auto& h : held) {
      // A refusal leaves registered as it was; the attempt is still recorded in calls.
      if (h == std::pair(flags, vk)) return false;
    }
    if (registered) return false;  // id 1 is taken: the program must unregister first
    registered = {flags, vk};
    return true;
  }
  bool Unregister(ui::WindowHandle) override {
    calls.push_back(u"unregister");
    // The answer tells whether there was something to release, so it is taken before the reset.
    const bool was = registered.has_value();
    registered.reset();
    return was;
  }
};

// Takes the file from the installed data on disk, for copying into the in-memory file system. A
// name that can't be opened yields no bytes rather than a failure.
std::vector<std::uint8_t> InstalledFile(const std::string& relative) {
  std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::u16string kSettings = u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\Settings.txt";

// The other numbered keys of the file, which the main window must leave alone.
const std::u16string kNumberedTail = u"`````TopTool Fixed\r\n0\r\n`````StartKovira++ WithWindows\r\n0\r\n";

// Builds a settings file in the order given, which matters because the load applies keys from top
// to bottom. {"Fast Editing", "1"} becomes the line "`````Fast Editing" with "1" on the line below
// it. The title line keeps the first key off the top line, where it would not count.
std::u16string SettingsText(const std::vector<std::pair<std::u16string, std::u16string>>& keys) {
  std::u16string text = u"Kovira++ main window settings\r\n";
  for (const auto& [key, value] : keys) text += u"`````" + key + u"\r\n" + value + u"\r\n";
  return text + kNumberedTail;
}

// The user picks a key in the hotkey list.
void ChooseKey(MainWindow& main, std::u16string_view key) {
  // Goes through the list as a user would and selects by the visible name. A key that isn't in the
  // list leaves the choice as it was, without a failure.
  for (int i = 0; i < main.cmbHotkeys.ListCount(); ++i) {
    if (main.cmbHotkeys.List(i) == key) main.cmbHotkeys.UserSelect(i);
  }
}

// Composes the whole program over fakes. A test writes Settings.txt, calls LoadMainWindow, and
// then looks at the window, the stored file, the registrar, the message boxes and the log. A
// second load within one test needs the forms reset first.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Kovira");
    // The platform's calls go to the same list as the "load ..." entries of the hidden forms, so
    // the order between the two kinds can be checked.
    platform.calls = &log;
    Typing() = TypingState{};
    // Starts without hooks, because a hook that is set is taken below as the sign that the typing
    // engine has been set up.
    settings::SetSettingsHooks({});
    // The installed files the settings window and the typing engine read.
    for (const char* f : {"Verur Erirer Ivori/Settings-Prompts.txt", "Verur Erirer Ivori/Settings-Choices.txt",
                          "Verur Erirer Ivori/Settings-Headers.txt",
                          "Verur Erirer Ivori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt"}) {
      std::u16string path = u"C:\\Kovira\\Kuvo\\";
      // Separators become backslashes so that the name matches the Windows path the program asks
      // the in-memory file system for.
      for (const char* c = f; *c; ++c) path += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
      files.Put(path, InstalledFile(f));
    }
    // The general settings file is installed beside "Settings.txt".
    files.Put(u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\Settings - General.txt",
              EncodeTextBytes(u"General\r\n`````Row\r\n1\r\n`````Tab\r\n0\r\n`````Theme\r\n0", TextEncoding::kUtf16Le));
  }
  void TearDown() override {
    // Forms go first, then the program they were composed by, and last the hooks, so that nothing
    // the program installed is left for the next test.
    ui::FormRuntime::Get().Reset();
    program.reset();
    settings::SetSettingsHooks({});
  }
  // The program composed afresh (the forms of one before it are gone).
  MainWindow& Compose() {
    program.reset();
    program.emplace(programPlatform);
    return program->Main();
  }

  void WriteSettings(const std::u16string& text) {
    // Stored as UTF-16 LE, the encoding in which the program writes the file itself.
    files.Put(kSettings, EncodeTextBytes(text, TextEncoding::kUtf16Le));
  }
  std::u16string ReadSettings() {
    const auto bytes = files.Get(kSettings);
    // A missing file gets a text of its own, so a test can tell it from an empty one.
    return bytes ? DecodeTextBytes(*bytes).text : u"<missing>";
  }

  // The main window with recording stand-ins for the hidden forms; the floater
  // itself loaded in its turn when asked for.
  MainWindow& LoadMainWindow(bool withFloater = false) {
    MainWindow& main = Compose();
    // The loaders are replaced between composing and loading: main.Load() runs them, so a later
    // change would come too late.
    for (HiddenFormSlot& slot : main.hiddenForms) {
      // A copy, captured by value in the lambda, which may run after this loop has ended.
      const std::u16string name = slot.name;
      slot.load = [this, name] {
        log.push_back(u"load " + name);
        // Notes whether the hook was already there while a hidden form was loading. The flag stays
        // set once raised, so one form loaded too late in the order is enough to show it.
        if (settings::CurrentSettingsHooks().setHotkeyVk) typingSetUpBeforeForms = true;
      };
      if (withFloater && name == u"BelovedQuonGrace") {
        slot.load = [this, name] {
          log.push_back(u"load " + name);
          if (settings::CurrentSettingsHooks().setHotkeyVk) typingSetUpBeforeForms = true;
          // Makes the real floater at its place in the order, for tests in which the typing mode
          // must have a floater to reach.
          ui::TheForm<LfkFloater>();
        };
      }
    }
    main.Load();
    return main;
  }

  std::vector<std::u16string> Prompts() const {
    std::vector<std::u16string> p;
    for (const auto& s : boxes.shown) p.push_back(s.prompt);
    return p;
  }

  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  FakeRegistrar registrar;
  ScopedService<HotkeyRegistrar> useRegistrar{registrar};
  // Shared by the platform and the hidden form loaders. It is declared before platform, which
  // holds a pointer to it.
  std::vector<std::u16string> log;
  bool typingSetUpBeforeForms = false;
  kovira::testing::ScreenSimulator screen;
  program::testing::FakeTypingPlatform platform;
  program::testing::FakeProgramPlatform programPlatform{platform, screen};
  // Declared last, so it is destroyed before the platform, screen and services it uses. It is
  // optional because TearDown drops it early and Compose may build it more than once in a test.
  std::optional<program::Program> program;
};

TEST_F(MainWindowTest, HiddenFormsGetTheirWindowsWhenNeededExceptTheFloater) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}}));
  MainWindow& main = Compose();
  std::vector<std::u16string> withWindowAtLoad;
  for (HiddenFormSlot& slot : main.hiddenForms) {
    const std::u16string name = slot.name;
    slot.load = [&withWindowAtLoad, name] {
      // Records the forms whose window would be made at once. The on-demand switch is on while the
      // others load and off for the floater.
      if (!ui::FormRuntime::Get().WindowsOnDemand()) withWindowAtLoad.push_back(name);
    };
  }
  main.Load();
  EXPECT_EQ(withWindowAtLoad, std::vector<std::u16string>{u"BelovedQuonGrace"});
  // The switch must be off again after the load, or later forms would be made without their
  // windows.
  EXPECT_FALSE(ui::FormRuntime::Get().WindowsOnDemand());
}

TEST_F(MainWindowTest, LoadRunsItsStepsAndHiddenFormsInOrder) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}}));
  LoadMainWindow();
  // The main window is hooked before the first hidden form and the hotkey hook comes after the
  // last one. The list is compared whole, so an added call or a changed order fails here.
  const std::vector<std::u16string> expected = {u"HookMainWindow",   u"load kvset",           u"load kvset2",
                                                u"load kvprt",       u"load kvpat",           u"load kvprt2",
                                                u"load kvpat2",      u"load allTheFonts",     u"load kvppset",
                                                u"load kvAllXmls",   u"load BelovedQuonLove", u"load BelovedQuonGrace",
                                                u"InstallHotkeyHook"};
  EXPECT_EQ(log, expected);
  // The typing engine is set up after the hidden forms it reads.
  EXPECT_FALSE(typingSetUpBeforeForms);
  EXPECT_TRUE(settings::CurrentSettingsHooks().setHotkeyVk);
  EXPECT_TRUE(boxes.shown.empty());
  // The load leaves the plain caption of the window.
  EXPECT_EQ(program->Main().Caption(), MainWindow::kCaption);
}

// The Tools menu, the top-tool combo and the tray's Tools menu are one list.
TEST_F(MainWindowTest, ToolsMenuTopToolComboAndTrayMenuListTheCatalogue) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}}));
  MainWindow& main = LoadMainWindow();
  TrayIconWindow& tray = ui::TheForm<TrayIconWindow>();
  // The sizes are asserted before the loop, as it indexes all three lists by the tool's number.
  ASSERT_EQ(main.mniTools.size(), tools::kToolMenu.size());
  ASSERT_EQ(main.cmbTopTools.ListCount(), tools::kToolCount);
  ASSERT_EQ(tray.mniTools.size(), tools::kToolMenu.size());
  for (const tools::ToolEntry& tool : tools::kToolMenu) {
    const std::u16string caption(tool.caption);
    EXPECT_EQ(main.ToolsItem(tool.number).Caption(), caption);
    // Tool numbers start at 1 and list positions at 0, so tool 9 is item 8.
    EXPECT_EQ(main.cmbTopTools.List(tool.number - 1), caption);
    EXPECT_EQ(tray.mniTools[tool.number - 1]->Caption(), caption);
  }
}

// Settings applied early select the typing mode, whose handler reaches the floater:
// the floater is loaded only in its turn, so the load must not reach it before.
TEST_F(MainWindowTest, EarlySettingsNeverReachAFormBeforeItsTurn) {
  WriteSettings(SettingsText({{u"Instant Typing", u"1"}, {u"Global Typing", u"0"}}));
  MainWindow& main = LoadMainWindow(true);
  // Looks at the entries up to the floater's own load and stops there; a SetHookedWindow after
  // that point is allowed.
  for (const auto& entry : log) {
    if (entry == u"load BelovedQuonGrace") break;
    EXPECT_NE(entry, u"SetHookedWindow") << "the floater was reached before its turn";
  }
  // Instant typing selected all applications, then Global Typing 0 took it back.
  EXPECT_EQ(program->Typing().Mode(), 1);
  EXPECT_TRUE(main.optHookingType1.Value());
  // The stored 1 for Instant Typing doesn't survive: turning global typing off unticks the box,
  // and the file is rewritten with 0 to match.
  EXPECT_EQ(main.chbInstantTyping.Value(), 0);
  const std::u16string text = ReadSettings();
  EXPECT_NE(text.find(u"`````Instant Typing\r\n0\r\n"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u"`````Global Typing\r\n0\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(kNumberedTail), std::u16string::npos);  // the numbered settings stay
  EXPECT_FALSE(platform.keyboard) << "typing was switched on";
  // After the load, the same click reaches the floater.
  log.clear();
  main.optHookingType2.UserClick();
  EXPECT_EQ(log, std::vector<std::u16string>{u"SetHookedWindow"});
}

TEST_F(MainWindowTest, OptionsAreAppliedAndWrittenBack) {
  WriteSettings(SettingsText({{u"Fast Editing", u"1"},
                              {u"Smart Editing", u" 1 "},
                              {u"CopyPaste Editing", u"0"},
                              {u"Extended Mappings", u"1"},
                              {u"Alternate Mappings", u"0"},
                              {u"TopTool Selected", u"5"}}));
  MainWindow& main = LoadMainWindow();
  EXPECT_EQ(Typing().FastEditingOn, 1);
  // The stored value was " 1 ", so spaces around a number are tolerated.
  EXPECT_EQ(main.chbSmart.Value(), 1);
  EXPECT_EQ(main.chbwExtMaps1.Value(), 1);
  // The file holds the menu number 5, the combo counts from 0. The label and the button's tip must
  // name that same tool.
  EXPECT_EQ(main.cmbTopTools.ListIndex(), 4);
  EXPECT_EQ(main.labwTopTool.Caption(), u"Veri Redovozevidizo");
  EXPECT_EQ(main.cmdTopTool.ToolTipText(), u"Veri Redovozevidizo");
  // The box was ticked by the load, so the click unticks it, changes the typing state at once and
  // stores 0. The copy and paste box goes the other way, from 0 to 1.
  main.chbEasy.UserClick();
  EXPECT_EQ(Typing().FastEditingOn, 0);
  main.chbCopyPaste.UserClick();
  const std::u16string text = ReadSettings();
  EXPECT_NE(text.find(u"`````Fast Editing\r\n0\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(u"`````CopyPaste Editing\r\n1\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(kNumberedTail), std::u16string::npos);
  EXPECT_TRUE(boxes.shown.empty());
}

// The main window and the Settings window store through one writer: the same
// change leaves the same bytes, a UTF-16 LE file with only the value line new.
TEST_F(MainWindowTest, MainWindowAndSettingsWindowWriteTheSameFile) {
  const std::u16string before = SettingsText({{u"Fast Editing", u"1"}, {u"Smart Editing", u"0"}});
  // Puts the same starting file back before each writer. It is UTF-8 with a byte order mark on
  // purpose, so the result also shows that both writers convert the file to UTF-16 LE.
  const auto storedBefore = [&] { files.Put(kSettings, EncodeTextBytes(before, TextEncoding::kUtf8Bom)); };
  storedBefore();
  LoadMainWindow().chbEasy.UserClick();
  // Taken before the file is put back, since the second writer works on the same path.
  const auto byMainWindow = files.Get(kSettings);
  storedBefore();
  EXPECT_TRUE(ui::TheForm<settings::SettingsWindow>().WriteSettingsGeneralDirect(kKeyFastEditing, u"0"));
  const auto bySettingsWindow = files.Get(kSettings);

  ASSERT_TRUE(byMainWindow && bySettingsWindow);
  EXPECT_EQ(*byMainWindow, *bySettingsWindow);
  const std::u16string after = SettingsText({{u"Fast Editing", u"0"}, {u"Smart Editing", u"0"}});
  // Compares bytes and not decoded text, so the encoding, the line ends and the untouched keys are
  // covered as well.
  EXPECT_EQ(*byMainWindow, EncodeTextBytes(after, TextEncoding::kUtf16Le));
}

TEST_F(MainWindowTest, KeyOnTheTitleLineIsNoKey) {
  WriteSettings(u"`````Fast Editing\r\n1\r\n`````Smart Editing\r\n1\r\n");
  // The first line is taken as the title whatever it holds, so Fast Editing stays 0. The "1" below
  // it belongs to no key and is skipped, and Smart Editing is read normally.
  MainWindow& main = LoadMainWindow();
  EXPECT_EQ(main.chbEasy.Value(), 0);
  EXPECT_EQ(main.chbSmart.Value(), 1);
}

TEST_F(MainWindowTest, MissingSettingsFileIsReportedAndTheWindowStillLoads) {
  MainWindow& main = LoadMainWindow();
  // Reported once by the main window's load, not once per option written; the
  // settings window, set up with the typing side, reads the same file and says so too.
  std::vector<std::u16string> reads;
  // Keeps the front of each message, up to "No.:", so the two reports can be compared without the
  // error details behind it. A message without that mark would be kept whole.
  for (const auto& box : boxes.shown) reads.push_back(box.prompt.substr(0, box.prompt.find(u"No.:")));
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_NE(reads[0].find(u"RFF"), std::u16string::npos);
  EXPECT_NE(reads[0].find(kSettings), std::u16string::npos);
  EXPECT_EQ(reads[1], reads[0]);
  EXPECT_EQ(ReadSettings(), u"<missing>");  // nothing is created
  // With no stored value to read, the hotkey stays at None.
  EXPECT_EQ(main.PresentHotkey(), u"None");
  EXPECT_EQ(log.back(), u"InstallHotkeyHook");  // the load went on to the end
}

TEST_F(MainWindowTest, DamagedValueIsReportedKeysBeforeItApplied) {
  WriteSettings(SettingsText({{u"Smart Editing", u"1"}, {u"Fast Editing", u"yes"}, {u"CopyPaste Editing", u"1"}}));
  // The keys are applied in file order: Smart Editing takes effect, "yes" is no number and ends
  // the reading with one message, and CopyPaste Editing, which comes after it, is never reached.
  MainWindow& main = LoadMainWindow();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'DT - LdS'"), std::u16string::npos);
  EXPECT_EQ(main.chbSmart.Value(), 1);
  EXPECT_EQ(main.chbCopyPaste.Value(), 0);
  // The error ends the reading of the settings but not the load, which still reaches its last
  // step.
  EXPECT_EQ(log.back(), u"InstallHotkeyHook");
}

TEST_F(MainWindowTest, KeyWithoutValueLineIsReported) {
  // The file ends right after the key line. Looking for the value there must be reported like a
  // damaged value and must not read past the last line.
  WriteSettings(u"title\r\n`````Smart Editing\r\n1\r\n`````Fast Editing");
  MainWindow& main = LoadMainWindow();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'DT - LdS'"), std::u16string::npos);
  EXPECT_EQ(main.chbSmart.Value(), 1);
}

TEST_F(MainWindowTest, StoredHotkeyIsRegisteredSilently) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  ASSERT_TRUE(registrar.registered);
  // The flags are Alt 1 plus Ctrl 2, so 3, and 75 is the key code of K.
  EXPECT_EQ(*registrar.registered, std::pair(3, 75));
  EXPECT_TRUE(main.HotkeyRegistered());
  EXPECT_EQ(main.PresentHotkey(), u"Ctrl+Alt+K");
  EXPECT_EQ(main.rtbPresentHotkey.Text(), u"Your presently active Global hotkey is:\r\nCtrl+Alt+K");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowTest, HotkeyHeldByAnotherProgramAtStartupIsReportedAndKept) {
  // Set before the load, since the stored hotkey is registered during it.
  registrar.held = {{3, 75}};
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  EXPECT_FALSE(main.HotkeyRegistered());
  EXPECT_EQ(main.PresentHotkey(), u"None");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"Ctrl+Alt+K"), std::u16string::npos);
  // The window shows None because nothing is registered, but the file keeps the user's choice, so
  // the next start can try it again.
  EXPECT_NE(ReadSettings().find(u"`````Present Hotkey\r\nCtrl+Alt+K\r\n"), std::u16string::npos);
}

TEST_F(MainWindowTest, InvalidStoredHotkeyBecomesNoneSilently) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Shift+K"}}));
  MainWindow& main = LoadMainWindow();
  // Shift with a letter is not accepted as a hotkey. Unlike a valid hotkey that another program
  // holds, it is replaced by None in the file too, and no message is shown.
  EXPECT_EQ(main.PresentHotkey(), u"None");
  EXPECT_EQ(main.cmbHotkeys.ListIndex(), 0);
  EXPECT_EQ(main.chbHotkey3.Value(), 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_NE(ReadSettings().find(u"`````Present Hotkey\r\nNone\r\n"), std::u16string::npos);
}

TEST_F(MainWindowTest, AddedKeysNeedIncludeHotkeysBeforeThem) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+F5"}, {u"Include Hotkeys", u"1"}}));
  MainWindow& main = LoadMainWindow();
  // F5 was not in the list yet: the list kept "`", so Ctrl+` is what is registered.
  EXPECT_EQ(main.cmbHotkeys.ListCount(), 60);
  EXPECT_EQ(main.PresentHotkey(), u"Ctrl+`");
  ui::FormRuntime::Get().Reset();
  // The registrar still holds the first window's hotkey, and it refuses a second registration
  // while one is in force.
  registrar.registered.reset();
  WriteSettings(SettingsText({{u"Include Hotkeys", u"1"}, {u"Present Hotkey", u"Ctrl+F5"}}));
  MainWindow& again = LoadMainWindow();
  EXPECT_EQ(again.PresentHotkey(), u"Ctrl+F5");
  // Ctrl alone is 2 and F5 has key code 116. With Include Hotkeys read first, F5 is in the list by
  // the time the hotkey is looked up.
  EXPECT_EQ(*registrar.registered, std::pair(2, 116));
}

TEST_F(MainWindowTest, FailedReregistrationDoesNotShowTheOldHotkeyAsActive) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  ASSERT_TRUE(main.HotkeyRegistered());
  // Another program takes both the new choice and, meanwhile, the old hotkey.
  registrar.held = {{3, 74}, {3, 75}};
  ChooseKey(main, u"J");
  // The old hotkey is released, J is refused, and the attempt to put K back is refused too. The
  // window must then report None, as nothing is in force.
  main.cmdSetHotkey.UserClick();
  EXPECT_FALSE(registrar.registered);
  EXPECT_FALSE(main.HotkeyRegistered());
  EXPECT_EQ(main.PresentHotkey(), u"None");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"Unable to register this hotkey (Ctrl+Alt+J)"), std::u16string::npos);
  // The stored choice stays the one the user had.
  EXPECT_NE(ReadSettings().find(u"`````Present Hotkey\r\nCtrl+Alt+K\r\n"), std::u16string::npos);
}

TEST_F(MainWindowTest, FailedRegistrationPutsTheOldHotkeyBack) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  // Just the new choice is taken this time, so putting the old hotkey back succeeds.
  registrar.held = {{3, 74}};
  ChooseKey(main, u"J");
  main.cmdSetHotkey.UserClick();
  ASSERT_TRUE(registrar.registered);
  EXPECT_EQ(*registrar.registered, std::pair(3, 75));
  EXPECT_TRUE(main.HotkeyRegistered());
  EXPECT_EQ(main.PresentHotkey(), u"Ctrl+Alt+K");
  // GetHotkeyStr must give the old hotkey again, although J had been chosen in the list.
  EXPECT_EQ(main.GetHotkeyStr(), u"Ctrl+Alt+K");
}

TEST_F(MainWindowTest, ChoosingNoneUnregistersAndIsStored) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  // Both boxes were ticked by the stored Ctrl+Alt+K, so one click on each unticks them. With None
  // in the list, no modifier is left.
  main.chbHotkey1.UserClick();
  main.chbHotkey2.UserClick();
  ChooseKey(main, u"None");
  main.cmdSetHotkey.UserClick();
  EXPECT_FALSE(registrar.registered);
  EXPECT_FALSE(main.HotkeyRegistered());
  EXPECT_EQ(main.PresentHotkey(), u"None");
  // Choosing None is a valid choice and is stored, in contrast to a failed registration, which
  // leaves the file alone.
  EXPECT_NE(ReadSettings().find(u"`````Present Hotkey\r\nNone\r\n"), std::u16string::npos);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowTest, RefusedHotkeysKeepThePresentOne) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"Ctrl+Alt+K"}}));
  MainWindow& main = LoadMainWindow();
  ASSERT_TRUE(main.HotkeyRegistered());
  ui::FormRuntime::Get().Reset();
  // The second window has to register the stored hotkey again, which the registrar would refuse
  // while it still holds the first one.
  registrar.registered.reset();
  MainWindow& fresh = LoadMainWindow();
  fresh.chbHotkey1.SetValue(0);
  fresh.chbHotkey2.SetValue(0);
  fresh.cmdSetHotkey.UserClick();  // "K" alone
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"solitary character"), std::u16string::npos);
  // The controls are put back to the present hotkey after the refusal, so what is shown and what
  // is registered agree.
  EXPECT_EQ(fresh.GetHotkeyStr(), u"Ctrl+Alt+K");
  EXPECT_TRUE(fresh.HotkeyRegistered());
}

TEST_F(MainWindowTest, UntickingAddedKeysWhileOneIsChosenIsRefused) {
  WriteSettings(SettingsText({{u"Include Hotkeys", u"1"}, {u"Present Hotkey", u"Ctrl+F12"}}));
  MainWindow& main = LoadMainWindow();
  // F12 is one of the added keys. Taking them out of the list would remove the chosen key, so the
  // box is ticked again, the list stays at 60 and one message explains it.
  main.chbKplusHkeys.UserClick();
  EXPECT_EQ(main.chbKplusHkeys.Value(), 1);
  EXPECT_EQ(main.cmbHotkeys.ListCount(), 60);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // K is in the basic list, so the added keys can now go. The count falls from 60 to 38 and the
  // new setting is stored.
  main.SetHotkey(u"Ctrl+K");
  main.chbKplusHkeys.UserClick();
  EXPECT_EQ(main.cmbHotkeys.ListCount(), 38);
  EXPECT_NE(ReadSettings().find(u"`````Include Hotkeys\r\n0\r\n"), std::u16string::npos);
  main.chbKplusHkeys.UserClick();
  // The click has already added the 22 keys. Calling the method again with the box still ticked
  // must leave the list at 60.
  main.AddOrRemoveHotkeyKeys();
  EXPECT_EQ(main.cmbHotkeys.ListCount(), 60);  // never two copies
}

class FakeProcesses final : public ProcessLister {
 public:
  // Empty means that the snapshot failed, while a list without entries means that no process was
  // found; the test treats the two differently.
  std::optional<std::vector<ProcessEntry>> list;
  std::optional<std::vector<ProcessEntry>> Processes() override { return list; }
};

TEST_F(MainWindowTest, WordProcessIdsHoldTheRunningWordProcesses) {
  FakeProcesses processes;
  // In place before the load, which takes the first snapshot itself.
  ScopedService<ProcessLister> use(processes);
  processes.list = std::vector<ProcessEntry>{{4, u"explorer.exe"}, {17, u"WINWORD.EXE"}, {23, u"winword.exe"}};
  WriteSettings(SettingsText({}));
  LoadMainWindow();
  // Names match whatever their case, and explorer.exe is left out. The first element is always 0
  // in these results and the process ids follow it.
  EXPECT_EQ(Typing().WordProcessIds, (std::vector<std::int32_t>{0, 17, 23}));
  processes.list = std::vector<ProcessEntry>{{23, u"winword.exe"}};
  RefreshWordProcessIds();
  // The list is built anew on each refresh, so the id of a process that has ended, here 17,
  // disappears.
  EXPECT_EQ(Typing().WordProcessIds, (std::vector<std::int32_t>{0, 23}));
  processes.list.reset();  // a failed snapshot changes nothing
  RefreshWordProcessIds();
  EXPECT_EQ(Typing().WordProcessIds, (std::vector<std::int32_t>{0, 23}));
  processes.list = std::vector<ProcessEntry>{};
  RefreshWordProcessIds();
  // A snapshot that succeeds but holds no Word process gives -1 as the single entry after the 0.
  EXPECT_EQ(Typing().WordProcessIds, (std::vector<std::int32_t>{0, -1}));
}

TEST_F(MainWindowTest, VersionMenuAndTamilTab) {
  WriteSettings(SettingsText({}));
  MainWindow& main = LoadMainWindow();
  // The version number itself isn't checked, just the four spaces and the "V" in front of it.
  EXPECT_EQ(main.mnuVerDate.Caption().substr(0, 6), u"    V ");
  EXPECT_EQ(main.mainTabs.Tab(main.mainTabs.TabCount() - 1).caption, u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BBF\u0BB2\u0BCD");
}

// The tabs after the load: their captions in order, the hidden product tab, the
// seven panels on their tabs, and nothing but the tab pages in the tab control.
TEST_F(MainWindowTest, TabsAreTheProgramsTabsInTheirOrder) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}}));
  MainWindow& main = LoadMainWindow();
  const std::u16string inTamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BBF\u0BB2\u0BCD";
  struct TabRow {
    std::u16string caption;  // empty: the hidden tab, whose caption is the program's own
    int panel;               // the picForTabs index of its page, -1 when none
  };
  // The rows stand in tab order, and the panel numbers don't follow that order: UTR is the tab at
  // index 7 but uses panel 1, while Videos at index 4 uses panel 2. Code that needs a panel must
  // go through this mapping.
  const TabRow table[] = {{u"LFKs", -1},  {u"Mappings", 0}, {u"Editor", -1},  {u"Tools", -1},
                          {u"Videos", 2}, {u"", -1},        {u"Products", 3}, {u"UTR", 1},
                          {u"Story", 4},  {u"Motto", 5},    {u"Help", -1},    {inTamil, 6}};
  // Both counts are asserted first, as the loop indexes the tabs and the panels without further
  // checks.
  ASSERT_EQ(main.mainTabs.TabCount(), 12);
  ASSERT_EQ(main.picForTabs.size(), 7u);
  for (int i = 0; i < 12; ++i) {
    const TabRow& row = table[i];
    // The tab at index 5 stays in the control and keeps its place, so the indexes behind it don't
    // shift although it isn't seen.
    EXPECT_EQ(main.mainTabs.Tab(i).visible, i != 5) << i;
    if (!row.caption.empty()) {
      EXPECT_EQ(main.mainTabs.Tab(i).caption, row.caption) << i;
    }
    if (row.panel >= 0) {
      // Compares addresses: the panel must be the very page object of that tab and not a second
      // one with the same content.
      EXPECT_EQ(main.picForTabs[static_cast<std::size_t>(row.panel)], main.tabPages[i].get()) << i;
    }
  }
  EXPECT_EQ(main.mainTabs.Tab(11).toolTip, inTamil);
  // The hotkey and the typing options are on the window itself, not on a tab.
  for (const auto& page : main.tabPages) {
    EXPECT_NE(main.chbHotkey1.Container(), page.get());
    EXPECT_NE(main.optHookingType1.Container(), page.get());
    EXPECT_NE(main.rtbAltMaps.Container(), page.get());
  }
}

TEST_F(MainWindowTest, MappingLabelsVersionAndAboutMeAreSetByTheLoad) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}}));
  MainWindow& main = LoadMainWindow();
  struct LabelRow {
    int index;
    std::u16string caption;
    // Empty where the load sets no background colour of its own; the comparison then expects the
    // label to have none.
    std::optional<ui::Colour> back;
  };
  const LabelRow labels[] = {
      {7, u"Tamil, Hindi, Kannada, etc.", ui::Colour{0xEFFFEF}},
      {8, u"ee=\u0B88, oo=\u0B8A, na=\u0BA8, etc.", ui::Colour{0xEFEFFF}},
      {9, u"ee=\u0B8F, oo=\u0B93, wa=\u0BA8, etc.", ui::Colour{0xEFFFEF}},
      {18, u"\u0B8E\u0BA9\u0BCD\u0BA9\u0BC8\u0BAA\u0BCD \u0BAA\u0BB1\u0BCD\u0BB1\u0BBF", std::nullopt},
  };
  for (const LabelRow& l : labels) {
    EXPECT_EQ(main.TabLink(l.index).Caption(), l.caption) << l.index;
    EXPECT_EQ(main.TabLink(l.index).BackColor(), l.back) << l.index;
  }
  // The tag holds the date that also closes the version caption.
  EXPECT_EQ(main.Tag(), u"Nov 2023");
  const std::u16string caption = main.mnuVerDate.Caption();
  EXPECT_EQ(caption.substr(0, 6), u"    V ");
  // The last 10 characters are two spaces and the date. The version between the two ends is left
  // unchecked.
  EXPECT_EQ(caption.substr(caption.size() - 10), u"  Nov 2023");
}

// Choosing a typing mode leaves the user in the LFK grid.
TEST_F(MainWindowTest, ChoosingATypingModeGivesTheGridTheFocus) {
  WriteSettings(SettingsText({{u"Present Hotkey", u"None"}, {u"Global Typing", u"0"}}));
  MainWindow& main = LoadMainWindow();
  // Loading the settings chooses a mode too, and takes no focus: the window is not shown yet.
  EXPECT_NE(main.ActiveControl(), &main.lfkGrid);
  main.Show();
  if (!main.Visible()) main.Show();  // the first activation may have sent it to the tray
  ASSERT_TRUE(main.Visible());
  // Global Typing 0 leaves mode 1 after the load, so starting with 2 makes both clicks a real
  // change of mode.
  for (int mode : {2, 1}) {
    // Moves the focus away from the grid before each click, so that finding it there afterwards is
    // the work of that click.
    main.chbEasy.SetFocus();
    main.HookingTypeOption(mode).UserClick();
    EXPECT_EQ(main.ActiveControl(), &main.lfkGrid) << mode;
  }
}

}  // namespace
}  // namespace kovira::shell
