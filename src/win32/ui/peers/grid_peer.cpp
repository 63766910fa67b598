// The grid's window: custom drawn from the model's rows in view, so that it stays
// fast however many rows the grid holds; scroll bars in rows and columns; cells edited
// in place with a text box or a drop-down list.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/grid.h"
#include "win32/ui/grid_cell_view.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

// Draws a ui::Grid in one child window and turns the window's messages into calls on that model,
// which keeps rows, columns, selection and edit state. UpdateView tells the model how much fits;
// Layout then turns the model's rows and columns in view into pixel spans, on which painting, hit
// tests and editor placement all rest. Input reaches Handle through GridWindowProc, goes to the
// model, and ends in new scroll bars and a repaint. An edit must first be granted by the model;
// ShowEditor then puts a child control over the cell, and CloseEditor commits or cancels it.
constexpr wchar_t kGridClass[] = L"KoviraGrid";
// Pixels to either side of a column's right edge that still grab it, not scaled with the DPI: an
// edge at 120 is caught from 117 to 123.
constexpr int kResizeSlop = 3;
// Posted to the grid when its drop-down list closed (wParam the editor's serial, lParam 1
// for a pick): the edit ends once the combo box has finished with its notice.
constexpr UINT kDropDownClosed = WM_APP + 1;

// A row or column in view with its place in the window. The end is exclusive and is the start of
// the next span, so a pixel belongs to one row and one column at most.
struct Span {
  int index;
  int from;  // pixels, client coordinates
  int to;
};

class GridPeer : public Win32ControlPeer {
 public:
  GridPeer(Win32FormPeer& form, ui::Control& model) : Win32ControlPeer(form, model) {}
  // An open editor's subclass holds a pointer to this peer, so the editor has to go first. Closing
  // it also cancels the edit in the model, which therefore must still exist here.
  ~GridPeer() override { CloseEditor(false); }

  // The cast is unchecked: the peer must be made with a control that really is a ui::Grid.
  ui::Grid& Grid() const { return static_cast<ui::Grid&>(model_); }

  void Create() override;
  // The view is worked out last, from the size and font the window has once the base class has
  // pushed the model's state to it.
  void PushAll() override {
    Win32ControlPeer::PushAll();
    UpdateView();
  }
  void ModelChanged(ui::Change what) override;
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT EditorMessage(HWND editor, UINT msg, WPARAM wp, LPARAM lp);
  // No fixed cursor, since it depends on where the mouse is: Handle picks it at WM_SETCURSOR.
  HCURSOR Cursor() const override { return nullptr; }

 private:
  void UpdateView();
  void UpdateScrollBars();
  // A scroll bar as last set: Windows redraws a bar at every SetScrollInfo (several
  // milliseconds each under Wine), and one scroll step reaches UpdateScrollBars more
  // than once, so a bar is set only when what it shows changes.
  struct ScrollBarState {
    bool shown = false;
    // Whether a SCROLLINFO was given. When false, info is all zero and says nothing of the bar.
    bool set = false;
    SCROLLINFO info{};
  };
  void SetScrollBar(int bar, bool shown, const SCROLLINFO* info);
  // Indexed by the Windows constants, 0 and 1. Empty means nothing has been set on this window
  // yet, so the next SetScrollBar goes through whatever it is given.
  std::optional<ScrollBarState> lastBar_[2];  // SB_HORZ, SB_VERT
  void Layout(std::vector<Span>& rows, std::vector<Span>& cols) const;
  bool HitTest(int x, int y, int& row, int& col) const;
  int ResizeColumnAt(int x, int y) const;
  bool CellRect(int row, int col, RECT& r) const;
  void Paint(HDC dc, const RECT& client);
  // Where a cell's check box, drop-down cue, sort arrow and text go.
  struct CellParts {
    RECT text;
    std::optional<RECT> box;
    std::optional<RECT> cue;
    std::optional<POINT> arrow;
  };
  CellParts PartsOf(int row, int col, const RECT& r) const;
  HFONT CellFontAt(int row, int col, std::u16string_view text) const;
  int Scaled(int pixelsAt96) const { return MulDiv(pixelsAt96, form_.Dpi(), 96); }
  // Rows and columns are sized in twips from text measured at the screen's DPI; on a
  // screen of another DPI they grow as the grid's text does there (whose glyphs do not
  // scale exactly with the DPI), so that what fitted still fits.
  int TextPixels(int twips, bool across) const;
  int TextTwips(int pixels, bool across) const;
  void UpdateTextScale() const;
  struct TextScale {
    int dpi = 0;
    ui::FontSpec font;
    SIZE atScreen{};
    SIZE here{};
  };
  // A cache filled by const methods, hence mutable. Its DPI of 0 matches no real one, so the first
  // use measures.
  mutable TextScale textScale_;
  template <typename Fn>
  void ForEachShownBlock(Fn fn) const;
  bool DescribeShownCell(std::size_t n, GridCellView& view) const;
  void PaintCell(HDC dc, int row, int col, const RECT& r, bool selected);
  void PaintCellPicture(HDC dc, const ui::CellPicture& picture, const RECT& cell);
  void OnVScroll(int code);
  void OnHScroll(int code);
  void OnKey(WPARAM key);
  void EnsureVisible(int row);
  bool OnCue(int x, int y, int row, int col) const;
  void BeginEdit(int row, int col, const std::u16string* initial);
  void OpenDropDown(int row, int col);
  void ShowEditor(int row, int col, const std::u16string* initial);
  void CloseEditor(bool commit);
  void DropDownClosed(WPARAM serial, bool picked);

  HWND editor_ = nullptr;
  WPARAM editorSerial_ = 0;  // counts the editors shown, so that a late notice of a gone one is known
  std::optional<std::pair<int, int>> cuePressed_;  // the cell whose drop-down cue the left button went down on
  // True while CloseEditor takes the editor down, so that a message sent by the closing window
  // cannot start a second close.
  bool closingEditor_ = false;
  // The column whose edge is being dragged, or -1. While it is set, mouse moves and the button's
  // release go to the resizing and not to the model's mouse events.
  int resizingCol_ = -1;
  int resizeStartX_ = 0;
  int resizeStartWidth_ = 0;
  // Whether a WM_MOUSELEAVE is on order. Windows sends it once for each request, so the flag is
  // cleared when it comes and the next move asks again.
  bool trackingLeave_ = false;
  HWND tooltip_ = nullptr;
};

