#pragma once
// What a grid shows in one cell, for tools outside the program that check a window's
// layout: a grid paints its cells itself, so they are no child windows to look at.
// The grid's window answers the registered message kGridCellViewMessage, sent in its
// own process, with wParam the number of a shown cell that holds text (from 0) and
// lParam a GridCellView to fill; it returns 1 when there is such a cell, else 0.
#include <windows.h>

namespace kovira::win32 {

inline constexpr wchar_t kGridCellViewMessage[] = L"KoviraGridCellView";

struct GridCellView {
  RECT cell;       // client coordinates; may reach past the client area
  RECT textArea;   // where the text is drawn
  HFONT font;      // the font it is drawn in
  UINT drawFlags;  // the DrawText flags it is drawn with
  // The grid's drawing is held while its owner fills and formats it (over several
  // ticks, in some windows): what it shows then is not its layout yet.
  BOOL drawingHeld;
  wchar_t text[512];
};

}  // namespace kovira::win32
