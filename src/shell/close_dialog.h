#pragma once
// CloseDialog: the dialog the main window's close button may ask with. Its answer
// goes to the main window's CloseAnswer: 0 exit, 1 minimize to the tray, 2 cancel;
// closed with its own close box, it leaves the answer as it was.
#include "ui/controls.h"
#include "ui/form.h"

namespace kovira::shell {

class CloseDialog : public ui::Form {
 public:
  CloseDialog();

  ui::Label Label1{*this, u"Label1",
                   u"To keep typing in Tamil in ANY application, Kovira++ needs to be running in the background. "};
  ui::Label Label2{*this, u"Label2",
                   u"For this, either you need to click 'Minimize to Tray' or click 'Cancel'. To exit now, anyway, "
                   u"click 'Exit'."};
  ui::CommandButton cmdAction0{*this, u"cmdAction", u"Exit", 0};
  ui::CommandButton cmdAction1{*this, u"cmdAction", u"Minimize to Tray", 1};
  ui::CommandButton cmdAction2{*this, u"cmdAction", u"Cancel", 2};
  ui::Frame fra1{*this, u"fra1"};
  ui::OptionGroup alwaysGroup;
  ui::OptionButton optAlways1{
      *this, u"optAlways", alwaysGroup,
      u" Do not show this info again. Always 'Minimize to Tray' when I click the Close(X) button.", 1};
  ui::OptionButton optAlways0{*this, u"optAlways", alwaysGroup,
                              u" Do not ahow this info again. Always 'Exit the Application' when I click the Close(X) "
                              u"button.",
                              0};

  ui::CommandButton& Action(int index);  // 0..2
  ui::OptionButton& Always(int index);   // 0..1

 protected:
  void OnLoad() override;
  void OnActivate() override;

 private:
  void cmdAction_Click(int index);
  void optAlways_Click(int index);
};

}  // namespace kovira::shell
