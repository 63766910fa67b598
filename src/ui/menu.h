#pragma once
// Menu items of a form's menu bar and of its pop-up menus. An item with no parent is
// on the menu bar; an item whose caption is "-" is a separator.
#include <string>
#include <vector>

#include "ui/control.h"

namespace kovira::ui {

class MenuItem : public Control {
 public:
  MenuItem(Form& form, std::u16string name, std::u16string caption, MenuItem* parent = nullptr, int index = -1);

  ControlKind Kind() const override { return ControlKind::MenuItem; }

  MenuItem* Parent() const { return parent_; }
  // The items under this one, in the order they were made.
  std::vector<MenuItem*> Children() const;
  bool IsSeparator() const { return caption_ == u"-"; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // Shown bold: the default item of its menu.
  bool IsDefault() const { return default_; }
  void SetDefault(bool on);
  // A menu-bar item placed at the right end of the bar.
  bool RightJustified() const { return rightJustified_; }
  void SetRightJustified(bool on);
  // The menu item's own visibility and enabled state (the Control ones).
  bool ItemVisible() const { return Visible(); }

  // Runs the click handler, as a click by the user does.
  void Click() { onClick(); }
  // What the peer calls for a click by the user: only an enabled item reacts.
  void UserClick();

  Event<> onClick;

 private:
  void Changed();
  // A menu item has no window of its own: its form's menu shows its enabled state and
  // visibility too.
  void ChangedWithoutWindow(Change what) const override;
  MenuItem* parent_;
  std::u16string caption_;
  bool checked_ = false;
  bool default_ = false;
  bool rightJustified_ = false;
};

}  // namespace kovira::ui
