// The LFK manager as a window: its controls and layout, its load, resizing
// with a minimum size, closing (which only hides it), the menus that load and
// save lists, and the file that keeps its size.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/marker_file.h"
#include "shared/options/option_text.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

using ui::Quietly;

// The smallest outer size that OnResize accepts, in pixels. It is converted with the screen's
// twips per pixel, so at 15 twips a pixel the limits are 13530 by 5625 twips.
constexpr int kMinWidthPixels = 902;
constexpr int kMinHeightPixels = 375;
// The grid keeps this much room (twips) from the left, right and bottom edges.
constexpr int kGridMargin = 120;

constexpr std::u16string_view kScreenFileName = u"Settings-Lfks-Screen.txt";
// The load compares these key texts exactly and the save writes under the same ones, so a
// respelled key here no longer matches the line already in the file.
constexpr std::u16string_view kWidthKey = u"Last ScreenWidth";
constexpr std::u16string_view kHeightKey = u"Last ScreenHeight";
constexpr std::u16string_view kMaximizedKey = u"Maximized State";

std::u16string ScreenSettingsPath() { return AppDataFolder() + u"inps\\" + std::u16string(kScreenFileName); }

// A whole number of the screen file, leading and trailing blanks ignored.
int WholeNumberOf(const std::u16string& value) {
  // The range is the whole of int, so a negative size is not refused here; ApplyRememberedSize
  // raises it to 0.
  const auto n = options::ParseWholeNumber(TrimSpaces(value), INT32_MIN, INT32_MAX);
  if (!n) throw std::runtime_error("Type mismatch: \"" + Utf16ToUtf8(value) + "\" is not a whole number");
  return *n;
}

}  // namespace

// j counts from 1, as the grid's columns do, and is shifted to the array's 0-based index. Any
// other j throws before the array is read.
ui::ComboBox& LfkManager::FilterCombo(int j) {
  ui::ComboBox* boxes[] = {&filterCombo1, &filterCombo2, &filterCombo3};
  if (j < 1 || j > 3) throw ui::UiError("cbxFilters: no element " + std::to_string(j));
  return *boxes[j - 1];
}

ui::ComboBox& LfkManager::FinderCombo(int j) {
  ui::ComboBox* boxes[] = {&finderCombo1, &finderCombo2, &finderCombo3};
  if (j < 1 || j > 3) throw ui::UiError("cbxFinders: no element " + std::to_string(j));
  return *boxes[j - 1];
}

// The controls' places, in twips; the filter band lines itself up with the
// grid's columns when the list has loaded (FillLfkFilterCombos).
void LfkManager::PlaceControls() {
  // This pass comes before the Finalize button gets its bold font; run later, it would take the
  // bold away again.
  for (ui::Control* c : Controls()) {
    if (c->Kind() != ui::ControlKind::MenuItem) c->SetFont(ui::FontSpec{u"Arial", 9});
  }
  Move(0, 0, 14145 + FrameWidth(), 7905 + FrameHeight());
  cmdFinalize.Move(10680, 105, 2625, 855);
  cmdFinalize.SetFont(ui::FontSpec{u"Arial", 9, true});
  // The bands overlap: the first spans -120 to 555, the second 360 to 1215. Both end left of the
  // Finalize button at 10680 and above the grid at 1320.
  fra1.Move(0, -120, 10560, 675);
  fra2.Move(0, 360, 10575, 855);
  // The frames become containers before the moves below, whose coordinates count from the frame:
  // both rows of boxes use top 240 and still appear one under the other.
  for (ui::Control* c : {static_cast<ui::Control*>(&labFilterSearch1), static_cast<ui::Control*>(&filterCombo1),
                         static_cast<ui::Control*>(&filterCombo2), static_cast<ui::Control*>(&filterCombo3),
                         static_cast<ui::Control*>(&labUpTo), static_cast<ui::Control*>(&showUptoCombo)}) {
    c->SetContainer(&fra1);
  }
  for (ui::Control* c : {static_cast<ui::Control*>(&labFilterSearch2), static_cast<ui::Control*>(&finderCombo1),
                         static_cast<ui::Control*>(&finderCombo2), static_cast<ui::Control*>(&finderCombo3),
                         static_cast<ui::Control*>(&labGoTo), static_cast<ui::Control*>(&goToCombo)}) {
    c->SetContainer(&fra2);
  }
  // One line each, and a little wider: "Filter By" wraps in Arial 9
  // under some systems' font metrics.
  for (ui::Label* label : {&labFilterSearch1, &labFilterSearch2}) {
    label->Move(120, 300, 700, 300);
    label->SetWordWrap(false);
  }
  // Each box is 2175 wide and the next starts 2280 further right, which leaves a gap of 105; the
  // label before them ends at 820, just short of 840.
  const int lefts[] = {840, 3120, 5400};
  for (int j = 1; j <= 3; ++j) {
    FilterCombo(j).Move(lefts[j - 1], 240, 2175, 345);
    FinderCombo(j).Move(lefts[j - 1], 240, 2175, 345);
  }
  labUpTo.Move(8130, 300, 1095, 300);
  labUpTo.SetToolTipText(u"Hide LFKs After");
  showUptoCombo.Move(9240, 240, 855, 345);
  labGoTo.Move(8160, 300, 1095, 300);
  goToCombo.Move(9240, 240, 855, 345);
  lfkGrid.Move(120, 1320, 12540, 5655);
}

