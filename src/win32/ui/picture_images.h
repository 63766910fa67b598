#pragma once
// The pictures of the program's resources, decoded by the system's imaging component
// (WIC) into premultiplied 32-bit bitmaps ready for AlphaBlend. A picture named N is
// looked for as PNG resources N_100, N_150 and N_200 (its artwork at 96, 144 and 192
// dpi), then as an icon N, then as a bitmap N (both drawn for 96 dpi). The image for
// a screen is the artwork made for it when there is one, else the next larger one
// scaled down (or the largest scaled up), so that 96, 144 and 192 dpi show artwork
// pixel for pixel.
#include <windows.h>

#include <memory>
#include <string>

namespace kovira::win32 {

class PictureImage {
 public:
  PictureImage(HBITMAP bitmap, SIZE size, int madeForDpi, bool resampled);
  ~PictureImage();
  PictureImage(const PictureImage&) = delete;
  PictureImage& operator=(const PictureImage&) = delete;

  HBITMAP Bitmap() const { return bitmap_; }  // 32 bits, premultiplied alpha, top-down
  SIZE Size() const { return size_; }
  int MadeForDpi() const { return madeForDpi_; }
  bool Resampled() const { return resampled_; }

 private:
  HBITMAP bitmap_;
  SIZE size_;
  int madeForDpi_;
  bool resampled_;
};

// The picture as shown at its own size on a screen of that DPI; null when the program
// has no such picture or it cannot be decoded. Kept for the program's life.
std::shared_ptr<const PictureImage> PictureAtDpi(const std::u16string& name, int dpi);
// The picture made to fill width x height pixels on a screen of that DPI (from the
// artwork whose size is nearest above).
std::shared_ptr<const PictureImage> PictureFilling(const std::u16string& name, int dpi, int width, int height);

}  // namespace kovira::win32
