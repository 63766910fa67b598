/*
 * Keeps the items, selection and scroll position behind list and combo boxes. Changes made from
 * code are checked, stored and then announced through Notify, and handlers run after the new state
 * is in place. A selection set from code passes from SetListIndex through SelectSilently to the
 * SelectionChanged hook, and onClick comes last. ComboBox overrides that hook to keep its text in
 * step with the selected item. UserSelect, UserEdited and UserEditSelected record what the user
 * did and send no notice of their own.
 */
#include "ui/lists.h"

#include <algorithm>

#include "ui/text_compare.h"
#include "ui/ui_error.h"

namespace kovira::ui {

// For an empty list the range is 0 to -1, so no index passes.
void ItemListControl::CheckIndex(const char* where, int i) const { CheckRange(where, "index", i, 0, ListCount() - 1); }

const std::u16string& ItemListControl::List(int i) const {
  CheckIndex("List", i);
  return items_[i].text;
}

void ItemListControl::SetList(int i, std::u16string text) {
  CheckIndex("List", i);
  items_[i].text = std::move(text);
  Notify(Change::Items);
  // A combo box holds its own copy of the selected text, which must be taken again.
  if (i == listIndex_) SelectionChanged();
}

int ItemListControl::AddItem(std::u16string text, int index) {
  // ListCount() itself is allowed and appends.
  CheckRange("AddItem", "index", index, -1, ListCount());
  int at = index;
  if (at < 0) {
    at = ListCount();
    if (sorted_) {
      // The search relies on the items being in order already. It lands after equal texts: "b"
      // added to "a", "B", "c" goes to index 2.
      const auto pos = std::upper_bound(
          items_.begin(), items_.end(), text,
          [](const std::u16string& t, const ListItem& item) { return CompareIgnoreCase(t, item.text) < 0; });
      at = static_cast<int>(pos - items_.begin());
    }
  }
  items_.insert(items_.begin() + at, ListItem{std::move(text)});
  // Keeps the same item selected: with index 2 selected, an insertion at 2 moves the selection to
  // 3. No selection, -1, stays -1 because at is never negative.
  if (listIndex_ >= at) ++listIndex_;
  Notify(Change::Items);
  return at;
}

void ItemListControl::RemoveItem(int i) {
  CheckIndex("RemoveItem", i);
  items_.erase(items_.begin() + i);
  // Removing the selected item clears the selection; removing one before it only shifts the index,
  // so 5 becomes 4 when item 2 goes, and the hook is not run.
  if (listIndex_ == i) {
    listIndex_ = -1;
    SelectionChanged();
  } else if (listIndex_ > i) {
    --listIndex_;
  }
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - 1));
  Notify(Change::Items);
}

void ItemListControl::Clear() {
  items_.clear();
  // Read before the reset, so that the hook runs only if a selection was really lost.
  const bool hadSelection = listIndex_ != -1;
  listIndex_ = -1;
  topIndex_ = 0;
  Notify(Change::Items);
  if (hadSelection) SelectionChanged();
}

void ItemListControl::Reserve(int count) {
  if (count > 0) items_.reserve(items_.size() + static_cast<std::size_t>(count));
}

std::int32_t ItemListControl::ItemData(int i) const {
  CheckIndex("ItemData", i);
  return items_[i].data;
}

void ItemListControl::SetItemData(int i, std::int32_t data) {
  CheckIndex("ItemData", i);
  items_[i].data = data;
}

void ItemListControl::SelectSilently(int i) {
  CheckRange("ListIndex", "index", i, -1, ListCount() - 1);
  if (i == listIndex_) return;
  listIndex_ = i;
  Notify(Change::Selection);
  SelectionChanged();
}

void ItemListControl::SetListIndex(int i) {
  CheckRange("ListIndex", "index", i, -1, ListCount() - 1);
  // SelectSilently makes the same test, but its return would not stop onClick from running here.
  if (i == listIndex_) return;
  SelectSilently(i);
  onClick();
}

void ItemListControl::UserSelect(int i) {
  // An index out of range is ignored instead of raising an error. There is no test for an
  // unchanged index, so choosing the selected item again still runs onClick.
  if (i < -1 || i >= ListCount()) return;
  listIndex_ = i;
  SelectionChanged();
  onClick();
}

