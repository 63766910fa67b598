#pragma once
// What a picture shows, for tools outside the program that check a window: the
// picture's window answers the registered message kPictureViewMessage, sent in its
// own process, with lParam a PictureView to fill; it returns 1.
#include <windows.h>

namespace kovira::win32 {

inline constexpr wchar_t kPictureViewMessage[] = L"KoviraPictureView";

struct PictureView {
  RECT image;      // where the image is drawn, client coordinates (empty: no image)
  SIZE source;     // the pixels of the image it was made from
  int madeForDpi;  // the screen the source was drawn for (0: no image)
  int windowDpi;   // the screen the picture is shown on
  BOOL resampled;  // the source's pixels were scaled to be shown
  BOOL stretched;  // the picture fills its rectangle
  BOOL clickable;  // a way to something: a tab stop, Enter and Space click it
  int frame;       // the frame shown, from 0
  int frameCount;
  int framesStepped;  // frames the animation has stepped through since the window was made
  wchar_t resource[64];
};

}  // namespace kovira::win32
