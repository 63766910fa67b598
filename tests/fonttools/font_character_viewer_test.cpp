#include "fonttools/font_character_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fonttools/char_view_services.h"
#include "fonttools/glyph_lister.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_clipboard.h"
#include "shared/testing/fake_clock.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/text_file.h"
#include "shell/shell_services.h"
#include "ui/desktop.h"

namespace kovira::fonttools {
namespace {

class FakeFamilies final : public forms::FontFamilySource {
 public:
  std::vector<forms::EnumeratedFont> fonts;
  std::vector<forms::EnumeratedFont> EnumerateFamilies(ui::WindowHandle) override { return fonts; }
};

class FakeRanges final : public FontCoverageSource {
 public:
  std::map<std::u16string, std::vector<GlyphRange>> fonts;
  std::vector<std::u16string> asked;
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle, std::u16string_view) override { return {}; }
  std::optional<GlyphCoverage> UnicodeRanges(std::u16string_view face) override {
    asked.emplace_back(face);
    const auto it = fonts.find(std::u16string(face));
    if (it == fonts.end()) return std::nullopt;
    return GlyphCoverage{0, it->second};
  }
};

// The lister's lists: the families sorted, one style of Arimo.
class FakeLists final : public UnicodeFontLists {
 public:
  std::vector<std::u16string> Families() override { return {u"Arial", u"Arimo", u"Tamil Sans"}; }
  std::vector<FontStyleEntry> Styles() override { return {{u"Arimo Bold", 1}}; }
};

// A lister that writes its answer and ends, one that works until the test lets it
// end, or one that cannot be started.
class FakeRunner final : public HiddenProgramRunner {
 public:
  struct Program final : RunningProgram {
    explicit Program(int& ends) : endCount(ends) {}
    int& endCount;
    bool ended = false;
    bool Ended() override { return ended; }
    void End() override {
      ended = true;
      ++endCount;
    }
  };
  testing::MemoryFileSystem* files = nullptr;
  bool installed = true;
  bool slow = false;  // the program runs until Finish
  std::u16string answer;
  std::vector<std::u16string> commandLines;
  Program* last = nullptr;  // the last program started, while it lives
  int ends = 0;             // programs ended by the window

  std::unique_ptr<RunningProgram> Start(std::u16string_view exe, std::u16string_view parameters,
                                        std::u16string_view folder) override {
    commandLines.push_back(std::u16string(exe) + u" " + std::u16string(parameters));
    EXPECT_EQ(folder, GlyphListerFolder());
    if (!installed) return nullptr;
    auto program = std::make_unique<Program>(ends);
    last = program.get();
    if (!slow) Finish();
    return program;
  }
  // The running program writes its answer and ends.
  void Finish() {
    files->Put(GlyphListerFolder() + u"r1.txt", EncodeTextBytes(answer, TextEncoding::kUtf16Le));
    if (last) last->ended = true;
  }
};

class FakeDesk final : public ui::Desktop {
 public:
  int busyDepth = 0;
  void SetWaitPointer(bool busy) override { busyDepth = busy ? busyDepth + 1 : std::max(0, busyDepth - 1); }
};

class FontCharacterViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Prog");
    families.fonts = {{u"Tamil Sans", u"Tamil Sans"}, {u"Arial", u"Arial"}, {u"Arimo", u"Arimo"}};
    // Arial: A-Z, the euro sign and the trade mark sign.
    ranges.fonts[u"Arial"] = {{0x41, 26}, {0x20AC, 1}, {0x2122, 1}};
    ranges.fonts[u"Arimo"] = {{0x30, 10}};
    ranges.fonts[u"Tamil Sans"] = {{0xB80, 128}};
    runner.files = &files;
  }
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  FontCharacterViewer& Open() {
    FontCharacterViewer& form = ui::FormRuntime::Get().Instance<FontCharacterViewer>();
    form.Show();
    return form;
  }
  void ChooseFont(FontCharacterViewer& form, const std::u16string& name) {
    const int row = form.fontGrid.FindItem(name);
    ASSERT_GE(row, 0);
    // A click on the row: a new current cell, then the cell click; the font is detected once.
    const std::size_t before = ranges.asked.size();
    form.fontGrid.UserMouseDown(row, 0, ui::MouseButton::Left, 0, 0, 0);
    form.fontGrid.UserMouseUp(row, 0, ui::MouseButton::Left, 0, 0, 0);
    EXPECT_GE(ranges.asked.size(), before + 1);
  }

  FakeFamilies families;
  FakeRanges ranges;
  FakeRunner runner;
  FakeDesk desk;
  FakeLists lists;
  testing::MemoryFileSystem files;
  testing::FakeMessageBox boxes;
  ScopedService<forms::FontFamilySource> useFamilies{families};
  ScopedService<FontCoverageSource> useRanges{ranges};
  ScopedService<UnicodeFontLists> useLists{lists};
  ScopedService<HiddenProgramRunner> useRunner{runner};
  ScopedService<ui::Desktop> useDesk{desk};
  kovira::testing::FakeClipboard clipboard;
  ScopedService<ClipboardService> useClipboard{clipboard};
  ScopedService<FileSystem> useFiles{files};
  ScopedService<MessageBoxService> useBoxes{boxes};
  testing::FakeClock clock;
  ScopedService<MonotonicClock> useClock{clock};
};

