// The close button's three roads and the exit's order, with a failing step.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

#include "engine/testing/screen_simulator.h"
#include "program/program.h"
#include "program/testing/fake_program_platform.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shell/main_window.h"
#include "shell/close_dialog.h"
#include "shell/tray_notes.h"
#include "tray_fakes.h"
#include "shell/settings/settings_window.h"
#include "shell/typing_session.h"
#include "ui/text_compare.h"

namespace kovira::shell {
namespace {

// Keeps whether the hotkey is held and logs its release alone. Unregister uses log unchecked, so a
// test must point it at a list first; the fixture does that in SetUp.
class LoggingRegistrar final : public HotkeyRegistrar {
 public:
  std::vector<std::u16string>* log = nullptr;
  bool held = false;
  bool fails = false;
  bool Register(ui::WindowHandle, int, int) override { return held = true; }
  bool Unregister(ui::WindowHandle) override {
    log->push_back(u"UnregisterHotKey");
    held = false;
    // Thrown only after the step is logged and held is cleared, so a failing release leaves the
    // same log entry as a good one.
    if (fails) throw std::runtime_error("the hotkey would not go");
    return true;
  }
};

// Logs only the calls that closing or leaving the program is checked for. The indicator calls stay
// silent, because the tests compare the whole log and an extra entry would fail them.
class LoggingTrayNotes final : public TrayNotes {
 public:
  std::vector<std::u16string>* log = nullptr;
  void AddIndicatorIcon(const IndicatorPicture&) override {}
  void RemoveIndicatorIcon() override {}
  void UpdateIndicatorTip() override {}
  void ShowTypingOnNote(int) override {}
  // The kind becomes one digit, so kind 2 is logged as "ShowNote 2". That holds for 0 to 9 only;
  // 10 would give a colon.
  void ShowNote(int kind) override { log->push_back(u"ShowNote " + std::u16string(1, char16_t(u'0' + kind))); }
  void StopNotifierSound() override { log->push_back(u"StopNotifierSound"); }
  ui::WindowHandle NoteWindow() const override { return 0; }
  void RemoveMainTrayIcon() override { log->push_back(u"RemoveMainTrayIcon"); }
};

// A hidden form that logs its unload.
class HolderForm : public ui::Form {
 public:
  HolderForm() : Form(u"kvHolder", u"") { SetHidesOnClose(true); }
  // Must be set before the form unloads, since OnUnload writes through it unchecked. LoadMain sets
  // it as soon as it has the form.
  std::vector<std::u16string>* log = nullptr;

 protected:
  void OnUnload(bool&, ui::UnloadReason) override { log->push_back(u"unload kvHolder"); }
};

// Composes the real program over fakes that share one log. A test calls SetPref for what must hold
// at the start, then LoadMain, then closes the main window and reads the log, the boxes and the
// stored files.
class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The forms and the typing state are shared by the whole process, so both are put back before
    // each test; otherwise a window or mode left by the last one would change this one's result.
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Kovira");
    Typing() = TypingState{};
    registrar.log = &log;
    tray.log = &log;
    files.Put(u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\Settings.txt",
              EncodeTextBytes(u"Settings\r\n`````Present Hotkey\r\nCtrl+Alt+K\r\n", TextEncoding::kUtf16Le));
    files.Put(kGeneral, EncodeTextBytes(u"General\r\n`````Row\r\n1\r\n`````Tab\r\n0\r\n`````Theme\r\n0\r\n",
                                        TextEncoding::kUtf16Le));
  }
  void TearDown() override {
    // The forms go first, while the program and the fakes they may call still exist.
    ui::FormRuntime::Get().Reset();
    // The registrar and the tray are declared after the program and would be destroyed before it.
    // Ending the program here keeps them alive until it is gone.
    program.reset();
  }

