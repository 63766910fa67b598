// The picture model: its image or frames, the animation that steps only while the
// picture is shown, and the clicks that make it a way to something.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_forms.h"
#include "ui/controls.h"
#include "ui/picture.h"

namespace kovira::ui::testing {
namespace {

// The logo sits inside the page frame and the still picture directly on the form, so a test can
// hide the logo's container without hiding the logo itself.
class PictureForm : public TestForm {
 public:
  Frame page{*this, u"page"};
  Picture logo{*this, u"picLogo"};
  Picture still{*this, u"imgStill"};
  PictureForm() { logo.SetContainer(&page); }
};

using Pictures = UiTest;

// Returns one entry more than the steps, because the image before the first step is recorded too.
// Frames are advanced by hand, so no test waits for the interval.
std::vector<std::u16string> FramesShown(Picture& picture, int steps) {
  std::vector<std::u16string> shown{picture.ImageShown()};
  for (int i = 0; i < steps; ++i) {
    picture.AdvanceFrame();
    shown.push_back(picture.ImageShown());
  }
  return shown;
}

TEST_F(Pictures, AStillImageIsItsOnlyFrameAndNeverSteps) {
  PictureForm& form = FormRuntime::Get().Instance<PictureForm>();
  form.Show();
  EXPECT_EQ(form.still.ImageShown(), u"");
  form.still.SetImage(u"KVHELP");
  EXPECT_FALSE(form.still.Animated());
  // A set image counts as one frame, so stepping keeps returning it.
  EXPECT_EQ(FramesShown(form.still, 2), (std::vector<std::u16string>{u"KVHELP", u"KVHELP", u"KVHELP"}));
  form.still.SetImage(u"");
  EXPECT_TRUE(form.still.Frames().empty());
}

TEST_F(Pictures, FramesStepInTurnWhileShownAndStartAgainWhenReplaced) {
  PictureForm& form = FormRuntime::Get().Instance<PictureForm>();
  form.logo.SetFrames({u"A1", u"A2", u"A3"}, 150);
  form.Show();
  ASSERT_TRUE(form.logo.Animated());
  // Four steps over three frames wrap round and end on A2, at index 1.
  EXPECT_EQ(FramesShown(form.logo, 4), (std::vector<std::u16string>{u"A1", u"A2", u"A3", u"A1", u"A2"}));
  // Replacing the frames must go back to index 0; keeping index 1 would show B2.
  form.logo.SetFrames({u"B1", u"B2"}, 150);
  EXPECT_EQ(form.logo.FrameIndex(), 0);
  EXPECT_EQ(form.logo.ImageShown(), u"B1");
  // A negative interval is refused with an error.
  EXPECT_THROW(form.logo.SetFrames({u"B1"}, -1), UiError);
  EXPECT_EQ(form.logo.ImageShown(), u"B1");
}

// Hidden itself, in a hidden container, or on a hidden form: the frame stays.
TEST_F(Pictures, FramesStandStillWhileThePictureIsNotShown) {
  // One combination of the three visibility switches. The first three cases turn off one switch at
  // a time, so each is shown to be enough to stop the animation.
  struct Case {
    const char* what;
    bool formShown, pageShown, pictureShown;
  };
  for (const Case& c : {Case{"form hidden", false, true, true}, Case{"container hidden", true, false, true},
                        Case{"picture hidden", true, true, false}, Case{"all shown", true, true, true}}) {
    // Starts a case from a reset runtime, so a form shown in one round cannot still be shown in
    // the next.
    FormRuntime::Get().Reset();
    PictureForm& form = FormRuntime::Get().Instance<PictureForm>();
    form.logo.SetFrames({u"A1", u"A2"}, 150);
    // Loading without showing sets up the case where the form exists but is hidden.
    form.Load();
    if (c.formShown) form.Show();
    form.page.SetVisible(c.pageShown);
    form.logo.SetVisible(c.pictureShown);
    form.logo.AdvanceFrame();
    // The picture counts as shown when form, container and picture are all visible; a single step
    // then moves A1 to A2, and otherwise A1 stays.
    const bool shown = c.formShown && c.pageShown && c.pictureShown;
    EXPECT_EQ(form.logo.ShownNow(), shown) << c.what;
    EXPECT_EQ(form.logo.ImageShown(), shown ? u"A2" : u"A1") << c.what;
  }
}

TEST_F(Pictures, OnlyAPictureWithAClickHandlerIsAWayToSomething) {
  PictureForm& form = FormRuntime::Get().Instance<PictureForm>();
  EXPECT_FALSE(form.still.Clickable());
  form.still.UserClick();  // nothing happens
  int clicks = 0;
  // Connecting a handler is what makes the picture clickable. Of the three clicks in this test,
  // one comes before the handler and one after disabling, so the count ends at 1.
  form.still.onClick.Connect([&] { ++clicks; });
  EXPECT_TRUE(form.still.Clickable());
  form.still.UserClick();
  form.still.SetEnabled(false);
  form.still.UserClick();
  EXPECT_EQ(clicks, 1) << "a disabled picture takes no click";
}

TEST_F(Pictures, MouseEventsCarryTheButtonTheKeysAndThePointInTwips) {
  PictureForm& form = FormRuntime::Get().Instance<PictureForm>();
  std::vector<std::vector<int>> events;
  // Makes a handler that stores its kind ahead of the event's values. The kind is captured by copy
  // because the parameter is gone by the time the handler runs, while the vector is captured by
  // reference so the three handlers share it.
  auto record = [&](int kind) {
    return [&events, kind](int button, int shift, int x, int y) { events.push_back({kind, button, shift, x, y}); };
  };
  form.still.onMouseDown.Connect(record(1));
  form.still.onMouseMove.Connect(record(2));
  form.still.onMouseUp.Connect(record(3));
  int enters = 0, leaves = 0;
  form.still.onMouseEnter.Connect([&] { ++enters; });
  form.still.onMouseLeave.Connect([&] { ++leaves; });
  form.still.UserMouseEnter();
  form.still.UserMouseDown(MouseButton::Left, 2, 150, 30);
  form.still.UserMouseMove(MouseButton::Left, 0, 165, 45);
  form.still.UserMouseUp(MouseButton::Right, 1, 180, 60);
  form.still.UserMouseLeave();
  // Rows hold kind, button, shift, x and y: Left arrives as 1 and Right as 2, and the points come
  // through unchanged.
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{1, 1, 2, 150, 30}, {2, 1, 0, 165, 45}, {3, 2, 1, 180, 60}}));
  // Press, move and release between entering and leaving must not raise a second enter or leave.
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

}  // namespace
}  // namespace kovira::ui::testing
