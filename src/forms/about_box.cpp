/*
 * Places the controls and connects their events in the constructor, and fills the captions and
 * tool tips when the form loads. A click on the logo or a link label opens a page through
 * ShellOpen, and the pointer entering or leaving a link label switches its appearance. Errors in
 * these handlers and in loading are caught and reported under a short tag. The size queries read
 * the platform's screen service on each call.
 */
#include "forms/about_box.h"

#include "shared/exception_report.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "ui/form_setup.h"
#include "ui/services.h"

namespace kovira::forms {

namespace {
constexpr std::u16string_view kProductTitle =
    u"Kovira - A MultiLingual, MultiFont, MultiKeyboard Typing App - An ExtraOrdinary Tamil Fonts Converter - "
    u"AND, much much more.....";
constexpr int kHoverLook = 4;
}  // namespace

AboutBox::AboutBox() : Form(u"frmAbout", u"About Kovira") {
  SetBorderStyle(ui::FormBorder::FixedDialog);
  SetHidesOnClose(true);
  Move(0, 0, 7800, 5500);
  Layout();
  ConnectHandlers();
}

// Sizes are in twips, and the children are centred by hand in the 7800 wide form: the logo has
// 2640 on both sides of its 2520, and the link labels leave 1200 at either edge with 600 between
// them.
void AboutBox::Layout() {
  // The logo at its own size (160 x 56 pixels at 96 dpi), centred above the texts.
  pic1.Move(2640, 180, 2520, 900);
  pic1.SetImage(u"KVLOGO");
  lblAbout.Move(240, 1260, 7200, 1300);
  lblAbout.SetAlignment(ui::TextAlign::Center);
  lblFree.Move(240, 2640, 7200, 1500);
  lblFree.SetAlignment(ui::TextAlign::Center);
  lblwGodIsGreat.Move(1200, 4380, 2400, 300);
  lblwSince2K.Move(4200, 4380, 2400, 300);
  sys1.SetVisible(false);  // a service of the form, never shown
}

void AboutBox::ConnectHandlers() {
  // Both values are captured by copy, so the address built here outlives this function; the tag is
  // a view and must point at text that lasts, as the literals passed below do.
  auto open = [](std::u16string_view tag, std::u16string url) {
    return [tag, url] {
      try {
        ShellOpen(url);
      } catch (...) {
        ReportCurrentException(tag);
      }
    };
  };
  // The label is captured by reference, which holds because the labels passed are members of the
  // form.
  auto look = [](ui::Label& label, int appearance, std::u16string_view tag) {
    return [&label, appearance, tag] {
      try {
        label.SetAppearance(appearance);
      } catch (...) {
        ReportCurrentException(tag);
      }
    };
  };
  pic1.onClick.Connect(open(u"Apcc", std::u16string(kMakerSite)));
  lblwGodIsGreat.onClick.Connect(open(u"Amc1", MakerPageUrl(u"author#GodIsGreat")));
  lblwSince2K.onClick.Connect(open(u"Astory", MakerPageUrl(u"story#since2k")));
  lblwGodIsGreat.onMouseEnter.Connect(look(lblwGodIsGreat, kHoverLook, u"Ame1"));
  lblwGodIsGreat.onMouseLeave.Connect(look(lblwGodIsGreat, 0, u"Aml1"));
  lblwSince2K.onMouseEnter.Connect(look(lblwSince2K, kHoverLook, u"As2ke"));
  lblwSince2K.onMouseLeave.Connect(look(lblwSince2K, 0, u"As2kl"));
}

void AboutBox::OnLoad() {
  try {
    ui::SetupFormIconCaption(*this, false, false);
    pic1.SetToolTipText(std::u16string(kProductTitle));
    lblAbout.SetCaption(
        u" Kovira - A MultiLingual, MultiFont, MultiKeyboard \r\n"
        u"Typing App - An ExtraOrdinary Tamil Fonts Converter - AND, much much more.....\r\n\r\n"
        u"Visit the pages 'author', 'story' and 'faq' of " +
        std::u16string(kMakerSite) +
        u"\r\n"
        u"to get to know more about Kovira, it's history, what it actually stands for, etc.");
    lblFree.SetCaption(
        u"All of Kovira's apps are 100% free - for life. Support is also 100% free - 24*7.\r\n\r\n"
        u"For support, write through the contact page of the site or to the user group " +
        std::u16string(kUserGroupPage) + u"\r\n\r\n- The Kovira++ team");
    lblwGodIsGreat.SetToolTipText(MakerPageUrl(u"author#GodIsGreat") + u"\r\n" + MakerPageUrl(u"contact"));
  } catch (...) {
    ReportCurrentException(u"ALoad");
  }
}

int AboutBox::WorkAreaWidth() const { return ui::Platform().screen->WorkAreaWidthTwips(); }
int AboutBox::WorkAreaHeight() const { return ui::Platform().screen->WorkAreaHeightTwips(); }
int AboutBox::ScrollBarSize() const { return ui::Platform().screen->ScrollBarSizeTwips(); }

}  // namespace kovira::forms