  // The program composed as it runs, its main window shown without the hidden
  // forms, typing on (the exit switches it off).
  MainWindow& LoadMain() {
    program.emplace(programPlatform);
    TypingSession& typing = program->Typing();
    // Only the change from on to off is logged, so the StartTyping below adds nothing of its own.
    watching = typing.Choice().Observe([this](const LfkChoiceState& before, const LfkChoiceState& now) {
      if (before.typingOn && !now.typingOn) log.push_back(u"typing off");
    });
    MainWindow& main = program->Main();
    programPlatform.calls = &log;
    // Settings chosen before LoadMain could only be remembered in the map; now that the program
    // exists they are written into the settings window.
    for (const auto& [setting, value] : prefs) ShowPref(setting, value);
    main.hiddenForms.clear();
    main.Show();
    ui::TheForm<HolderForm>().log = &log;
    typing.Choice().StartTyping();
    // Drops what the start-up logged, so that the log can be compared whole with what closing
    // does.
    log.clear();
    boxes.shown.clear();
    // Taken after loading, so a write made during the start-up cannot pass for the one expected at
    // the exit.
    generalBefore = files.Get(kGeneral);
    return main;
  }
  // A setting the program reads from its settings window (its file is not there).
  void SetPref(int setting, int value) {
    prefs[setting] = value;
    if (program) ShowPref(setting, value);
  }
  static void ShowPref(int setting, int value) {
    // The grid's row is the setting's number and its value stands in column 2. The grid only
    // grows: setting 8 in a grid of 5 rows makes it 9 rows, while a larger grid keeps its size.
    ui::Grid& grid = ui::TheForm<settings::SettingsWindow>().settingsGrid;
    if (grid.Rows() <= setting) grid.SetRows(setting + 1);
    if (grid.Cols() < 3) grid.SetCols(3);
    grid.SetTextMatrix(setting, 2, ui::NumberText(value));
  }
  // The close dialog, answered by pressing one of its buttons (or none: its close box).
  void AnswerCloseDialogWith(int button) {
    // The button is captured by value because the driver runs long after this call has returned.
    // Other modal forms are left alone, and with -1 no button is pressed.
    ui::FormRuntime::Get().modalDriver = [button](ui::Form& f) {
      if (auto* dialog = dynamic_cast<CloseDialog*>(&f); dialog && button >= 0) dialog->Action(button).Click();
    };
  }

  static constexpr char16_t kGeneral[] = u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\Settings - General.txt";
  std::map<int, int> prefs{{3, 1}};  // the start-up screen: the main window
  std::vector<std::u16string> log;
  std::optional<std::vector<std::uint8_t>> generalBefore;
  // Each fake is declared before the ScopedService that refers to it. Members are destroyed in
  // reverse order, so the registration ends before its fake does.
  kovira::testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  kovira::testing::ScreenSimulator screen;
  program::testing::FakeTypingPlatform platform;
  program::testing::FakeProgramPlatform programPlatform{platform, screen};
  std::optional<program::Program> program;
  LfkChoice::Subscription watching;
  LoggingRegistrar registrar;
  ScopedService<HotkeyRegistrar> useRegistrar{registrar};
  LoggingTrayNotes tray;
  ScopedService<TrayNotes> useTray{tray};
};

// The whole log of an exit. The tests compare it for equality, so a missing, repeated, added or
// reordered step fails them.
const std::vector<std::u16string> kExitSteps = {u"RemoveMainTrayIcon", u"typing off",      u"UnregisterHotKey",
                                                u"StopNotifierSound",  u"unload kvHolder", u"terminated"};

TEST_F(ShutdownTest, ExitRunsEveryStepInOrder) {
  MainWindow& main = LoadMain();
  // Without a held hotkey and a keyboard hook at the start, the checks below that they are gone
  // would prove nothing.
  ASSERT_TRUE(registrar.held);
  ASSERT_TRUE(platform.keyboard);
  main.Unload(ui::UnloadReason::User);
  EXPECT_EQ(log, kExitSteps);
  EXPECT_NE(files.Get(kGeneral), generalBefore) << "the general settings were not written";
  EXPECT_TRUE(main.Exiting);
  EXPECT_FALSE(main.Loaded());
  EXPECT_FALSE(registrar.held);
  EXPECT_FALSE(platform.keyboard || platform.mouse || platform.hotkeyWatch) << "a hook outlived the program";
}

// A failing step is reported and the steps after it still run: no hook, hotkey or
// icon may outlive the program.
TEST_F(ShutdownTest, FailingStepIsReportedAndTheExitGoesOn) {
  MainWindow& main = LoadMain();
  registrar.fails = true;
  main.Unload(ui::UnloadReason::User);
  // The same list as for a good exit, although the third step throws: the registrar logs before it
  // fails, and the three steps after it must still follow.
  EXPECT_EQ(log, kExitSteps);
  EXPECT_FALSE(platform.keyboard || platform.mouse || platform.hotkeyWatch) << "a hook outlived the program";
  EXPECT_NE(files.Get(kGeneral), generalBefore) << "the steps after the failing one did not run";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'dt-unld'"), std::u16string::npos);
  EXPECT_FALSE(main.Loaded());
}

