#pragma once
// Screen metrics in twips and pixels. TwipsPerPixelX and TwipsPerPixelY are
// program-wide and set by InitTwipsPerPixel (15 each, a 96 dots-per-inch screen,
// until it is first called).
#include <string_view>

namespace kovira::ui {

void InitTwipsPerPixel();
int TwipsPerPixelXValue();
int TwipsPerPixelYValue();
int WorkAreaHeightTwips();
// The work area's top left corner, its width and its height.
int WorkAreaLeftPixels();
int WorkAreaTopPixels();
int WorkAreaWidthPixels();
int WorkAreaHeightPixels();
int ScrollBarSizeTwips();
int ScrollBarSizePixels();
int FrameWidthTwips();
// value times TwipsPerPixelX when axis is "x" (exactly), else times TwipsPerPixelY.
int PixelsToTwips(int value, std::u16string_view axis);

}  // namespace kovira::ui
