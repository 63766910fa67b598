#pragma once
// Operations on windows, menus, check boxes, lists and combo boxes that many forms
// share. Those that select or tick "silently" change the control without running its
// click handler (or, for a check box, with its tag saying "ignore" meanwhile).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/ui_types.h"

namespace kovira::ui {

class CheckBox;
class ComboBox;
class Form;
class ListBox;

// ---- windows and menus (failures are ignored) ----
void SetWindowTopMost(WindowHandle window);
void SetWindowNotTopMost(WindowHandle window);
// Moves, sizes, orders after insertAfter and shows the window (pixels).
void PlaceWindow(WindowHandle window, int x, int y, int width, int height, WindowHandle insertAfter);
// Called by load handlers after their set-up; there is nothing to do.
void FormLoadHook(Form& form);
// A window dragged smaller than its least size (pixels) gets that width, or else that
// height, back; true when it did (the resize that follows lays the window out).
bool SnapToLeastSize(Form& form, int leastWidthPixels, int leastHeightPixels);
WindowHandle GetForegroundHwnd();
void BringWindowToForeground(WindowHandle window);
// Puts the menu-bar item at that position (0-based, among the shown items) at the
// right end of the bar.
void RightJustifyMenuItem(Form& form, int position);
// The handle in decimal, " - ", characters start..start+length-1 (start from 1) of the
// window's text and a blank; " - No Text FOUND!" after the handle for a window
// without text.
std::u16string DescribeWindowText(WindowHandle window, int start, int length);

// ---- check boxes, lists, combo boxes ----
inline constexpr char16_t kIgnoreTag[] = u"ignore";
// Sets the state while the box's tag reads "ignore", so its click handler can tell.
void SetCheckSilently(CheckBox& box, int state);
// Selects without the click handler; a bad index is ignored.
void ComboSelectIndex(ComboBox& combo, int index);
// The same two with the common error report (tag "b-Slbli") for a bad index.
void ListBoxSetCurSel(ListBox& list, int index);
void ComboBoxSetCurSel(ComboBox& combo, int index);
int ComboFindPrefix(const ComboBox& combo, std::u16string_view text);
int ComboFindExact(const ComboBox& combo, std::u16string_view text);
int ListFindExact(const ListBox& list, std::u16string_view text);
// These two let a bad index reach the caller (UiError).
void ListAddStringW(ListBox& list, std::u16string text);
void ListSetItemData(ListBox& list, std::int32_t value, int index);

// The installed font names from the program's font list (each cut to 31 characters);
// when that list cannot be read, the screen's fonts without the "@" faces.
void FillListWithFonts(ListBox& list, const std::function<const ListBox&()>& allFonts);
void FillComboWithFonts(ComboBox& combo, const std::function<const ListBox&()>& allFonts);
// "1" to "72".
void FillListWithSizes(ListBox& list);
// Widens the drop-down list so that its longest item fits (25 pixels to spare, at
// most the screen's width less 20 pixels); a wider list is left as it is.
void WidenComboDropDown(ComboBox& combo);
// The width (twips) a closed combo box needs to show each of its items whole: the
// widest item, the drop-down button and the box's edges; at least its width now.
int ComboWidthForItems(const ComboBox& combo);

}  // namespace kovira::ui