LRESULT CALLBACK GridWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* peer = reinterpret_cast<GridPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages sent before the peer is stored in the window, or for a window that is not the peer's
  // current one, get the default handling, as the peer's methods work on hwnd_.
  if (!peer || peer->Hwnd() != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  return Guarded("grid", 0, [&] { return peer->Handle(msg, wp, lp); });
}

LRESULT CALLBACK GridEditorSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  // The reference data is the peer that ShowEditor passed to SetWindowSubclass. It stays valid
  // because CloseEditor removes the subclass, and the destructor calls CloseEditor.
  auto* peer = reinterpret_cast<GridPeer*>(data);
  return Guarded("grid editor", 0, [&] { return peer->EditorMessage(hwnd, msg, wp, lp); });
}

// Without CS_DBLCLKS Windows would send a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK, and
// a double click would not begin an edit.
void RegisterGridClass() { RegisterControlClass(kGridClass, GridWindowProc, CS_DBLCLKS); }

// The alignment's number holds both directions: groups of three give left, centre and right, and
// the remainder by three gives top, middle and bottom. So 4 is centred both ways, and 7 is right
// and middle. DrawText honours middle and bottom only for a single line, so wrapped text starts at
// the top.
UINT TextFlags(ui::CellAlign align, bool wrap) {
  const int a = static_cast<int>(align);
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  flags |= a <= 2 ? DT_LEFT : a <= 5 ? DT_CENTER : DT_RIGHT;
  if (!wrap) {
    flags |= DT_SINGLELINE;
    const int v = a % 3;
    flags |= v == 0 ? DT_TOP : v == 1 ? DT_VCENTER : DT_BOTTOM;
  } else {
    flags |= DT_WORDBREAK;
  }
  return flags;
}

void GridPeer::Create() {
  RegisterGridClass();
  // A new window has none of the old one's bar settings. Kept, the remembered states would make
  // SetScrollBar skip calls that this window needs.
  lastBar_[SB_HORZ].reset();
  lastBar_[SB_VERT].reset();
  MakeWindow(kGridClass, WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
  // Owned by the grid's window, so Windows destroys it along with that window. It has no tool
  // until ModelChanged adds one for a non-empty tip text.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
}

void GridPeer::UpdateView() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // The model must know the new view size before the scroll bars are set, as they are worked out
  // from its rows in view. The client rectangle starts at 0, so right and bottom are the width and
  // height.
  Grid().SetViewFromPeer(TextTwips(client.right, true), TextTwips(client.bottom, false));
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridPeer::UpdateScrollBars() {
  ui::Grid& g = Grid();
  const bool wantV = g.ScrollBars() & 2;
  const bool wantH = g.ScrollBars() & 1;
  SCROLLINFO v{sizeof(v), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
  const int count = g.ScrollableRowCount();
  const int top = g.TopRow();
  int page = 0;
  // The page is the number of scrollable rows wholly in view. Fixed rows are left out, because the
  // bar's range counts only rows that scroll.
  for (int r : g.RowsInView()) page += (r >= g.FixedRows() && g.RowIsVisible(r)) ? 1 : 0;
  v.nMin = 0;
  // Positions run from 0 over the scrollable rows. With 100 of them and 12 in view, nMax is 99 and
  // nPage 12, and Windows stops the thumb at 88, where the last row is in view.
  v.nMax = std::max(0, count - 1);
  v.nPage = static_cast<UINT>(std::max(1, page));
  // The top row can lie past the last one, as in a grid without rows, and then has no scroll
  // position to ask for.
  v.nPos = top < g.Rows() ? g.ScrollPositionOfRow(top) : 0;
  SetScrollBar(SB_VERT, wantV && count > page, wantV ? &v : nullptr);
  SCROLLINFO h{sizeof(h), SIF_RANGE | SIF_PAGE | SIF_POS};
  // Unlike the vertical bar, this one uses column indexes as its positions, so OnHScroll can take
  // the thumb's place as the new left column without converting it. A page of one column lets the
  // thumb reach each of them.
  h.nMin = g.FixedCols();
  h.nMax = std::max(g.FixedCols(), g.Cols() - 1);
  h.nPage = 1;
  h.nPos = g.LeftCol();
  SetScrollBar(SB_HORZ, wantH && g.MaxLeftCol() > g.FixedCols(), wantH ? &h : nullptr);
}

// SetScrollBar BAR SHOWN INFO: the bar shown or hidden, and given INFO (none: left as it is).
void GridPeer::SetScrollBar(int bar, bool shown, const SCROLLINFO* info) {
  const auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.fMask == b.fMask && a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
  };
  const std::optional<ScrollBarState>& last = lastBar_[bar];
  // Equal means the same visibility, the same presence of INFO and the same numbers. The track
  // position is not compared, as it is never set here.
  if (last && last->shown == shown && last->set == (info != nullptr) && (!info || same(last->info, *info))) return;
  // Showing or hiding a bar changes the client area, so Windows may send WM_SIZE from inside this
  // call, and UpdateView then comes back here before the new state is recorded.
  ShowScrollBar(hwnd_, bar, shown);
  // A grid not on screen (hidden, or its window not shown yet) draws its bars as it is
  // shown: drawing them now (under Wine dozens of requests to its server) is for nothing.
  if (info) SetScrollInfo(hwnd_, bar, info, IsWindowVisible(hwnd_));
  lastBar_[bar] = ScrollBarState{shown, info != nullptr, info ? *info : SCROLLINFO{}};
}

void GridPeer::ModelChanged(ui::Change what) {
  // The model may change before the window exists. Nothing is lost by returning, since PushAll
  // carries the model's state over later.
  if (!hwnd_) return;
  using C = ui::Change;
  switch (what) {
    case C::Geometry:
      ApplyGeometry();
      UpdateView();
      break;
    case C::Visibility:
      ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE);
      break;
    case C::Enabled:
      EnableWindow(hwnd_, model_.Enabled());
      break;
    case C::Structure:
    case C::Scroll:
    case C::Redraw:
      // While the model holds its drawing back, neither bars nor cells are touched, so a long fill
      // costs no repaint for each change. A notice that arrives with Redraw on again brings both
      // up to date.
      if (Grid().Redraw()) {
        UpdateScrollBars();
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      break;
    case C::Other: {
      // The tool is the grid window itself, and TTF_SUBCLASS lets the tooltip watch its mouse
      // messages. The old tool is removed first, so a changed text replaces it and an empty text
      // leaves none.
      TTTOOLINFOW info{sizeof(info), TTF_IDISHWND | TTF_SUBCLASS, hwnd_, reinterpret_cast<UINT_PTR>(hwnd_)};
      SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
      if (!model_.ToolTipText().empty()) {
        info.lpszText = const_cast<wchar_t*>(Wide(model_.ToolTipText()));
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
      }
      break;
    }
    default:
      if (Grid().Redraw()) InvalidateRect(hwnd_, nullptr, FALSE);
      break;
  }
}

// Appends to both vectors, so callers pass empty ones. Spans follow each other without gaps in the
// order the model gives, fixed ones included; a row or column out of view has no span.
void GridPeer::Layout(std::vector<Span>& rows, std::vector<Span>& cols) const {
  const ui::Grid& g = Grid();
  RECT client{};
  GetClientRect(hwnd_, &client);
  int y = 0;
  for (int r : g.RowsInView()) {
    const int h = TextPixels(g.RowHeight(r), false);
    rows.push_back(Span{r, y, y + h});
    y += h;
  }
  int x = 0;
  const auto shown = g.ColsInView();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    int w = TextPixels(g.ColWidth(shown[i]), true);
    // Only the grid's real last column is stretched, and only when it is the last one in view. In
    // a client 500 wide, a last column starting at 420 with a width of 50 becomes 80 wide;
    // starting at 480 it keeps its 50 and is cut off by the window.
    if (g.ExtendLastCol() && i + 1 == shown.size() && shown[i] == g.Cols() - 1)
      w = std::max(w, static_cast<int>(client.right) - x);
    cols.push_back(Span{shown[i], x, x + w});
    x += w;
  }
}

