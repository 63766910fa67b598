/*
 * Converts between the screen service's figures and the twips or pixels that layouts use. The
 * scale factors are process-wide and change only in InitTwipsPerPixel, whereas measurements are
 * read from the installed service at each call. After another screen service is installed,
 * InitTwipsPerPixel therefore has to run again, or new measurements are divided by the old scale.
 */
#include "ui/screen_metrics.h"

#include <cmath>

#include "ui/services.h"

namespace kovira::ui {
namespace {

int g_twipsPerPixelX = 15;
int g_twipsPerPixelY = 15;

const ScreenMetrics& Screen() { return *Platform().screen; }

// Rounds to the nearest whole number, halves away from zero: 22 twips at 15 per pixel give 1, 23
// give 2. A zero divisor yields 0.
int RoundedDivide(int value, int divisor) {
  return divisor == 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(value) / divisor));
}

}  // namespace

void InitTwipsPerPixel() {
  const int x = Screen().TwipsPerPixelX();
  const int y = Screen().TwipsPerPixelY();
  // A screen that reports nothing usable keeps the last sound values.
  if (x > 0) g_twipsPerPixelX = x;
  if (y > 0) g_twipsPerPixelY = y;
}

int TwipsPerPixelXValue() { return g_twipsPerPixelX; }
int TwipsPerPixelYValue() { return g_twipsPerPixelY; }
int WorkAreaHeightTwips() { return Screen().WorkAreaHeightTwips(); }
int WorkAreaLeftPixels() { return RoundedDivide(Screen().WorkAreaLeftTwips(), g_twipsPerPixelX); }
int WorkAreaTopPixels() { return RoundedDivide(Screen().WorkAreaTopTwips(), g_twipsPerPixelY); }
int WorkAreaWidthPixels() { return RoundedDivide(Screen().WorkAreaWidthTwips(), g_twipsPerPixelX); }
int WorkAreaHeightPixels() { return RoundedDivide(Screen().WorkAreaHeightTwips(), g_twipsPerPixelY); }
int ScrollBarSizeTwips() { return Screen().ScrollBarSizeTwips(); }
int ScrollBarSizePixels() { return RoundedDivide(Screen().ScrollBarSizeTwips(), g_twipsPerPixelX); }
int FrameWidthTwips() { return Screen().FrameWidthPixels() * g_twipsPerPixelX; }

int PixelsToTwips(int value, std::u16string_view axis) {
  return value * (axis == u"x" ? g_twipsPerPixelX : g_twipsPerPixelY);
}

}  // namespace kovira::ui
