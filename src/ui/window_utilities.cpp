/*
 * Helpers through which forms act on native windows, menus, lists and combo boxes. Window calls go
 * by handle to the installed window service and text widths come from the installed measurer, so
 * both follow the last SetPlatform. The selection helpers differ in what becomes of a UiError:
 * ComboSelectIndex drops it, while ListBoxSetCurSel and ComboBoxSetCurSel report it. Closed boxes
 * and forms are sized in twips but drop-down lists in pixels, so the conversions depend on the
 * scale that InitTwipsPerPixel sets.
 */
#include "ui/window_utilities.h"

#include <algorithm>

#include "shared/error_report.h"
#include "shared/utf.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

constexpr int kInvalidPropertyValue = 380;
constexpr std::size_t kFontNameCut = 31;

void ReportBadIndex(std::u16string_view tag, const UiError& error) {
  ShowErrorReport(tag, ErrorInfo{kInvalidPropertyValue, u"Kovira++", Utf8ToUtf16(error.what())});
}

// Copies the program's font list into the target. Any std::exception on the way, whether from
// allFonts, a count above 0x7FFF or an item, switches to the screen's own fonts; an exception
// raised during that second attempt reaches the caller.
template <typename Target>
void FillWithFontNames(Target& target, const std::function<const ListBox&()>& allFonts) {
  try {
    target.Clear();
    const ListBox& source = allFonts();
    const int count = source.ListCount();
    // The count is kept in 16 bits, as the list reports it.
    if (count > 0x7FFF) throw UiError::OutOfRange("FillFonts", "count", count, 0, 0x7FFF);
    target.Reserve(count);
    for (int i = 0; i < count; ++i) target.AddItem(source.List(i).substr(0, kFontNameCut));
  } catch (const std::exception&) {
    // The copy may have failed halfway, so the items already added are dropped before the names
    // are added afresh.
    target.Clear();
    const auto names = Platform().fonts->ScreenFontNames();
    target.Reserve(static_cast<int>(names.size()));
    for (const auto& name : names) {
      if (!name.empty() && name[0] == u'@') continue;
      target.AddItem(name);
    }
  }
}

}  // namespace

void SetWindowTopMost(WindowHandle window) { Platform().windows->SetTopMost(window, true); }
void SetWindowNotTopMost(WindowHandle window) { Platform().windows->SetTopMost(window, false); }

void PlaceWindow(WindowHandle window, int x, int y, int width, int height, WindowHandle insertAfter) {
  Platform().windows->Place(window, x, y, width, height, insertAfter);
}

void FormLoadHook(Form&) {}

WindowHandle GetForegroundHwnd() { return Platform().windows->Foreground(); }
void BringWindowToForeground(WindowHandle window) { Platform().windows->BringToForeground(window); }

void RightJustifyMenuItem(Form& form, int position) {
  int shown = 0;
  for (MenuItem* item : form.MenuItems()) {
    // Submenu entries and hidden items take no position: with File, a hidden Edit and Help on the
    // bar, position 1 is Help. A position that no shown item has changes nothing.
    if (item->Parent() || !item->Visible()) continue;
    if (shown++ == position) {
      item->SetRightJustified(true);
      return;
    }
  }
}

std::u16string DescribeWindowText(WindowHandle window, int start, int length) {
  std::u16string out = NumberText(static_cast<long long>(window));
  const auto text = Platform().windows->Text(window);
  if (!text || text->empty()) return out + u" - No Text FOUND!";
  // Turns the 1-based start into an offset; a start below 1 counts as 1. For "Notes", start 3 and
  // length 2 give "te".
  const std::size_t from = static_cast<std::size_t>(std::max(1, start) - 1);
  out += u" - ";
  // The first test keeps substr from throwing on a start past the end; the second keeps a negative
  // length from turning into a huge unsigned one. In either case only the separators follow the
  // handle.
  if (from < text->size() && length > 0) out += text->substr(from, static_cast<std::size_t>(length));
  out += u' ';
  return out;
}

void SetCheckSilently(CheckBox& box, int state) {
  box.SetTag(kIgnoreTag);
  // The destructor empties the tag even when SetValue throws, so the box is not left marked as
  // ignored. The tag ends empty whatever it held before the call.
  struct Restore {
    CheckBox& box;
    ~Restore() { box.SetTag(u""); }
  } restore{box};
  box.SetValue(state);
}

