#include "fonttools/fonts_and_styles_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "font_fakes.h"
#include "fonttools/styles_grid_rules.h"
#include "shared/testing/fake_clock.h"
#include "shared/testing/fake_msgbox.h"
#include "ui/desktop.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"

namespace kovira::fonttools {
namespace {

TEST(StylesSort, SizeKeysCountKilobytes) {
  struct Case {
    std::u16string cell, key;
  } cases[] = {{u"900 KB", u"900"},     {u"1.20 MB", u"1228.8"}, {u"2 GB", u"2048"}, {u"1,234 KB", u"1234"},
               {u"12 KB\r3 KB", u"12"}, {u"n/a KB", u""},        {u"", u""}};
  for (const Case& c : cases) EXPECT_EQ(SizeSortKey(c.cell), c.key) << std::string(c.cell.begin(), c.cell.end());
}

class GridForm : public ui::Form {
 public:
  GridForm() : Form(u"sortTest", u"") {}
  ui::Grid grid{*this, u"grid", 4, kStylesCols};
  void Fill() {
    const char16_t* rows[3][2] = {{u"Beta", u"1.20 MB"}, {u"alpha", u"900 KB"}, {u"Gamma", u"12 KB"}};
    for (int r = 1; r <= 3; ++r) {
      grid.SetTextMatrix(r, kColNo, std::u16string(1, static_cast<char16_t>(u'0' + r)));
      grid.SetTextMatrix(r, kColFont, rows[r - 1][0]);
      grid.SetTextMatrix(r, kColSize, rows[r - 1][1]);
      grid.SetRowData(r, r);
    }
  }
  std::u16string Column(int col) const {
    std::u16string out;
    for (int r = 1; r < grid.Rows(); ++r) out += grid.TextMatrix(r, col) + u"|";
    return out;
  }
};

TEST(StylesSort, HeaderClicksSortAndReverse) {
  GridForm form;
  form.Fill();
  // "Gamma" after "Beta" reads ascending: the first click sorts descending.
  SortStylesByHeaderClick(form.grid, 0, kColFont, 1, false);
  EXPECT_EQ(form.Column(kColFont), u"Gamma|Beta|alpha|");
  EXPECT_EQ(form.Column(kColNo), u"1|2|3|");
  SortStylesByHeaderClick(form.grid, 0, kColFont, 1, false);
  EXPECT_EQ(form.Column(kColFont), u"alpha|Beta|Gamma|");
  // The size sort: ascending kilobytes, the key columns gone again.
  SortStylesByHeaderClick(form.grid, 0, kColSize, 1, true);
  EXPECT_EQ(form.Column(kColFont), u"Gamma|alpha|Beta|");
  EXPECT_EQ(form.grid.Cols(), kStylesCols);
  EXPECT_EQ(form.grid.Col(), kColSize);
  // "No." reverses and keeps the numbers with their rows; row data (tool tips) travel too.
  SortStylesByHeaderClick(form.grid, 0, kColNo, 1, false);
  EXPECT_EQ(form.Column(kColFont), u"Beta|alpha|Gamma|");
  EXPECT_EQ(form.Column(kColNo), u"3|2|1|");
  EXPECT_EQ(form.grid.RowData(1), 1);  // Beta was the first row
  // A right click, or a click on a data row, sorts nothing.
  SortStylesByHeaderClick(form.grid, 0, kColFont, 2, false);
  SortStylesByHeaderClick(form.grid, 1, kColFont, 1, false);
  EXPECT_EQ(form.Column(kColFont), u"Beta|alpha|Gamma|");
}

TEST(StylesWrap, OverWideFileNamesBreakAndTheColumnKeepsItsMinimum) {
  GridForm form;
  form.grid.SetFont({u"Arial", 8});
  // The fixed measurer: every character half an em (8 pt = 160 twips -> 80 twips).
  form.grid.SetColWidth(kColFileName, 1000);
  form.grid.SetTextMatrix(1, kColFileName, u"short.ttf");
  form.grid.SetTextMatrix(2, kColFileName, u"AVeryLongFontFileName Bold.ttf");
  form.grid.SetTextMatrix(3, kColFileName, u"one.ttf\rtwo.ttf");
  const int shortHeight = form.grid.RowHeight(1);
  SetStylesListWordWrap(form.grid, 1500);
  EXPECT_EQ(form.grid.ColWidth(kColFileName), 1500);
  EXPECT_EQ(form.grid.TextMatrix(1, kColFileName), u"short.ttf");
  EXPECT_EQ(form.grid.RowHeight(1), shortHeight);
  const std::u16string wrapped = form.grid.TextMatrix(2, kColFileName);
  EXPECT_LT(wrapped.find(u' '), wrapped.size() - 1);  // broken into more than one line
  EXPECT_EQ(wrapped.back(), u' ');
  EXPECT_GT(form.grid.RowHeight(2), shortHeight);
  std::u16string joined;
  for (char16_t c : wrapped) {
    if (c != u' ') joined += c;
  }
  EXPECT_EQ(joined, u"AVeryLongFontFileNameBold.ttf");
  EXPECT_EQ(form.grid.TextMatrix(3, kColFileName), u"one.ttf\rtwo.ttf");
  // The guard: narrower than the minimum is set back; wider re-wraps.
  form.grid.SetColWidth(kColFileName, 900);
  EXPECT_TRUE(GuardFileNameColumn(form.grid, kColFileName, 1500));
  EXPECT_EQ(form.grid.ColWidth(kColFileName), 1500);
  form.grid.SetColWidth(kColFileName, 4000);
  EXPECT_FALSE(GuardFileNameColumn(form.grid, kColFileName, 1500));
  EXPECT_FALSE(GuardFileNameColumn(form.grid, kColFont, 1500));
}

// What fits by measure fits where the grid draws it: every file name, wrapped or not,
// is measured in its cell's own font (here bigger than the grid's) within the cell's
// text width, and a wrapped name's row grows to the height its lines take there.
TEST(StylesWrap, FileNamesFitTheirCellsAsTheCellsDrawThem) {
  GridForm form;
  form.grid.SetFont({u"Arial", 8});
  form.grid.SetWordWrap(true);
  form.grid.SetColWidth(kColFileName, 1500);
  form.grid.SetTextMatrix(1, kColFileName, u"ms_sans_serif.ttf");
  form.grid.SetTextMatrix(2, kColFileName, u"AVeryLongFontFileName Bold.ttf");
  form.grid.SetCellFontSize({1, kColFileName, 2, kColFileName}, 12);
  SetStylesListWordWrap(form.grid, 1500);
  for (int r = 1; r <= 2; ++r) {
    const std::u16string& text = form.grid.TextMatrix(r, kColFileName);
    std::u16string line;
    for (const char16_t c : text + u' ') {
      if (c != u' ') {
        line += c;
        continue;
      }
      if (line.empty()) continue;
      EXPECT_LE(form.grid.MeasureCellText(r, kColFileName, line, false).width, form.grid.CellTextWidth(kColFileName))
          << "row " << r << ": a line wider than its cell's text";
      line.clear();
    }
    EXPECT_GE(form.grid.RowHeight(r) - ui::Grid::kCellPaddingHeight,
              form.grid.MeasureCellText(r, kColFileName, text, true).height)
        << "row " << r << ": the lines are taller than their row";
  }
  EXPECT_LT(form.grid.TextMatrix(1, kColFileName).find(u' '), form.grid.TextMatrix(1, kColFileName).size() - 1)
      << "in its own bigger font the name no longer fits whole and is broken";
}

class FakeFolder final : public FontFolderSource {
 public:
  std::vector<FontFolderItem> items;
  std::vector<FontFolderItem> Items() override { return items; }
};

TEST(FontsAndStylesWindow, LoadsSortedListsTotalsAndModes) {
  ui::FormRuntime::Get().Reset();
  // A clock that stands still: the listing and its formatting end within Show() and a
  // refresh's click, however slow the machine (a real clock leaves the rest to ticks).
  kovira::testing::FakeClock clock;
  ScopedService<MonotonicClock> useClock(clock);
  FakeFolder folder;
  folder.items.push_back({false, {u"Zeta", u"Regular", u"TrueType", u"C:\\F\\z.ttf", u"10 KB"}, {}});
  FontFolderItem noto{true, {}, {}};
  noto.styles.push_back({u"Noto", u"Regular", u"TrueType", u"C:\\F\\n.ttf", u"20 KB"});
  noto.styles.push_back({u"Noto", u"Bold", u"TrueType", u"C:\\F\\nb.ttf", u"21 KB"});
  folder.items.push_back(noto);
  ScopedService<FontFolderSource> use(folder);
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> quiet(boxes);
  FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
  form.Show();
  EXPECT_EQ(form.groupedStylesGrid.TextMatrix(1, kColFont), u"Noto");
  EXPECT_EQ(form.groupedStylesGrid.TextMatrix(2, kColFont), u"Zeta");
  EXPECT_EQ(form.groupedStylesGrid.TextMatrix(2, kColNo), u"2");
  EXPECT_EQ(form.individualStylesGrid.Rows(), 4);
  EXPECT_EQ(form.FileNameTip(form.groupedStylesGrid, 2), u"C:\\F\\z.ttf");
  // The preview rows are as high as their previews need in their own 14-point font.
  for (int r = 1; r < form.individualStylesGrid.Rows(); ++r) {
    const std::u16string& preview = form.individualStylesGrid.TextMatrix(r, kColPreview);
    EXPECT_GE(form.individualStylesGrid.RowHeight(r),
              form.individualStylesGrid.MeasureCellText(r, kColPreview, preview, true).height + 200)
        << r;
  }
  ASSERT_EQ(form.sbrInfo.PanelCount(), 5);
  EXPECT_EQ(form.sbrInfo.Panel(0).text, u"Total fonts = 2");
  EXPECT_EQ(form.sbrInfo.Panel(1).text, u"Fonts with multiple styles = 1");
  EXPECT_EQ(form.sbrInfo.Panel(2).text, u"Total styles = 3");
  // Only the panel that acts stands out: bold and centred.
  for (int i = 0; i < form.sbrInfo.PanelCount(); ++i) {
    const ui::StatusPanel& panel = form.sbrInfo.Panel(i);
    EXPECT_EQ(panel.bold, i == 3) << i;
    EXPECT_EQ(panel.alignment, i == 3 ? ui::TextAlign::Center : ui::TextAlign::Left) << i;
    EXPECT_EQ(panel.autoSize, 2) << i;
  }
  EXPECT_EQ(form.sbrInfo.Panel(3).text, u"REFRESH");
  // The window opened as wide as its panels need beside the size grip, the bar along it.
  EXPECT_GE(form.ClientWidth(), form.sbrInfo.PanelsWidth() + ui::ScrollBarSizeTwips());
  EXPECT_GT(form.ClientWidth(), 11400);
  EXPECT_EQ(form.sbrInfo.Width(), form.ClientWidth());
  EXPECT_EQ(form.sbrInfo.Height(), FontsAndStylesWindow::kStatusBarHeight) << "the panels fit on one line";
  // A screen too narrow for the panels side by side (the window fitted to it): the last
  // panel goes on in lines, the bar as tall as they need along the bottom, the lists above it.
  form.SetWidth(form.Width() - 2000);
  EXPECT_TRUE(form.sbrInfo.Panel(4).wraps);
  EXPECT_GT(form.sbrInfo.PanelLinesAt(4, form.ClientWidth()), 1);
  EXPECT_EQ(form.sbrInfo.Height(), form.sbrInfo.HeightAt(form.ClientWidth(), FontsAndStylesWindow::kStatusBarHeight));
  EXPECT_GT(form.sbrInfo.Height(), FontsAndStylesWindow::kStatusBarHeight);
  EXPECT_EQ(form.sbrInfo.Top() + form.sbrInfo.Height(), form.ClientHeight());
  EXPECT_EQ(form.groupedStylesGrid.Top() + form.groupedStylesGrid.Height() + 120, form.sbrInfo.Top());
  EXPECT_EQ(form.individualStylesGrid.Height(), form.groupedStylesGrid.Height());
  EXPECT_TRUE(form.mnuGrouped.IsDefault());
  EXPECT_TRUE(form.mnuA0.RightJustified());
  form.SetStatusPanels();
  EXPECT_EQ(form.sbrInfo.PanelCount(), 5);
  // Individual, then the label item (no item bold), then a refresh back to Grouped.
  form.mnuIndividual.Click();
  EXPECT_FALSE(form.groupedStylesGrid.Visible());
  EXPECT_TRUE(form.mnuIndividual.IsDefault());
  EXPECT_EQ(form.ModeFlag(3), 1);
  form.mnuModeLabel.Click();
  EXPECT_FALSE(form.mnuIndividual.IsDefault());
  EXPECT_FALSE(form.groupedStylesGrid.Visible());
  folder.items.resize(1);
  form.sbrInfo.UserPanelClick(3);
  EXPECT_TRUE(form.groupedStylesGrid.Visible());
  EXPECT_TRUE(form.mnuGrouped.IsDefault());
  EXPECT_EQ(form.sbrInfo.Panel(2).text, u"Total styles = 1");
  // The width guard's message comes at its first tick only.
  form.groupedStylesGrid.UserResizeColumn(kColFileName, 100);
  EXPECT_EQ(form.groupedStylesGrid.ColWidth(kColFileName), form.FileNameColMinWidth());
  EXPECT_EQ(form.TimerGroup.Interval(), 100);
  form.TimerGroup.Tick();
  form.groupedStylesGrid.UserResizeColumn(kColFileName, 100);
  form.TimerGroup.Tick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, FontsAndStylesWindow::kGuardMessage);
  EXPECT_EQ(form.TimerGroup.Interval(), 0);
  ui::FormRuntime::Get().Reset();
}

// A Fonts folder whose listing takes one step per item; each step takes 20 ms.
class SteppedFolder final : public FontFolderSource {
 public:
  std::vector<FontFolderItem> items;
  kovira::testing::FakeClock* clock = nullptr;
  int listings = 0;
  int steps = 0;
  std::vector<FontFolderItem> Items() override { return items; }
  std::unique_ptr<FontFolderListing> StartListing() override {
    ++listings;
    class Listing final : public FontFolderListing {
     public:
      explicit Listing(SteppedFolder& folder) : folder_(folder) {}
      bool Step() override {
        ++folder_.steps;
        folder_.clock->Advance(20);
        return ++done_ >= folder_.items.size();
      }
      std::vector<FontFolderItem> TakeItems() override { return folder_.items; }

     private:
      SteppedFolder& folder_;
      std::size_t done_ = 0;
    };
    return std::make_unique<Listing>(*this);
  }
};

// The window goes on with its messages while the Fonts folder is listed: a step
// at a time on its timer; the lists, totals and modes come when the listing ends.
TEST(FontsAndStylesWindow, TheFontsFolderIsListedStepByStep) {
  ui::FormRuntime::Get().Reset();
  kovira::testing::FakeClock clock;
  ScopedService<MonotonicClock> useClock(clock);
  SteppedFolder folder;
  folder.clock = &clock;
  folder.items.push_back({false, {u"Zeta", u"Regular", u"TrueType", u"C:\\F\\z.ttf", u"10 KB"}, {}});
  folder.items.push_back({false, {u"Alpha", u"Regular", u"TrueType", u"C:\\F\\a.ttf", u"12 KB"}, {}});
  folder.items.push_back({false, {u"Mu", u"Regular", u"TrueType", u"C:\\F\\m.ttf", u"14 KB"}, {}});
  ScopedService<FontFolderSource> use(folder);
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> quiet(boxes);
  FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
  form.Show();
  EXPECT_EQ(folder.steps, 1);
  EXPECT_TRUE(form.Listing());
  EXPECT_TRUE(form.listingTimer.Running());
  EXPECT_EQ(form.groupedStylesGrid.Rows(), FontsAndStylesWindow::kDesignRows);
  // A refresh asked for meanwhile waits for this listing.
  form.sbrInfo.UserPanelClick(3);
  EXPECT_EQ(folder.listings, 1);
  form.listingTimer.Tick();
  EXPECT_TRUE(form.Listing());
  form.listingTimer.Tick();
  EXPECT_FALSE(form.Listing());
  EXPECT_FALSE(form.listingTimer.Running());
  EXPECT_EQ(folder.steps, 3);
  EXPECT_EQ(form.groupedStylesGrid.Rows(), 4);
  EXPECT_EQ(form.groupedStylesGrid.TextMatrix(1, kColFont), u"Alpha");
  EXPECT_EQ(form.sbrInfo.Panel(0).text, u"Total fonts = 3");
  EXPECT_TRUE(form.mnuGrouped.IsDefault());

  // A refresh lists again; closing the window meanwhile ends the listing.
  form.sbrInfo.UserPanelClick(3);
  EXPECT_EQ(folder.listings, 2);
  EXPECT_TRUE(form.Listing());
  form.Unload();
  ui::FormRuntime::Get().Reset();
}

// Measures as the stand-in does, and moves the clock on by 15 ms a measurement while
// slow is set: the measuring of the lists' cells then outlasts a tick's budget.
class SlowMeasurer final : public ui::TextMeasurer {
 public:
  kovira::testing::FakeClock* clock = nullptr;
  bool slow = false;
  ui::TextExtent Measure(std::u16string_view text, const ui::FontSpec& font, int wrapWidthTwips) const override {
    if (slow) clock->Advance(15);
    return ui::FixedTextMeasurer().Measure(text, font, wrapWidthTwips);
  }
};

struct StylesFixture {
  kovira::testing::FakeClock clock;
  ScopedService<MonotonicClock> useClock{clock};
  SteppedFolder folder;
  ScopedService<FontFolderSource> useFolder{folder};
  SlowMeasurer measurer;
  testing::FakeDesktop desktop;
  ScopedService<ui::Desktop> useDesktop{desktop};
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  StylesFixture() {
    ui::FormRuntime::Get().Reset();
    folder.clock = &clock;
    measurer.clock = &clock;
    ui::SetPlatform({nullptr, &measurer, nullptr, nullptr, nullptr});
    folder.items.push_back({false, {u"Zeta", u"Regular", u"TrueType", u"C:\\F\\zeta-regular.ttf", u"10 KB"}, {}});
    FontFolderItem noto{true, {}, {}};
    noto.styles.push_back({u"Noto", u"Regular", u"TrueType", u"C:\\F\\n.ttf", u"20 KB"});
    noto.styles.push_back({u"Noto", u"Bold", u"TrueType", u"C:\\F\\nb.ttf", u"21 KB"});
    folder.items.push_back(noto);
    folder.items.push_back({false, {u"Alpha", u"Regular", u"TrueType", u"C:\\F\\a.ttf", u"12 KB"}, {}});
  }
  ~StylesFixture() {
    ui::FormRuntime::Get().Reset();
    ui::SetPlatform({});
  }
  // Ticks the listing timer until the window is done; the ticks it took.
  int TickUntilDone(FontsAndStylesWindow& form) {
    int ticks = 0;
    while (form.Listing() && ticks < 100) {
      form.listingTimer.Tick();
      ++ticks;
    }
    return ticks;
  }
  int WaitPointersLeft() const {
    int left = 0;
    for (const bool on : desktop.pointer) left += on ? 1 : -1;
    return left;
  }
};

struct ShownLists {
  std::vector<std::u16string> texts;
  std::vector<int> sizes;
  bool operator==(const ShownLists&) const = default;
};

ShownLists ListsOf(const FontsAndStylesWindow& form) {
  ShownLists shown;
  for (const ui::Grid* grid : {&form.groupedStylesGrid, &form.individualStylesGrid}) {
    for (int r = 0; r < grid->Rows(); ++r) {
      shown.sizes.push_back(grid->RowHeight(r));
      for (int c = 0; c < grid->Cols(); ++c) shown.texts.push_back(grid->TextMatrix(r, c));
    }
    for (int c = 0; c < grid->Cols(); ++c) shown.sizes.push_back(grid->ColWidth(c));
  }
  return shown;
}

// Formatting the lists measures every cell: where that outlasts a tick's budget the
// rest goes on at the next ticks, the grids not drawn and a refresh not started
// meanwhile; the lists come out as they do in one go.
TEST(FontsAndStylesWindow, SlowFormattingIsSpreadOverTicksWithTheSameLists) {
  ShownLists inOneGo;
  {
    StylesFixture fixture;
    FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
    form.Show();
    fixture.TickUntilDone(form);
    form.sbrInfo.UserPanelClick(3);
    fixture.TickUntilDone(form);
    inOneGo = ListsOf(form);
    EXPECT_EQ(fixture.WaitPointersLeft(), 0);
  }
  StylesFixture fixture;
  FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
  fixture.measurer.slow = true;
  form.Show();
  EXPECT_GT(fixture.TickUntilDone(form), 4);
  fixture.folder.steps = 0;
  form.sbrInfo.UserPanelClick(3);
  const int stepsOfTheListing = static_cast<int>(fixture.folder.items.size());
  for (int tick = 0; tick < stepsOfTheListing && fixture.folder.steps < stepsOfTheListing; ++tick)
    form.listingTimer.Tick();
  // The listing is done; its formatting is not.
  ASSERT_TRUE(form.Listing());
  EXPECT_TRUE(form.listingTimer.Running());
  EXPECT_FALSE(form.groupedStylesGrid.Redraw());
  EXPECT_FALSE(form.individualStylesGrid.Redraw());
  EXPECT_EQ(fixture.WaitPointersLeft(), 2);  // the refresh's, and its formatting's
  form.sbrInfo.UserPanelClick(3);
  EXPECT_EQ(fixture.folder.listings, 2);  // the load's and the refresh's
  EXPECT_GT(fixture.TickUntilDone(form), 1);
  EXPECT_FALSE(form.listingTimer.Running());
  EXPECT_TRUE(form.groupedStylesGrid.Redraw());
  EXPECT_TRUE(form.individualStylesGrid.Redraw());
  EXPECT_EQ(fixture.WaitPointersLeft(), 0);
  EXPECT_TRUE(ListsOf(form) == inOneGo);
  EXPECT_EQ(form.sbrInfo.Panel(0).text, u"Total fonts = 3");
  EXPECT_TRUE(form.mnuGrouped.IsDefault());
}

// A refresh shows the wait pointer from its start until its lists are formatted and
// shown again, over every tick between: it never goes in the middle.
TEST(FontsAndStylesWindow, ARefreshKeepsTheWaitPointerUntilItsListsAreShown) {
  StylesFixture fixture;
  FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
  form.Show();
  fixture.TickUntilDone(form);
  ASSERT_EQ(fixture.WaitPointersLeft(), 0);
  fixture.measurer.slow = true;
  const std::size_t before = fixture.desktop.pointer.size();
  form.sbrInfo.UserPanelClick(3);
  int ticks = 0;
  while (form.Listing() && ticks++ < 100) {
    EXPECT_GT(fixture.WaitPointersLeft(), 0) << "tick " << ticks;
    form.listingTimer.Tick();
  }
  EXPECT_GT(ticks, 2);
  EXPECT_EQ(fixture.WaitPointersLeft(), 0);
  int shown = 0, drops = 0;
  for (std::size_t i = before; i < fixture.desktop.pointer.size(); ++i) {
    shown += fixture.desktop.pointer[i] ? 1 : -1;
    if (shown == 0) ++drops;
  }
  EXPECT_EQ(drops, 1) << "the pointer went back to normal in the middle of the refresh";
  EXPECT_TRUE(form.groupedStylesGrid.Redraw());
}

// Closing the window while its lists are being formatted stops the formatting:
// no tick is left to come and no wait pointer stays.
TEST(FontsAndStylesWindow, ClosingWhileTheListsAreFormattedLeavesNothingBusy) {
  for (const bool refresh : {false, true}) {
    StylesFixture fixture;
    FontsAndStylesWindow& form = ui::FormRuntime::Get().Instance<FontsAndStylesWindow>();
    if (refresh) {
      form.Show();
      fixture.TickUntilDone(form);
      fixture.folder.steps = 0;
      form.sbrInfo.UserPanelClick(3);
    } else {
      form.Show();
    }
    fixture.measurer.slow = true;
    while (fixture.folder.steps < static_cast<int>(fixture.folder.items.size())) form.listingTimer.Tick();
    ASSERT_TRUE(form.Listing()) << refresh;
    form.Unload();
    EXPECT_FALSE(form.listingTimer.Running()) << refresh;
    EXPECT_EQ(fixture.WaitPointersLeft(), 0) << refresh;
  }
}

}  // namespace
}  // namespace kovira::fonttools