// Row and column are found separately, and each stays -1 when the point is beyond the cells. The
// mouse handlers pass such a -1 on to the model, so a click below the last row can still report
// its column.
bool GridPeer::HitTest(int x, int y, int& row, int& col) const {
  std::vector<Span> rows, cols;
  Layout(rows, cols);
  row = col = -1;
  for (const auto& s : rows) {
    if (y >= s.from && y < s.to) row = s.index;
  }
  for (const auto& s : cols) {
    if (x >= s.from && x < s.to) col = s.index;
  }
  return row >= 0 && col >= 0;
}

// Returns the column to resize, or -1. Edges can be grabbed only within the fixed rows, so a grid
// without fixed rows offers none. If two edges are in reach, the left one wins, unless its column
// may not be resized, when the next is tried.
int GridPeer::ResizeColumnAt(int x, int y) const {
  const ui::Grid& g = Grid();
  if (!g.AllowUserResizing()) return -1;
  std::vector<Span> rows, cols;
  Layout(rows, cols);
  int fixedBottom = 0;
  for (const auto& s : rows) {
    if (s.index < g.FixedRows()) fixedBottom = s.to;
  }
  if (y >= fixedBottom) return -1;
  for (const auto& s : cols) {
    if (std::abs(x - s.to) <= kResizeSlop && g.ColAllowResize(s.index)) return s.index;
  }
  return -1;
}

// The rectangle of a cell in view. For a row or column out of view it returns false and leaves r
// as it was, so callers scroll first or give up.
bool GridPeer::CellRect(int row, int col, RECT& r) const {
  std::vector<Span> rows, cols;
  Layout(rows, cols);
  auto rowIt = std::find_if(rows.begin(), rows.end(), [&](const Span& s) { return s.index == row; });
  auto colIt = std::find_if(cols.begin(), cols.end(), [&](const Span& s) { return s.index == col; });
  if (rowIt == rows.end() || colIt == cols.end()) return false;
  r = RECT{colIt->from, rowIt->from, colIt->to, rowIt->to};
  return true;
}

// Painting, the cue's hit test and the layout check all take their places from here, so they
// agree. The order counts: the box moves the text's left edge, the cue its right edge, and the
// arrow is then set against what the cue has left.
GridPeer::CellParts GridPeer::PartsOf(int row, int col, const RECT& r) const {
  const ui::Grid& g = Grid();
  CellParts parts;
  // The model's padding, so that a text measured for the cell fits where it is drawn:
  // the two sides together are the padding's pixels, whatever the rounding of each. In
  // plain pixels: a column's text pixels (TextPixels) are never fewer than its text's.
  const int left = PixelsX(ui::Grid::kCellPaddingWidth / 2);
  const int top = PixelsY(ui::Grid::kCellPaddingHeight / 2);
  parts.text = RECT{r.left + left, r.top + top, r.right - (PixelsX(ui::Grid::kCellPaddingWidth) - left),
                    r.bottom - (PixelsY(ui::Grid::kCellPaddingHeight) - top)};
  const ui::CellStyle& style = g.StyleAt(row, col);
  if (style.check != ui::CheckState::None) {
    // The box keeps a pixel free above and below in a low row: at 96 DPI a row 20 high gets a box
    // of 13, a row 12 high one of 10. It sits at the text's left edge unless the cell is centred
    // (3 to 5), when it goes to the middle of the cell.
    const int size = std::min<int>(Scaled(13), r.bottom - r.top - 2);
    const int a = static_cast<int>(g.EffectiveAlignment(row, col));
    const int left = (a >= 3 && a <= 5) ? (r.left + r.right - size) / 2 : parts.text.left;
    const int top = (r.top + r.bottom - size) / 2;
    parts.box = RECT{left, top, left + size, top + size};
    parts.text.left = parts.box->right + Scaled(3);
  }
  if (style.comboCue) {
    const int size = std::min<int>(Scaled(16), r.bottom - r.top);
    parts.cue = RECT{r.right - size - 1, r.top + 1, r.right - 1, r.top + 1 + size - 2};
    parts.text.right = parts.cue->left - 1;
  }
  if (row < g.FixedRows() && g.ColSortArrow(col) != 0) {
    // The arrow's centre lies in the middle of the strip taken from the text. At 96 DPI, with the
    // text ending at 100, the arrow is centred at 94 and the text now ends at 88.
    parts.arrow = POINT{parts.text.right - Scaled(6), (r.top + r.bottom) / 2};
    parts.text.right -= Scaled(12);
  }
  return parts;
}

