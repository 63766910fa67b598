/*
 * Builds the colouriser form in code, wires its buttons and links, and reads the run's settings
 * from disk. OnLoad sets the folder from which the settings and licence paths are made, so both
 * are usable only after it has run. The settings text is read again on each request, so an edited
 * file counts from the next read. OnLoad, the link clicks and cmdAboutHelp_Click report any
 * exception under a short tag instead of letting it out.
 */
#include "texttools/colouriser/colouriser_window.h"

#include <chrono>

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "forms/about_box.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_file.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "shared/tools/tool_settings.h"
#include "texttools/colouriser/colorizer_settings.h"
#include "ui/form_setup.h"
#include "ui/window_utilities.h"

namespace kovira::texttools {
namespace {

constexpr int kHandPointer = 4;

// A steady clock does not jump when the system time is set, so differences between readings hold.
// Fractions are dropped: 1.9 seconds counts as 1.
std::int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ColouriserWindow::ColouriserWindow()
    : Form(u"frmColorizer", u"Kovira's Sanskrit Tamil Colorizer"), secondsNow(SteadySeconds) {
  SetBorderStyle(ui::FormBorder::FixedSingle);
  // The inner width leaves a margin of 120 beside the right-hand buttons: 5160 + 855 + 120 = 6135.
  // The frame's own size is added to it.
  Move(0, 0, 6135 + FrameWidth(), 3315 + FrameHeight());
  Layout();
  ConnectHandlers();
}

void ColouriserWindow::Layout() {
  imgColorizer.Move(120, 120, 480, 480);  // 32 x 32 pixels at 96 dpi
  imgColorizer.SetImage(u"KVCOLORIZER");
  cmdColorize.Move(720, 120, 4290, 495);
  cmdAbout.Move(5160, 120, 855, 495);
  fraColorMode.Move(120, 840, 4860, 735);
  cmodeWithout.SetContainer(&fraColorMode);
  cmodeWith.SetContainer(&fraColorMode);
  cmodeWithout.Move(120, 330, 2400, 255);
  cmodeWith.Move(2640, 330, 2130, 255);
  cmodeWith.SetValue(true);
  cmdLicense.Move(5160, 930, 855, 630);
  labwRequire.Move(120, 1800, 2775, 510);
  requirementList.Move(2880, 1800, 2115, 510);
  cmdHelp.Move(5160, 1800, 855, 510);
  lblwPerc.Move(120, 2500, 5895, 375);
  lblwPerc.SetAlignment(ui::TextAlign::Center);
  lblLove1.Move(120, 3000, 2775, 300);
  lblLove2.Move(3360, 3000, 2655, 300);
}

void ColouriserWindow::ConnectHandlers() {
  cmdColorize.onClick.Connect([this] { cmdColorize_Click(); });
  // These numbers match the control indexes in the class and the cases in cmdAboutHelp_Click, so
  // all three places must change together.
  cmdLicense.onClick.Connect([this] { cmdAboutHelp_Click(0); });
  cmdAbout.onClick.Connect([this] { cmdAboutHelp_Click(1); });
  cmdHelp.onClick.Connect([this] { cmdAboutHelp_Click(2); });
  for (ui::LinkLabel* label : {&lblLove1, &lblLove2}) {
    label->onClick.Connect([] {
      try {
        ShellOpen(MakerPageUrl(u"motto#pond-is-light"));
      } catch (...) {
        ReportCurrentException(u"wc-Lasa");
      }
    });
    // The pointer is captured by value because the loop variable is gone when the mouse arrives;
    // it points at a member of this form.
    label->onMouseEnter.Connect([label] { label->SetAppearance(kHandPointer); });
    label->onMouseLeave.Connect([label] { label->SetAppearance(0); });
  }
}

void ColouriserWindow::OnLoad() {
  try {
    ui::AppendVersionToCaption(*this);
    // File names are appended straight to this path, so the closing backslash must stay.
    colorizerFolder_ = ProgramFolder() + u"\\Kuvo\\Sanskrit Tamil Colorizer\\";
    requirementList.AddItem(u"User Requirement 1");
    requirementList.AddItem(u"User Requirement 2");
    requirementList.SetListIndex(1);
    ui::FormLoadHook(*this);
  } catch (...) {
    ReportCurrentException(u"Clrzr-load");
  }
}

std::u16string ColouriserWindow::ReadSettingsText() { return ReadTextFile(colorizerFolder_ + u"Settings.txt").text; }

// An unreadable file, a missing key and a value that throws in parsing all give nullopt without a
// report.
std::optional<std::array<std::u16string, 3>> ColouriserWindow::ReadColorSettings() {
  try {
    const std::optional<std::u16string> value = ColorizerValue(ReadSettingsText(), u"color");
    if (!value) return std::nullopt;
    return ParseColorValue(*value);
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<std::u16string> ColouriserWindow::ReadExtendedChars1() {
  try {
    const std::optional<std::u16string> value = ColorizerValue(ReadSettingsText(), u"extended characters 1");
    if (!value) {
      // A missing key comes back as an empty optional, not an exception, so its report is built by
      // hand under the tag used in the catch below.
      ShowErrorReport(u"ec1",
                      {9, u"Kovira++",
                       u"The key 'extended characters 1' has no value line in " + colorizerFolder_ + u"Settings.txt"});
      return {};
    }
    return ParseExtendedChars(*value);
  } catch (...) {
    ReportCurrentException(u"ec1");
    return {};
  }
}

void ColouriserWindow::cmdAboutHelp_Click(int index) {
  try {
    switch (index) {
      case 0:
        ShellOpenAnsi(GetParentFolder(colorizerFolder_) + u"License\\License.txt");
        break;
      case 1:
        // The modal box holds this call until it is closed; the web page opens only afterwards.
        ui::FormRuntime::Get().Instance<forms::AboutBox>().ShowModal(this);
        ShellOpen(MakerPageUrl(u"contacts"));
        break;
      case 2:
        ui::FormRuntime::Get().Instance<forms::AboutBox>().ShowModal(this);
        ShellOpen(MakerPageUrl(u"join-group"));
        ShellOpen(kUserGroupPage);
        break;
      default:
        break;
    }
  } catch (...) {
    ReportCurrentException(u"Ahc");
  }
}

void OpenColorizer() { ui::ShowToolWindow<ColouriserWindow>(); }

}  // namespace kovira::texttools