TEST_F(FontCharacterViewerTest, LoadListsTheFontsSortedAndShowsTheFirstOnesCharacters) {
  FontCharacterViewer& form = Open();
  EXPECT_EQ(form.Caption().rfind(u"Dirad Azad Ivurur", 0), 0u);
  EXPECT_EQ(form.lSize.ListIndex(), 15);
  EXPECT_EQ(form.charGrid.Font().size, 16);
  ASSERT_EQ(form.fontGrid.Rows(), 3);
  EXPECT_EQ(form.fontGrid.TextMatrix(0, 0), u"Arial");
  EXPECT_EQ(form.fontGrid.TextMatrix(2, 0), u"Tamil Sans");
  EXPECT_EQ(form.lblFonts.Caption(), u"Total count (excl. styles) = 3");
  // The first row of the enumeration order was chosen before the sort.
  EXPECT_EQ(form.tFont.Text(), u"Tamil Sans");
  EXPECT_EQ(form.lblChars.Caption(), u"128 characters");
  EXPECT_EQ(form.charGrid.TextMatrix(0, 1), u"0");
  EXPECT_EQ(form.charGrid.TextMatrix(0, 10), u"9");
  EXPECT_EQ(form.numberPaintTimer.Interval(), 10);
  EXPECT_EQ(form.RepaintNumbers(), 1);
  EXPECT_EQ(desk.busyDepth, 0);
  for (const auto& box : boxes.shown) ADD_FAILURE() << std::string(box.prompt.begin(), box.prompt.end());
  // BMP only: the lister is never started and there was no answer file to reset.
  EXPECT_TRUE(runner.commandLines.empty());
  EXPECT_FALSE(files.Exists(GlyphListerFolder() + u"r1.txt"));
}

TEST_F(FontCharacterViewerTest, SearchByNumberAndByCharacter) {
  FontCharacterViewer& form = Open();
  ChooseFont(form, u"Arial");
  EXPECT_EQ(form.lblChars.Caption(), u"28 characters");
  struct Case {
    std::u16string typed, boxAfter;
  } cases[] = {{u"A", u"65"}, {u"-5", u"0"}, {u"70000", u"65535"}};
  for (const Case& c : cases) {
    form.tUnival.SetText(c.typed);
    EXPECT_EQ(form.tUnival.Text(), c.boxAfter);
  }
  // Consolidated: "C" (67) is character 3, row 1 column 3.
  form.tUnival.SetText(u"67");
  EXPECT_EQ(form.charGrid.Row(), 1);
  EXPECT_EQ(form.CurrentCharCol(), 3);
  EXPECT_EQ(form.rtbChar.Text(), u"C");
  EXPECT_EQ(form.tHex.Text(), u"67\r\nU+0043");
  EXPECT_EQ(form.charGrid.TextMatrix(0, 0), u"2\r\rRow = 0\rCol = 2");
  // A number the font lacks leaves the selection where it was.
  form.tUnival.SetText(u"48");
  EXPECT_EQ(form.CurrentCharCol(), 3);
  // Search by character lists the units and finds the euro sign (index 26).
  form.rtbUniChar.SetText(u"\u20AC");
  EXPECT_EQ(form.tUnival.Text(), u"8364");
  EXPECT_EQ(form.rtbUniCharHas.Text(), u"\u20AC");
  EXPECT_EQ(form.charGrid.Row(), 3);
  EXPECT_EQ(form.CurrentCharCol(), 7);
  EXPECT_EQ(form.tHex.Text(), u"8364\r\nU+20AC\r\n(128)");
  form.rtbUniChar.SetText(u"\U0001F600");
  EXPECT_EQ(form.tUnival.Text(), u"65535");
  EXPECT_EQ(form.rtbUniCharHas.Text(), u"\xD83D,\xDE00");
  form.rtbUniChar.SetText(u"");
  EXPECT_EQ(form.rtbUniCharHas.Text(), u"");
}