void LfkManager::ConnectWindowEvents() {
  ui::MenuItem* loads[] = {&mnuLoad1, &mnuLoad2, &mnuLoad3, &mnuLoad4,  &mnuLoad5, &mnuLoad6,
                           &mnuLoad7, &mnuLoad8, &mnuLoad9, &mnuLoad10, &mnuLoad11};
  for (ui::MenuItem* item : loads) {
    // The index is copied into the handler. The separators and the two submenu parents are
    // connected too, but mnuLoad_Click has no branch for 4 to 7 or 9, so they do nothing.
    const int index = item->Index();
    item->onClick.Connect([this, index] { mnuLoad_Click(index); });
  }
  ui::MenuItem* loadChoices[] = {&mniLoadChoice1, &mniLoadChoice2, &mniLoadChoice3, &mniLoadChoice4, &mniLoadChoice5};
  ui::MenuItem* saveChoices[] = {&mniSaveChoice1, &mniSaveChoice2, &mniSaveChoice3, &mniSaveChoice4, &mniSaveChoice5};
  for (int n = 1; n <= 5; ++n) {
    loadChoices[n - 1]->onClick.Connect([this, n] { mniLoadChoice_Click(n); });
    saveChoices[n - 1]->onClick.Connect([this, n] { mniSaveChoice_Click(n); });
  }
  for (int j = 1; j <= 3; ++j) {
    FilterCombo(j).onClick.Connect([this] { filterCombo_Click(); });
    FinderCombo(j).onClick.Connect([this] { finderCombo_Click(); });
  }
  showUptoCombo.onClick.Connect([this] { showUptoCombo_Click(); });
  goToCombo.onClick.Connect([this] { goToCombo_Click(); });
  cmdFinalize.onClick.Connect([this] { cmdFinalize_Click(); });
  // cancel is passed on by reference, so that a refusal by the handler reaches the grid.
  lfkGrid.onBeforeEdit.Connect([this](int row, int col, bool& cancel) { lfkGrid_BeforeEdit(row, col, cancel); });
  lfkGrid.onAfterEdit.Connect([this](int row, int col, bool) { lfkGrid_AfterEdit(row, col); });
  lfkGrid.onCellClick.Connect([this](int row, int col, int) { lfkGrid_CellClick(row, col); });
  lfkGrid.onCellCheck.Connect([this](int row, int col) { lfkGrid_CellCheck(row, col); });
  // The mouse arguments are dropped because the handlers ask the grid for its MouseRow and
  // MouseCol. Only the move handler gets the button, which it needs to notice a drag that ended
  // unseen.
  lfkGrid.onMouseDown.Connect([this](int, int, int, int) { lfkGrid_MouseDown(); });
  lfkGrid.onMouseMove.Connect([this](int button, int, int, int) { lfkGrid_MouseMove(button); });
  lfkGrid.onMouseUp.Connect([this](int, int, int, int) { lfkGrid_MouseUp(); });
  lfkGrid.onMouseLeave.Connect([this] { lfkGrid_MouseLeave(); });
}

// The order matters: OnResize needs the twips per pixel, ApplyRememberedSize needs the numbers
// read from the screen file, and the filter band is lined up with the columns of a loaded list.
void LfkManager::OnLoad() {
  Quietly([&] { ui::SetupFormWithVersion(*this); });
  Quietly([&] { ui::InitTwipsPerPixel(); });
  LoadLfkScreenSettings();
  Quietly([&] {
    fra1.SetBorder(false);
    fra2.SetBorder(false);
  });
  Quietly([&] { SetUpGridHeader(); });
  LoadLfkList(u"Finalized");
  FillLfkFilterCombos();
  ApplyRememberedSize();
}

// For a maximized window the remembered width and height are not applied. Otherwise even a size of
// 0, as when the file gave none, is usable, since OnResize brings it up to the minimum.
void LfkManager::ApplyRememberedSize() {
  if (MaximizedState == 1) {
    Quietly([&] { SetState(ui::WindowState::Maximized); });
    return;
  }
  Quietly([&] { SetWidth(std::max(0, LastScreenWidth)); });
  Quietly([&] { SetHeight(std::max(0, LastScreenHeight)); });
  // A remembered size equal to the starting size raises no resize: the grid
  // still has to fill the window.
  OnResize();
}

