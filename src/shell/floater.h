#pragma once
// LfkFloater, the LFKs floater: a small window that lists the LFKs in a
// grid so that the user picks the LFK to type with by clicking a row. A click
// is a choice made through the program's LfkChoice; the floater paints its
// grid and its hook option from what the choice holds, as the main window's
// LFK grid does.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shell/shell_services.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace kovira::shell {

// Colours of a selected, switched-off and plain LFK row, shared by the
// floater's grid and the main window's LFK grid.
enum class LfkRowPaint { NotSelected, Selected, SwitchedOff };
inline constexpr int kSelectedColumn = 5;  // the "Selected" check-box column
// Paints the cells from the grid's first non-fixed column to Cols - 2 and the
// "Selected" cell of that row. A row out of range is left alone.
void PaintLfkRow(ui::Grid& grid, int row, LfkRowPaint paint);
// Scrolls so that row 1 is at the top, or a row out of view becomes the
// second visible row.
void ScrollLfkRowIntoView(ui::Grid& grid, int row);
// An LFK grid drawn from the choice: the row chosen before unpainted, the row
// in use painted selected while typing is on, switched off while it is off,
// and scrolled into view.
void ShowLfkChoice(ui::Grid& grid, const LfkChoiceState& before, const LfkChoiceState& now);
// With the floater's "AutoFocus Typing Window" ticked, a choice made in the
// floater or in the main window's grid brings the hooked window to the front.
void AutoFocusTypingWindow();

class LfkFloater : public ui::Form {
 public:
  static constexpr std::u16string_view kCaption = u"Lfks Floater";
  static constexpr int kColumns = 12;
  // Items of optionsList, by index.
  enum Option {
    kFollowTheTyping = 0,
    kAlwaysOnTop = 1,
    kHideHotkeysInfo = 2,
    kHideLanguages = 3,
    kHideFontEncodings = 4,
    kHideKeyboardsInfo = 5,
    kHookTheTypingWindow = 6,
    kAutoFocusTypingWindow = 7,
    kStartWithKovira = 8,
  };

  LfkFloater();
  ~LfkFloater() override;

  // ---- controls ----
  ui::Grid lfkGrid{*this, u"flx1", 2, kColumns};
  ui::ListBox optionsList{*this, u"lbxOptions"};
  ui::MenuItem mnuShowHide{*this, u"mnuShowHide", u"Show/Hide Options"};

  // ---- grid and LFK selection ----
  // The user's click on a cell (the third value is ignored). The grid's cell
  // click and its "Selected" check box both come here: in focused typing
  // without a hooked window it is ignored, else the row's LFK is chosen.
  void lfkGrid_CellClick(int row, int col, int button);
  // Rebuilds the grid from the LFK manager's grid.
  void SetUpGrid();
  // Shows the floater. The first time after its load it opens in the work area's
  // bottom left corner: the program's windows open at the top left, with their menus
  // and close boxes along their top; the notes show at the bottom right; and where the
  // desktop has no tray, Wine's own tray window sits at the top left. Afterwards it
  // opens wherever the user or its options left it.
  void ShowFloater();
  // Column widths fitted to their texts (hidden rows not measured).
  void FitColumnWidths();
  // The start-up row of "Settings - General.txt" made the LFK in use without
  // a switch (typing stays as it is): current and previous LFK both, so that
  // choosing it next switches typing on. It counts as the two start-up clicks.
  void SelectStartRow(int row);

  // The first two grid clicks after start skip the focused-mode test.
  std::int32_t StartupClicksSeen = 0;
  std::int32_t GridClickHintShown = 0;
  static constexpr std::u16string_view kGridClickHint =
      u"For Grid-based 'focused, single-application' typing using this floater, open (or revisit, if "
      u"already opened) the application, say 'A', in which you want to type focusedly.\r\n\r\n"
      u"Thereafter, check the 'Hook the Typing Window' option in the 'LFKs Floater'. You can then "
      u"proceed to focusedly type in 'A', seamlessly.";

  static constexpr std::u16string_view kHookOptionText = u"Hook the Typing Window";
  static constexpr std::u16string_view kHookedOptionText = u"Typing Window Hooked";

  // The floater as the rest of the program reaches it (installed while loaded).
  FloaterAccess& Access();

  // ---- options, layout and settings ----
  // The option handler: the list's check event for an item.
  void optionsList_ItemCheck(int item);
  bool OptionTicked(int item) const;
  // Fills the list once and loads the settings.
  void FillFloaterOptions();
  void LoadFloaterSettings();
  void SaveFloaterSettings();
  // Sizes the window around its grid and list (the resize event).
  void Layout();
  void mnuShowHide_Click();
  // While true a change of a tick does nothing at all.
  bool OptionCheckSuppressed = false;
  // True while the box that tells of a new hook waits for its answer.
  bool HookNoteShowing = false;
  // True while the stored ticks are applied: the handler then writes no file.
  bool LoadingFloaterSettings = false;
  static constexpr std::u16string_view kSettingsFileName = u"Settings - Floater.txt";
  std::u16string FloaterSettingsPath() const;
  bool LayoutRunning = false;
  std::int32_t FirstLayoutDone = 0;
  // A copy of the typing data folder taken at load.
  std::u16string AppDataFolderCopy;

 protected:
  void OnLoad() override;
  void OnTerminate() override;
  // Options, layout and settings part.
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;
  void OnWindowActivated(bool byClick) override;

 private:
  class AccessImpl;
  void ConnectGridHandlers();
  // Options, layout and settings part: the list's and the menu's handlers.
  void ConnectOptionHandlers();
  void HookOptionTicked();
  void HookOptionUnticked();
  // The box that tells of the hook, then the front back to the hooked application.
  void ShowHookedNote(ui::WindowHandle remembered);
  // Sets item 6's tick and text without running the handler.
  void SetHookOptionSilently(bool ticked, std::u16string_view text);
  void ApplyLayout();
  // The grid and the hook option drawn from the choice.
  void ShowChoice(const LfkChoiceState& before, const LfkChoiceState& now);
  void ShowGridClickHint();
  void CopyLfkRows(const ui::Grid& lfks);

  // Set when the hook's box was answered: the window manager may give the floater,
  // the box's owner, the front back a while after the box is gone; the next
  // activation not made by the user's click returns it to the hooked application.
  bool frontBackPending_ = false;
  bool installed_ = false;
  bool placed_ = false;
  LfkChoice::Subscription choiceShown_;
  std::unique_ptr<AccessImpl> access_;
};

}  // namespace kovira::shell
