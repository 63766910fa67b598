/*
 * Turns the name of a picture in the program's resources into a premultiplied 32-bit bitmap,
 * either at its natural size for a dpi or stretched to given pixels. Both ways in look in one
 * shared cache, and on a miss pick an artwork, size it through WIC and copy it into a DIB section.
 * The outcome is cached even when it is null, so a name that yields nothing isn't searched for on
 * each paint. Images are handed out as shared pointers and outlive their cache entry. The cache
 * has no lock: calls belong on the GUI thread.
 */
#include "win32/ui/picture_images.h"

#include <wincodec.h>

#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "win32/shared/com_support.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {

PictureImage::PictureImage(HBITMAP bitmap, SIZE size, int madeForDpi, bool resampled)
    : bitmap_(bitmap), size_(size), madeForDpi_(madeForDpi), resampled_(resampled) {}

PictureImage::~PictureImage() {
  // The image owns its bitmap. GDI won't delete one still selected into a device context, so
  // select it out before dropping the last reference.
  if (bitmap_) DeleteObject(bitmap_);
}

namespace {

// The scales the artwork is drawn at, in percent of 96 dpi.
constexpr std::array<int, 3> kArtworkPercents = {100, 150, 200};
// An icon's own size at 96 dpi.
constexpr int kIconPixels = 32;

IWICImagingFactory* Factory() {
  // The GUI thread's apartment; the program's other COM users share it.
  static ComScope apartment(COINIT_APARTMENTTHREADED);
  // Made once: a failed creation leaves a null factory that isn't retried, and every caller checks
  // for it. Declared after the apartment, so it is released before the apartment closes.
  static ComRef<IWICImagingFactory> factory = [] {
    ComRef<IWICImagingFactory> f;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                f.PutVoid())))
      f.Reset();
    return f;
  }();
  return factory.Get();
}

// A decoded image before it is sized for the screen.
struct Artwork {
  ComRef<IWICBitmapSource> source;
  SIZE size{};
  // The dpi at which `size` is the natural size: 144 for 150 percent art. A plain bitmap keeps 96.
  int madeForDpi = 96;
};

std::optional<Artwork> PngArtwork(const std::u16string& name, int percent) {
  // The resource is named by picture and scale: "name_150" for 150 percent.
  const std::wstring id = std::wstring(Wide(name)) + L"_" + std::to_wstring(percent);
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, id.c_str(), L"PNG");
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD bytes = SizeofResource(module, found);
  void* data = loaded ? LockResource(loaded) : nullptr;
  IWICImagingFactory* factory = Factory();
  if (!data || !bytes || !factory) return std::nullopt;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  // The stream reads the resource in place: resources stay mapped for the program's life.
  if (FAILED(factory->CreateStream(stream.Put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(data), bytes)) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
      FAILED(decoder->GetFrame(0, frame.Put())))
    return std::nullopt;
  Artwork art;
  UINT w = 0, h = 0;
  frame->GetSize(&w, &h);
  art.size = SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
  art.madeForDpi = MulDiv(96, percent, 100);
  art.source = ComRef<IWICBitmapSource>(frame.Detach());
  return art;
}