// Visits each item once, in a circle. With 5 items and after = 2 the order is 3, 4, 0, 1, 2, so
// the starting item can still match, but last. An after outside the list starts at the top.
template <typename Match>
int ItemListControl::FindFrom(int after, Match match) const {
  const int n = ListCount();
  if (n == 0) return -1;
  const int first = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (match(items_[i].text)) return i;
  }
  return -1;
}

int ItemListControl::FindExact(std::u16string_view text, int after) const {
  return FindFrom(after, [&](const std::u16string& item) { return EqualsIgnoreCase(item, text); });
}

int ItemListControl::FindPrefix(std::u16string_view text, int after) const {
  return FindFrom(after, [&](const std::u16string& item) { return StartsWithIgnoreCase(item, text); });
}

void ItemListControl::SetTopIndex(int i) {
  CheckRange("TopIndex", "index", i, 0, std::max(0, ListCount() - 1));
  topIndex_ = i;
  Notify(Change::Scroll);
}

// ---- ListBox ----

ListBox::ListBox(Form& form, std::u16string name, int index) : ItemListControl(form, std::move(name), index) {}

void ListBox::SetCheckBoxes(bool on) {
  checkBoxes_ = on;
  Notify(Change::Items);
}

int ListBox::CheckRowHeight() const {
  constexpr int kBoxRowHeight = 270;  // a check box of 16 pixels at 96 dpi and a pixel above and below
  // Twenty twips to a point, with 1.3 for line spacing: size 8 gives 208, so the box's 270 wins;
  // size 14 gives 364.
  return std::max(kBoxRowHeight, static_cast<int>(Font().size * 20 * 1.3));
}

bool ListBox::Checked(int i) const {
  CheckIndex("Checked", i);
  return Items()[i].checked;
}

void ListBox::SetChecked(int i, bool on) {
  CheckIndex("Checked", i);
  // Setting the same state again runs no handler.
  if (Items()[i].checked == on) return;
  ItemAt(i).checked = on;
  Notify(Change::Items);
  onItemCheck(i);
}

void ListBox::UserToggleCheck(int i) {
  // Being disabled stops only the user: SetChecked from code still works.
  if (i < 0 || i >= ListCount() || !Enabled()) return;
  SetChecked(i, !Items()[i].checked);
}

// ---- ComboBox ----

ComboBox::ComboBox(Form& form, std::u16string name, ComboStyle style, int index)
    : ItemListControl(form, std::move(name), index), style_(style) {
  SetHeight(315);
}

void ComboBox::SetText(std::u16string text) {
  if (style_ == ComboStyle::DropDownList) {
    // A drop-down list shows only its items: the text selects the item it names.
    const int i = FindExact(text);
    if (i < 0) throw UiError("ComboBox.Text: the text is not an item of the list");
    // Runs onClick when the selection changes, but not onChange. The text takes the item's own
    // spelling, since the search ignores case.
    SetListIndex(i);
    return;
  }
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Change::Text);
  onChange();
}

void ComboBox::UserEdited(std::u16string text) {
  if (text == text_) return;
  text_ = std::move(text);
  onChange();
}

void ComboBox::SetEditSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  editSelStart_ = std::clamp(start, 0, size);
  // The length is limited by what follows the already clamped start: in "hello", start 3 and
  // length 10 give length 2.
  editSelLength_ = std::clamp(length, 0, size - editSelStart_);
  Notify(Change::Other);
}

void ComboBox::UserEditSelected(int start, int length) {
  const int size = static_cast<int>(text_.size());
  editSelStart_ = std::clamp(start, 0, size);
  editSelLength_ = std::clamp(length, 0, size - editSelStart_);
}

void ComboBox::SetDroppedWidth(int pixels) {
  if (pixels < 0) throw UiError::BadValue("ComboBox.DroppedWidth", "width", pixels);
  droppedWidth_ = pixels;
  Notify(Change::Other);
}

void ComboBox::SelectionChanged() {
  // With nothing selected a drop-down list shows no text, while the editable styles keep what was
  // typed.
  text_ = ListIndex() >= 0 ? List(ListIndex()) : (style_ == ComboStyle::DropDownList ? u"" : text_);
  Notify(Change::Text);
}

}  // namespace kovira::ui
