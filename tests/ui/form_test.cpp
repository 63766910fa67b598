/*
 * Follows forms through their life: loading on first use, showing and activating, hiding or
 * unloading, release, and the making of their windows. The FormRuntime singleton holds the state
 * the tests share, such as the loaded forms, the active form, the exiting flag and the backend.
 * Many tests compare the log in which a TestForm notes its events in order; PeerResized and
 * PeerCloseRequested play the part of the window reporting to the form. The FormWindows tests
 * install a backend that counts the windows made and records what they are told.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "test_forms.h"
#include "ui/controls.h"
#include "ui/form_setup.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace kovira::ui {
namespace {

using testing::TestForm;
using testing::UiTest;

using Log = std::vector<std::string>;

class DataHolder : public Form {
 public:
  // Hiding on close keeps the instance loaded, so the values in its controls remain for other code
  // to read.
  DataHolder() : Form(u"kvset", u"Holder") { SetHidesOnClose(true); }
  CheckBox tamilPhoneticOptions{*this, u"chbMir", u"", 0};
  int loads = 0;

 protected:
  void OnLoad() override {
    ++loads;
    // The box is built with 0, so reading 1 later shows that the load handler has run.
    tamilPhoneticOptions.SetValue(1);
  }
};

class ToolWindow : public Form {
 public:
  ToolWindow() : Form(u"kvUrlNormal", u"URL Normalizer") {}
  CommandButton cmdClose{*this, u"cmdClose", u"Close"};
  ToolWindow* self = this;

 protected:
  // The button's handler unloads the form that owns the button. The instance therefore cannot be
  // destroyed inside Unload, as the handler is still running in one of its members.
  void OnLoad() override {
    // A window that closes itself from its own button.
    cmdClose.onClick.Connect([this] { Unload(); });
  }
};

class Forms : public UiTest {};

TEST_F(Forms, FirstUseLoadsTheDefaultInstanceOnce) {
  EXPECT_FALSE(IsFormLoaded(u"kvset"));
  DataHolder& holder = TheForm<DataHolder>();
  // The second use finds the loaded instance: the load count stays at 1 and the address is the
  // same.
  EXPECT_EQ(TheForm<DataHolder>().tamilPhoneticOptions.Value(), 1);
  EXPECT_EQ(&TheForm<DataHolder>(), &holder);
  EXPECT_EQ(holder.loads, 1);
  // Form names are compared without regard to case.
  EXPECT_TRUE(IsFormLoaded(u"KVSET"));
  EXPECT_FALSE(holder.Visible());
}

TEST_F(Forms, ShowingLoadsThenActivatesAndAnotherFormDeactivatesIt) {
  TestForm a, b;
  a.Show();
  b.Show();
  // The form is still loaded, so showing it again logs an activation but no second load.
  a.Show();  // back to the first
  EXPECT_EQ(a.log, (Log{"load", "activate", "deactivate", "activate"}));
  EXPECT_EQ(b.log, (Log{"load", "activate", "deactivate"}));
  EXPECT_EQ(FormRuntime::Get().ActiveForm(), &a);
}

TEST_F(Forms, LoadedFormsAreListedInLoadOrder) {
  TestForm a, b;
  b.Load();
  a.Load();
  TheForm<DataHolder>();
  const auto& loaded = FormRuntime::Get().LoadedForms();
  ASSERT_EQ(loaded.size(), 3u);
  // The order is that of the Load calls, not of construction: b was built second but loaded first.
  EXPECT_EQ(loaded[0], &b);
  EXPECT_EQ(loaded[1], &a);
  EXPECT_EQ(loaded[2]->Name(), u"kvset");
}

TEST_F(Forms, AnUnloadHandlerCanCancel) {
  TestForm form;
  form.Show();
  form.cancelUnload = true;
  // A cancelled unload returns false and leaves the form both loaded and visible.
  EXPECT_FALSE(form.Unload());
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Visible());
  form.cancelUnload = false;
  EXPECT_TRUE(form.Unload());
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(IsFormLoaded(u"frmTest"));
}

TEST_F(Forms, DataHoldersHideOnCloseUnlessTheProgramIsExiting) {
  DataHolder& holder = TheForm<DataHolder>();
  holder.Show();
  holder.PeerCloseRequested();
  EXPECT_TRUE(holder.Loaded());
  EXPECT_FALSE(holder.Visible());
  // While the program is exiting, the hide-on-close rule no longer holds and Unload really
  // unloads.
  FormRuntime::Get().SetExiting(true);
  EXPECT_TRUE(holder.Unload());
  EXPECT_FALSE(IsFormLoaded(u"kvset"));
}

TEST_F(Forms, AFormThatUnloadsItselfIsReleasedLaterAndComesBackFresh) {
  ToolWindow& first = TheForm<ToolWindow>();
  first.Show();
  first.cmdClose.UserClick();
  // The instance is still alive after its own handler returned...
  EXPECT_FALSE(first.self->Loaded());
  // Unloaded instances are let go here and not in Unload, so "first" must not be used from this
  // point on.
  FormRuntime::Get().ReleaseUnloaded();
  // ...and the next use makes and loads a new one.
  ToolWindow& second = TheForm<ToolWindow>();
  EXPECT_TRUE(second.Loaded());
  EXPECT_TRUE(IsFormLoaded(u"kvUrlNormal"));
}

TEST_F(Forms, ModalShowReturnsWhenTheDialogHides) {
  TestForm owner, dialog;
  owner.Show();
  // Takes the place of the loop that waits for the user. Hiding the dialog ends the modal state,
  // but the dialog stays loaded, so a caller can still read its controls.
  FormRuntime::Get().modalDriver = [](Form& f) { f.Hide(); };
  dialog.ShowModal(&owner);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.Modal());
  EXPECT_TRUE(dialog.Loaded());
}

TEST_F(Forms, SettingTheSizeRaisesResizeOnceAndNotForTheSameSize) {
  TestForm form;
  form.Load();
  form.log.clear();
  form.SetWidth(9000);
  form.SetWidth(9000);
  // The window reports the size the form already has, so nothing is raised. Only the first
  // SetWidth and the 9500 report change anything, which makes two resize events.
  form.PeerResized(9000, form.Height(), 8760, form.ClientHeight(), WindowState::Normal);
  form.PeerResized(9500, form.Height(), 9260, form.ClientHeight(), WindowState::Normal);
  EXPECT_EQ(form.log, (Log{"resize", "resize"}));
  EXPECT_EQ(form.ClientWidth(), 9260);
}

TEST_F(Forms, AClientAreaThatChangesAloneRaisesResize) {
  TestForm form;
  form.Load();
  form.PeerResized(9000, 6000, 8760, 5310, WindowState::Normal);
  form.log.clear();
  // A menu bar comes: the window keeps its size, its client area loses the bar's height.
  form.PeerResized(9000, 6000, 8760, 5010, WindowState::Normal);
  // The same report again changes nothing, so one event remains.
  form.PeerResized(9000, 6000, 8760, 5010, WindowState::Normal);
  EXPECT_EQ(form.log, (Log{"resize"}));
  EXPECT_EQ(form.ClientHeight(), 5010);
}

TEST_F(Forms, MenusAndTimersBelongToTheirForm) {
  TestForm form;
  MenuItem tools(form, u"mnuTools", u"Tools");
  MenuItem converter(form, u"mniTools", u"Tamil Fonts Converter", &tools, 1);
  MenuItem separator(form, u"mniTools", u"-", &tools, 3);
  Timer timer(form, u"Timer1", 0);
  int clicks = 0, ticks = 0;
  converter.onClick.Connect([&] { ++clicks; });
  separator.onClick.Connect([&] { ++clicks; });
  timer.onTimer.Connect([&] { ++ticks; });
  converter.UserClick();
  // A separator takes no click, and neither does the disabled item below, which leaves one click
  // in all.
  separator.UserClick();
  converter.SetEnabled(false);
  converter.UserClick();
  timer.Tick();  // interval 0: does not fire
  timer.SetInterval(100);
  timer.Tick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(tools.Children(), (std::vector<MenuItem*>{&converter, &separator}));
  // Several items may share a name; the index given when they were made tells them apart.
  EXPECT_EQ(form.FindControl(u"mniTools", 3), &separator);
}

// A backend whose windows only record that they were made, in the form's log, and
// report a frame other than the one a form assumes before it has a window.
class RecordingBackend : public FormBackend {
 public:
  static constexpr int kFrameWidth = 120;
  static constexpr int kFrameHeight = 450;
  class Window : public FormPeer {
   public:
    Window(Form& form, std::vector<Change>& changes) : changes_(changes) {
      // Only a TestForm has a log; the window of another form is still made, but not noted.
      if (auto* test = dynamic_cast<TestForm*>(&form)) test->log.push_back("window");
      // The window reports its real frame while it is being built, so the form has its true client
      // size before anything else uses the window.
      form.PeerResized(form.Width(), form.Height(), form.Width() - kFrameWidth, form.Height() - kFrameHeight,
                       WindowState::Normal);
    }
    void ModelChanged(Change what) override { changes_.push_back(what); }
    void Show(Form*) override {}
    void Hide() override {}
    void RunModal(Form*) override {}
    void BringToFront() override {}
    void PopupMenu(MenuItem&) override {}
    WindowHandle Handle() const override { return 7; }

   private:
    std::vector<Change>& changes_;
  };
  std::unique_ptr<FormPeer> CreatePeer(Form& form) override {
    ++windowsMade;
    // The window keeps a reference to formChanges, so the backend must outlive the windows it
    // makes.
    return std::make_unique<Window>(form, formChanges);
  }
  int windowsMade = 0;
  std::vector<Change> formChanges;  // what the forms' windows were told, in order
};

class FormWindows : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FormRuntime::Get().SetBackend(&backend);
  }
  void TearDown() override {
    // The base class cleans up while the backend is still installed. The runtime's pointer is
    // cleared afterwards, before the backend is destroyed along with the fixture.
    UiTest::TearDown();
    FormRuntime::Get().SetBackend(nullptr);
  }
  RecordingBackend backend;
};

// A menu item has no window: its form's menu is told of every change that shows,
// its enabled state and visibility included.
TEST_F(FormWindows, EveryChangeOfAMenuItemThatShowsReachesItsFormsMenu) {
  TestForm form;
  MenuItem tools(form, u"mnuTools", u"Tools");
  MenuItem converter(form, u"mniTools", u"Tamil Fonts Converter", &tools, 1);
  form.Load();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"disabled", [&] { converter.SetEnabled(false); }}, {"enabled", [&] { converter.SetEnabled(true); }},
      {"hidden", [&] { tools.SetVisible(false); }},       {"shown", [&] { tools.SetVisible(true); }},
      {"ticked", [&] { converter.SetChecked(true); }},    {"renamed", [&] { converter.SetCaption(u"Converter"); }},
      {"made bold", [&] { tools.SetDefault(true); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Drops the notices of the load and of earlier changes, so the comparison below shows exactly
    // one notice for each change.
    backend.formChanges.clear();
    c.change();
    EXPECT_EQ(backend.formChanges, (std::vector<Change>{Change::Items}));
  }
}

TEST_F(FormWindows, AFormGetsItsWindowBeforeItsLoadHandler) {
  TestForm form;
  form.Load();
  // The window's real frame differs from the one the form assumed: it resizes to it.
  EXPECT_EQ(form.log, (Log{"window", "resize", "load"}));
  EXPECT_EQ(form.ClientWidth(), form.Width() - RecordingBackend::kFrameWidth);
}

TEST_F(FormWindows, AFormLoadedWhileWindowsAreOnDemandGetsItsWindowWhenFirstNeeded) {
  struct Need {
    const char* what;
    std::function<void(TestForm&, Timer&, CommandButton&)> ask;
  };
  const Need needs[] = {
      {"shown", [](TestForm& f, Timer&, CommandButton&) { f.Show(); }},
      {"its handle", [](TestForm& f, Timer&, CommandButton&) { EXPECT_EQ(f.Handle(), 7u); }},
      {"a control's handle", [](TestForm&, Timer&, CommandButton& b) { b.Handle(); }},
      {"a timer started", [](TestForm&, Timer& t, CommandButton&) { t.SetInterval(100); }},
  };
  for (const Need& need : needs) {
    SCOPED_TRACE(need.what);
    // Each round starts from a fresh runtime, without forms or settings left by the round before.
    FormRuntime::Get().Reset();
    backend.windowsMade = 0;
    TestForm form;
    Timer timer(form, u"Timer1", 0);
    CommandButton button(form, u"cmdOk", u"OK");
    FormRuntime::Get().SetWindowsOnDemand(true);
    form.Load();
    // The setting matters at the moment of loading: switching it off again does not make the
    // window of a form that is already loaded.
    FormRuntime::Get().SetWindowsOnDemand(false);
    button.SetCaption(u"Yes");  // a change the window takes when it is made
    EXPECT_EQ(backend.windowsMade, 0);
    need.ask(form, timer, button);
    // Asking a second time must use the window made by the first request, so the count stays at 1.
    need.ask(form, timer, button);
    EXPECT_EQ(backend.windowsMade, 1);
    EXPECT_EQ(form.log.front(), "load");
  }
}

TEST_F(FormWindows, AWindowMadeAfterTheLoadResizesTheFormToItsRealFrame) {
  TestForm form;
  FormRuntime::Get().SetWindowsOnDemand(true);
  form.Load();
  // Taken before the window exists, while the form still goes by its assumed frame.
  const int assumedClientWidth = form.ClientWidth();
  form.Handle();
  // The load handler has already run with the assumed size here, so a resize must follow once the
  // window brings the real frame.
  EXPECT_EQ(form.log, (Log{"load", "window", "resize"}));
  EXPECT_NE(form.ClientWidth(), assumedClientWidth);
  EXPECT_EQ(form.ClientHeight(), form.Height() - RecordingBackend::kFrameHeight);
}

TEST_F(FormWindows, ResetEndsWindowsOnDemand) {
  FormRuntime::Get().SetWindowsOnDemand(true);
  // Reset also returns this setting to off, so it does not carry over to what runs next.
  FormRuntime::Get().Reset();
  EXPECT_FALSE(FormRuntime::Get().WindowsOnDemand());
}

TEST_F(Forms, SetUpAppendsTheVersionSuffixEachTime) {
  TestForm form;
  const std::u16string suffix = VersionCaptionSuffix();
  // A search from the end limited to position 0 succeeds only when the text starts with " | ".
  ASSERT_EQ(suffix.rfind(u" | ", 0), 0u);
  SetupFormWithVersion(form);
  EXPECT_EQ(form.Caption(), u"Test" + suffix);
  EXPECT_EQ(form.Icon(), FormIcon::Main);
  EXPECT_TRUE(form.VisualStyles());
  // The suffix is added without a check for one already there, so a second call doubles it.
  AppendVersionToCaption(form);
  EXPECT_EQ(form.Caption(), u"Test" + suffix + suffix);
}

TEST_F(Forms, VersionSuffixReadsMajorMinorRevisionAndRelease) {
  const std::u16string suffix = VersionCaptionSuffix();
  // " | 1.2.3, Nov 2023": three numbers separated by points, then a comma and the release.
  const auto comma = suffix.find(u", ");
  ASSERT_NE(comma, std::u16string::npos);
  // Skips the three characters of " | ". In the example the comma is at 8, so 5 characters are
  // taken: "1.2.3".
  const std::u16string numbers = suffix.substr(3, comma - 3);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), u'.'), 2);
  // Something must follow the comma and its space.
  EXPECT_GT(suffix.size(), comma + 2);
}

// Escape presses the window's shown "Cancel" button (its caption with or without an
// access key's mark, in any case), as in a dialog of the system; a disabled one does
// nothing, and a hidden one is no cancel button.
TEST_F(Forms, EscapePressesTheShownCancelButton) {
  struct Case {
    const char* what;
    std::u16string caption;
    bool visible, enabled, pressed;
  };
  // The whole caption has to match once the mark is left out, so "Cancel now" is no cancel button.
  const Case cases[] = {
      {"Cancel", u"Cancel", true, true, true},      {"with an access key", u"&Cancel", true, true, true},
      {"in capitals", u"CANCEL", true, true, true}, {"disabled", u"Cancel", true, false, false},
      {"hidden", u"Cancel", false, true, false},    {"no cancel button", u"Cancel now", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestForm form;
    Log pressed;
    CommandButton ok{form, u"cmdOk", u"OK"};
    CommandButton cancel{form, u"cmdCancel", c.caption};
    // The OK button is recorded as well, to show that Escape does not fall back on another button
    // when no cancel button can be pressed.
    ok.onClick.Connect([&] { pressed.push_back("OK"); });
    cancel.onClick.Connect([&] { pressed.push_back("Cancel"); });
    cancel.SetVisible(c.visible);
    cancel.SetEnabled(c.enabled);
    form.UserPressedEscape();
    EXPECT_EQ(pressed, c.pressed ? Log{"Cancel"} : Log{});
  }
}

// A cancel button inside a hidden frame is not shown: Escape passes it by.
TEST_F(Forms, EscapePassesACancelButtonInAHiddenFrame) {
  TestForm form;
  Frame frame{form, u"fra1"};
  CommandButton cancel{form, u"cmdCancel", u"Cancel"};
  cancel.SetContainer(&frame);
  int presses = 0;
  cancel.onClick.Connect([&] { ++presses; });
  // The button's own visibility is untouched; hiding its container is enough to take it out of the
  // search, and showing the container brings it back.
  frame.SetVisible(false);
  form.UserPressedEscape();
  EXPECT_EQ(presses, 0);
  frame.SetVisible(true);
  form.UserPressedEscape();
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace kovira::ui
