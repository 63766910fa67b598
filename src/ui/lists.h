#pragma once
// List box and combo box models. Setting ListIndex from code runs the click handler,
// as a click does; SelectSilently sets the selection without it (what the window's
// own set-selection message does).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace kovira::ui {

struct ListItem {
  std::u16string text;
  std::int32_t data = 0;
  bool checked = false;
};

// The items, the selection and the searches that list and combo boxes share.
class ItemListControl : public Control {
 public:
  using Control::Control;

  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::u16string& List(int i) const;
  void SetList(int i, std::u16string text);
  const std::vector<ListItem>& Items() const { return items_; }

  // Adds an item at index (at the end, or in sorted place for a sorted list, when
  // index is -1); returns its index.
  int AddItem(std::u16string text, int index = -1);
  void RemoveItem(int i);
  void Clear();
  // Room for count more items (a hint; the model needs none).
  void Reserve(int count);

  std::int32_t ItemData(int i) const;
  void SetItemData(int i, std::int32_t data);

  bool Sorted() const { return sorted_; }
  // Set before items are added: later additions go to their place, ignoring case.
  void SetSorted(bool on) { sorted_ = on; }

  int ListIndex() const { return listIndex_; }
  // -1 clears the selection; a change runs the click handler.
  void SetListIndex(int i);
  // The same without the click handler.
  void SelectSilently(int i);
  void UserSelect(int i);

  // Index of the first item equal to text ignoring case, searching the whole list from
  // the item after `after` (from the top when after is -1) and wrapping; -1 when none.
  int FindExact(std::u16string_view text, int after = -1) const;
  // The same for the first item that begins with text.
  int FindPrefix(std::u16string_view text, int after = -1) const;

  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int i);

  Event<> onClick;
  Event<> onDblClick;

 protected:
  virtual void SelectionChanged() {}
  void CheckIndex(const char* where, int i) const;
  ListItem& ItemAt(int i) { return items_[i]; }

 private:
  template <typename Match>
  int FindFrom(int after, Match match) const;

  std::vector<ListItem> items_;
  bool sorted_ = false;
  int listIndex_ = -1;
  int topIndex_ = 0;
};

class ListBox : public ItemListControl {
 public:
  ListBox(Form& form, std::u16string name, int index = -1);
  ControlKind Kind() const override { return ControlKind::ListBox; }

  // Items with a check box each.
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool on);
  bool Checked(int i) const;
  // A change runs the item-check handler, as the user's tick does.
  void SetChecked(int i, bool on);
  void UserToggleCheck(int i);
  // The height of a row with a check box (twips): the box's, or its text's in the list's font.
  int CheckRowHeight() const;

  Event<int> onItemCheck;

 private:
  bool checkBoxes_ = false;
};

enum class ComboStyle { DropDown = 0, Simple = 1, DropDownList = 2 };

class ComboBox : public ItemListControl {
 public:
  ComboBox(Form& form, std::u16string name, ComboStyle style = ComboStyle::DropDownList, int index = -1);
  ControlKind Kind() const override { return ControlKind::ComboBox; }

  ComboStyle Style() const { return style_; }
  // The edit text (for a drop-down list, the selected item's text).
  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string text);
  void UserEdited(std::u16string text);

  // Width of the drop-down list in pixels; 0 is the control's own width.
  int DroppedWidth() const { return droppedWidth_; }
  void SetDroppedWidth(int pixels);

  // The selection in the edit line (UTF-16 units).
  int EditSelStart() const { return editSelStart_; }
  int EditSelLength() const { return editSelLength_; }
  void SetEditSelection(int start, int length);
  void UserEditSelected(int start, int length);
  // A typed character, before the edit line takes it; set it to 0 to swallow it.
  void UserKeyPress(char16_t& key) { onKeyPress(key); }

  Event<> onChange;
  Event<char16_t&> onKeyPress;

 protected:
  void SelectionChanged() override;

 private:
  ComboStyle style_;
  std::u16string text_;
  int droppedWidth_ = 0;
  int editSelStart_ = 0;
  int editSelLength_ = 0;
};

}  // namespace kovira::ui