void GridPeer::UpdateTextScale() const {
  const int dpi = form_.Dpi();
  // Measures only when the DPI or the font has changed, since Layout asks for each row and column
  // at each paint and mouse move. The width and height of one alphabet, at the screen's DPI and at
  // the form's, give the two ratios.
  if (textScale_.dpi != dpi || textScale_.font != Grid().Font()) {
    const auto extent = [&](int atDpi) {
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, FontFor(Grid().Font(), atDpi));
      SIZE s{};
      GetTextExtentPoint32W(dc, L"Abcdefghijklmnopqrstuvwxyz", 26, &s);
      SelectObject(dc, old);
      DeleteDC(dc);
      return s;
    };
    textScale_ = TextScale{dpi, Grid().Font(), extent(SystemDpi()), extent(dpi)};
  }
}

int GridPeer::TextPixels(int twips, bool across) const {
  const int dpi = form_.Dpi();
  if (dpi == SystemDpi()) return ToPixels(twips, dpi);
  UpdateTextScale();
  const LONG atScreen = across ? textScale_.atScreen.cx : textScale_.atScreen.cy;
  const LONG here = across ? textScale_.here.cx : textScale_.here.cy;
  const int plain = ToPixels(twips, dpi);
  // The larger of plain and text scaling. 1500 twips are 100 pixels at 96 DPI and 150 at 144; if
  // the alphabet grows from 160 to 248 pixels, the text needs 100 * 248 / 160 = 155, and 155 is
  // used. Had it grown to 232 only, the result would be 145 and the plain 150 would stand.
  return atScreen > 0 ? std::max(plain, MulDiv(ToPixels(twips, SystemDpi()), here, atScreen)) : plain;
}

// The twips of the model for pixels of the window (the inverse of TextPixels).
int GridPeer::TextTwips(int pixels, bool across) const {
  const int dpi = form_.Dpi();
  if (dpi == SystemDpi()) return ToTwips(pixels, dpi);
  UpdateTextScale();
  const LONG atScreen = across ? textScale_.atScreen.cx : textScale_.atScreen.cy;
  const LONG here = across ? textScale_.here.cx : textScale_.here.cy;
  const int plain = ToTwips(pixels, dpi);
  // The smaller value here answers the larger one in TextPixels. With the same numbers, 155 pixels
  // are 1550 twips plainly but 100 pixels, or 1500 twips, by the text, and 1500 is returned. The
  // model thus never counts on more room than the window has.
  return atScreen > 0 && here > 0 ? std::min(plain, ToTwips(MulDiv(pixels, atScreen, here), SystemDpi())) : plain;
}

HFONT GridPeer::CellFontAt(int row, int col, std::u16string_view text) const {
  return FontFor(FontShowing(Grid().CellFont(row, col), text), form_.Dpi());
}

// Paints from back to front: background, check box, cue, arrow, text, and the cell picture last,
// over the text. For a merged block r is the whole block, while row and col name its first cell in
// view, from which style and text are taken.
void GridPeer::PaintCell(HDC dc, int row, int col, const RECT& r, bool selected) {
  const ui::Grid& g = Grid();
  const COLORREF back = selected ? ToColorRef(g.BackColorSel()) : ToColorRef(g.EffectiveBackColor(row, col));
  const COLORREF fore = selected ? ToColorRef(g.ForeColorSel()) : ToColorRef(g.EffectiveForeColor(row, col));
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  CellParts parts = PartsOf(row, col, r);
  const ui::CellStyle& style = g.StyleAt(row, col);
  if (parts.box) {
    DrawFrameControl(dc, &*parts.box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (style.check == ui::CheckState::Checked ? DFCS_CHECKED : 0));
  }
  if (parts.cue) DrawFrameControl(dc, &*parts.cue, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  if (parts.arrow) {
    const int cx = parts.arrow->x, cy = parts.arrow->y, w = Scaled(4), h = Scaled(2);
    const bool up = g.ColSortArrow(col) == 1;
    // A sort value of 1 points up, any other non-zero one down. At 96 DPI an up arrow centred on
    // (94, 10) has its base from (90, 12) to (98, 12) and its tip at (94, 8). Polygon outlines it
    // with the selected pen, which is Paint's grid line pen.
    POINT tri[3] = {{cx - w, up ? cy + h : cy - h}, {cx + w, up ? cy + h : cy - h}, {cx, up ? cy - h : cy + h}};
    HBRUSH arrow = CreateSolidBrush(RGB(96, 96, 96));
    HGDIOBJ old = SelectObject(dc, arrow);
    Polygon(dc, tri, 3);
    SelectObject(dc, old);
    DeleteObject(arrow);
  }
  const std::u16string& s = g.TextMatrix(row, col);
  if (!s.empty()) {
    HGDIOBJ oldFont = SelectObject(dc, CellFontAt(row, col, s));
    SetTextColor(dc, fore);
    SetBkMode(dc, TRANSPARENT);
    const std::u16string_view drawn = ui::Grid::DrawnText(s);
    // Placed in the text's area, clipped by the cell: ink that leans out past the
    // measure (a last "f", a sign before a letter) shows in the cell's padding.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(drawn.data()), static_cast<int>(drawn.size()), &parts.text,
              TextFlags(g.EffectiveAlignment(row, col), g.WordWrap()) | DT_NOCLIP);
    // Takes the cell's clipping off again. Left in place, it would be intersected with the next
    // cell's, and nothing more would show.
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
  }
  if (const ui::CellPicture* picture = g.CellPictureAt(row, col)) PaintCellPicture(dc, *picture, r);
}