// Corrects one dimension per call: setting a width or height raises a resize again, and that call
// checks the rest and fits the grid. A width of 5000 is thus first widened, then the height is
// tested, and the grid is sized last. A minimized window is left alone, as its size is not one the
// user chose.
void LfkManager::OnResize() {
  if (State() == ui::WindowState::Minimized) return;
  const int minWidth = kMinWidthPixels * ui::TwipsPerPixelXValue();
  const int minHeight = kMinHeightPixels * ui::TwipsPerPixelYValue();
  if (Width() < minWidth) {
    Quietly([&] { SetWidth(minWidth); });
    return;
  }
  if (Height() < minHeight) {
    Quietly([&] { SetHeight(minHeight); });
    return;
  }
  Quietly([&] { lfkGrid.SetWidth(std::max(0, ClientWidth() - 2 * kGridMargin)); });
  // The grid keeps its top and takes what is left below it: a client height of 7905 with the top
  // at 1320 gives 7905 - 1320 - 120 = 6465.
  Quietly([&] { lfkGrid.SetHeight(std::max(0, ClientHeight() - lfkGrid.Top() - kGridMargin)); });
}

// Until the program exits, every unload is cancelled. At exit the size is taken from the window
// while it still exists; the maximized state is read by SaveLfkScreenSettings itself.
void LfkManager::OnUnload(bool& cancel, ui::UnloadReason) {
  if (!ui::FormRuntime::Get().Exiting()) {
    cancel = true;  // only hidden: the list and every choice stay for the next show
    return;
  }
  LastScreenWidth = Width();
  LastScreenHeight = Height();
  SaveLfkScreenSettings();
}

// Leaving the window: the main window, the floater and the hotkey digits
// follow what the filters did meanwhile.
void LfkManager::OnDeactivate() { RefreshLfkListViews(); }

void LfkManager::mnuLoad_Click(int index) {
  static constexpr std::u16string_view kKinds[] = {u"Sorted", u"Original", u"Finalized"};
  if (index >= 1 && index <= 3) {
    // The filter boxes return to their first entry before the load, so they do not go on showing a
    // choice made for the list being replaced.
    for (int j = 1; j <= 3; ++j) Quietly([&] { ui::ComboBoxSetCurSel(FilterCombo(j), 0); });
    LoadLfkList(kKinds[index - 1]);
    // Told only after the load, so that the handlers read the new rows; row 1 becomes the current
    // LFK.
    NotifyLfkListChanged();
  } else if (index == 8) {
    cmdFinalize_Click();
  } else if (index == 10) {
    // Row 0 is the header, so the first LFK is row 1.
    Quietly([&] { lfkGrid.SetTopRow(1); });
  } else if (index == 11) {
    Quietly([&] { lfkGrid.SetTopRow(lfkGrid.Rows() - 1); });
  }
}

// Entry 2 loads the kind "Choices-2", the same name under which mniSaveChoice_Click(2) saves.
void LfkManager::mniLoadChoice_Click(int n) {
  LoadLfkList(u"Choices-" + ui::NumberText(n));
  NotifyLfkListChanged();
}

void LfkManager::mniSaveChoice_Click(int n) { SaveLfkList(u"Choices-" + ui::NumberText(n)); }

void LfkManager::LoadLfkScreenSettings() {
  const MarkerLineFile file = MarkerLineFile::Load(ScreenSettingsPath());
  const std::vector<std::u16string>& lines = file.lines();
  // Reading starts at the second line, so the first is never taken as a key. i lives outside the
  // try block because the error report names the line where reading stopped.
  std::size_t i = 1;
  try {
    for (; i < lines.size(); ++i) {
      const std::u16string& line = lines[i];
      if (!line.starts_with(kKeyMarker)) continue;
      const std::u16string_view key = std::u16string_view(line).substr(kKeyMarker.size());
      // Picks the field that the value line below belongs to; an unknown key is passed over. When
      // the value is missing or no whole number, the exception comes before the assignment: that
      // field keeps its number, and the remaining lines are not read.
      int* target = key == kWidthKey       ? &LastScreenWidth
                    : key == kHeightKey    ? &LastScreenHeight
                    : key == kMaximizedKey ? &MaximizedState
                                           : nullptr;
      if (!target) continue;
      if (i + 1 >= lines.size())
        throw std::runtime_error("The key line \"" + Utf16ToUtf8(line) + "\" has no value line");
      *target = WholeNumberOf(lines[i + 1]);
    }
  } catch (const std::exception& e) {
    ShowErrorReport(u"LS-Lfks " + ui::NumberText(static_cast<long long>(i)), {13, u"Kovira++", Utf8ToUtf16(e.what())});
  }
}

void LfkManager::SaveLfkScreenSettings() {
  // The file is read afresh and only its three values are replaced, which keeps its other lines.
  const std::u16string path = ScreenSettingsPath();
  MarkerLineFile file = MarkerLineFile::Load(path);
  bool changed = file.SetValue(kWidthKey, ui::NumberText(LastScreenWidth));
  // The call stands before "|| changed" on purpose: the other way round, a changed width would
  // skip the call and the height would not be set.
  changed = file.SetValue(kHeightKey, ui::NumberText(LastScreenHeight)) || changed;
  // Taken from the window, since MaximizedState still holds what the load read.
  changed = file.SetValue(kMaximizedKey, State() == ui::WindowState::Maximized ? u"1" : u"0") || changed;
  // The file is installed with its keys; one without them is left as it is.
  if (!changed) return;
  if (!file.Save(path)) {
    ShowErrorReport(u"WS-Lfks", {75, u"Kovira++", u"The file could not be written: " + path});
  }
}

}  // namespace kovira
