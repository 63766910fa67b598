#pragma once
// AboutBox: the about box. Besides being shown from the menus it serves the whole
// program hidden: its window's device context is the one the installed fonts are
// enumerated on, and it answers the work-area and scroll-bar sizes. Any such use
// loads it hidden first.
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

namespace kovira::forms {

class AboutBox : public ui::Form {
 public:
  AboutBox();

  ui::Picture pic1{*this, u"pic1"};  // the logo: opens the maker's site
  ui::Label lblAbout{*this, u"lblAbout"};
  ui::Label lblFree{*this, u"lblFree"};
  ui::LinkLabel lblwGodIsGreat{*this, u"lblwGodIsGreat", u"God is Great"};
  ui::LinkLabel lblwSince2K{*this, u"lblwSince2K", u"Since 2000"};
  ui::Label sys1{*this, u"sys1"};  // the system information (hidden): work area and scroll bars

  // The system information as sys1 shows it (twips).
  int WorkAreaWidth() const;
  int WorkAreaHeight() const;
  int ScrollBarSize() const;

 protected:
  void OnLoad() override;

 private:
  void Layout();
  void ConnectHandlers();
};

}  // namespace kovira::forms
