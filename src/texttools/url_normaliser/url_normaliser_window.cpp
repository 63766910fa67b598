/*
 * Takes percent-encoded text in the upper box and shows it decoded in the lower one. The work is a
 * chain of change events: new input decodes itself if the first option is ticked, and setting the
 * result raises the lower box's own event, which copies the text and opens an address as the other
 * two options say. A click on an option saves it at once, and OnLoad reads the three back.
 */
#include "texttools/url_normaliser/url_normaliser_window.h"

#include "shared/clipboard.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "shared/rich_text.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "shared/tools/tool_settings.h"
#include "texttools/url_normaliser/url_decode.h"
#include "ui/form_setup.h"
#include "ui/screen_metrics.h"
#include "ui/window_utilities.h"

namespace kovira::texttools {
namespace {

constexpr int kLeftButtonUp = 514;  // WM_LBUTTONUP
constexpr int kMinWidthPixels = 900;
constexpr int kMinHeightPixels = 600;
constexpr std::u16string_view kMotto = u"Pond is Light . Humility is Power";

// "0" and "1" are the only values an option box takes from the file.
std::optional<int> OptionValueOf(std::u16string_view text) {
  if (text == u"0") return 0;
  if (text == u"1") return 1;
  return std::nullopt;
}

void OpenMottoPage() {
  try {
    ShellOpen(MakerPageUrl(u"motto"));
  } catch (...) {
  }
}

}  // namespace

std::u16string NormaliserSettingsPath() { return GetDataFolder(kUrlNormaliserFolder) + u"Settings.txt"; }

std::u16string GetNormalizerSetting(std::u16string_view key) {
  // A missing setting becomes an empty text, which OptionValueOf refuses, so LoadOptions reports
  // it like a wrong value.
  return tools::ReadToolSetting(NormaliserSettingsPath(), key, u"urln-gs").value_or(u"");
}

bool SaveNormalizerSetting(std::u16string_view key, std::u16string_view value) {
  return tools::SaveToolSetting(NormaliserSettingsPath(), key, value, u"urln-ss");
}

UrlNormaliserWindow::UrlNormaliserWindow() : Form(u"kvUrlNormal", u"URL Normalizer") {
  // Counts 15 twips to a pixel: 13500 by 9000.
  Move(0, 0, kMinWidthPixels * 15, kMinHeightPixels * 15);
  Layout();
  ConnectHandlers();
}

// The index is also the position of the option's key in kNormaliserOptionKeys, so the two orders
// must stay the same.
ui::CheckBox& UrlNormaliserWindow::chbOptions(int index) {
  switch (index) {
    case 0:
      return chbAutoNormalize;
    case 1:
      return chbAutoCopy;
    case 2:
      return chbAutoOpen;
    default:
      throw ui::UiError::OutOfRange("chbOptions", "index", index, 0, 2);
  }
}

void UrlNormaliserWindow::Layout() {
  const ui::FontSpec arial{u"Arial", 12};
  rtbPerc.SetFont(arial);
  rtbUni.SetFont(arial);
  rtbUni.SetLocked(true);
  for (int i = 0; i < 3; ++i) {
    chbOptions(i).SetContainer(&fra1);
    // The boxes start ticked and keep that state if the file has no usable value. No handler is
    // connected yet, so nothing is saved here.
    chbOptions(i).SetValue(ui::CheckBox::kChecked);
  }
  chbAutoNormalize.Move(120, 240, 2100, 300);
  chbAutoCopy.Move(2280, 240, 2700, 300);
  chbAutoOpen.Move(5040, 240, 2500, 300);
  fra1.SetWidth(7700);
  fra1.SetHeight(660);
  picKovira.SetImage(u"KVLOGOTINY");
  picKovira.SetToolTipText(std::u16string(kMotto));
  txt1.SetCaption(std::u16string(kMotto));
  // Comes after the frame has its size, because OnResize places the frame and its neighbours by
  // that width.
  OnResize();
}

void UrlNormaliserWindow::ConnectHandlers() {
  cmdNormalize.onClick.Connect([this] { cmdNormalize_Click(); });
  for (int i = 0; i < 3; ++i) chbOptions(i).onClick.Connect([this, i] { chbOptions_Click(i); });
  rtbPerc.onChange.Connect([this] { rtbPerc_Change(); });
  rtbUni.onChange.Connect([this] { rtbUni_Change(); });
  auto link = [](ui::RichTextBox& box) {
    // Keeps a reference to the box, which is a member of the same window as the event it is
    // connected to.
    return [&box](int message, int start, int end) {
      // A link also reports other mouse messages, such as moves; acting on the release alone opens
      // it once for a click.
      if (message != kLeftButtonUp) return;
      try {
        OpenRichTextLink(box.Text(), start, end);
      } catch (...) {
      }
    };
  };
  rtbPerc.onLink.Connect(link(rtbPerc));
  rtbUni.onLink.Connect(link(rtbUni));
  picKovira.onClick.Connect(OpenMottoPage);
  txt1.onClick.Connect(OpenMottoPage);
}

void UrlNormaliserWindow::cmdNormalize_Click() {
  try {
    const std::optional<std::u16string> result = NormalizeUrlText(rtbPerc.Text());
    // Blank input gives no value, and the earlier result then stays in the box.
    if (result) rtbUni.SetText(*result);
  } catch (...) {
  }
}

void UrlNormaliserWindow::rtbPerc_Change() {
  if (chbAutoNormalize.Value() == ui::CheckBox::kChecked) cmdNormalize_Click();
}

void UrlNormaliserWindow::rtbUni_Change() {
  const std::u16string& result = rtbUni.Text();
  // Copying and opening have a try block each, so a clipboard that fails does not keep the address
  // from being opened.
  if (chbAutoCopy.Value() == ui::CheckBox::kChecked) {
    try {
      SetClipboardTextW(result);
    } catch (...) {
    }
  }
  if (chbAutoOpen.Value() == ui::CheckBox::kChecked) {
    try {
      if (const auto address = AddressToOpen(result)) ShellOpen(*address);
    } catch (...) {
    }
  }
}

void UrlNormaliserWindow::chbOptions_Click(int index) {
  try {
    // Any state other than 0 is saved as "1", which keeps the file to the two values that
    // OptionValueOf accepts.
    SaveNormalizerSetting(kNormaliserOptionKeys.at(index), chbOptions(index).Value() == 0 ? u"0" : u"1");
  } catch (...) {
  }
}

// A missing or unreadable option is reported and leaves its box as it starts; the
// other options and the window's set-up still load.
void UrlNormaliserWindow::LoadOptions() {
  for (int i = 0; i < 3; ++i) {
    const std::u16string text = GetNormalizerSetting(kNormaliserOptionKeys[i]);
    const std::optional<int> value = OptionValueOf(text);
    if (!value) {
      ShowErrorReport(u"urln-load", {13, u"Kovira++",
                                     u"The setting '" + std::u16string(kNormaliserOptionKeys[i]) +
                                         u"' is missing or not 0 or 1 in " + NormaliserSettingsPath()});
      continue;
    }
    chbOptions(i).SetValue(*value);
  }
}

void UrlNormaliserWindow::OnLoad() {
  try {
    LoadOptions();
    ui::SetupFormWithVersion(*this);
    ui::FormLoadHook(*this);
  } catch (...) {
    ReportCurrentException(u"urln-load");
  }
}

void UrlNormaliserWindow::OnResize() {
  try {
    if (ui::SnapToLeastSize(*this, kMinWidthPixels, kMinHeightPixels)) return;
    const int margin = 120;
    const int boxWidth = ClientWidth() - 2 * margin;
    const int bandHeight = 780;
    // The two boxes share the height left by the band between them. For a client height of 9000
    // each gets (9000 - 780) / 2 - 240 = 3870; the band starts at 4110 and the lower box at 4890.
    const int boxHeight = (ClientHeight() - bandHeight) / 2 - 2 * margin;
    rtbPerc.Move(margin, margin, boxWidth, boxHeight);
    const int bandTop = rtbPerc.Top() + rtbPerc.Height() + margin;
    cmdNormalize.Move(margin, bandTop + 60, 2000, 540);
    // The frame keeps its own size and sits three pixels from the right edge.
    fra1.Move(ClientWidth() - fra1.Width() - 3 * ui::TwipsPerPixelXValue(), bandTop, fra1.Width(), fra1.Height());
    const int spareLeft = cmdNormalize.Left() + cmdNormalize.Width() + margin;
    // The room between the button and the frame: at a client width of 13500 it runs from 2240 to
    // 5635, which is 3395.
    const int spareWidth = fra1.Left() - margin - spareLeft;
    picKovira.Move(spareLeft, bandTop + 60, spareWidth / 3, 540);
    // Takes what the picture leaves instead of two thirds, so no twip is lost in the division:
    // 3395 splits into 1131 and 2264.
    txt1.Move(spareLeft + spareWidth / 3, bandTop + 60, spareWidth - spareWidth / 3, 540);
    rtbUni.Move(margin, bandTop + bandHeight, boxWidth, boxHeight);
  } catch (...) {
  }
}

void OpenUrlNormaliser() { ui::ShowToolWindow<UrlNormaliserWindow>(); }

}  // namespace kovira::texttools