TEST_F(FontCharacterViewerTest, PositionalAndWin1252Layouts) {
  FontCharacterViewer& form = Open();
  ChooseFont(form, u"Arial");
  form.optWin1252.SetValue(true);
  form.optPositional.SetValue(true);
  EXPECT_EQ(form.charGrid.Rows(), kPositionalRowsBmp);
  EXPECT_EQ(form.charGrid.TextMatrix(13, 9), u"\u20AC");
  EXPECT_EQ(form.CharCellTip(13, 9), u"128 (U+0080)\r\rCharacter No. 27");
  // The painted numbers of the aliased characters are their bytes.
  form.charGrid.SetTopRow(13);
  form.numberPaintTimer.Tick();
  ASSERT_NE(form.charGrid.CellPictureAt(13, 9), nullptr);
  EXPECT_EQ(form.charGrid.CellPictureAt(13, 9)->text, u"128");
  EXPECT_EQ(form.charGrid.CellPictureAt(13, 9)->colour, kCodeNumberColour);
  ASSERT_NE(form.charGrid.CellPictureAt(16, 4), nullptr);
  EXPECT_EQ(form.charGrid.CellPictureAt(16, 4)->text, u"153");
  // A Positional search selects the position's cell even when it is empty.
  form.tUnival.SetText(u"66");
  EXPECT_EQ(form.charGrid.Row(), 7);
  EXPECT_EQ(form.CurrentCharCol(), 7);
  EXPECT_EQ(form.charGrid.TextMatrix(0, 0), u"66\r\rRow = 6\rCol = 6");
  form.tUnival.SetText(u"128");
  EXPECT_EQ(form.rtbChar.Text(), u"\u20AC");
  EXPECT_EQ(form.tHex.Text(), u"128\r\nU+0080\r\n(8364)");
  form.tUnival.SetText(u"100");
  EXPECT_EQ(form.rtbChar.Text(), u"No\rCharacter\rPresent");
  EXPECT_EQ(form.rtbChar.Font().name, u"Arial");
  EXPECT_EQ(form.rtbChar.Font().size, 9);
  // "Next" from an empty cell goes to the first character above it, "Prev" to the one below.
  form.bwSrch_Click(3);
  EXPECT_EQ(form.rtbChar.Text(), u"\u20AC");
  form.tUnival.SetText(u"100");
  form.bwSrch_Click(2);
  EXPECT_EQ(form.rtbChar.Text(), u"Z");
  // Moving past the last position in the last row comes back to column 6 (65535).
  form.charGrid.Select(kPositionalRowsBmp - 1, 9, kPositionalRowsBmp - 1, 9);
  EXPECT_EQ(form.charGrid.Col(), 6);
}

TEST_F(FontCharacterViewerTest, NavigationButtonsStayWithinTheList) {
  FontCharacterViewer& form = Open();
  ChooseFont(form, u"Arimo");  // "0".."9": one row
  form.bwSrch_Click(4);
  EXPECT_EQ(form.rtbChar.Text(), u"9");
  form.bwSrch_Click(3);
  EXPECT_EQ(form.rtbChar.Text(), u"9");
  form.bwSrch_Click(1);
  EXPECT_EQ(form.rtbChar.Text(), u"0");
  form.bwSrch_Click(2);
  EXPECT_EQ(form.rtbChar.Text(), u"0");
  form.bwSrch_Click(3);
  EXPECT_EQ(form.rtbChar.Text(), u"1");
  form.bwSrch_Click(3);
  EXPECT_EQ(form.rtbChar.Text(), u"2");
  form.bwSrch_Click(2);
  EXPECT_EQ(form.rtbChar.Text(), u"1");
  // The search's pair selection copies the found cell and the one left of it.
  form.bCopy_Click();
  EXPECT_EQ(clipboard.Last(), u"0\t1");
}