void ComboSelectIndex(ComboBox& combo, int index) {
  try {
    combo.SelectSilently(index);
  } catch (const UiError&) {
  }
}

void ListBoxSetCurSel(ListBox& list, int index) {
  try {
    list.SelectSilently(index);
  } catch (const UiError& e) {
    ReportBadIndex(u"b-Slbli", e);
  }
}

void ComboBoxSetCurSel(ComboBox& combo, int index) {
  try {
    combo.SelectSilently(index);
  } catch (const UiError& e) {
    ReportBadIndex(u"b-Slbli", e);
  }
}

int ComboFindPrefix(const ComboBox& combo, std::u16string_view text) { return combo.FindPrefix(text); }
int ComboFindExact(const ComboBox& combo, std::u16string_view text) { return combo.FindExact(text); }
int ListFindExact(const ListBox& list, std::u16string_view text) { return list.FindExact(text); }

void ListAddStringW(ListBox& list, std::u16string text) { list.AddItem(std::move(text)); }

void ListSetItemData(ListBox& list, std::int32_t value, int index) { list.SetItemData(index, value); }

void FillListWithFonts(ListBox& list, const std::function<const ListBox&()>& allFonts) {
  FillWithFontNames(list, allFonts);
}

void FillComboWithFonts(ComboBox& combo, const std::function<const ListBox&()>& allFonts) {
  FillWithFontNames(combo, allFonts);
}

void FillListWithSizes(ListBox& list) {
  list.Reserve(72);
  for (int size = 1; size <= 72; ++size) list.AddItem(NumberText(size));
}

int ComboWidthForItems(const ComboBox& combo) {
  constexpr int kEdgesTwips = 120;  // the box's border and the text's margins
  const TextMeasurer& measurer = *Platform().measurer;
  int widest = 0;
  // A wrap width of 0 measures each item unwrapped. A widest item of 1500 twips with a 255-twip
  // scroll bar needs 1500 + 255 + 120 = 1875, so a box 1800 wide gives 1875 and one 2400 wide
  // gives 2400.
  for (int i = 0; i < combo.ListCount(); ++i)
    widest = std::max(widest, measurer.Measure(combo.List(i), combo.Font(), 0).width);
  return std::max(combo.Width(), widest + ScrollBarSizeTwips() + kEdgesTwips);
}

void WidenComboDropDown(ComboBox& combo) {
  if (combo.ListCount() < 1) return;
  const TextMeasurer& measurer = *Platform().measurer;
  // At least 1, because it is used as a divisor below.
  const int twipsPerPixel = std::max(1, TwipsPerPixelXValue());
  int needed = 0;
  for (int i = 0; i < combo.ListCount(); ++i) {
    const int pixels = measurer.Measure(combo.List(i), combo.Font(), 0).width / twipsPerPixel;
    // A 3000-twip item at 15 twips per pixel is 200 pixels and asks for 225.
    needed = std::max(needed, pixels + 25);
  }
  // Without a dropped width of its own, the list is compared by the closed box's width, converted
  // from twips to pixels.
  const int current = combo.DroppedWidth() > 0 ? combo.DroppedWidth() : combo.Width() / twipsPerPixel;
  if (current > needed) return;
  needed = std::min(needed, Platform().screen->ScreenWidthPixels() - 20);
  // Zero is the floor because a screen narrower than 20 pixels would make the cap negative.
  combo.SetDroppedWidth(std::max(0, needed));
}

bool SnapToLeastSize(Form& form, int leastWidthPixels, int leastHeightPixels) {
  // The least sizes are converted because the form's Width and Height are compared in twips: 200
  // pixels at 15 become 3000. When both sides are too small, this call mends only the width, and
  // the height waits for another call.
  const int leastWidth = PixelsToTwips(leastWidthPixels, u"x");
  const int leastHeight = PixelsToTwips(leastHeightPixels, u"y");
  if (form.Width() < leastWidth) {
    form.SetWidth(leastWidth);
    return true;
  }
  if (form.Height() < leastHeight) {
    form.SetHeight(leastHeight);
    return true;
  }
  return false;
}

}  // namespace kovira::ui