std::optional<Artwork> IconOrBitmapArtwork(const std::u16string& name, int dpi) {
  IWICImagingFactory* factory = Factory();
  if (!factory) return std::nullopt;
  HMODULE module = GetModuleHandleW(nullptr);
  Artwork art;
  // At 144 dpi this asks for 48 pixels, so PictureAtDpi needs no resampling when the icon comes
  // back at that size.
  const int iconPixels = MulDiv(kIconPixels, dpi, 96);
  if (HICON icon = static_cast<HICON>(LoadImageW(module, Wide(name), IMAGE_ICON, iconPixels, iconPixels, 0))) {
    ComRef<IWICBitmap> bitmap;
    const HRESULT hr = factory->CreateBitmapFromHICON(icon, bitmap.Put());
    DestroyIcon(icon);
    // An icon that is found but can't be converted ends the search; the bitmap of the same name
    // isn't tried.
    if (FAILED(hr)) return std::nullopt;
    art.madeForDpi = dpi;  // the icon's own image of that size
    art.source = ComRef<IWICBitmapSource>(bitmap.Detach());
  } else if (HBITMAP plain =
                 static_cast<HBITMAP>(LoadImageW(module, Wide(name), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
    ComRef<IWICBitmap> bitmap;
    // The alpha byte is ignored, so a plain bitmap is drawn opaque.
    const HRESULT hr = factory->CreateBitmapFromHBITMAP(plain, nullptr, WICBitmapIgnoreAlpha, bitmap.Put());
    DeleteObject(plain);
    if (FAILED(hr)) return std::nullopt;
    art.source = ComRef<IWICBitmapSource>(bitmap.Detach());
  } else {
    return std::nullopt;
  }
  UINT w = 0, h = 0;
  art.source->GetSize(&w, &h);
  art.size = SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
  return art;
}

// The artwork drawn for the smallest scale at least `wanted` (by width, height or
// DPI), else the largest; icons and bitmaps have only their one.
template <typename Enough>
std::optional<Artwork> ChooseArtwork(const std::u16string& name, int dpi, Enough enough) {
  std::optional<Artwork> largest;
  for (int percent : kArtworkPercents) {
    auto art = PngArtwork(name, percent);
    if (!art) continue;
    // Stopping at the first match relies on the percents rising. At 120 dpi the 96 dpi art is too
    // small and the 144 dpi art is taken, to be scaled down.
    if (enough(*art)) return art;
    largest = std::move(art);
  }
  if (largest) return largest;
  return IconOrBitmapArtwork(name, dpi);
}

// The artwork at width x height, premultiplied, in a DIB section.
std::shared_ptr<const PictureImage> Render(const Artwork& art, LONG width, LONG height) {
  IWICImagingFactory* factory = Factory();
  if (width <= 0 || height <= 0 || !factory) return nullptr;
  ComRef<IWICBitmapSource> premultiplied;
  // Converted before scaling, so that the colour of fully transparent pixels doesn't bleed into
  // the edges.
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, art.source.Get(), premultiplied.Put())))
    return nullptr;
  const bool resample = width != art.size.cx || height != art.size.cy;
  ComRef<IWICBitmapSource> sized = premultiplied;
  if (resample) {
    ComRef<IWICBitmapScaler> scaler;
    if (FAILED(factory->CreateBitmapScaler(scaler.Put())) ||
        FAILED(scaler->Initialize(premultiplied.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant)))
      return nullptr;
    sized = ComRef<IWICBitmapSource>(scaler.Detach());
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as WIC copies
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // Four bytes a pixel keeps rows DWORD-aligned, so this matches the DIB's own stride without
  // padding.
  const UINT stride = static_cast<UINT>(width) * 4;
  if (FAILED(sized->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height), static_cast<BYTE*>(bits)))) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return std::make_shared<PictureImage>(bitmap, SIZE{width, height}, art.madeForDpi, resample);
}

using CacheKey = std::tuple<std::u16string, int, int, int>;

// Kept while the program runs; a stretched picture resized again and again would fill
// it with sizes gone by, so past a bound it starts afresh (painting holds its own reference).
std::map<CacheKey, std::shared_ptr<const PictureImage>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<const PictureImage>> cache;
  constexpr std::size_t kMostImages = 256;
  // Checked before an insertion, so the map can reach 257 entries and the next call empties it.
  // Don't hold an iterator across an insertion and another call.
  if (cache.size() > kMostImages) cache.clear();
  return cache;
}

}  // namespace

std::shared_ptr<const PictureImage> PictureAtDpi(const std::u16string& name, int dpi) {
  if (name.empty() || dpi <= 0) return nullptr;
  // The -1 pair can't meet a PictureFilling key, whose sides are above zero.
  const CacheKey key{name, dpi, -1, -1};
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  std::shared_ptr<const PictureImage> image;
  if (auto art = ChooseArtwork(name, dpi, [dpi](const Artwork& a) { return a.madeForDpi >= dpi; })) {
    // Art 30 pixels wide made for 144 dpi becomes 25 at 120 dpi; past 192 dpi the 200 percent art
    // is enlarged.
    image = Render(*art, MulDiv(art->size.cx, dpi, art->madeForDpi), MulDiv(art->size.cy, dpi, art->madeForDpi));
  }
  Cache()[key] = image;
  return image;
}

std::shared_ptr<const PictureImage> PictureFilling(const std::u16string& name, int dpi, int width, int height) {
  if (name.empty() || dpi <= 0 || width <= 0 || height <= 0) return nullptr;
  const CacheKey key{name, dpi, width, height};
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  std::shared_ptr<const PictureImage> image;
  if (auto art =
          ChooseArtwork(name, dpi, [&](const Artwork& a) { return a.size.cx >= width && a.size.cy >= height; })) {
    image = Render(*art, width, height);
  }
  Cache()[key] = image;
  return image;
}

}  // namespace kovira::win32
