#pragma once
// FontsAndStylesWindow, "Fonts and Styles Info": the font files of the Fonts folder, grouped by
// family or one row per style, with totals and a refresh in the status bar.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "fonttools/font_inventory.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace kovira::fonttools {

class FontsAndStylesWindow : public ui::Form {
 public:
  static constexpr int kDesignRows = 400;
  // The status bar's height with its texts on one line (twips).
  static constexpr int kStatusBarHeight = 360;
  static constexpr char16_t kGuardMessage[] =
      u"This column is at its optimal minimum width. So, you are allowed to only expand it and not shrink it.";

  FontsAndStylesWindow();

  ui::Grid groupedStylesGrid{*this, u"flxStylesGroup", kDesignRows, kStylesCols};
  ui::Grid individualStylesGrid{*this, u"flxStylesIndiv", kDesignRows, kStylesCols};
  ui::StatusBar sbrInfo{*this, u"sbrInfo"};
  ui::RichTextBox rtbWrap{*this, u"rtbWrap"};
  ui::Timer TimerGroup{*this, u"TimerGroup", 0};
  ui::Timer TimerIndiv{*this, u"TimerIndiv", 0};
  // Steps the Fonts folder's listing while the window goes on with its messages.
  ui::Timer listingTimer{*this, u"listingTimer", 0};
  ui::MenuItem mnuModeLabel{*this, u"mnuStylesListingMode", u"Styles Listing Mode    -->", nullptr, 0};
  ui::MenuItem mnuGrouped{*this, u"mnuStylesListingMode", u"Grouped ", nullptr, 1};
  ui::MenuItem mnuBar{*this, u"mnuStylesListingMode", u"|", nullptr, 2};
  ui::MenuItem mnuIndividual{*this, u"mnuStylesListingMode", u"Individual ", nullptr, 3};
  ui::MenuItem mnuA0{*this, u"mnuFontSize", u"A0", nullptr, 0};
  ui::MenuItem mnuAMinus{*this, u"mnuFontSize", u"A-", nullptr, 1};
  ui::MenuItem mnuAPlus{*this, u"mnuFontSize", u"A+ ", nullptr, 2};

  int FileNameColMinWidth() const { return fileNameColMinWidth_; }
  int MultiStyleFontCount() const { return multiStyleFontCount_; }
  int ModeFlag(int index) const { return modeFlags_.at(static_cast<std::size_t>(index)); }
  int GuardMessageCount(int grid) const { return guardMessageCount_.at(static_cast<std::size_t>(grid)); }
  // The full path(s) behind a File Name cell.
  std::u16string FileNameTip(const ui::Grid& grid, int row) const;

  void SetStatusPanels();
  // Widens the window to show its status panels' texts whole (the screen permitting).
  void WidenForStatusPanels();
  void SetMenuItemBold(int position);
  void mnuStylesListingMode_Click(int index);
  void sbrInfo_PanelClick(int panel);
  // Starts the listing run; the lists are filled when the listing ends.
  void SetNumberColumn();
  // Whether the Fonts folder is being listed, or the lists made of it formatted: a
  // refresh asked for meanwhile is ignored.
  bool Listing() const { return folderListing_ != nullptr || !finishing_.empty(); }
  void listingTimer_Timer();
  void FormatStylesLists();
  void TimerGroup_Timer();
  void TimerIndiv_Timer();

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  enum class AfterListing { kLoad, kRefresh };
  void StartListing(AfterListing after);
  void StepListing();
  void EndListing(const std::vector<FontFolderItem>* items);
  using Phase = std::function<void()>;
  Phase Guarded(Phase body, const char16_t* tag, bool restoreAfterFailure);
  std::deque<Phase> LoadPhases();
  std::deque<Phase> RefreshPhases();
  std::deque<Phase> FormatPhases();
  void RunFinishing(int budgetMs);
  void RestoreAfterFailure();
  void Wait(bool on);
  // Every wait pointer of the window gone (a run ended early).
  void EndWaits();
  void ConnectHandlers();
  void SizeNumberColumn(ui::Grid& grid);
  void AutoSizeAndCap(ui::Grid& grid, bool mayLowerMinimum);
  void FitRowHeights(ui::Grid& grid, int col);
  void SortByFamily(ui::Grid& grid);
  void GuardTick(ui::Grid& grid, ui::Timer& timer, int which);
  void MarkMode(int index);

  int fileNameColMinWidth_ = 2490;
  int multiStyleFontCount_ = 0;
  std::array<int, 6> modeFlags_{0, 1, 0, 0, 0, 0};
  std::array<int, 3> guardMessageCount_{0, 0, 0};
  InventoryResult listing_;
  std::unique_ptr<FontFolderListing> folderListing_;
  AfterListing afterListing_ = AfterListing::kLoad;
  // What is left of the formatting after a listing (each phase measures many cells):
  // run within a time budget per tick of listingTimer, the grids not drawn meanwhile.
  std::deque<Phase> finishing_;
  // The wait pointers this window has asked for and not yet given back.
  int waitPointers_ = 0;
};

void OpenFontsAndStyles();

}  // namespace kovira::fonttools
