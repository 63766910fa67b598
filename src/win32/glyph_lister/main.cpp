// The glyph lister: the character viewer starts it hidden, in its own folder, with a
// font's face name; it writes the characters the font maps beyond the Basic
// Multilingual Plane to the answer file there and ends. A name the system would
// replace by another font gets an empty answer, never the other font's characters.
#include <windows.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "fonttools/cmap_table.h"
#include "fonttools/glyph_lister.h"

namespace {

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// GetFontData's table tag: the four letters in file order, read as a little-endian number.
constexpr DWORD kCmapTag = 'c' | 'm' << 8 | 'a' << 16 | 'p' << 24;

std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

bool SameFace(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::vector<std::uint8_t> CmapOf(const std::wstring& face) {
  UniqueDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return {};
  LOGFONTW request{};
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfHeight = -16;
  face.copy(request.lfFaceName, LF_FACESIZE - 1);
  UniqueFont font(CreateFontIndirectW(&request));
  if (!font) return {};
  const HGDIOBJ previous = SelectObject(dc.get(), font.get());
  std::vector<std::uint8_t> table;
  wchar_t chosen[LF_FACESIZE] = {};
  if (GetTextFaceW(dc.get(), LF_FACESIZE, chosen) > 0 && SameFace(chosen, face)) {
    const DWORD size = GetFontData(dc.get(), kCmapTag, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0) {
      table.resize(size);
      if (GetFontData(dc.get(), kCmapTag, 0, table.data(), size) != size) table.clear();
    }
  }
  SelectObject(dc.get(), previous);
  return table;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::u16string commandLine(reinterpret_cast<const char16_t*>(GetCommandLineW()));
  const std::optional<std::u16string> face = kovira::fonttools::FaceNameFromListerCommandLine(commandLine);
  std::vector<char32_t> points;
  if (face) points = kovira::fonttools::SupplementaryCodePoints(CmapOf(Wide(*face)));
  std::ofstream answer(Wide(kovira::fonttools::kGlyphListAnswerFile).c_str(), std::ios::binary | std::ios::trunc);
  answer << kovira::fonttools::GlyphListAnswerText(points);
  answer.close();
  if (!answer) return 3;
  return face ? 0 : 2;
}