// The n-th shown cell that holds text, for a layout check from outside (see
// grid_cell_view.h); false past the last.
bool GridPeer::DescribeShownCell(std::size_t n, GridCellView& view) const {
  const ui::Grid& g = Grid();
  bool found = false;
  std::size_t seen = 0;
  ForEachShownBlock([&](int row, int col, const RECT& r) {
    const std::u16string& s = g.TextMatrix(row, col);
    // Empty cells are passed over without being counted, and a merged block counts once. The walk
    // cannot be stopped early, so once a cell is found the rest fall through here.
    if (found || s.empty() || seen++ != n) return;
    view.cell = r;
    view.textArea = PartsOf(row, col, r).text;
    view.font = CellFontAt(row, col, s);
    view.drawFlags = TextFlags(g.EffectiveAlignment(row, col), g.WordWrap());
    view.drawingHeld = g.Redraw() ? FALSE : TRUE;
    // The text is cut to the view's buffer with one place kept for the terminator. When no cell
    // matches, the view is left untouched.
    const std::size_t length = std::min(s.size(), std::size(view.text) - 1);
    s.copy(reinterpret_cast<char16_t*>(view.text), length);
    view.text[length] = 0;
    found = true;
  });
  return found;
}

void GridPeer::PaintCellPicture(HDC dc, const ui::CellPicture& picture, const RECT& cell) {
  // A strip across the top, one fifth of the cell's height (but 8 pixels at least
  // while that is under half the cell, so the digits stay readable in short rows),
  // the text right-aligned 6 pixels in from the right edge, in a font that fits it.
  const int height = cell.bottom - cell.top;
  // A cell 60 high gets a strip of 12, one 20 high gets 8 rather than 4, and one 12 high gets 6,
  // half its height. The outer 1 keeps the strip from vanishing in a tiny row.
  const int strip = std::max<int>({1, height / 5, std::min(8, height / 2)});
  RECT area{cell.left, cell.top, cell.right - 6, cell.top + strip};
  // The strip's pixels as points, with 5 as the least: at 96 DPI a strip of 8 gives 6 points, and
  // one of 6 would give 4.5 but gets 5.
  const double points = std::max(5.0, strip * 72.0 / std::max(1, GetDeviceCaps(dc, LOGPIXELSY)));
  HGDIOBJ oldFont = SelectObject(dc, FontFor(ui::FontSpec{u"Tahoma", points}, form_.Dpi()));
  SetTextColor(dc, ToColorRef(picture.colour));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, Wide(picture.text), static_cast<int>(picture.text.size()), &area,
            DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

// Calls fn(row, col, rect) for every block of cells in view: a cell, or a merged
// block once, from its first cell in view.
template <typename Fn>
void GridPeer::ForEachShownBlock(Fn fn) const {
  const ui::Grid& g = Grid();
  std::vector<Span> rows, cols;
  Layout(rows, cols);
  if (rows.empty() || cols.empty()) return;
  const int firstRow = rows.front().index, lastRow = rows.back().index;
  for (const auto& rs : rows) {
    for (const auto& cs : cols) {
      // The block can begin above or left of the view. If it covers rows 2 to 6 and the view shows
      // 0, 4, 5 and 6, then row 4 stands for it, as no earlier row in view belongs to it, and 5
      // and 6 are skipped.
      const ui::CellRange m = g.MergedRange(rs.index, cs.index, firstRow, lastRow);
      const bool isFirstRowOfBlock = m.row1 == rs.index || std::none_of(rows.begin(), rows.end(), [&](const Span& s) {
                                       return s.index >= m.row1 && s.index < rs.index;
                                     });
      const bool isFirstColOfBlock = m.col1 == cs.index || std::none_of(cols.begin(), cols.end(), [&](const Span& s) {
                                       return s.index >= m.col1 && s.index < cs.index;
                                     });
      if (!isFirstRowOfBlock || !isFirstColOfBlock) continue;
      RECT r{cs.from, rs.from, cs.to, rs.to};
      // The rectangle grows to the last row and column of the block that are in view, so a block
      // running out of the view is drawn as far as it shows.
      for (const auto& s : rows) {
        if (s.index > rs.index && s.index <= m.row2) r.bottom = s.to;
      }
      for (const auto& s : cols) {
        if (s.index > cs.index && s.index <= m.col2) r.right = s.to;
      }
      fn(rs.index, cs.index, r);
    }
  }
}

void GridPeer::Paint(HDC dc, const RECT& client) {
  const ui::Grid& g = Grid();
  HBRUSH empty = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
  FillRect(dc, &client, empty);
  DeleteObject(empty);
  const ui::CellRange sel = g.Selection();
  // A lone current cell is not coloured as a selection and shows only its focus rectangle; in the
  // row and list box modes even a single row is coloured. Fixed cells never are.
  const bool multi = sel.row1 != sel.row2 || sel.col1 != sel.col2 ||
                     g.SelectionModeValue() == ui::SelectionMode::ByRow ||
                     g.SelectionModeValue() == ui::SelectionMode::ListBox;
  HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(g.GridLineColor()));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  ForEachShownBlock([&](int row, int col, const RECT& r) {
    const bool dataCell = row >= g.FixedRows() && col >= g.FixedCols();
    const bool selected = multi && dataCell && row >= sel.row1 && row <= sel.row2 && col >= sel.col1 && col <= sel.col2;
    PaintCell(dc, row, col, r, selected);
    // Each block draws its own bottom and right line after its fill, inside its rectangle, so a
    // neighbour's fill cannot wipe them out. LineTo leaves out its end point, hence top - 1 to
    // reach the top pixel.
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top - 1);
    // While an editor is open it holds the focus, so no focus rectangle is drawn around it.
    if (g.FocusRect() && row == g.Row() && col == g.Col() && GetFocus() == hwnd_) {
      RECT f = r;
      InflateRect(&f, -1, -1);
      DrawFocusRect(dc, &f);
    }
  });
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void GridPeer::EnsureVisible(int row) {
  ui::Grid& g = Grid();
  // Fixed rows do not scroll, so they need nothing.
  if (row < g.FixedRows() || g.RowIsVisible(row)) return;
  if (row < g.TopRow()) {
    g.UserScroll(row);
    return;
  }
  // Scroll down until the row is whole in view.
  int top = g.TopRow();
  // Rows differ in height, so the number to scroll is not computed: the top moves down one visible
  // row at a time and the model is asked again. It stops when the row itself is at the top and
  // still does not fit, or when the model no longer moves, which would otherwise loop for ever.
  while (!g.RowIsVisible(row)) {
    const int next = g.NextVisibleRow(top, 1);
    if (next < 0 || next > row) break;
    g.UserScroll(next);
    if (g.TopRow() == top) break;
    top = g.TopRow();
  }
}

