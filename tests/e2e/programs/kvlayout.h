// The layout check that kvmenuhook runs inside the program it is hooked into: every
// shown child window of a top-level window is measured with its own font.
#pragma once
#include <windows.h>

#include <string>

namespace kvlayout {

// One line per finding and a closing summary:
//   OFFSCREEN window "<title>" ...  the window reaching past its screen's work area
//   OUTSIDE <class> "<text>" ...   a control reaching past what its window shows: the
//                                  client area, or the whole range its scroll bars reach;
//                                  or a control that a frame's border crosses
//   CLIPPED <class> "<text>" ...   a text that needs more room than its control has: a
//                                  static's, a one-line edit's, a button's, a tab's, a
//                                  status panel's, a list box row's, a combo box entry
//                                  beside the button; or a list box showing less than two
//                                  rows, or a grid cell whose text's ink, drawn unclipped,
//                                  reaches past its cell
//   OVERLAP <class> "<text>" ...   two controls lying partly over each other, by more
//                                  than a pixel (frames and the tab strip, which hold
//                                  others, aside)
//   COVERED <part> of "<title>" ... under "<other>" ...   a part of the window that the user
//                                  must see lying under another window in front of it: the
//                                  whole of a dialog, else the caption's buttons, the menu
//                                  bar or a push button
//   NOTAMIL <class> "<text>" ...   Tamil text in a font that has no Tamil glyphs
//   CUT <class> "<picture>" ...    a picture's image reaching past its window
//   BLURRY <class> "<picture>" ... a picture scaled on a screen its artwork was drawn for
//   NOIMAGE <class> "<picture>"    a picture whose image the program lacks
//   TAMIL <class> "<text>" font <face>   the font a Tamil text is drawn in (information)
//   PICTURE "<picture>" image WxH at X,Y in WxH made for D dpi [resampled] [stretched]
//     clickable 0|1 frame F/N stepped S centre X,Y   what a picture shows (information;
//     the centre in screen coordinates)
//   GRID at X,Y last cell in <face>   a grid (client coordinates) and the font of the
//                                  last cell with text it shows (information)
//   LIST "<first item>" rows N shows M whole   a list box's rows and how many it shows
//                                  whole (information)
//   TEXT <class> "<text>" needs W, has R   a one-line edit's or a status panel's text
//                                  and the room it has (information)
//   HIDDENPICTURE "<picture>" frame F/N stepped S   a picture not shown (information)
//   PART <part> at X,Y WxH         a part of the window that must stay in view (screen
//                                  coordinates; information)
//   HELD <class>                   a grid still being filled, its drawing held: its
//                                  cells are not checked (ask again once it is drawn)
//   checked <n> controls, <m> grid cells, <k> findings
// ALSO_SHOWN: one "SHOWN<TAB>ALSO" a line: a static, one-line edit or status panel
// whose text begins with SHOWN shows ALSO in its turn (a longer count, another state),
// and is measured with that text too.
std::wstring CheckWindow(HWND top, const std::wstring& alsoShown = {});

}  // namespace kvlayout
