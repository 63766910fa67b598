#pragma once
// What the control models and the window utilities ask of the operating system,
// behind small interfaces: the Win32 backend installs its implementations at start,
// tests install fakes. Until then fixed stand-ins of a 96 dots-per-inch screen serve.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_types.h"

namespace kovira::ui {

// Screen facts, in the units the system gives them.
class ScreenMetrics {
 public:
  virtual ~ScreenMetrics() = default;
  virtual int TwipsPerPixelX() const = 0;
  virtual int TwipsPerPixelY() const = 0;
  // The work area: the screen less the taskbar, which may stand on any side.
  virtual int WorkAreaLeftTwips() const = 0;
  virtual int WorkAreaTopTwips() const = 0;
  virtual int WorkAreaWidthTwips() const = 0;
  virtual int WorkAreaHeightTwips() const = 0;
  virtual int ScrollBarSizeTwips() const = 0;
  virtual int FrameWidthPixels() const = 0;  // the sizing frame's width (SM_CXFRAME)
  virtual int ScreenWidthPixels() const = 0;
};

// Size of a text, in twips.
struct TextExtent {
  int width = 0;
  int height = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The text drawn in the font; lines break at CR LF (or a lone CR or LF) and, when
  // wrapWidth is above 0, at blanks so that no line is wider than wrapWidth.
  virtual TextExtent Measure(std::u16string_view text, const FontSpec& font, int wrapWidthTwips) const = 0;
};

// Native windows by handle (the handles come from the forms' peers).
class WindowService {
 public:
  virtual ~WindowService() = default;
  virtual void SetTopMost(WindowHandle window, bool topMost) = 0;
  // Moves, sizes, orders after insertAfter and shows the window (pixels).
  virtual void Place(WindowHandle window, int x, int y, int width, int height, WindowHandle insertAfter) = 0;
  // The window in front; 0 when no application is (the system's desktop window in
  // front is none).
  virtual WindowHandle Foreground() const = 0;
  virtual void BringToForeground(WindowHandle window) = 0;
  // The window's text, or nothing when the window has none or cannot be asked.
  virtual std::optional<std::u16string> Text(WindowHandle window) const = 0;
};

// The installed font families as the screen lists them (every face, "@" ones too).
class FontEnumerator {
 public:
  virtual ~FontEnumerator() = default;
  virtual std::vector<std::u16string> ScreenFontNames() const = 0;
};

// String order for the grid's text sorts; the default is CompareText.
class Collator {
 public:
  virtual ~Collator() = default;
  virtual int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const = 0;
};

struct UiPlatform {
  ScreenMetrics* screen = nullptr;
  TextMeasurer* measurer = nullptr;
  WindowService* windows = nullptr;
  FontEnumerator* fonts = nullptr;
  Collator* collator = nullptr;
};

// The services in use; never null members (stand-ins fill what was not installed).
const UiPlatform& Platform();
// Installs services; null members fall back to the stand-ins.
void SetPlatform(const UiPlatform& platform);

// The stand-ins, also handy as test doubles.
class FixedScreenMetrics : public ScreenMetrics {
 public:
  int twipsPerPixel = 15;
  int workAreaLeftPixels = 0;
  int workAreaTopPixels = 0;
  int workAreaWidthPixels = 1280;
  int workAreaHeightPixels = 984;
  int scrollBarPixels = 17;
  int framePixels = 4;
  int screenWidthPixels = 1280;

  int TwipsPerPixelX() const override { return twipsPerPixel; }
  int TwipsPerPixelY() const override { return twipsPerPixel; }
  int WorkAreaLeftTwips() const override { return workAreaLeftPixels * twipsPerPixel; }
  int WorkAreaTopTwips() const override { return workAreaTopPixels * twipsPerPixel; }
  int WorkAreaWidthTwips() const override { return workAreaWidthPixels * twipsPerPixel; }
  int WorkAreaHeightTwips() const override { return workAreaHeightPixels * twipsPerPixel; }
  int ScrollBarSizeTwips() const override { return scrollBarPixels * twipsPerPixel; }
  int FrameWidthPixels() const override { return framePixels; }
  int ScreenWidthPixels() const override { return screenWidthPixels; }
};

// Every character is half an em wide, a line 1.25 em high, rounded up to whole
// pixels of 15 twips: predictable numbers for tests.
class FixedTextMeasurer : public TextMeasurer {
 public:
  TextExtent Measure(std::u16string_view text, const FontSpec& font, int wrapWidthTwips) const override;
};

class NullWindowService : public WindowService {
 public:
  void SetTopMost(WindowHandle, bool) override {}
  void Place(WindowHandle, int, int, int, int, WindowHandle) override {}
  WindowHandle Foreground() const override { return 0; }
  void BringToForeground(WindowHandle) override {}
  std::optional<std::u16string> Text(WindowHandle) const override { return std::nullopt; }
};

class NullFontEnumerator : public FontEnumerator {
 public:
  std::vector<std::u16string> ScreenFontNames() const override { return {}; }
};

class DefaultCollator : public Collator {
 public:
  int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) const override;
};

// Lets pending window messages run (the window's controls stay usable while a
// long operation works in a handler). Without a pump installed it does nothing.
void DoEvents();
// Installs the pump; returns the one it replaces.
std::function<void()> SetMessagePump(std::function<void()> pump);
// For a loop that runs long: a step to call as often as convenient, which lets
// pending messages run (DoEvents) once everyMs milliseconds have passed since it
// last did, so the windows of this thread never stop answering for long (nor
// does an LFK switch a key asked for, posted to the main window, wait long).
// beforeEach, when given, runs just before each time the messages run (a progress
// text set then is what the window shows).
std::function<void()> DoEventsEvery(int everyMs = 20, std::function<void()> beforeEach = {});

// A message pump for a scope (tests watch a long operation's steps through it).
class ScopedMessagePump {
 public:
  explicit ScopedMessagePump(std::function<void()> pump) : earlier_(SetMessagePump(std::move(pump))) {}
  ~ScopedMessagePump() { SetMessagePump(std::move(earlier_)); }
  ScopedMessagePump(const ScopedMessagePump&) = delete;
  ScopedMessagePump& operator=(const ScopedMessagePump&) = delete;

 private:
  std::function<void()> earlier_;
};

// Splits a text into its lines at CR LF, CR or LF.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

}  // namespace kovira::ui
