/*
 * Holds the state of menu items and tells the owning form when something its menu shows has
 * changed. Setters return early on an equal value, so the form hears only of real changes. An item
 * stores just its parent; the tree is read the other way by searching the form's items.
 */
#include "ui/menu.h"

#include "ui/form.h"

namespace kovira::ui {

MenuItem::MenuItem(Form& form, std::u16string name, std::u16string caption, MenuItem* parent, int index)
    : Control(form, std::move(name), index), parent_(parent), caption_(std::move(caption)) {
  // Children searches only its own form's items, so a parent on another form would never find this
  // one.
  if (parent && &parent->OwnerForm() != &form) {
    throw UiError("MenuItem: the parent item belongs to another form");
  }
}

std::vector<MenuItem*> MenuItem::Children() const {
  std::vector<MenuItem*> children;
  for (MenuItem* item : OwnerForm().MenuItems()) {
    if (item->parent_ == this) children.push_back(item);
  }
  return children;
}

void MenuItem::Changed() { OwnerForm().NotifyMenuChanged(); }

void MenuItem::ChangedWithoutWindow(Change what) const {
  // Other kinds of change do not reach the form from here.
  if (what == Change::Enabled || what == Change::Visibility) OwnerForm().NotifyMenuChanged();
}

void MenuItem::SetCaption(std::u16string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void MenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void MenuItem::SetDefault(bool on) {
  if (on == default_) return;
  default_ = on;
  Changed();
}

void MenuItem::SetRightJustified(bool on) {
  if (on == rightJustified_) return;
  rightJustified_ = on;
  Changed();
}

void MenuItem::UserClick() {
  // Click has none of these tests, so code can run the handler of a disabled item.
  if (Enabled() && Visible() && !IsSeparator()) onClick();
}

}  // namespace kovira::ui