TEST_F(FontCharacterViewerTest, BeyondTheBmpThroughTheGlyphLister) {
  FontCharacterViewer& form = Open();
  boxes.answers = {kIdYes};
  form.mniFromBmpOnly_Click();
  EXPECT_FALSE(form.mniFromBmpOnly.Checked());
  runner.answer = u"128512\n128513\n";
  ChooseFont(form, u"Arimo");
  ASSERT_EQ(runner.commandLines.size(), 1u);
  EXPECT_EQ(runner.commandLines[0], GlyphListerFolder() + u"MirlanYrlKovira1.exe /kvtv-font \"Arimo\" /kvtv-end");
  EXPECT_EQ(form.lblChars.Caption(), u"12 characters");
  EXPECT_EQ(form.charGrid.TextMatrix(2, 1), u"\U0001F600");
  // The answer file is reset after reading.
  EXPECT_EQ(ReadTextFile(GlyphListerFolder() + u"r1.txt").text, u"\r\n\r\n");
  // Positional with beyond-BMP characters: every plane's rows.
  form.optPositional.SetValue(true);
  EXPECT_EQ(form.charGrid.Rows(), kPositionalRowsAll);
  EXPECT_EQ(form.charGrid.TextMatrix(12852, 3), u"\U0001F600");

  // A missing lister: the window says so and shows the BMP characters.
  runner.installed = false;
  form.optConsolidated.SetValue(true);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().prompt.rfind(u"Unable to fetch characters other than those in BMP", 0), 0u);
  EXPECT_EQ(form.lblChars.Caption(), u"10 characters");
  // A style's full name reaches the lister as its family's name.
  runner.installed = true;
  runner.commandLines.clear();
  ranges.fonts[u"Arimo Bold"] = {{0x30, 10}};
  form.mniAllStyles_Click();
  EXPECT_EQ(form.lblFonts.Caption(), u"Total count (incl. all styles) = 1");
  ASSERT_EQ(runner.commandLines.size(), 1u);
  EXPECT_NE(runner.commandLines[0].find(u"\"Arimo\" /kvtv-end"), std::u16string::npos);
  // Answering No keeps the option ticked.
  form.mniFromBmpOnly.SetChecked(true);
  boxes.answers = {kIdNo};
  form.mniFromBmpOnly_Click();
  EXPECT_TRUE(form.mniFromBmpOnly.Checked());
}

// The window goes on with its messages while the glyph lister works: the wait is
// a timer's, and clicks on the font list wait for the detection to end.
TEST_F(FontCharacterViewerTest, TheGlyphListerIsWaitedForWithoutHoldingTheWindow) {
  FontCharacterViewer& form = Open();
  boxes.answers = {kIdYes};
  form.mniFromBmpOnly_Click();
  runner.slow = true;
  runner.answer = u"128512\n";
  ChooseFont(form, u"Arimo");
  EXPECT_EQ(form.DetectingChars(), 1);
  EXPECT_TRUE(form.listerWaitTimer.Running());
  EXPECT_FALSE(form.numberPaintTimer.Running());
  EXPECT_EQ(desk.busyDepth, 1);
  const std::size_t asked = ranges.asked.size();
  const int arial = form.fontGrid.FindItem(u"Arial");
  form.fontGrid.UserMouseDown(arial, 0, ui::MouseButton::Left, 0, 0, 0);
  form.fontGrid.UserMouseUp(arial, 0, ui::MouseButton::Left, 0, 0, 0);
  EXPECT_EQ(ranges.asked.size(), asked);
  clock.Advance(50);
  form.listerWaitTimer.Tick();
  EXPECT_EQ(form.DetectingChars(), 1);

  runner.Finish();
  clock.Advance(50);
  form.listerWaitTimer.Tick();
  EXPECT_EQ(form.DetectingChars(), 0);
  EXPECT_FALSE(form.listerWaitTimer.Running());
  EXPECT_EQ(form.numberPaintTimer.Interval(), 10);
  EXPECT_EQ(desk.busyDepth, 0);
  EXPECT_EQ(form.lblChars.Caption(), u"11 characters");
  EXPECT_EQ(form.charGrid.TextMatrix(2, 1), u"\U0001F600");
  EXPECT_EQ(ReadTextFile(GlyphListerFolder() + u"r1.txt").text, u"\r\n\r\n");
  EXPECT_EQ(runner.ends, 0);
}

// A lister still working at its time-out is ended; the BMP characters are shown
// and the next font gets only its own lister's answer.
TEST_F(FontCharacterViewerTest, AListerPastItsTimeOutIsEnded) {
  FontCharacterViewer& form = Open();
  boxes.answers = {kIdYes};
  form.mniFromBmpOnly_Click();
  runner.slow = true;
  ChooseFont(form, u"Arimo");
  clock.Advance(kGlyphListerWaitMs - 1);
  form.listerWaitTimer.Tick();
  EXPECT_EQ(form.DetectingChars(), 1);
  EXPECT_EQ(runner.ends, 0);
  clock.Advance(1);
  form.listerWaitTimer.Tick();
  EXPECT_EQ(runner.ends, 1);
  EXPECT_EQ(form.DetectingChars(), 0);
  EXPECT_EQ(form.lblChars.Caption(), u"10 characters");

  runner.slow = false;
  runner.answer = u"128513\n";
  ChooseFont(form, u"Tamil Sans");
  EXPECT_EQ(form.lblChars.Caption(), u"129 characters");
}

