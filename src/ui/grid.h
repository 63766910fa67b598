#pragma once
// The grid model: a table of cell texts with fixed header rows and columns, hidden
// rows and columns, widths and heights in twips, per-cell formats (colours, font,
// alignment, check box, drop-down cue), merging of equal neighbouring cells, a
// current cell and a selection, sorting, searching and in-place editing. Grids are
// also data stores in their own right, so everything works without a window; the
// window (peer) asks for the rows in view and paints them.
//
// Rows and columns count from 0. A row or column out of range raises UiError and
// changes nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/services.h"

namespace kovira::ui {

class TextMeasurer;

enum class FillStyle { Single = 0, Repeat = 1 };
enum class SelectionMode { Free = 0, ByRow = 1, ByColumn = 2, ListBox = 3 };
enum class MergeMode { Never = 0, Free = 1, RestrictRows = 2, RestrictColumns = 3, RestrictAll = 4 };
enum class CellAlign {
  LeftTop = 0,
  LeftCenter = 1,
  LeftBottom = 2,
  CenterTop = 3,
  CenterCenter = 4,
  CenterBottom = 5,
  RightTop = 6,
  RightCenter = 7,
  RightBottom = 8,
  General = 9
};
enum class CheckState : std::uint8_t { None = 0, Checked = 1, Unchecked = 2 };

// Formats of one cell; unset members take the grid's (or the column's) own.
struct CellStyle {
  std::optional<Colour> backColor;
  std::optional<Colour> foreColor;
  std::optional<std::u16string> fontName;
  std::optional<double> fontSize;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<CellAlign> alignment;
  CheckState check = CheckState::None;
  bool comboCue = false;
  bool operator==(const CellStyle&) const = default;
};

// A block of cells, corners included; Normalized() puts the smaller numbers first.
// A cell's picture: one line of text drawn right-aligned in a strip across the top of
// the cell, one fifth of the cell's height, in its colour and a small font (the
// character viewer's code numbers).
struct CellPicture {
  std::u16string text;
  Colour colour;
  bool operator==(const CellPicture&) const = default;
};

struct CellRange {
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  CellRange Normalized() const;
  bool operator==(const CellRange&) const = default;
};

class Grid : public Control {
 public:
  static constexpr int kDefaultColWidth = 960;

  Grid(Form& form, std::u16string name, int rows = 2, int cols = 2, int index = -1);
  ControlKind Kind() const override { return ControlKind::Grid; }

  // ---- Shape ----
  int Rows() const { return rows_; }
  void SetRows(int rows);
  int Cols() const { return cols_; }
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);
  // Inserts a row at row (at the end when -1) whose cells take the tab-separated texts.
  void AddItem(std::u16string_view tabbedTexts, int row = -1);
  void RemoveItem(int row);
  // Empties every cell's text and format; the shape stays.
  void Clear();