void GridPeer::OnVScroll(int code) {
  ui::Grid& g = Grid();
  SCROLLINFO info{sizeof(info), SIF_ALL};
  // The message itself carries only 16 bits of the thumb's position. SIF_ALL also fetches
  // nTrackPos, which is right in a grid of more than 65535 rows.
  GetScrollInfo(hwnd_, SB_VERT, &info);
  int top = g.TopRow();
  switch (code) {
    case SB_LINEUP:
      top = std::max(g.FixedRows(), g.NextVisibleRow(top, -1));
      break;
    case SB_LINEDOWN: {
      const int n = g.NextVisibleRow(top, 1);
      if (n >= 0) top = n;
      break;
    }
    case SB_PAGEUP:
      // Goes back by positions, not by row indexes, because the two are not the same count: from
      // position 30 with a page of 12 to position 18, and never below 0.
      top = g.RowAtScrollPosition(std::max(0, g.ScrollPositionOfRow(top) - static_cast<int>(info.nPage)));
      break;
    case SB_PAGEDOWN:
      // The bottom row becomes the top one, so a page keeps a row of the last one in sight. The
      // maximum keeps a page down from ever moving up.
      top = std::max(top, g.BottomRow());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      top = g.RowAtScrollPosition(info.nTrackPos);
      break;
    case SB_TOP:
      top = g.FixedRows();
      break;
    case SB_BOTTOM:
      top = g.Rows() - 1;
      break;
    default:
      return;
  }
  // A grid without rows gives -1 for SB_BOTTOM, and that is not passed on.
  if (top >= 0) g.UserScroll(top);
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridPeer::OnHScroll(int code) {
  ui::Grid& g = Grid();
  SCROLLINFO info{sizeof(info), SIF_ALL};
  GetScrollInfo(hwnd_, SB_HORZ, &info);
  int left = g.LeftCol();
  switch (code) {
    case SB_LINELEFT:
    // A page is a single column here, matching the nPage of 1 set in UpdateScrollBars, so both
    // requests do the same.
    case SB_PAGELEFT:
      left = std::max(g.FixedCols(), g.NextVisibleCol(left, -1));
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: {
      const int n = g.NextVisibleCol(left, 1);
      if (n >= 0) left = n;
      break;
    }
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      left = info.nTrackPos;
      break;
    default:
      return;
  }
  g.SetLeftCol(left);
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridPeer::OnKey(WPARAM key) {
  ui::Grid& g = Grid();
  // The model hears of the key first, and the current cell is read only afterwards, so that a cell
  // moved by the model's own handling is the one the key acts on.
  g.UserKeyDown(static_cast<int>(key), HeldShiftState());
  int row = g.Row(), col = g.Col();
  if (row < 0 || col < 0) return;
  switch (key) {
    case VK_UP: {
      const int n = g.NextVisibleRow(row, -1);
      if (n >= g.FixedRows()) row = n;
      break;
    }
    case VK_DOWN: {
      const int n = g.NextVisibleRow(row, 1);
      if (n >= 0) row = n;
      break;
    }
    case VK_LEFT: {
      const int n = g.NextVisibleCol(col, -1);
      if (n >= g.FixedCols()) col = n;
      break;
    }
    case VK_RIGHT: {
      const int n = g.NextVisibleCol(col, 1);
      if (n >= 0) col = n;
      break;
    }
    case VK_PRIOR:
      // Ten visible rows at a time, whatever the window's height. Near the first row the remaining
      // steps change nothing, so the move ends there.
      for (int i = 0; i < 10; ++i) {
        const int n = g.NextVisibleRow(row, -1);
        if (n >= g.FixedRows()) row = n;
      }
      break;
    case VK_NEXT:
      for (int i = 0; i < 10; ++i) {
        const int n = g.NextVisibleRow(row, 1);
        if (n >= 0) row = n;
      }
      break;
    case VK_HOME:
      row = g.RowAtScrollPosition(0);
      break;
    case VK_END:
      // Searching back from one past the last row finds the last visible one even if the final
      // rows are hidden. If there is none, the negative result is caught below.
      row = g.NextVisibleRow(g.Rows(), -1);
      break;
    case VK_F2:
    case VK_RETURN:
      BeginEdit(row, col, nullptr);
      return;
    case VK_F4:
      if (!editor_ && g.UserDropDownKey(static_cast<int>(key), HeldShiftState())) ShowEditor(row, col, nullptr);
      return;
    case VK_SPACE:
      if (g.StyleAt(row, col).check != ui::CheckState::None) {
        // Space acts as a left click on the cell, so a check box goes through the same path in the
        // model as with the mouse.
        g.UserMouseDown(row, col, ui::MouseButton::Left, 0, 0, 0);
        g.UserMouseUp(row, col, ui::MouseButton::Left, 0, 0, 0);
      }
      return;
    default:
      return;
  }
  if (row < 0) return;
  // The selection shrinks to the one cell moved to, and only then is that cell scrolled into view.
  g.Select(row, col, row, col);
  EnsureVisible(row);
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool GridPeer::OnCue(int x, int y, int row, int col) const {
  RECT r{};
  if (row < 0 || col < 0 || !CellRect(row, col, r)) return false;
  const std::optional<RECT> cue = PartsOf(row, col, r).cue;
  return cue && PtInRect(&*cue, POINT{x, y});
}

void GridPeer::BeginEdit(int row, int col, const std::u16string* initial) {
  // The open editor is tested first, so the model is not asked to begin a second edit. Once it has
  // agreed, ShowEditor must run, as that either shows an editor or cancels the edit.
  if (editor_ || !Grid().UserBeginEdit(row, col)) return;
  ShowEditor(row, col, initial);
}

void GridPeer::OpenDropDown(int row, int col) {
  if (editor_ || !Grid().UserOpenDropDown(row, col)) return;
  ShowEditor(row, col, nullptr);
}

// The editor of a cell whose edit the model began: a drop-down list for a column with
// items, else a text box.
void GridPeer::ShowEditor(int row, int col, const std::u16string* initial) {
  ui::Grid& g = Grid();
  // The editor is placed by the cell's rectangle, which exists only for a cell in view. If the
  // cell still has none after scrolling, the edit already begun in the model is cancelled, not
  // left open without a window.
  EnsureVisible(row);
  RECT r{};
  if (!CellRect(row, col, r)) {
    g.UserCancelEdit();
    return;
  }
  const std::u16string list = g.ColComboList(col);
  if (!list.empty()) {
    editor_ = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r.left, r.top,
                              r.right - r.left, 200, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::size_t start = 0;
    // Items are split at each bar: "a|b" gives two, and "a|" gives "a" and an empty item, because
    // the loop also runs with start at the very end. The typed text in initial is used by the text
    // box only.
    while (start <= list.size()) {
      const std::size_t bar = list.find(u'|', start);
      const std::u16string item = list.substr(start, bar == std::u16string::npos ? std::u16string::npos : bar - start);
      SendMessageW(editor_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
      if (bar == std::u16string::npos) break;
      start = bar + 1;
    }
    SendMessageW(editor_, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(Wide(g.TextMatrix(row, col))));
  } else {
    editor_ = CreateWindowExW(0, L"EDIT", Wide(initial ? *initial : g.TextMatrix(row, col)),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (!editor_) {
    g.UserCancelEdit();
    return;
  }
  // Counted only once the window exists. A notice posted for an earlier editor carries a lower
  // number and is dropped by DropDownClosed.
  ++editorSerial_;
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(g.CellFont(row, col), form_.Dpi())), FALSE);
  // Set before the focus moves in, so that EditorMessage sees the keys and the loss of focus from
  // the start.
  SetWindowSubclass(editor_, GridEditorSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(editor_);
  if (!list.empty()) {
    SendMessageW(editor_, CB_SHOWDROPDOWN, TRUE, 0);
  } else if (initial) {
    // The first typed character is already in the box; the caret goes after it so that the next
    // one follows. Opened without one, the whole text is selected, and typing replaces it.
    SendMessageW(editor_, EM_SETSEL, initial->size(), initial->size());
  } else {
    SendMessageW(editor_, EM_SETSEL, 0, -1);
  }
}

void GridPeer::CloseEditor(bool commit) {
  if (!editor_ || closingEditor_) return;
  closingEditor_ = true;
  HWND editor = editor_;
  // The text is read while the window lives. Then editor_ is cleared and the subclass removed
  // before the window is destroyed, as destroying a focused window sends WM_KILLFOCUS, which would
  // commit the edit a second time.
  std::u16string text = WindowTextOf(editor);
  editor_ = nullptr;
  RemoveWindowSubclass(editor, GridEditorSubclass, 1);
  DestroyWindow(editor);
  closingEditor_ = false;
  // The model is told last, when no editor is left, so whatever it does in answer finds the grid
  // ready for another edit.
  if (commit) {
    Grid().UserCommitEdit(std::move(text));
  } else {
    Grid().UserCancelEdit();
  }
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// A drop-down list that closes ends its edit: a pick is committed, as Enter commits, and a
// list closed without one (Escape, a click elsewhere) leaves the cell as it was.
void GridPeer::DropDownClosed(WPARAM serial, bool picked) {
  if (!editor_ || serial != editorSerial_) return;
  const HWND focus = GetFocus();
  // Asked before closing, since the focus is gone with the editor. It returns to the grid only if
  // the editor had it; if the user has moved on to another control, it stays there.
  const bool focusInEditor = focus && (focus == editor_ || IsChild(editor_, focus));
  CloseEditor(picked);
  if (focusInEditor && hwnd_) SetFocus(hwnd_);
}

LRESULT GridPeer::EditorMessage(HWND editor, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE:
      // Claims Enter, Tab and Escape, which dialog navigation would otherwise use up before they
      // arrive as WM_KEYDOWN.
      return DLGC_WANTALLKEYS | DefSubclassProc(editor, msg, wp, lp);
    case WM_KEYDOWN:
      if (wp == VK_RETURN || wp == VK_TAB) {
        // The editor no longer exists after this call, so the message ends here and is not passed
        // to DefSubclassProc.
        CloseEditor(true);
        SetFocus(hwnd_);
        return 0;
      }
      if (wp == VK_ESCAPE) {
        CloseEditor(false);
        SetFocus(hwnd_);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == VK_RETURN || wp == VK_ESCAPE || wp == VK_TAB) return 0;
      break;
    case WM_KILLFOCUS: {
      // The control's own handling comes first, because CloseEditor destroys the window. Without a
      // receiver, as when another program takes the focus, the edit is committed too.
      const LRESULT r = DefSubclassProc(editor, msg, wp, lp);
      // A drop-down list that opens takes the focus to its own list: that is no leaving.
      HWND to = reinterpret_cast<HWND>(wp);
      if (!to || (to != editor && GetParent(to) != editor)) CloseEditor(true);
      return r;
    }
    case WM_COMMAND:
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, msg, wp, lp);
}

LRESULT GridPeer::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  ui::Grid& g = Grid();
  static const UINT cellViewMessage = RegisterWindowMessageW(kGridCellViewMessage);
  // A registered message gets its number at run time, so it cannot be a case of the switch. Zero
  // means that registering failed, and must not match WM_NULL.
  if (msg == cellViewMessage && cellViewMessage != 0) {
    return lp && DescribeShownCell(static_cast<std::size_t>(wp), *reinterpret_cast<GridCellView*>(lp)) ? 1 : 0;
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT client{};
      GetClientRect(hwnd_, &client);
      HDC mem = CreateCompatibleDC(dc);
      // The cells are drawn into a bitmap and copied over in one go, so their fills are never seen
      // half done. An empty client still gets a bitmap of 1 by 1. The old bitmap is selected back
      // first, as one still selected cannot be deleted.
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
      HGDIOBJ old = SelectObject(mem, bitmap);
      Paint(mem, client);
      BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteObject(bitmap);
      DeleteDC(mem);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Says the background is done: WM_PAINT covers the whole client area, and erasing it before
      // would flicker.
      return 1;
    case WM_SIZE:
      UpdateView();
      return 0;
    case WM_VSCROLL:
      // The editor is a child at a fixed place and would stay there while its cell moves away, so
      // its text is committed before scrolling.
      CloseEditor(true);
      OnVScroll(LOWORD(wp));
      return 0;
    case WM_HSCROLL:
      CloseEditor(true);
      OnHScroll(LOWORD(wp));
      return 0;
    case WM_MOUSEWHEEL: {
      // One notch of 120 is three line steps: a delta of 240 scrolls up six rows, and -120 scrolls
      // down three.
      const int steps = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3;
      for (int i = 0; i < std::abs(steps); ++i) OnVScroll(steps > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    }
    case WM_GETDLGCODE:
      // Arrows and characters come to the grid; Tab is not claimed, so it still moves between the
      // form's controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      model_.PeerFocusChanged(msg == WM_SETFOCUS);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      OnKey(wp);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Down: the key's context bit says Alt is held, whatever GetKeyState says.
      if (wp == VK_DOWN && !editor_ && g.UserDropDownKey(VK_DOWN, HeldShiftState() | ((lp & (1 << 29)) ? 4 : 0))) {
        // The model has chosen the cell by now, so its edit row and column are used.
        ShowEditor(g.EditRow(), g.EditCol(), nullptr);
        return 0;
      }
      break;
    case WM_COMMAND:
      // The list closed, with a pick or without. The edit ends after the notice: the
      // combo box goes on with its own work once its parent has answered.
      if (editor_ && reinterpret_cast<HWND>(lp) == editor_ &&
          (HIWORD(wp) == CBN_SELENDOK || HIWORD(wp) == CBN_SELENDCANCEL)) {
        PostMessageW(hwnd_, kDropDownClosed, editorSerial_, HIWORD(wp) == CBN_SELENDOK ? 1 : 0);
      }
      return 0;
    case kDropDownClosed:
      DropDownClosed(wp, lp != 0);
      return 0;
    case WM_CHAR:
      // A printable character begins an edit with itself as the text, replacing the cell's.
      // Control characters and 0x7F do not, nor does a cell with a check box, where Space acts
      // through OnKey.
      if (wp >= 0x20 && wp != 0x7F && g.Row() >= 0 && g.Col() >= 0 &&
          g.StyleAt(g.Row(), g.Col()).check == ui::CheckState::None) {
        const std::u16string first(1, static_cast<char16_t>(wp));
        BeginEdit(g.Row(), g.Col(), &first);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // The pending edit is committed before the click reaches the model, so the click finds the
      // cell's new value.
      CloseEditor(true);
      SetFocus(hwnd_);
      cuePressed_.reset();
      const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
      if (msg == WM_LBUTTONDOWN) {
        const int col = ResizeColumnAt(x, y);
        // A press on a column's edge starts a drag and ends here: the model sees no mouse down,
        // and the matching release is taken by the resizing as well.
        if (col >= 0) {
          resizingCol_ = col;
          resizeStartX_ = x;
          resizeStartWidth_ = g.ColWidth(col);
          SetCapture(hwnd_);
          return 0;
        }
      }
      int row = -1, col = -1;
      HitTest(x, y, row, col);
      if (msg == WM_LBUTTONDOWN && OnCue(x, y, row, col)) cuePressed_.emplace(row, col);
      // With the capture the release comes here even if the mouse has left the window, so a mouse
      // down is matched by its mouse up.
      SetCapture(hwnd_);
      g.UserMouseDown(row, col, msg == WM_LBUTTONDOWN ? ui::MouseButton::Left : ui::MouseButton::Right,
                      (wp & MK_SHIFT) ? 1 : 0, TwipsX(x), TwipsY(y));
      EnsureVisible(g.Row() >= 0 ? g.Row() : 0);
      UpdateScrollBars();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      ReleaseCapture();
      const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
      if (resizingCol_ >= 0) {
        const int col = resizingCol_;
        resizingCol_ = -1;
        // The width is the one at the start plus the whole drag, not a sum of small moves, so
        // rounding does not add up: 1500 twips and a drag worth 300 give 1800.
        g.UserResizeColumn(col, resizeStartWidth_ + TwipsX(x - resizeStartX_));
        return 0;
      }
      int row = -1, col = -1;
      HitTest(x, y, row, col);
      g.UserMouseUp(row, col, msg == WM_LBUTTONUP ? ui::MouseButton::Left : ui::MouseButton::Right,
                    (wp & MK_SHIFT) ? 1 : 0, TwipsX(x), TwipsY(y));
      // The model's answer to the click can leave the peer without a window, and then there is
      // nothing to repaint or open.
      if (!hwnd_) return 0;
      InvalidateRect(hwnd_, nullptr, FALSE);
      // A click on a drop-down cue opens the list once the click is over, so that the
      // click's events come first and the list box takes no button that is still down.
      const auto pressed = std::exchange(cuePressed_, std::nullopt);
      // The list opens only if the button went down on the cue and came up over the same cell. The
      // mark is already cleared, so it cannot serve a later click.
      if (msg == WM_LBUTTONUP && pressed && *pressed == std::pair{row, col}) OpenDropDown(row, col);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int row = -1, col = -1;
      HitTest(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), row, col);
      g.UserDblClick();
      if (row >= 0 && col >= 0) BeginEdit(row, col, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track);
      }
      if (resizingCol_ >= 0) {
        // During the drag the width is set on the model at once, held to the model's minimum, so
        // the column follows the mouse.
        g.SetColWidth(resizingCol_, std::max(g.ColWidthMin(), resizeStartWidth_ + TwipsX(x - resizeStartX_)));
        return 0;
      }
      int row = -1, col = -1;
      HitTest(x, y, row, col);
      // With both buttons held, the left one is reported.
      const int button = (wp & MK_LBUTTON) ? 1 : (wp & MK_RBUTTON) ? 2 : 0;
      g.UserMouseMove(row, col, static_cast<ui::MouseButton>(button), (wp & MK_SHIFT) ? 1 : 0, TwipsX(x), TwipsY(y));
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      g.UserMouseLeave();
      return 0;
    case WM_SETCURSOR: {
      POINT p{};
      GetCursorPos(&p);
      ScreenToClient(hwnd_, &p);
      if (LOWORD(lp) == HTCLIENT) {
        // The size cursor stays for the whole drag, even when the mouse runs ahead of the edge or
        // down into the cells. Places not covered here fall through to the default handling.
        if (resizingCol_ >= 0 || ResizeColumnAt(p.x, p.y) >= 0) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
          return TRUE;
        }
        if (g.MousePointer() == 4 || g.MousePointer() == 99) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeGridPeer(Win32FormPeer& form, ui::Control& grid) {
  return std::make_unique<GridPeer>(form, grid);
}

}  // namespace kovira::win32
