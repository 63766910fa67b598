/*
 * Conversion is driven by the change event of the upper box. The handler guards against re-entry
 * and repeats until no change arrives during a run; each run hands the head of the text to the
 * hidden converter form, takes the result out of that form's output box and empties it. Both forms
 * live on the same thread of messages, so the two flags are all that keeps runs from nesting.
 */
#include "keymaps/pads/dual_screen_pad.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/output.h"
#include "keymaps/pads/pad_services.h"
#include "keymaps/pads/whole_text_pad.h"
#include "shared/busy_flag.h"
#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/rich_text.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::pads {
namespace {

constexpr int kTwips = 15;
constexpr int kLeftButtonUp = 514;

// The first count units of the text, without cutting a surrogate pair in two.
std::u16string_view Head(std::u16string_view text, std::size_t count) {
  if (text.size() <= count) return text;
  // A high surrogate in the last place kept would lose its partner: with count 2000 and a pair at
  // indexes 1999 and 2000, 1999 units are returned.
  if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
  return text.substr(0, count);
}

}  // namespace

DualScreenPad::DualScreenPad() : Form(u"kvpdst", u"Dual Screen Transliteration") {
  Move(0, 0, 775 * kTwips + FrameWidth(), 406 * kTwips + FrameHeight());
  rtbeng.Move(8 * kTwips, 8 * kTwips, 761 * kTwips, 201 * kTwips);
  rtbtam.Move(8 * kTwips, 216 * kTwips, 761 * kTwips, 185 * kTwips);
  rtbeng.SetFont({u"Arial", 11.25});
  rtbtam.SetFont({u"Arial", 9.75});
  rtbeng.onChange.Connect([this] { rtbeng_Change(); });
  rtbtam.onLink.Connect([this](int message, int start, int end) { rtbtam_Link(message, start, end); });
}

void DualScreenPad::OnLoad() {
  ui::Quietly([this] {
    ui::SetupFormWithVersion(*this);
    ui::FormLoadHook(*this);
  });
  ui::Quietly([this] { DualScreenFolder = GetDataFolder(u"Dual_Screen Transliterator"); });
  ui::Quietly([this] {
    std::vector<std::uint8_t> bytes;
    if (Files().ReadAll(DualScreenFolder + u"tips\\tip1.rtf", bytes).ok()) {
      rtbtam.SetRtf(std::string(bytes.begin(), bytes.end()));
    }
  });
  ui::Quietly([this] { rtbeng.SetFocus(); });
}

void DualScreenPad::OnResize() {
  const int h = ClientHeight();
  const int w = ClientWidth();
  const int m = rtbeng.Top();
  const int l = rtbeng.Left();
  // With height 400 and margin 8 the upper box gets 184, the lower 192 from top 200, leaving 8
  // below. The top is read from the upper box's new height, so it must be set after it.
  ui::Quietly([&] { rtbeng.SetHeight(h / 2 - 2 * m); });
  ui::Quietly([&] { rtbtam.SetHeight(h / 2 - m); });
  ui::Quietly([&] { rtbtam.SetTop(rtbeng.Height() + 2 * m); });
  ui::Quietly([&] { rtbeng.SetWidth(w - 2 * l); });
  ui::Quietly([&] { rtbtam.SetWidth(rtbeng.Width()); });
  ui::Quietly([&] { rtbtam.SetLeft(rtbeng.Left()); });
}

// The conversion lets window messages run, so a key typed meanwhile changes the
// upper box again: that change is not converted inside the running one, but
// right after it, with the text as it then stands.
void DualScreenPad::rtbeng_Change() {
  if (converting_) {
    changedMeanwhile_ = true;
    return;
  }
  BusyFlag converting(converting_);
  do {
    // Cleared before the run, not after, or a change made during it would be lost.
    changedMeanwhile_ = false;
    try {
      ShowConversion();
    } catch (...) {
      Engine& engine = PadEngineInUse();
      engine.SetOutputMode(kOutputNormal);
      engine.ResetEngine();
    }
  } while (changedMeanwhile_ && Loaded());
}

void DualScreenPad::ShowConversion() {
  DualScreenPadConverter& twin = ui::TheForm<DualScreenPadConverter>();
  twin.AutoIT(std::u16string(Head(rtbeng.Text(), kConvertedLength)));
  rtbtam.SetVisible(false);
  rtbtam.SetText(twin.ttam.Text());
  // An empty upper text makes AutoIT return without touching this box, so a result left here would
  // be shown again.
  twin.ttam.SetText(u"");
  // With the caret at the end, setting the selected text appends. The length counts the whole
  // upper text, so 2500 units show 2500 although 2000 were converted.
  rtbtam.SetSelStart(static_cast<int>(rtbtam.Text().size()));
  rtbtam.SetSelText(u" " + ui::NumberText(static_cast<long long>(rtbeng.Text().size())));
  rtbtam.SetVisible(true);
}

void DualScreenPad::rtbtam_Link(int message, int linkStart, int linkEnd) {
  if (message != kLeftButtonUp) return;
  ui::Quietly([&] { OpenRichTextLink(rtbtam.Text(), linkStart, linkEnd); });
}

}  // namespace kovira::pads
