/*
 * Keeps the process-wide set of platform services and the message pump, and implements the fixed
 * text measurer and the default collator. SetPlatform replaces the whole set after WithStandIns
 * has filled its null slots, which is why callers dereference Platform's members unchecked. The
 * set holds bare pointers, so an installed service must outlive its use.
 */
#include "ui/services.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/clock.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

FixedScreenMetrics g_fixedScreen;
FixedTextMeasurer g_fixedMeasurer;
NullWindowService g_nullWindows;
NullFontEnumerator g_nullFonts;
DefaultCollator g_defaultCollator;

UiPlatform WithStandIns(const UiPlatform& p) {
  UiPlatform out = p;
  if (!out.screen) out.screen = &g_fixedScreen;
  if (!out.measurer) out.measurer = &g_fixedMeasurer;
  if (!out.windows) out.windows = &g_nullWindows;
  if (!out.fonts) out.fonts = &g_nullFonts;
  if (!out.collator) out.collator = &g_defaultCollator;
  return out;
}

UiPlatform& Current() {
  static UiPlatform platform = WithStandIns({});
  return platform;
}

}  // namespace

const UiPlatform& Platform() { return Current(); }

void SetPlatform(const UiPlatform& platform) { Current() = WithStandIns(platform); }

namespace {
std::function<void()>& MessagePump() {
  static std::function<void()> pump;
  return pump;
}
}  // namespace

void DoEvents() {
  if (MessagePump()) MessagePump()();
}

std::function<void()> SetMessagePump(std::function<void()> pump) {
  return std::exchange(MessagePump(), std::move(pump));
}

std::function<void()> DoEventsEvery(int everyMs, std::function<void()> beforeEach) {
  // The start time lives in the closure, so the first run comes everyMs after the step was made,
  // not at its first call.
  return [everyMs, beforeEach = std::move(beforeEach), last = NowMs()]() mutable {
    const std::int64_t now = NowMs();
    if (now - last < everyMs) return;
    if (beforeEach) beforeEach();
    DoEvents();
    // The clock is read again because the pump may have run for long; that time does not count
    // towards the next interval.
    last = NowMs();
  };
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines.push_back(text.substr(start, i - start));
      // Skipping the LF makes CR LF one break, not two with an empty line between.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // The remainder is added even when empty: "a\n" gives "a" and "", and an empty text gives one
  // empty line. The views point into the caller's text.
  lines.push_back(text.substr(start));
  return lines;
}

TextExtent FixedTextMeasurer::Measure(std::u16string_view text, const FontSpec& font, int wrapWidthTwips) const {
  const double emPixels = font.size * 96.0 / 72.0;
  const double charPixels = emPixels / 2.0;
  const int linePixels = static_cast<int>(std::ceil(emPixels * 1.25));
  int widest = 0;
  int lineCount = 0;
  for (auto line : SplitLines(text)) {
    int pixels = static_cast<int>(std::ceil(line.size() * charPixels));
    if (wrapWidthTwips > 0) {
      const int wrapPixels = std::max(1, wrapWidthTwips / 15);
      const int perLine = std::max(1, static_cast<int>(wrapPixels / charPixels));
      // Division rounded up: with 450 twips (30 pixels) and 6-pixel characters, 5 fit, so 8
      // characters take 2 lines. An empty line still counts as one.
      const int wrapped = static_cast<int>((line.size() + perLine - 1) / perLine);
      lineCount += std::max(1, wrapped);
      pixels = std::min(pixels, wrapPixels);
    } else {
      ++lineCount;
    }
    widest = std::max(widest, pixels);
  }
  return TextExtent{widest * 15, lineCount * linePixels * 15};
}

int DefaultCollator::Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const {
  return ignoreCase ? CompareIgnoreCase(a, b) : CompareText(a, b);
}

}  // namespace kovira::ui