TEST_F(FontCharacterViewerTest, ClosingTheWindowEndsAListerStillWorking) {
  FontCharacterViewer& form = Open();
  boxes.answers = {kIdYes};
  form.mniFromBmpOnly_Click();
  runner.slow = true;
  ChooseFont(form, u"Arimo");
  ASSERT_EQ(form.DetectingChars(), 1);
  form.Unload();
  EXPECT_EQ(runner.ends, 1);
  EXPECT_EQ(desk.busyDepth, 0);
}

TEST_F(FontCharacterViewerTest, AFontWithNoRangesShowsNoStaleCharacters) {
  FontCharacterViewer& form = Open();
  ranges.fonts.erase(u"Arimo");
  ChooseFont(form, u"Arimo");
  EXPECT_EQ(form.lblChars.Caption(), u"0 characters");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"tv-GFM"), std::u16string::npos);
  EXPECT_EQ(form.numberPaintTimer.Interval(), 10);
  EXPECT_EQ(form.DetectingChars(), 0);
}

TEST_F(FontCharacterViewerTest, BackspaceAndDeleteCancelTheCompletion) {
  struct Case {
    int key;                  // the key pressed over the completed "Ar|ial"
    std::u16string afterKey;  // what the box holds once the box has acted on the key
    int caret;
    std::u16string expected;  // the box's text after its change
  };
  const Case cases[] = {
      {46, u"Ar", 2, u"Ar"},      // Delete takes the completion away and it stays away
      {8, u"Ar", 2, u"Ar"},       // so does Backspace
      {46, u"Ari", 3, u"Ari"},    // a Delete that leaves a text some font starts with
      {73, u"Ari", 3, u"Arial"},  // a letter ("I") completes as it always does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    FontCharacterViewer& form = Open();
    form.tFont.SetText(u"");
    form.tFont.UserEdited(u"ar", 2, 0);
    ASSERT_EQ(form.tFont.Text(), u"Arial");
    form.tFont.UserKeyDown(c.key, 0);
    form.tFont.UserEdited(c.afterKey, c.caret, 0);
    EXPECT_EQ(form.tFont.Text(), c.expected);
    // The next typed letter completes again.
    form.tFont.UserEdited(u"Tam", 3, 0);
    EXPECT_EQ(form.tFont.Text(), u"Tamil Sans");
  }
}

TEST_F(FontCharacterViewerTest, TypeAheadAndEnglishNames) {
  FontCharacterViewer& form = Open();
  form.tFont.SetText(u"");
  form.tFont.UserEdited(u"ar", 2, 0);
  EXPECT_EQ(form.tFont.Text(), u"Arial");
  EXPECT_EQ(form.tFont.SelStart(), 2);
  EXPECT_EQ(form.tFont.SelLength(), 3);
  EXPECT_EQ(form.fontGrid.TopRow(), 0);
  form.tFont.UserEdited(u"Tam", 3, 0);
  EXPECT_EQ(form.tFont.Text(), u"Tamil Sans");
  form.tFont.UserEdited(u"zz", 2, 0);
  EXPECT_EQ(form.tFont.Text(), u"zz");
  // Enter chooses the first font that starts with the text.
  form.tFont.UserEdited(u"Arim", 4, 0);
  form.tFont.UserKeyDown(13, 0);
  EXPECT_EQ(form.fontGrid.TextMatrix(form.fontGrid.Row(), 0), u"Arimo");
  EXPECT_EQ(form.lblChars.Caption(), u"10 characters");
  form.chkEnglish.SetValue(ui::CheckBox::kChecked);
  EXPECT_EQ(form.fontGrid.CellFont(2, 0).name, u"Arial");
  form.chkEnglish.SetValue(ui::CheckBox::kUnchecked);
  EXPECT_EQ(form.fontGrid.CellFont(2, 0).name, u"Tamil Sans");
  EXPECT_EQ(form.FontRowTip(2), u"Tamil Sans");
}

}  // namespace
}  // namespace kovira::fonttools
