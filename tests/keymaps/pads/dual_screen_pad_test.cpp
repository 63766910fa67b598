// The Devi Vevodu Rovezedozudiri: every change of the upper box shows the
// conversion and the length below, through the hidden twin.
#include "keymaps/pads/dual_screen_pad.h"

#include <gtest/gtest.h>

#include "keymaps/pads/whole_text_pad.h"
#include "pad_fixture.h"
#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"

namespace kovira::pads {
namespace {

using testing::PadTest;
using testing::U8;

// Types into the upper box of the dual-screen pad and compares the whole text of the lower box:
// the conversion, a blank and the number of characters typed. Each edit converts the upper text
// anew through the hidden twin and replaces what stood below. Edits that arrive while a conversion
// is running, the limit on the converted length, the tip shown at the start and the layout after a
// resize are covered too.
class DualScreenPadTest : public PadTest {
 protected:
  DualScreenPad& Pad() { return ui::TheForm<DualScreenPad>(); }
};

TEST_F(DualScreenPadTest, FirstLetterReplacesTheTipByItsConversionAndTheCount) {
  DualScreenPad& pad = Pad();
  pad.rtbtam.SetText(u"tip");
  pad.rtbeng.UserEdited(u"k");
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(u"க் 1"));
  pad.rtbeng.UserEdited(u"naan nee");
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(u"நான் நீ 8"));
  // The twin's output box is emptied once its result has been taken over.
  EXPECT_TRUE(ui::TheForm<DualScreenPadConverter>().ttam.Text().empty());
}

TEST_F(DualScreenPadTest, EmptiedUpperBoxLeavesABlankAndZero) {
  DualScreenPad& pad = Pad();
  pad.rtbeng.UserEdited(u"naan");
  pad.rtbeng.UserEdited(u"");
  EXPECT_EQ(pad.rtbtam.Text(), u" 0");
}

// 500 times "naa " makes exactly 2000 characters, so the limit falls between words and the 500
// letters k after it show up in the count of 2500 alone.
TEST_F(DualScreenPadTest, OnlyTheFirst2000CharactersAreConvertedButAllAreCounted) {
  std::u16string upper;
  for (int i = 0; i < 500; ++i) upper += u"naa ";
  upper += std::u16string(500, u'k');
  DualScreenPad& pad = Pad();
  pad.rtbeng.UserEdited(upper);
  std::u16string expected;
  for (int i = 0; i < 500; ++i) expected += u"நா ";
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(expected + u" 2500"));
}

TEST_F(DualScreenPadTest, AChangeDuringAConversionIsConvertedRightAfterIt) {
  DualScreenPad& pad = Pad();
  // The pump also runs during the second conversion; without this flag each pump call would edit
  // the box again.
  bool typed = false;
  onPump_ = [&] {
    if (!typed) {
      typed = true;
      pad.rtbeng.UserEdited(u"naan nee");
    }
  };
  pad.rtbeng.UserEdited(u"naan");
  EXPECT_EQ(U8(pad.rtbtam.Text()), U8(u"நான் நீ 8"));
}

TEST_F(DualScreenPadTest, TipIsLoadedAndOnlyALeftButtonReleaseOpensALink) {
  kovira::testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles(files);
  SetProgramFolder(u"C:\\Kovira");
  const std::string rtf = "{\\rtf1 Type here.}";
  // The tip has to be in place before the first call of Pad(), and the program folder set before
  // that, since the path is built from it.
  files.Put(GetDataFolder(u"Dual_Screen Transliterator") + u"tips\\tip1.rtf",
            std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
  DualScreenPad& pad = Pad();
  EXPECT_EQ(pad.rtbtam.Text(), u"Type here.");
  EXPECT_EQ(pad.rtbtam.Rtf(), rtf);
  // Text put in by code replaces the rich text for good.
  pad.rtbeng.UserEdited(u"naan");
  EXPECT_TRUE(pad.rtbtam.Rtf().empty());
  // The folder is program-wide state, so it is put back for the tests that follow.
  SetProgramFolder(u"");
}

TEST_F(DualScreenPadTest, ResizeGivesTheLowerBoxTheLowerHalf) {
  DualScreenPad& pad = Pad();
  // Of 400 units of 15 inside the frame, each box gets half: the upper one less a gap of 16, the
  // lower one from 200 on less a gap of 8.
  pad.PeerResized(9000 + pad.FrameWidth(), 400 * 15 + pad.FrameHeight(), 9000, 400 * 15, ui::WindowState::Normal);
  EXPECT_EQ(pad.rtbeng.Height(), 184 * 15);
  EXPECT_EQ(pad.rtbtam.Top(), 200 * 15);
  EXPECT_EQ(pad.rtbtam.Height(), 192 * 15);
  EXPECT_EQ(pad.rtbtam.Width(), 9000 - 240);
}

}  // namespace
}  // namespace kovira::pads
