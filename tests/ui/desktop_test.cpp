// The wait pointer and the message boxes shown meanwhile.
#include "ui/desktop.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/msgbox.h"

namespace kovira::ui {
namespace {

// Counts the waits and the pauses, as the system's desktop does.
class CountingDesktop final : public Desktop {
 public:
  void SetWaitPointer(bool waiting) override { waits += waiting ? 1 : -1; }
  void PauseWaitPointer(bool paused) override { pauses += paused ? 1 : -1; }
  bool WaitShown() const { return waits > 0 && pauses == 0; }
  int waits = 0;
  int pauses = 0;
};

// Notes whether the wait pointer showed while each box waited for its answer.
class WatchingBoxes final : public MessageBoxService {
 public:
  explicit WatchingBoxes(const CountingDesktop& desktop) : desktop_(desktop) {}
  int Show(std::u16string_view, std::uint32_t, std::u16string_view) override {
    waitShown.push_back(desktop_.WaitShown());
    return kIdYes;
  }
  std::vector<bool> waitShown;

 private:
  const CountingDesktop& desktop_;
};

TEST(Desktop, AMessageBoxWaitsForItsAnswerWithTheNormalPointer) {
  CountingDesktop desktop;
  ScopedService<Desktop> useDesktop{desktop};
  WatchingBoxes system(desktop);
  MessageBoxWithNormalPointer boxes(system);
  ScopedService<MessageBoxService> useBoxes{boxes};
  {
    const WaitPointer busy;
    const WaitPointer busier;
    EXPECT_TRUE(desktop.WaitShown());
    EXPECT_EQ(UniMsgBox(u"You have not opened any document yet."), kIdYes);
    EXPECT_TRUE(desktop.WaitShown()) << "the wait goes on after the answer";
  }
  EXPECT_EQ(UniMsgBox(u"Done."), kIdYes);
  EXPECT_EQ(system.waitShown, (std::vector<bool>{false, false}));
  EXPECT_EQ(desktop.waits, 0);
  EXPECT_EQ(desktop.pauses, 0);
}

}  // namespace
}  // namespace kovira::ui
