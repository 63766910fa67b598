#pragma once
// DualScreenPad, the Devi Vevodu Rovezedozudiri: Latin text typed in the upper box
// shows converted to Tamil in the lower box after every change, followed by a
// blank and the length of the upper text. The hidden twin DualScreenPadConverter converts.
#include "ui/controls.h"
#include "ui/form.h"

namespace kovira::pads {

class DualScreenPad : public ui::Form {
 public:
  // Only this much of the upper text is converted at each change.
  static constexpr std::size_t kConvertedLength = 2000;

  DualScreenPad();

  ui::RichTextBox rtbeng{*this, u"rtbeng"};
  ui::RichTextBox rtbtam{*this, u"rtbtam"};

  std::u16string DualScreenFolder;

  void rtbeng_Change();
  void rtbtam_Link(int message, int linkStart, int linkEnd);

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  void ShowConversion();

  bool converting_ = false;
  bool changedMeanwhile_ = false;
};

}  // namespace kovira::pads