  // ---- Texts ----
  const std::u16string& TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, std::u16string text);
  // The current cell's text ("" without a current cell); setting it fills the
  // selection when the fill style is Repeat.
  const std::u16string& Text() const;
  void SetText(const std::u16string& text);
  // The selection's texts, tab between cells and CR between rows; setting it pastes
  // into the selection from its top-left cell.
  std::u16string Clip() const;
  void SetClip(std::u16string_view clip);

  // ---- Rows and columns ----
  bool RowHidden(int row) const;
  void SetRowHidden(int row, bool hidden);
  bool ColHidden(int col) const;
  void SetColHidden(int col, bool hidden);
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);
  // A row's height in twips (the default height unless set).
  int RowHeight(int row) const;
  void SetRowHeight(int row, int twips);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int twips);
  int RowHeightMin() const { return rowHeightMin_; }
  void SetRowHeightMin(int twips);
  int ColWidthMin() const { return colWidthMin_; }
  void SetColWidthMin(int twips);
  CellAlign ColAlignment(int col) const;
  void SetColAlignment(int col, CellAlign align);
  // Items of the drop-down editor of a column, "a|b|c"; empty for a text editor.
  const std::u16string& ColComboList(int col) const;
  void SetColComboList(int col, std::u16string list);
  // 0 no arrow, 1 ascending, 2 descending.
  int ColSortArrow(int col) const;
  void SetColSortArrow(int col, int arrow);
  bool ColAllowResize(int col) const;
  void SetColAllowResize(int col, bool allow);
  std::int64_t RowData(int row) const;
  void SetRowData(int row, std::int64_t data);
  // Moves a row (a column) to another position; those in between shift by one.
  void SetRowPosition(int row, int position);
  void SetColPosition(int col, int position);

  // ---- Merging ----
  MergeMode MergeCells() const { return mergeMode_; }
  void SetMergeCells(MergeMode mode);
  bool MergeRow(int row) const;
  void SetMergeRow(int row, bool merge);
  bool MergeCol(int col) const;
  void SetMergeCol(int col, bool merge);
  // The block of equal neighbouring cells that (row, col) belongs to; vertical blocks
  // are looked for between rowFrom and rowTo only (the rows in view).
  CellRange MergedRange(int row, int col, int rowFrom, int rowTo) const;

  // ---- Cell formats ----
  const CellStyle& StyleAt(int row, int col) const;
  std::optional<Colour> CellBackColor(int row, int col) const { return StyleAt(row, col).backColor; }
  std::optional<Colour> CellForeColor(int row, int col) const { return StyleAt(row, col).foreColor; }
  CheckState CellChecked(int row, int col) const { return StyleAt(row, col).check; }
  bool CellComboCue(int row, int col) const { return StyleAt(row, col).comboCue; }
  // The font a cell is drawn in, and its colours and alignment as painted.
  FontSpec CellFont(int row, int col) const;

  // The cell's text is drawn inside its cell less this padding (twips, both sides
  // together), in the cell's font: measuring by these gives what the drawing shows.
  static constexpr int kCellPaddingWidth = 60;
  static constexpr int kCellPaddingHeight = 30;
  // The width (twips) a text has in a cell of the column.
  int CellTextWidth(int col) const;
  // What of a cell's text is drawn: without the blanks and line breaks at its end,
  // which show nothing (and would only make the drawing break its last word).
  static std::u16string_view DrawnText(std::u16string_view text);
  // A text measured as the cell (row, col) draws it: in the cell's font and, when
  // wrapped, broken to the column's text width (its trailing blanks count, as room to spare).
  TextExtent MeasureCellText(int row, int col, std::u16string_view text, bool wrapped) const;
  Colour EffectiveBackColor(int row, int col) const;
  Colour EffectiveForeColor(int row, int col) const;
  CellAlign EffectiveAlignment(int row, int col) const;

  // Formats of a block of cells.
  void SetCellBackColor(const CellRange& range, std::optional<Colour> colour);
  void SetCellForeColor(const CellRange& range, std::optional<Colour> colour);
  void SetCellFontName(const CellRange& range, std::u16string name);
  void SetCellFontSize(const CellRange& range, double points);
  void SetCellFontBold(const CellRange& range, bool on);
  void SetCellFontItalic(const CellRange& range, bool on);
  void SetCellFontUnderline(const CellRange& range, bool on);
  void SetCellAlignment(const CellRange& range, CellAlign align);
  void SetCellChecked(const CellRange& range, CheckState state);
  void SetCellComboCue(const CellRange& range, bool on);
  // Pictures stay with their cells when rows are added or removed; Clear and a
  // shape that leaves a cell out remove them. (A sort or a row move leaves them in
  // place: the grids that sort carry no pictures.)
  void SetCellPicture(int row, int col, std::optional<CellPicture> picture);
  const CellPicture* CellPictureAt(int row, int col) const;
  // The same for the current cell, or the selection when the fill style is Repeat.
  FillStyle FillStyleMode() const { return fillStyle_; }
  void SetFillStyle(FillStyle style) { fillStyle_ = style; }
  CellRange FillRange() const;

  // ---- Current cell, selection and scrolling ----
  int Row() const { return row_; }
  int Col() const { return col_; }
  int RowSel() const { return rowSel_; }
  int ColSel() const { return colSel_; }
  // Setting Row or Col makes the selection that one cell; -1 means none.
  void SetRow(int row);
  void SetCol(int col);
  void SetRowSel(int row);
  void SetColSel(int col);
  void Select(int row, int col, int rowSel, int colSel);
  CellRange Selection() const;
  SelectionMode SelectionModeValue() const { return selectionMode_; }
  void SetSelectionMode(SelectionMode mode);

  // The first scrollable row in view. Setting it keeps it within the rows the grid
  // can scroll to, as a scroll bar would.
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int col);
  // The last scrollable row that is in view, wholly or in part (TopRow - 1 when none).
  int BottomRow() const;
  // The row is shown whole in the view (fixed rows: unless hidden).
  bool RowIsVisible(int row) const;
  bool ColIsVisible(int col) const;
  // The largest TopRow that still fills the view.
  int MaxTopRow() const;
  int MaxLeftCol() const;

  // The height (twips) the rows have for themselves: the peer's client height when
  // the grid has a window, else the grid's height less its border.
  int ViewHeight() const;
  int ViewWidth() const;
  void SetViewFromPeer(int widthTwips, int heightTwips);

  // Rows to paint: the non-hidden fixed rows, then the scrollable ones from TopRow
  // down as far as the view reaches (the last one may be cut off).
  std::vector<int> RowsInView() const;
  std::vector<int> ColsInView() const;
  // Non-hidden scrollable rows, and the position of a row among them (scroll bar units).
  int ScrollableRowCount() const;
  int ScrollPositionOfRow(int row) const;
  // The row at a scroll position, -1 past the end.
  int RowAtScrollPosition(int position) const;
  // The next (step 1) or previous (step -1) non-hidden row after row; -1 when none.
  int NextVisibleRow(int row, int step) const;
  int NextVisibleCol(int col, int step) const;

  // Position of the current cell in the grid's client area (twips).
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const;
  int CellHeight() const;

  // ---- Look ----
  // 0 none, 1 flat, 2 fixed single, 3 3D, 4 3D light.
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);
  // The border's width in pixels on one side.
  int BorderPixels() const;
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int bars);
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  bool ExtendLastCol() const { return extendLastCol_; }
  void SetExtendLastCol(bool on);
  bool Editable() const { return editable_; }
  void SetEditable(bool on) { editable_ = on; }
  bool AllowUserResizing() const { return allowUserResizing_; }
  void SetAllowUserResizing(bool on) { allowUserResizing_ = on; }
  bool FocusRect() const { return focusRect_; }
  void SetFocusRect(bool on);
  Colour BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(Colour c);
  Colour BackColorSel() const { return backColorSel_; }
  void SetBackColorSel(Colour c);
  Colour ForeColorSel() const { return foreColorSel_; }
  void SetForeColorSel(Colour c);
  Colour GridLineColor() const { return gridColor_; }
  // 0 default arrow; other numbers are the pointer shapes of the peer (99 the hand).
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);
  // Forces a repaint.
  void Refresh() const;

  // ---- Sorting, searching, sizing ----
  // Sorts the rows from Row to RowSel (all scrollable rows when they are the same row)
  // by the columns Col to ColSel. Codes: 0 nothing, 1/2 generic (numbers as numbers,
  // texts ignoring case), 3/4 numeric, 5/6 text ignoring case, 7/8 text with case,
  // 9 the onCompare handler, 11/12 as 5/6, 13/14 as 7/8; odd ascending, even descending.
  // The sort is stable.
  void Sort(int code);
  // The first row from startRow down (the first scrollable row when -1) whose cell in
  // col equals text (or begins with it when partial), ignoring case unless
  // caseSensitive, passing over hidden rows when excludeHidden, going round to the top
  // when wrap; -1 when none.
  int FindItem(std::u16string_view text, int startRow = -1, int col = 0, bool partial = false,
               bool caseSensitive = false, bool excludeHidden = false, bool wrap = false) const;
  // Sizes the columns col1..col2 to their widest text (plus extra twips); hidden rows
  // are measured only when measureHidden; equal gives them all the widest width.
  void AutoSize(int col1, int col2, bool equal = false, int extraSpace = 0, bool measureHidden = false);
  // Sizes the rows row1..row2 to their tallest text at their columns' widths.
  void AutoSizeRows(int row1, int row2, int extraSpace = 0);

  // ---- Events ----
  Event<> onClick;
  Event<> onDblClick;
  // (row, col, button): a click on a cell, raised before onMouseUp of the same click.
  Event<int, int, int> onCellClick;
  // (row, col): the user ticked or cleared a check box cell.
  Event<int, int> onCellCheck;
  // (row, col, cancel)
  Event<int, int, bool&> onBeforeEdit;
  // (row, col, changed)
  Event<int, int, bool> onAfterEdit;
  Event<> onRowColChange;
  Event<> onSelChange;
  // (button, shift, x, y) with MouseRow and MouseCol set.
  Event<int, int, int, int> onMouseDown;
  Event<int, int, int, int> onMouseMove;
  Event<int, int, int, int> onMouseUp;
  Event<> onMouseLeave;
  // (row, col): the user resized a row (col -1) or a column (row -1).
  Event<int, int> onAfterUserResize;
  // (old top row, new top row)
  Event<int, int> onAfterScroll;
  // (row1, row2, result): the comparison of sort code 9.
  Event<int, int, int&> onCompare;
  // (key code, shift)
  Event<int, int> onKeyDown;

  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // ---- What the user does (the peer calls these; tests may too) ----
  void UserMouseDown(int row, int col, MouseButton button, int shift, int x, int y);
  void UserMouseMove(int row, int col, MouseButton button, int shift, int x, int y);
  void UserMouseUp(int row, int col, MouseButton button, int shift, int x, int y);
  void UserMouseLeave();
  void UserDblClick();
  // Starts editing the cell; false when the grid is not editable or onBeforeEdit cancels.
  bool UserBeginEdit(int row, int col);
  // A cell that shows the drop-down cue opens its list on a click on the cue: its edit
  // begins as UserBeginEdit's. False for a cell without the cue.
  bool UserOpenDropDown(int row, int col);
  // F4 or Alt+Down on the current cell opens its drop-down, as on Windows. True when the
  // key began an edit.
  bool UserDropDownKey(int key, int shift);
  void UserCommitEdit(std::u16string text);
  void UserCancelEdit();
  bool Editing() const { return editRow_ >= 0; }
  int EditRow() const { return editRow_; }
  int EditCol() const { return editCol_; }
  void UserResizeColumn(int col, int twips);
  void UserResizeRow(int row, int twips);
  void UserScroll(int topRow);
  void UserKeyDown(int key, int shift) { onKeyDown(key, shift); }

 private:
  struct Cell {
    std::u16string text;
    std::uint32_t style = 0;
  };
  struct RowInfo {
    int height = -1;
    bool hidden = false;
    bool merge = false;
    std::int64_t data = 0;
  };
  struct ColInfo {
    int width = kDefaultColWidth;
    bool hidden = false;
    bool merge = false;
    bool allowResize = true;
    int sortArrow = 0;
    CellAlign alignment = CellAlign::General;
    std::u16string comboList;
  };

  Cell& At(int row, int col) { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  const Cell& At(int row, int col) const { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  void CheckCell(const char* where, int row, int col) const;
  // Moves the pictures of rows from fromRow on by that many rows.
  void ShiftPictures(int fromRow, int by);
  void CheckRow(const char* where, int row) const;
  void CheckCol(const char* where, int col) const;
  CellRange CheckedRange(const char* where, const CellRange& range) const;
  std::uint32_t Intern(const CellStyle& style);
  template <typename Change>
  void Restyle(const char* where, const CellRange& range, Change change);
  void NotifyCells();
  void NotifyStructure();
  void ResizeTable(int rows, int cols);
  void KeepCursorInRange();
  void ClampScroll();
  int ScrollAreaHeight() const;
  void EnsureIndex() const;
  void MarkIndexDirty() { indexDirty_ = true; }
  bool CellsMerge(int r1, int c1, int r2, int c2) const;

  int rows_ = 0, cols_ = 0;
  int fixedRows_ = 1, fixedCols_ = 1;
  std::vector<Cell> cells_;
  std::vector<RowInfo> rowInfo_;
  std::vector<ColInfo> colInfo_;
  std::map<std::pair<int, int>, CellPicture> pictures_;  // by row and column; few cells have one
  std::vector<CellStyle> styles_{CellStyle{}};

  int row_ = -1, col_ = -1, rowSel_ = -1, colSel_ = -1;
  int topRow_ = 1, leftCol_ = 1;
  int mouseRow_ = -1, mouseCol_ = -1;
  int downRow_ = -1, downCol_ = -1;
  int editRow_ = -1, editCol_ = -1;
  int viewWidth_ = -1, viewHeight_ = -1;

  FillStyle fillStyle_ = FillStyle::Single;
  SelectionMode selectionMode_ = SelectionMode::Free;
  MergeMode mergeMode_ = MergeMode::Never;
  int defaultRowHeight_ = -1;
  int rowHeightMin_ = 0;
  int colWidthMin_ = 0;
  int borderStyle_ = 1;
  int scrollBars_ = 3;
  int mousePointer_ = 0;
  bool redraw_ = true;
  bool pendingPaint_ = false;
  bool wordWrap_ = false;
  bool extendLastCol_ = false;
  bool editable_ = false;
  bool allowUserResizing_ = true;
  bool focusRect_ = true;
  Colour backColorFixed_ = Rgb(240, 240, 240);
  Colour backColorSel_ = Rgb(0, 120, 215);
  Colour foreColorSel_ = Rgb(255, 255, 255);
  Colour gridColor_ = Rgb(192, 192, 192);

  // Counts of non-hidden rows, a Fenwick tree over all rows, rebuilt when rows move.
  mutable std::vector<int> index_;
  mutable FontSpec measuredFont_;
  mutable const TextMeasurer* measuredBy_ = nullptr;
  mutable int measuredHeight_ = -1;
  mutable bool indexDirty_ = true;
};

}  // namespace kovira::ui
