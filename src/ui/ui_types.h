#pragma once
// Small value types shared by the form runtime, the control models and their peers.
#include <cstdint>
#include <string>

namespace kovira::ui {

// A colour as the Win32 COLORREF holds it: 0x00BBGGRR.
struct Colour {
  std::uint32_t value = 0;
  constexpr bool operator==(const Colour&) const = default;
  constexpr int Red() const { return static_cast<int>(value & 0xFF); }
  constexpr int Green() const { return static_cast<int>((value >> 8) & 0xFF); }
  constexpr int Blue() const { return static_cast<int>((value >> 16) & 0xFF); }
};

constexpr Colour Rgb(int red, int green, int blue) {
  return Colour{static_cast<std::uint32_t>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16))};
}

// A font as the controls carry it; sizes in points.
struct FontSpec {
  std::u16string name = u"Tahoma";
  double size = 9.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// An opaque native window handle (0 when a model has no window).
using WindowHandle = std::uintptr_t;

enum class MouseButton : int { None = 0, Left = 1, Right = 2, Middle = 4 };

enum class TextAlign : int { Left = 0, Right = 1, Center = 2 };

}  // namespace kovira::ui