TEST_F(ShutdownTest, CloseHidesToTrayWithOrWithoutTheNote) {
  SetPref(settings::kSettingCloseButton, 1);
  SetPref(settings::kSettingTrayNoteOnHide, 1);
  MainWindow& main = LoadMain();
  // False tells that the close was refused: the window is hidden but stays loaded.
  EXPECT_FALSE(main.Unload(ui::UnloadReason::User));
  EXPECT_TRUE(main.Loaded());
  EXPECT_FALSE(main.Visible());
  EXPECT_EQ(log, std::vector<std::u16string>{u"ShowNote 2"});
  SetPref(settings::kSettingTrayNoteOnHide, 0);
  main.Show();
  main.Unload(ui::UnloadReason::User);
  // The log is not cleared between the two closes, so a size still at 1 means the second one
  // showed no note.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(main.Exiting);
}

// One answer to the close dialog and what must become of the main window.
struct DialogCase {
  int button;  // -1: closed with the dialog's close box
  bool stays;
  // Checked only when the window stays; the rows that exit carry false without its being read.
  bool visible;
};
class CloseDialogTest : public ShutdownTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(CloseDialogTest, AnswerDecides) {
  const DialogCase c = GetParam();
  SetPref(settings::kSettingCloseButton, 2);
  SetPref(settings::kSettingTrayNoteOnHide, 1);
  MainWindow& main = LoadMain();
  AnswerCloseDialogWith(c.button);
  main.Unload(ui::UnloadReason::User);
  EXPECT_EQ(main.Loaded(), c.stays);
  if (c.stays) {
    EXPECT_EQ(main.Visible(), c.visible);
    EXPECT_FALSE(main.Exiting);
  } else {
    EXPECT_EQ(log, kExitSteps);
  }
}

// Button 0 exits, 1 hides the window and 2 leaves it on screen. Shutting the dialog by its close
// box exits too, like button 0.
INSTANTIATE_TEST_SUITE_P(Answers, CloseDialogTest,
                         ::testing::Values(DialogCase{0, false, false}, DialogCase{1, true, false},
                                           DialogCase{2, true, true}, DialogCase{-1, false, false}));

TEST_F(ShutdownTest, ExitRequestedNeverAsks) {
  SetPref(settings::kSettingCloseButton, 2);
  MainWindow& main = LoadMain();
  bool asked = false;
  // The driver presses nothing and only notes that a modal form came up, which the close setting 2
  // would otherwise bring.
  ui::FormRuntime::Get().modalDriver = [&asked](ui::Form&) { asked = true; };
  main.ExitRequested = true;
  main.Unload(ui::UnloadReason::Code);
  EXPECT_FALSE(asked);
  EXPECT_EQ(log, kExitSteps);
}

// The tray menu's Exit, with setting 8 asking first.
TEST_F(ShutdownTest, TrayExitAsksWhenSettingEightSaysSo) {
  SetPref(settings::kSettingCloseButton, 2);
  MainWindow& main = LoadMain();
  testing::FakeTrayNotesPorts trayPorts;
  trayPorts.prefNumber = [this](int s) { return prefs.count(s) ? prefs[s] : 0; };
  ProgramTrayNotes notes(trayPorts);
  // From here on these notes answer in place of the fixture's logging ones, so this test looks at
  // boxes and windows and not at kExitSteps.
  ScopedService<TrayNotes> useNotes(notes);
  SetPref(settings::kSettingConfirmExit, 1);
  // Used one for each click: No and Cancel must both leave the program running, and only the third
  // click, answered Yes, exits.
  boxes.answers = {kIdNo, kIdCancel, kIdYes};
  TrayIconWindow& tm = ui::TheForm<TrayIconWindow>();
  tm.mniExit.Click();
  tm.mniExit.Click();
  EXPECT_TRUE(main.Loaded());
  tm.mniExit.Click();
  EXPECT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].prompt, u"Are you sure you want to exit?");
  EXPECT_TRUE(main.ExitRequested);
  EXPECT_FALSE(main.Loaded());
  EXPECT_FALSE(tm.Loaded());
}

}  // namespace
}  // namespace kovira::shell
