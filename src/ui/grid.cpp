/*
 * Keeps a table of cells with its row and column settings, cursor, selection and scroll position,
 * and reports changes through Notify. Cells lie row after row in one vector, cell (r, c) at r *
 * cols_ + c, so a change of shape has to keep cells_, rowInfo_, colInfo_ and pictures_ in step.
 * Formats are shared: a cell holds an index into styles_. A Fenwick tree counts the visible rows
 * for stepping and scrolling; it is rebuilt at the next use after MarkIndexDirty. The User methods
 * turn input into calls of the ordinary setters and raise the events around them.
 */
#include "ui/grid.h"

#include <algorithm>
#include <numeric>

#include "shared/text_util.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/ui_error.h"

namespace kovira::ui {
namespace {

constexpr int kCellPaddingTwips = Grid::kCellPaddingWidth;  // 2 pixels on each side at 15 twips per pixel
constexpr int kSortArrowTwips = 180;                        // the room a header's sort arrow takes beside its text

int TwipsPerPixelY() { return Platform().screen->TwipsPerPixelY(); }
int TwipsPerPixelX() { return Platform().screen->TwipsPerPixelX(); }

// A whole text that reads as a number (for the generic sort), blanks around it.
bool IsNumberText(std::u16string_view text) {
  // Only blanks are cut off: " 42 " hands "42" to the parser. A text that is empty or all blanks
  // is no number.
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return false;
  return ParseDecimalFraction(text.substr(first, text.find_last_not_of(u' ') - first + 1)).has_value();
}

}  // namespace

CellRange CellRange::Normalized() const {
  // The corners may come in any order: a selection drawn upwards from row 5 to row 2 becomes rows
  // 2 to 5. The loops from row1 to row2 depend on it.
  return CellRange{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

// Negative sizes count as 0. The fixed counts are taken after ResizeTable has set rows_ and cols_,
// so a grid with no rows gets no fixed row and any other gets one.
Grid::Grid(Form& form, std::u16string name, int rows, int cols, int index) : Control(form, std::move(name), index) {
  Move(0, 0, 4800, 2880);
  ResizeTable(std::max(0, rows), std::max(0, cols));
  fixedRows_ = std::min(1, rows_);
  fixedCols_ = std::min(1, cols_);
  topRow_ = fixedRows_;
  leftCol_ = fixedCols_;
  KeepCursorInRange();
}

// ---- checks and notifications ----

void Grid::CheckRow(const char* where, int row) const { CheckRange(where, "row", row, 0, rows_ - 1); }
void Grid::CheckCol(const char* where, int col) const { CheckRange(where, "column", col, 0, cols_ - 1); }
void Grid::CheckCell(const char* where, int row, int col) const {
  CheckRow(where, row);
  CheckCol(where, col);
}

// Once the range is normalized, two corners inside the grid mean that the cells between them are
// inside too, so callers can loop over the result without checking again.
CellRange Grid::CheckedRange(const char* where, const CellRange& range) const {
  const CellRange r = range.Normalized();
  CheckCell(where, r.row1, r.col1);
  CheckCell(where, r.row2, r.col2);
  return r;
}

// With redraw off, the change is only noted; SetRedraw(true) later sends one Change::Redraw in
// place of the notices held back.
void Grid::NotifyCells() {
  if (redraw_) {
    Notify(Change::Cells);
  } else {
    pendingPaint_ = true;
  }
}

// Held back in the same way, so whoever receives Change::Redraw must reckon with new rows, columns
// or sizes as well as new texts.
void Grid::NotifyStructure() {
  if (redraw_) {
    Notify(Change::Structure);
  } else {
    pendingPaint_ = true;
  }
}

// ---- shape ----

void Grid::ResizeTable(int rows, int cols) {
  // With the same number of columns no cell changes its index, so the vector can simply grow or
  // shrink at its end.
  if (cols == cols_) {
    cells_.resize(static_cast<std::size_t>(rows) * cols);
  } else {
    // Another column count shifts the rows after the first: cell (1, 0) goes from index 3 to 4
    // when 3 columns become 4. The cells are moved while cols_ still has the old value, which is
    // needed to find them.
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * cols);
    const int keepRows = std::min(rows, rows_);
    const int keepCols = std::min(cols, cols_);
    for (int r = 0; r < keepRows; ++r) {
      for (int c = 0; c < keepCols; ++c) cells[static_cast<std::size_t>(r) * cols + c] = std::move(At(r, c));
    }
    cells_ = std::move(cells);
  }
  // Pictures are kept apart from the cells. Those outside the new shape must go, or they would
  // turn up again when the grid grows back.
  std::erase_if(pictures_, [&](const auto& entry) { return entry.first.first >= rows || entry.first.second >= cols; });
  rows_ = rows;
  cols_ = cols;
  rowInfo_.resize(rows);
  colInfo_.resize(cols);
  MarkIndexDirty();
}

// Brings cursor, selection, edit cell and scroll position back into the grid. Call it after rows_,
// cols_ and the fixed counts have their final values; -1 stands for no row or column.
void Grid::KeepCursorInRange() {
  const int oldRow = row_, oldCol = col_;
  // With 5 rows left, a cursor on row 8 goes to row 4, while -1 stays -1.
  auto clampRow = [&](int r) { return rows_ == 0 ? -1 : std::min(r, rows_ - 1); };
  auto clampCol = [&](int c) { return cols_ == 0 ? -1 : std::min(c, cols_ - 1); };
  row_ = clampRow(row_);
  rowSel_ = clampRow(rowSel_);
  col_ = clampCol(col_);
  colSel_ = clampCol(colSel_);
  // A grid that has rows below the fixed ones gets a cursor on the first of them. That also ends a
  // state without a cursor set by SetRow(-1), at the next change of shape.
  if (row_ < 0 && fixedRows_ < rows_) row_ = rowSel_ = fixedRows_;
  if (col_ < 0 && fixedCols_ < cols_) col_ = colSel_ = fixedCols_;
  if (rowSel_ < 0) rowSel_ = row_;
  if (colSel_ < 0) colSel_ = col_;
  // An edit whose cell has gone is dropped without onAfterEdit.
  if (editRow_ >= rows_ || editCol_ >= cols_) editRow_ = editCol_ = -1;
  ClampScroll();
  // Raised only when the cursor itself has moved. The handler already sees the new shape, though
  // it runs before the caller's structure notice.
  if (row_ != oldRow || col_ != oldCol) onRowColChange();
}

void Grid::SetRows(int rows) {
  CheckRange("Grid.Rows", "rows", rows, 0, 0x7FFFFFF);
  if (rows == rows_) return;
  ResizeTable(rows, cols_);
  // The fixed count must not exceed the rows before the scroll position is clamped, since
  // ScrollAreaHeight reads rowInfo_ for each fixed row.
  fixedRows_ = std::min(fixedRows_, rows_);
  KeepCursorInRange();
  NotifyStructure();
}

void Grid::SetCols(int cols) {
  CheckRange("Grid.Cols", "columns", cols, 0, 0xFFFF);
  if (cols == cols_) return;
  ResizeTable(rows_, cols);
  fixedCols_ = std::min(fixedCols_, cols_);
  KeepCursorInRange();
  NotifyStructure();
}

void Grid::SetFixedRows(int n) {
  CheckRange("Grid.FixedRows", "rows", n, 0, rows_);
  fixedRows_ = n;
  // A cursor in a row that has just become fixed goes to the first row below: with 3 fixed rows,
  // from row 1 to row 3. If no such row exists it stays.
  if (row_ >= 0 && row_ < n && n < rows_) row_ = rowSel_ = n;
  KeepCursorInRange();
  NotifyStructure();
}

void Grid::SetFixedCols(int n) {
  CheckRange("Grid.FixedCols", "columns", n, 0, cols_);
  fixedCols_ = n;
  if (col_ >= 0 && col_ < n && n < cols_) col_ = colSel_ = n;
  KeepCursorInRange();
  NotifyStructure();
}

void Grid::AddItem(std::u16string_view tabbedTexts, int row) {
  // A negative row appends. Position rows_ is allowed too and means the same.
  const int at = row < 0 ? rows_ : row;
  CheckRange("Grid.AddItem", "row", at, 0, rows_);
  std::vector<Cell> fresh(cols_);
  std::size_t start = 0;
  // "a\tb\tc" in a grid of 2 columns fills both and drops c; a lone "a" leaves the second cell
  // empty.
  for (int c = 0; c < cols_ && start <= tabbedTexts.size(); ++c) {
    const std::size_t tab = tabbedTexts.find(u'\t', start);
    const std::size_t end = tab == std::u16string_view::npos ? tabbedTexts.size() : tab;
    fresh[c].text = std::u16string(tabbedTexts.substr(start, end - start));
    if (tab == std::u16string_view::npos) break;
    start = tab + 1;
  }
  // The new row was built completely beforehand, so tabbedTexts may even be a view of a text in
  // this grid. Texts, row settings and pictures must all open the gap at the same row.
  cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at) * cols_, std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
  rowInfo_.insert(rowInfo_.begin() + at, RowInfo{});
  ShiftPictures(at, +1);
  ++rows_;
  MarkIndexDirty();
  KeepCursorInRange();
  NotifyStructure();
}

void Grid::RemoveItem(int row) {
  CheckRow("Grid.RemoveItem", row);
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(row) * cols_,
               cells_.begin() + static_cast<std::ptrdiff_t>(row + 1) * cols_);
  rowInfo_.erase(rowInfo_.begin() + row);
  // The row's own pictures must go before the shift, which moves the next row onto this one:
  // emplace would keep an old entry and lose the new. A picture at (3, 1) is at (2, 1) after row 2
  // is removed.
  std::erase_if(pictures_, [&](const auto& entry) { return entry.first.first == row; });
  ShiftPictures(row + 1, -1);
  --rows_;
  // Removing a fixed row lets the next row become fixed in its place; the count falls only when
  // too few rows are left.
  fixedRows_ = std::min(fixedRows_, rows_);
  MarkIndexDirty();
  KeepCursorInRange();
  NotifyStructure();
}

// Text and format both live in Cell, so both are reset. The shape, row and column settings, cursor
// and scroll position stay.
void Grid::Clear() {
  for (auto& cell : cells_) cell = Cell{};
  pictures_.clear();
  NotifyCells();
}

// The keys of a map cannot be changed in place, so the map is built anew. Rows before fromRow keep
// their pictures where they are.
void Grid::ShiftPictures(int fromRow, int by) {
  std::map<std::pair<int, int>, CellPicture> shifted;
  for (auto& [at, picture] : pictures_) {
    shifted.emplace(std::pair{at.first >= fromRow ? at.first + by : at.first, at.second}, std::move(picture));
  }
  pictures_ = std::move(shifted);
}

// No value removes the picture. Setting the picture that is already there, or removing one that is
// not, sends no notice and so causes no repaint.
void Grid::SetCellPicture(int row, int col, std::optional<CellPicture> picture) {
  CheckCell("Grid.CellPicture", row, col);
  const std::pair key{row, col};
  const auto it = pictures_.find(key);
  if (!picture) {
    if (it == pictures_.end()) return;
    pictures_.erase(it);
  } else if (it == pictures_.end()) {
    pictures_.emplace(key, std::move(*picture));
  } else if (it->second == *picture) {
    return;
  } else {
    it->second = std::move(*picture);
  }
  NotifyCells();
}

const CellPicture* Grid::CellPictureAt(int row, int col) const {
  const auto it = pictures_.find({row, col});
  return it == pictures_.end() ? nullptr : &it->second;
}

// ---- texts ----

const std::u16string& Grid::TextMatrix(int row, int col) const {
  CheckCell("Grid.TextMatrix", row, col);
  return At(row, col).text;
}

void Grid::SetTextMatrix(int row, int col, std::u16string text) {
  CheckCell("Grid.TextMatrix", row, col);
  At(row, col).text = std::move(text);
  NotifyCells();
}

const std::u16string& Grid::Text() const {
  // The method returns a reference, so it needs a text that outlives the call when there is no
  // current cell.
  static const std::u16string kEmpty;
  if (row_ < 0 || col_ < 0) return kEmpty;
  return At(row_, col_).text;
}

void Grid::SetText(const std::u16string& text) {
  if (row_ < 0 || col_ < 0) throw UiError("Grid.Text: there is no current cell");
  // One cell or the whole selection, depending on the fill style.
  const CellRange r = FillRange();
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int col = r.col1; col <= r.col2; ++col) At(row, col).text = text;
  }
  NotifyCells();
}

// Rows are joined by \r and cells by \t, with none at the end: a 2 by 2 block gives a\tb\rc\td. It
// takes the plain selection, not the one that Selection() widens by mode, and includes hidden rows
// and columns.
std::u16string Grid::Clip() const {
  if (row_ < 0 || col_ < 0) return {};
  const CellRange r = CellRange{row_, col_, rowSel_, colSel_}.Normalized();
  std::u16string out;
  for (int row = r.row1; row <= r.row2; ++row) {
    if (row > r.row1) out += u'\r';
    for (int col = r.col1; col <= r.col2; ++col) {
      if (col > r.col1) out += u'\t';
      out += At(row, col).text;
    }
  }
  return out;
}

// Reads the form that Clip() writes and also accepts \r\n between rows. Texts outside the range
// are dropped, and cells for which the clip has no text keep theirs.
void Grid::SetClip(std::u16string_view clip) {
  if (row_ < 0 || col_ < 0) throw UiError("Grid.Clip: there is no current cell");
  CellRange r = CellRange{row_, col_, rowSel_, colSel_}.Normalized();
  if (r.row1 == r.row2 && r.col1 == r.col2) {
    // One cell selected: the block goes as far as the grid reaches.
    r.row2 = rows_ - 1;
    r.col2 = cols_ - 1;
  }
  int row = r.row1;
  std::size_t start = 0;
  // With <=, an empty clip still counts as one empty line, and so does the nothing after a closing
  // \r. Such a line empties the first cell of its row.
  while (row <= r.row2 && start <= clip.size()) {
    std::size_t end = clip.find(u'\r', start);
    const bool last = end == std::u16string_view::npos;
    if (last) end = clip.size();
    std::u16string_view line = clip.substr(start, end - start);
    int col = r.col1;
    std::size_t cellStart = 0;
    while (col <= r.col2) {
      const std::size_t tab = line.find(u'\t', cellStart);
      const std::size_t cellEnd = tab == std::u16string_view::npos ? line.size() : tab;
      At(row, col).text = std::u16string(line.substr(cellStart, cellEnd - cellStart));
      ++col;
      if (tab == std::u16string_view::npos) break;
      cellStart = tab + 1;
    }
    ++row;
    if (last) break;
    start = end + 1;
    // Without this the \n of a \r\n would become part of the next row's first text.
    if (start < clip.size() && clip[start] == u'\n') ++start;
  }
  NotifyCells();
}

// ---- rows and columns ----

bool Grid::RowHidden(int row) const {
  CheckRow("Grid.RowHidden", row);
  return rowInfo_[row].hidden;
}

void Grid::SetRowHidden(int row, bool hidden) {
  CheckRow("Grid.RowHidden", row);
  // This return also protects the index: applying the same change twice would make its counts
  // wrong.
  if (rowInfo_[row].hidden == hidden) return;
  rowInfo_[row].hidden = hidden;
  // A dirty index is rebuilt whole at its next use, so only a valid one is adjusted. With 8 rows,
  // hiding row 4 starts at node 5 and lowers nodes 5, 6 and 8.
  if (!indexDirty_) {
    // Fenwick update: one row more or less is visible.
    const int delta = hidden ? -1 : 1;
    for (int i = row + 1; i <= rows_; i += i & -i) index_[i] += delta;
  }
  // Must follow the index update, because it looks up visible rows there. Hiding the top row makes
  // it choose another.
  ClampScroll();
  NotifyStructure();
}

bool Grid::ColHidden(int col) const {
  CheckCol("Grid.ColHidden", col);
  return colInfo_[col].hidden;
}

void Grid::SetColHidden(int col, bool hidden) {
  CheckCol("Grid.ColHidden", col);
  if (colInfo_[col].hidden == hidden) return;
  colInfo_[col].hidden = hidden;
  NotifyStructure();
}

int Grid::ColWidth(int col) const {
  CheckCol("Grid.ColWidth", col);
  return colInfo_[col].width;
}

void Grid::SetColWidth(int col, int twips) {
  CheckCol("Grid.ColWidth", col);
  if (twips < 0) twips = kDefaultColWidth;  // -1: back to the default width
  if (colInfo_[col].width == twips) return;
  colInfo_[col].width = twips;
  NotifyStructure();
}

int Grid::DefaultRowHeight() const {
  // A height set by SetDefaultRowHeight wins, even 0; a negative value means that the height is
  // measured from the font.
  if (defaultRowHeight_ >= 0) return defaultRowHeight_;
  // Measured once per font and measurer: every row of a page asks for it.
  const TextMeasurer* measurer = Platform().measurer;
  // The measured height holds for one font and one measurer. If either differs, it is measured
  // again.
  if (measuredHeight_ < 0 || measuredFont_ != Font() || measuredBy_ != measurer) {
    measuredFont_ = Font();
    measuredBy_ = measurer;
    measuredHeight_ = measurer->Measure(u"Ag", Font(), 0).height + kCellPaddingTwips;
  }
  return measuredHeight_;
}

void Grid::SetDefaultRowHeight(int twips) {
  defaultRowHeight_ = twips < 0 ? -1 : twips;
  NotifyStructure();
}

int Grid::RowHeight(int row) const {
  CheckRow("Grid.RowHeight", row);
  const int h = rowInfo_[row].height;
  // Here too 0 is a real height and only a negative one stands for the default. The minimum is
  // applied on reading, so a new minimum works without touching the stored heights.
  return std::max(h >= 0 ? h : DefaultRowHeight(), rowHeightMin_);
}

void Grid::SetRowHeight(int row, int twips) {
  CheckRow("Grid.RowHeight", row);
  rowInfo_[row].height = twips < 0 ? -1 : twips;
  // Other heights change how many rows fit on the last page, and with it the furthest top row.
  ClampScroll();
  NotifyStructure();
}

void Grid::SetRowHeightMin(int twips) {
  rowHeightMin_ = std::max(0, twips);
  NotifyStructure();
}

// Only stored: AutoSize and UserResizeColumn apply it, while SetColWidth and the present widths do
// not.
void Grid::SetColWidthMin(int twips) { colWidthMin_ = std::max(0, twips); }

CellAlign Grid::ColAlignment(int col) const {
  CheckCol("Grid.ColAlignment", col);
  return colInfo_[col].alignment;
}

void Grid::SetColAlignment(int col, CellAlign align) {
  CheckCol("Grid.ColAlignment", col);
  colInfo_[col].alignment = align;
  NotifyCells();
}

const std::u16string& Grid::ColComboList(int col) const {
  CheckCol("Grid.ColComboList", col);
  return colInfo_[col].comboList;
}

void Grid::SetColComboList(int col, std::u16string list) {
  CheckCol("Grid.ColComboList", col);
  colInfo_[col].comboList = std::move(list);
}

int Grid::ColSortArrow(int col) const {
  CheckCol("Grid.ColSortArrow", col);
  return colInfo_[col].sortArrow;
}

void Grid::SetColSortArrow(int col, int arrow) {
  CheckCol("Grid.ColSortArrow", col);
  CheckRange("Grid.ColSortArrow", "arrow", arrow, 0, 2);
  colInfo_[col].sortArrow = arrow;
  NotifyCells();
}

bool Grid::ColAllowResize(int col) const {
  CheckCol("Grid.ColAllowResize", col);
  return colInfo_[col].allowResize;
}

void Grid::SetColAllowResize(int col, bool allow) {
  CheckCol("Grid.ColAllowResize", col);
  colInfo_[col].allowResize = allow;
}

std::int64_t Grid::RowData(int row) const {
  CheckRow("Grid.RowData", row);
  return rowInfo_[row].data;
}

void Grid::SetRowData(int row, std::int64_t data) {
  CheckRow("Grid.RowData", row);
  rowInfo_[row].data = data;
}

void Grid::SetRowPosition(int row, int position) {
  CheckRow("Grid.RowPosition", row);
  CheckRange("Grid.RowPosition", "position", position, 0, rows_ - 1);
  if (row == position) return;
  const auto rowStart = [&](int r) { return cells_.begin() + static_cast<std::ptrdiff_t>(r) * cols_; };
  if (row < position) {
    // The rotation takes one row out and closes the gap: moving row 1 to position 3 turns A B C D
    // into A C D B. rowInfo_ turns the same way, so height, hidden flag and data stay with their
    // texts.
    std::rotate(rowStart(row), rowStart(row + 1), rowStart(position + 1));
    std::rotate(rowInfo_.begin() + row, rowInfo_.begin() + row + 1, rowInfo_.begin() + position + 1);
  } else {
    std::rotate(rowStart(position), rowStart(row), rowStart(row + 1));
    std::rotate(rowInfo_.begin() + position, rowInfo_.begin() + row, rowInfo_.begin() + row + 1);
  }
  // The hidden flags now belong to other row numbers, so the counts must be built again.
  MarkIndexDirty();
  NotifyStructure();
}

void Grid::SetColPosition(int col, int position) {
  CheckCol("Grid.ColPosition", col);
  CheckRange("Grid.ColPosition", "position", position, 0, cols_ - 1);
  if (col == position) return;
  // A column is not contiguous in cells_, so each row is rotated by itself. The visible-row index
  // knows nothing of columns and stays valid.
  for (int r = 0; r < rows_; ++r) {
    auto first = cells_.begin() + static_cast<std::ptrdiff_t>(r) * cols_;
    if (col < position) {
      std::rotate(first + col, first + col + 1, first + position + 1);
    } else {
      std::rotate(first + position, first + col, first + col + 1);
    }
  }
  if (col < position) {
    std::rotate(colInfo_.begin() + col, colInfo_.begin() + col + 1, colInfo_.begin() + position + 1);
  } else {
    std::rotate(colInfo_.begin() + position, colInfo_.begin() + col, colInfo_.begin() + col + 1);
  }
  NotifyStructure();
}

// ---- merging ----

void Grid::SetMergeCells(MergeMode mode) {
  mergeMode_ = mode;
  NotifyCells();
}

bool Grid::MergeRow(int row) const {
  CheckRow("Grid.MergeRow", row);
  return rowInfo_[row].merge;
}

void Grid::SetMergeRow(int row, bool merge) {
  CheckRow("Grid.MergeRow", row);
  rowInfo_[row].merge = merge;
  NotifyCells();
}

bool Grid::MergeCol(int col) const {
  CheckCol("Grid.MergeCol", col);
  return colInfo_[col].merge;
}

void Grid::SetMergeCol(int col, bool merge) {
  CheckCol("Grid.MergeCol", col);
  colInfo_[col].merge = merge;
  NotifyCells();
}

// Empty cells do not merge, or blank areas would flow together. The comparison is exact, so case
// and blanks matter.
bool Grid::CellsMerge(int r1, int c1, int r2, int c2) const {
  const auto& a = At(r1, c1).text;
  return !a.empty() && a == At(r2, c2).text;
}

// Finds the run of equal texts around a cell, either along its row or along its column, not as a
// block of both. rowFrom and rowTo bound the vertical search, which keeps it short in a long grid.
CellRange Grid::MergedRange(int row, int col, int rowFrom, int rowTo) const {
  CheckCell("Grid.MergedRange", row, col);
  CellRange range{row, col, row, col};
  if (mergeMode_ == MergeMode::Never) return range;
  const bool fixedCol = col < fixedCols_;
  const bool fixedRow = row < fixedRows_;
  if (rowInfo_[row].merge) {
    // The run ends at the border between fixed and other columns. Hidden columns are passed over
    // and may lie inside the range. With A A B and no fixed columns, column 1 gives columns 0 to
    // 1.
    for (int c = col - 1; c >= 0 && (c < fixedCols_) == fixedCol; --c) {
      if (colInfo_[c].hidden) continue;
      if (!CellsMerge(row, col, row, c)) break;
      range.col1 = c;
    }
    for (int c = col + 1; c < cols_ && (c < fixedCols_) == fixedCol; ++c) {
      if (colInfo_[c].hidden) continue;
      if (!CellsMerge(row, col, row, c)) break;
      range.col2 = c;
    }
    // A run along the row wins; the column is tried only when no neighbour in the row matched.
    if (range.col1 != range.col2) return range;
  }
  if (colInfo_[col].merge) {
    // Cut to the grid, so the caller may pass limits beyond either end.
    const int from = std::max(0, rowFrom);
    const int to = std::min(rows_ - 1, rowTo);
    for (int r = row - 1; r >= from && (r < fixedRows_) == fixedRow; --r) {
      if (rowInfo_[r].hidden) continue;
      if (!CellsMerge(row, col, r, col)) break;
      range.row1 = r;
    }
    for (int r = row + 1; r <= to && (r < fixedRows_) == fixedRow; ++r) {
      if (rowInfo_[r].hidden) continue;
      if (!CellsMerge(row, col, r, col)) break;
      range.row2 = r;
    }
  }
  return range;
}

// ---- cell formats ----

const CellStyle& Grid::StyleAt(int row, int col) const {
  CheckCell("Grid.Cell", row, col);
  return styles_[At(row, col).style];
}

// Returns the index of an equal format if there is one, so a thousand cells given the same look
// share one entry. Cells store these indexes, so entries must not be removed or reordered.
std::uint32_t Grid::Intern(const CellStyle& style) {
  for (std::uint32_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i] == style) return i;
  }
  styles_.push_back(style);
  return static_cast<std::uint32_t>(styles_.size() - 1);
}

// Runs a change over the formats of a range. The cost of interning arises once for each different
// format found there, not once for each cell.
template <typename ChangeFn>
void Grid::Restyle(const char* where, const CellRange& range, ChangeFn change) {
  const CellRange r = CheckedRange(where, range);
  // Cells that share a format share the new one: remember each translation once.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int col = r.col1; col <= r.col2; ++col) {
      Cell& cell = At(row, col);
      auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == cell.style; });
      if (it != seen.end()) {
        cell.style = it->second;
        continue;
      }
      // Changed as a copy, because cells outside the range may use the same entry. Intern then
      // finds or adds the result.
      CellStyle style = styles_[cell.style];
      change(style);
      const std::uint32_t id = Intern(style);
      // Must come before the cell gets its new index: the old one is the key by which later cells
      // find this translation.
      seen.emplace_back(cell.style, id);
      cell.style = id;
    }
  }
  NotifyCells();
}

void Grid::SetCellBackColor(const CellRange& range, std::optional<Colour> colour) {
  Restyle("Grid.CellBackColor", range, [&](CellStyle& s) { s.backColor = colour; });
}
void Grid::SetCellForeColor(const CellRange& range, std::optional<Colour> colour) {
  Restyle("Grid.CellForeColor", range, [&](CellStyle& s) { s.foreColor = colour; });
}
void Grid::SetCellFontName(const CellRange& range, std::u16string name) {
  Restyle("Grid.CellFontName", range, [&](CellStyle& s) { s.fontName = name; });
}
void Grid::SetCellFontSize(const CellRange& range, double points) {
  // Checked before Restyle, so a refused size leaves the cells as they were.
  if (!(points > 0 && points < 2000))
    throw UiError::BadValue("Grid.CellFontSize", "size", static_cast<long long>(points));
  Restyle("Grid.CellFontSize", range, [&](CellStyle& s) { s.fontSize = points; });
}
void Grid::SetCellFontBold(const CellRange& range, bool on) {
  Restyle("Grid.CellFontBold", range, [&](CellStyle& s) { s.bold = on; });
}
void Grid::SetCellFontItalic(const CellRange& range, bool on) {
  Restyle("Grid.CellFontItalic", range, [&](CellStyle& s) { s.italic = on; });
}
void Grid::SetCellFontUnderline(const CellRange& range, bool on) {
  Restyle("Grid.CellFontUnderline", range, [&](CellStyle& s) { s.underline = on; });
}
void Grid::SetCellAlignment(const CellRange& range, CellAlign align) {
  Restyle("Grid.CellAlignment", range, [&](CellStyle& s) { s.alignment = align; });
}
void Grid::SetCellChecked(const CellRange& range, CheckState state) {
  Restyle("Grid.CellChecked", range, [&](CellStyle& s) { s.check = state; });
}
void Grid::SetCellComboCue(const CellRange& range, bool on) {
  Restyle("Grid.CellComboCue", range, [&](CellStyle& s) { s.comboCue = on; });
}

CellRange Grid::FillRange() const {
  if (row_ < 0 || col_ < 0) throw UiError("Grid.Cell: there is no current cell");
  // Repeat spreads a change over the selection; otherwise only the cursor cell is meant, however
  // much is selected.
  if (fillStyle_ == FillStyle::Repeat) return CellRange{row_, col_, rowSel_, colSel_}.Normalized();
  return CellRange{row_, col_, row_, col_};
}

FontSpec Grid::CellFont(int row, int col) const {
  const CellStyle& s = StyleAt(row, col);
  // Starts from the grid's font and replaces only what the format sets. A cell that is merely bold
  // therefore follows a later change of the grid's font name or size.
  FontSpec f = Font();
  if (s.fontName) f.name = *s.fontName;
  if (s.fontSize) f.size = *s.fontSize;
  if (s.bold) f.bold = *s.bold;
  if (s.italic) f.italic = *s.italic;
  if (s.underline) f.underline = *s.underline;
  return f;
}

Colour Grid::EffectiveBackColor(int row, int col) const {
  const CellStyle& s = StyleAt(row, col);
  // The cell's own colour comes first, then the colour of the fixed area, then the grid's colour,
  // and white if that is not set.
  if (s.backColor) return *s.backColor;
  if (row < fixedRows_ || col < fixedCols_) return backColorFixed_;
  return BackColor().value_or(Rgb(255, 255, 255));
}

Colour Grid::EffectiveForeColor(int row, int col) const {
  const CellStyle& s = StyleAt(row, col);
  return s.foreColor ? *s.foreColor : ForeColor().value_or(Rgb(0, 0, 0));
}

CellAlign Grid::EffectiveAlignment(int row, int col) const {
  const CellStyle& s = StyleAt(row, col);
  // A cell explicitly set to General does not fall back to its column: its text decides, with
  // numbers to the right and other texts to the left.
  const CellAlign a = s.alignment ? *s.alignment : colInfo_[col].alignment;
  if (a != CellAlign::General) return a;
  return IsNumberText(At(row, col).text) ? CellAlign::RightCenter : CellAlign::LeftCenter;
}

// ---- current cell and selection ----

void Grid::SetRow(int row) {
  CheckRange("Grid.Row", "row", row, -1, rows_ - 1);
  const bool moved = row != row_;
  // Worked out before the old values are overwritten. Setting the row also collapses the selection
  // to one cell, so the selection can change although the row does not.
  const bool selChanged = moved || rowSel_ != row || colSel_ != col_;
  row_ = rowSel_ = row;
  colSel_ = col_;
  // Sent even while redraw is off, unlike the cell and structure notices. The events follow when
  // cursor and selection are both in place.
  Notify(Change::Selection);
  if (moved) onRowColChange();
  if (selChanged) onSelChange();
}

void Grid::SetCol(int col) {
  CheckRange("Grid.Col", "column", col, -1, cols_ - 1);
  const bool moved = col != col_;
  const bool selChanged = moved || colSel_ != col || rowSel_ != row_;
  col_ = colSel_ = col;
  rowSel_ = row_;
  Notify(Change::Selection);
  if (moved) onRowColChange();
  if (selChanged) onSelChange();
}

// Moves only the far end of the selection. The cursor stays, so onRowColChange is not raised.
void Grid::SetRowSel(int row) {
  CheckRange("Grid.RowSel", "row", row, -1, rows_ - 1);
  if (row == rowSel_) return;
  rowSel_ = row;
  Notify(Change::Selection);
  onSelChange();
}

void Grid::SetColSel(int col) {
  CheckRange("Grid.ColSel", "column", col, -1, cols_ - 1);
  if (col == colSel_) return;
  colSel_ = col;
  Notify(Change::Selection);
  onSelChange();
}

// The four values are checked before the first is stored, so a bad one leaves the selection
// unchanged. Unlike SetRow, this raises onSelChange even if nothing has moved.
void Grid::Select(int row, int col, int rowSel, int colSel) {
  CheckRange("Grid.Select", "row", row, -1, rows_ - 1);
  CheckRange("Grid.Select", "column", col, -1, cols_ - 1);
  CheckRange("Grid.Select", "row", rowSel, -1, rows_ - 1);
  CheckRange("Grid.Select", "column", colSel, -1, cols_ - 1);
  const bool moved = row != row_ || col != col_;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  Notify(Change::Selection);
  if (moved) onRowColChange();
  onSelChange();
}

CellRange Grid::Selection() const {
  CellRange r = CellRange{row_, col_, rowSel_, colSel_}.Normalized();
  // Only the returned range is widened; the stored cells stay as set. By row, with 1 fixed column
  // out of 6, a cursor at (2, 3) gives columns 1 to 5 of row 2.
  if (selectionMode_ == SelectionMode::ByRow || selectionMode_ == SelectionMode::ListBox) {
    r.col1 = fixedCols_;
    r.col2 = cols_ - 1;
  } else if (selectionMode_ == SelectionMode::ByColumn) {
    r.row1 = fixedRows_;
    r.row2 = rows_ - 1;
  }
  return r;
}

void Grid::SetSelectionMode(SelectionMode mode) {
  selectionMode_ = mode;
  Notify(Change::Selection);
}

// ---- visible-row index ----

void Grid::EnsureIndex() const {
  if (!indexDirty_) return;
  // Node r + 1 stands for row r, and node 0 is unused. Passing each finished sum on to its parent
  // builds the tree in one pass. Four rows with row 1 hidden give nodes 1 to 4 the values 1, 1, 1,
  // 3.
  index_.assign(static_cast<std::size_t>(rows_) + 1, 0);
  for (int r = 0; r < rows_; ++r) {
    index_[r + 1] += rowInfo_[r].hidden ? 0 : 1;
    const int parent = (r + 1) + ((r + 1) & -(r + 1));
    if (parent <= rows_) index_[parent] += index_[r + 1];
  }
  indexDirty_ = false;
}

namespace {

// Non-hidden rows among the first n rows.
int CountBefore(const std::vector<int>& tree, int n) {
  // Each turn drops the lowest set bit of i: for n = 3 it adds tree[3] and tree[2]. The tree must
  // be up to date, so callers run EnsureIndex first.
  int sum = 0;
  for (int i = n; i > 0; i -= i & -i) sum += tree[i];
  return sum;
}

// The row that is the k-th (from 0) non-hidden row; -1 when there are not that many.
int RowOfOrder(const std::vector<int>& tree, int rows, int k) {
  if (k < 0) return -1;
  int pos = 0;
  // Goes down the tree in halving steps and passes a node only if its count is too small to
  // contain the wanted row. With nodes 1, 1, 1, 3 and k = 1, remaining is 2: step 4 is refused,
  // step 2 is taken and leaves 1, step 1 is refused, and the answer is row 2.
  int remaining = k + 1;
  int step = 1;
  while (step * 2 <= rows) step *= 2;
  for (; step > 0; step /= 2) {
    if (pos + step <= rows && tree[pos + step] < remaining) {
      pos += step;
      remaining -= tree[pos];
    }
  }
  // When k is too large, the steps pass all rows and pos ends at rows.
  return pos < rows ? pos : -1;
}

}  // namespace

// Only the sign of step matters. The given row may be hidden, and -1 or rows_ may be passed to
// find the first or last visible row. The result is -1 when that direction has none.
int Grid::NextVisibleRow(int row, int step) const {
  EnsureIndex();
  if (step >= 0) {
    // Counts the visible rows up to and including this one. As orders start from 0, that count is
    // the order of the next visible row.
    const int before = CountBefore(index_, std::clamp(row + 1, 0, rows_));
    return RowOfOrder(index_, rows_, before);
  }
  const int before = CountBefore(index_, std::clamp(row, 0, rows_));
  return before == 0 ? -1 : RowOfOrder(index_, rows_, before - 1);
}

int Grid::NextVisibleCol(int col, int step) const {
  // Walks column by column, starting beside col, so -1 and cols_ work as starting points here as
  // well.
  for (int c = col + (step >= 0 ? 1 : -1); c >= 0 && c < cols_; c += step >= 0 ? 1 : -1) {
    if (!colInfo_[c].hidden) return c;
  }
  return -1;
}

int Grid::ScrollableRowCount() const {
  EnsureIndex();
  return CountBefore(index_, rows_) - CountBefore(index_, fixedRows_);
}

int Grid::ScrollPositionOfRow(int row) const {
  CheckRow("Grid.ScrollPosition", row);
  EnsureIndex();
  // Counts the visible rows between the fixed ones and this row. With 1 fixed row and row 2
  // hidden, row 4 is at position 2; the fixed rows give 0.
  return std::max(0, CountBefore(index_, row) - CountBefore(index_, fixedRows_));
}

int Grid::RowAtScrollPosition(int position) const {
  if (position < 0) return -1;
  EnsureIndex();
  // The way back: the fixed rows are added again, so in the same example position 2 is order 3
  // among rows 0, 1, 3, 4, which is row 4. Too large a position gives -1.
  return RowOfOrder(index_, rows_, CountBefore(index_, fixedRows_) + position);
}

// ---- view ----

void Grid::SetViewFromPeer(int widthTwips, int heightTwips) {
  // From now on these sizes replace the ones that ViewWidth and ViewHeight work out themselves; a
  // negative one brings the calculation back.
  viewWidth_ = widthTwips;
  viewHeight_ = heightTwips;
  ClampScroll();
}

int Grid::ViewHeight() const {
  if (viewHeight_ >= 0) return viewHeight_;
  // The outer height less both borders: at 15 twips per pixel a border of 2 pixels takes 60, so
  // 2880 leaves 2820.
  return std::max(0, Height() - 2 * BorderPixels() * TwipsPerPixelY());
}

int Grid::ViewWidth() const {
  if (viewWidth_ >= 0) return viewWidth_;
  return std::max(0, Width() - 2 * BorderPixels() * TwipsPerPixelX());
}

int Grid::ScrollAreaHeight() const {
  int fixedHeight = 0;
  for (int r = 0; r < fixedRows_; ++r) {
    if (!rowInfo_[r].hidden) fixedHeight += RowHeight(r);
  }
  // Negative when the fixed rows alone are taller than the view. MaxTopRow then settles on the
  // last visible row.
  return ViewHeight() - fixedHeight;
}

// The furthest top row that still fills the page, found by adding heights from the last row
// upwards. With rows of 300, an area of 1000 and last row 9, rows 9, 8 and 7 fit and row 6 does
// not, so the answer is 7.
int Grid::MaxTopRow() const {
  int last = NextVisibleRow(rows_, -1);
  if (last < fixedRows_) return fixedRows_;
  const int area = ScrollAreaHeight();
  // Set before the loop, so that a last row taller than the whole area can still be scrolled to.
  int best = last;
  int used = 0;
  for (int r = last; r >= fixedRows_; r = NextVisibleRow(r, -1)) {
    used += RowHeight(r);
    if (used > area) break;
    best = r;
  }
  return best;
}

// Puts the scroll position right after a change of shape, sizes or hidden rows. It sends a scroll
// notice if the top row has moved, but leaves onAfterScroll to SetTopRow.
void Grid::ClampScroll() {
  const int oldTop = topRow_;
  // std::clamp needs a lower bound no greater than the upper one. If all rows are fixed, the top
  // row becomes rows_, which is why the next line tests it before reading rowInfo_.
  int top = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
  if (top < rows_ && rowInfo_[top].hidden) {
    // A hidden top row gives way to the next visible one, or to the one before if none follows.
    const int next = NextVisibleRow(top, 1);
    top = next >= 0 ? next : NextVisibleRow(top, -1);
  }
  if (top < fixedRows_) top = fixedRows_;
  topRow_ = std::min(top, MaxTopRow());
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  if (topRow_ != oldTop) Notify(Change::Scroll);
}

void Grid::SetTopRow(int row) {
  const int oldTop = topRow_;
  // Takes any number, since ClampScroll brings it into range and off hidden rows. The event
  // carries the row that comes out, not the one asked for.
  topRow_ = row;
  ClampScroll();
  if (topRow_ != oldTop) {
    Notify(Change::Scroll);
    onAfterScroll(oldTop, topRow_);
  }
}

// The same search as MaxTopRow, made with widths from the last column leftwards.
int Grid::MaxLeftCol() const {
  int fixedWidth = 0;
  for (int c = 0; c < fixedCols_ && c < cols_; ++c) {
    if (!colInfo_[c].hidden) fixedWidth += colInfo_[c].width;
  }
  const int area = ViewWidth() - fixedWidth;
  int best = cols_ - 1;
  int used = 0;
  for (int c = cols_ - 1; c >= fixedCols_; --c) {
    if (colInfo_[c].hidden) continue;
    used += colInfo_[c].width;
    if (used > area) break;
    best = c;
  }
  return std::max(best, fixedCols_);
}

void Grid::SetLeftCol(int col) {
  leftCol_ = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  Notify(Change::Scroll);
}

int Grid::BottomRow() const {
  const int area = ScrollAreaHeight();
  int used = 0;
  int bottom = topRow_ - 1;
  // A row that only partly fits still counts: with rows of 300, an area of 1000 and top row 1,
  // this gives row 4. Without any area the result is topRow_ - 1.
  for (int r = topRow_; r >= 0 && r < rows_ && used < area; r = NextVisibleRow(r, 1)) {
    if (rowInfo_[r].hidden) continue;
    used += RowHeight(r);
    bottom = r;
  }
  return bottom;
}

bool Grid::RowIsVisible(int row) const {
  CheckRow("Grid.RowIsVisible", row);
  if (rowInfo_[row].hidden) return false;
  if (row < fixedRows_) return true;
  if (row < topRow_) return false;
  const int area = ScrollAreaHeight();
  int used = 0;
  // Stricter than BottomRow: the row must fit whole. In the same example row 4 would end at 1200,
  // beyond 1000, and is not visible. Starting at the top row keeps the walk within about one page.
  for (int r = topRow_; r >= 0 && r <= row; r = NextVisibleRow(r, 1)) {
    if (rowInfo_[r].hidden) continue;
    used += RowHeight(r);
    if (used > area) return false;
  }
  return true;
}

bool Grid::ColIsVisible(int col) const {
  CheckCol("Grid.ColIsVisible", col);
  if (colInfo_[col].hidden) return false;
  if (col < fixedCols_) return true;
  if (col < leftCol_) return false;
  int used = 0;
  for (int c = 0; c < fixedCols_; ++c) {
    if (!colInfo_[c].hidden) used += colInfo_[c].width;
  }
  for (int c = leftCol_; c <= col; ++c) {
    if (!colInfo_[c].hidden) used += colInfo_[c].width;
  }
  // A column cut off at the right edge counts as not visible here, though ColsInView lists it.
  return used <= ViewWidth();
}

// Lists the rows to be drawn, fixed ones first, up to and including one that is cut off at the
// lower edge. Rows scrolled away between the fixed rows and the top row are left out.
std::vector<int> Grid::RowsInView() const {
  std::vector<int> rows;
  int used = 0;
  for (int r = 0; r < fixedRows_; ++r) {
    if (rowInfo_[r].hidden) continue;
    rows.push_back(r);
    used += RowHeight(r);
  }
  const int view = ViewHeight();
  // topRow_ can equal rows_ when there is nothing to scroll; the search then gives -1 and the loop
  // does not run.
  int r = topRow_ < rows_ && !rowInfo_[topRow_].hidden ? topRow_ : NextVisibleRow(topRow_, 1);
  for (; r >= 0 && used < view; r = NextVisibleRow(r, 1)) {
    rows.push_back(r);
    used += RowHeight(r);
  }
  return rows;
}

std::vector<int> Grid::ColsInView() const {
  std::vector<int> cols;
  int used = 0;
  for (int c = 0; c < fixedCols_; ++c) {
    if (colInfo_[c].hidden) continue;
    cols.push_back(c);
    used += colInfo_[c].width;
  }
  const int view = ViewWidth();
  for (int c = leftCol_; c < cols_ && used < view; ++c) {
    if (colInfo_[c].hidden) continue;
    cols.push_back(c);
    used += colInfo_[c].width;
  }
  return cols;
}

// The distance in twips from the left edge of the view: the fixed columns, then those from
// leftCol_ on. Columns scrolled out between them take no room.
int Grid::CellLeft() const {
  if (col_ < 0) return 0;
  int x = 0;
  for (int c = 0; c < std::min(col_, fixedCols_); ++c) {
    if (!colInfo_[c].hidden) x += colInfo_[c].width;
  }
  if (col_ < fixedCols_) return x;
  for (int c = leftCol_; c < col_; ++c) {
    if (!colInfo_[c].hidden) x += colInfo_[c].width;
  }
  return x;
}

// Works like CellLeft, but steps through visible rows by the index, so long hidden stretches cost
// little.
int Grid::CellTop() const {
  if (row_ < 0) return 0;
  int y = 0;
  for (int r = 0; r < std::min(row_, fixedRows_); ++r) {
    if (!rowInfo_[r].hidden) y += RowHeight(r);
  }
  if (row_ < fixedRows_) return y;
  for (int r = topRow_; r >= 0 && r < row_; r = NextVisibleRow(r, 1)) {
    if (!rowInfo_[r].hidden) y += RowHeight(r);
  }
  return y;
}

int Grid::CellWidth() const { return col_ < 0 ? 0 : colInfo_[col_].width; }
int Grid::CellHeight() const { return row_ < 0 ? 0 : RowHeight(row_); }

// ---- look ----

void Grid::SetBorderStyle(int style) {
  CheckRange("Grid.BorderStyle", "style", style, 0, 4);
  borderStyle_ = style;
  NotifyStructure();
}

// ViewWidth and ViewHeight subtract this once for each of two opposite sides.
int Grid::BorderPixels() const {
  switch (borderStyle_) {
    case 1:
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return 0;
  }
}

void Grid::SetScrollBars(int bars) {
  CheckRange("Grid.ScrollBars", "bars", bars, 0, 3);
  scrollBars_ = bars;
  NotifyStructure();
}

// Switching on sends a full redraw in any case, even if nothing was held back.
void Grid::SetRedraw(bool on) {
  redraw_ = on;
  if (on) {
    pendingPaint_ = false;
    Notify(Change::Redraw);
  }
}

void Grid::SetWordWrap(bool on) {
  wordWrap_ = on;
  NotifyCells();
}

void Grid::SetExtendLastCol(bool on) {
  extendLastCol_ = on;
  NotifyStructure();
}

void Grid::SetFocusRect(bool on) {
  focusRect_ = on;
  NotifyCells();
}

void Grid::SetBackColorFixed(Colour c) {
  backColorFixed_ = c;
  NotifyCells();
}

void Grid::SetBackColorSel(Colour c) {
  backColorSel_ = c;
  NotifyCells();
}

void Grid::SetForeColorSel(Colour c) {
  foreColorSel_ = c;
  NotifyCells();
}

void Grid::SetMousePointer(int pointer) {
  if (pointer == mousePointer_) return;
  mousePointer_ = pointer;
  Notify(Change::Other);
}

// Does not look at redraw_, so the notice goes out even while redraw is off.
void Grid::Refresh() const { Notify(Change::Redraw); }

// ---- sort, find, size ----

void Grid::Sort(int code) {
  // Sorts whole rows by the columns between col_ and colSel_, the leftmost counting first. Only
  // row numbers are sorted at first; the rows move afterwards. Code 0 does nothing, and codes
  // without a case below throw.
  if (code == 0) return;
  enum class Key { Generic, Numeric, TextNoCase, Text, Custom };
  Key key;
  switch (code) {
    case 1:
    case 2:
      key = Key::Generic;
      break;
    case 3:
    case 4:
      key = Key::Numeric;
      break;
    case 5:
    case 6:
    case 11:
    case 12:
      key = Key::TextNoCase;
      break;
    case 7:
    case 8:
    case 13:
    case 14:
      key = Key::Text;
      break;
    case 9:
      key = Key::Custom;
      break;
    default:
      throw UiError::BadValue("Grid.Sort", "sort code", code);
  }
  // Odd codes ascend and even ones descend. The custom sort has only the ascending code 9.
  const bool ascending = code % 2 == 1;
  if (col_ < 0) throw UiError("Grid.Sort: there is no current column");
  int r1 = fixedRows_, r2 = rows_ - 1;
  // A selection of several rows limits the sort to them, and fixed rows stay out. With 1 fixed
  // row, cursor on row 5 and far end on row 0, rows 1 to 5 are sorted.
  if (row_ >= 0 && rowSel_ >= 0 && row_ != rowSel_) {
    r1 = std::max(fixedRows_, std::min(row_, rowSel_));
    r2 = std::max(row_, rowSel_);
  }
  if (r2 <= r1) return;
  // Without a far column the cursor's column is the only key.
  const int c1 = std::min(col_, colSel_ < 0 ? col_ : colSel_);
  const int c2 = std::max(col_, colSel_);
  const int keyCount = c2 - c1 + 1;
  const int count = r2 - r1 + 1;

  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), r1);
  std::vector<double> numbers;
  std::vector<char> isNumber;
  if (key == Key::Numeric || key == Key::Generic) {
    // The numbers are read once here rather than at each comparison. With r1 = 1 and 2 keys, key 1
    // of row 3 is stored at (3 - 1) * 2 + 1 = 5.
    numbers.resize(static_cast<std::size_t>(count) * keyCount);
    isNumber.resize(numbers.size());
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < keyCount; ++k) {
        const auto& text = At(r1 + i, c1 + k).text;
        numbers[static_cast<std::size_t>(i) * keyCount + k] = LeadingNumber(text);
        isNumber[static_cast<std::size_t>(i) * keyCount + k] = IsNumberText(text);
      }
    }
  }
  const Collator& collator = *Platform().collator;
  auto compareKey = [&](int a, int b, int k) -> int {
    const std::size_t ia = static_cast<std::size_t>(a - r1) * keyCount + k;
    const std::size_t ib = static_cast<std::size_t>(b - r1) * keyCount + k;
    const auto& ta = At(a, c1 + k).text;
    const auto& tb = At(b, c1 + k).text;
    switch (key) {
      case Key::Numeric:
        return (numbers[ia] > numbers[ib]) - (numbers[ia] < numbers[ib]);
      case Key::Generic:
        if (isNumber[ia] && isNumber[ib]) return (numbers[ia] > numbers[ib]) - (numbers[ia] < numbers[ib]);
        // Numbers come before other texts in ascending order, and after them in descending order.
        if (isNumber[ia] != isNumber[ib]) return isNumber[ia] ? -1 : 1;
        return collator.Compare(ta, tb, true);
      case Key::TextNoCase:
        return collator.Compare(ta, tb, true);
      case Key::Text:
        return collator.Compare(ta, tb, false);
      case Key::Custom: {
        int result = 0;
        // Both arguments are row numbers from before the sort, and the rows still stand there, so
        // the handler can read their texts. Its answers must agree with each other, as
        // std::stable_sort needs a consistent order.
        onCompare(a, b, result);
        return result;
      }
    }
    return 0;
  };
  // Stable, so rows with equal keys keep their order. Descending turns the test round rather than
  // reversing the result, which would also reverse the equal rows.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // The handler compares whole rows, so asking it again for each key column would add nothing.
    const int keys = key == Key::Custom ? 1 : keyCount;
    for (int k = 0; k < keys; ++k) {
      const int c = compareKey(a, b, k);
      if (c != 0) return ascending ? c < 0 : c > 0;
    }
    return false;
  });

  // The sorted rows are gathered aside first, because writing them straight back would overwrite
  // rows not yet read.
  std::vector<Cell> cells(static_cast<std::size_t>(count) * cols_);
  std::vector<RowInfo> infos(count);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < cols_; ++c) cells[static_cast<std::size_t>(i) * cols_ + c] = std::move(At(order[i], c));
    infos[i] = rowInfo_[order[i]];
  }
  std::move(cells.begin(), cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(r1) * cols_);
  std::copy(infos.begin(), infos.end(), rowInfo_.begin() + r1);
  // Hidden flags moved with their rows, so the counts must be built again.
  MarkIndexDirty();
  NotifyStructure();
}

int Grid::FindItem(std::u16string_view text, int startRow, int col, bool partial, bool caseSensitive,
                   bool excludeHidden, bool wrap) const {
  CheckCol("Grid.FindItem", col);
  // A negative start means the first row below the fixed ones. A start inside the fixed rows is
  // taken as given and searches them too.
  const int first = startRow < 0 ? fixedRows_ : startRow;
  CheckRange("Grid.FindItem", "row", first, 0, std::max(0, rows_ - 1));
  auto matches = [&](int r) {
    if (excludeHidden && rowInfo_[r].hidden) return false;
    const std::u16string_view cell = At(r, col).text;
    // A partial match compares only the beginning: "ab" finds "abc" but not "cab". An empty search
    // text therefore matches any cell.
    const std::u16string_view part = partial ? cell.substr(0, std::min(cell.size(), text.size())) : cell;
    return caseSensitive ? part == text : EqualsIgnoreCase(part, text);
  };
  for (int r = first; r < rows_; ++r) {
    if (matches(r)) return r;
  }
  if (wrap) {
    // The second pass covers the rows skipped at first, so no row is tested twice; it leaves out
    // the fixed rows.
    for (int r = fixedRows_; r < first; ++r) {
      if (matches(r)) return r;
    }
  }
  return -1;
}

// At least 1, because a width of 0 tells the measurer not to wrap.
int Grid::CellTextWidth(int col) const { return std::max(1, ColWidth(col) - kCellPaddingWidth); }

// Only shortens the view and copies nothing, so the result lives no longer than the text passed
// in.
std::u16string_view Grid::DrawnText(std::u16string_view text) {
  while (!text.empty() &&
         (text.back() == u' ' || text.back() == u'\r' || text.back() == u'\n' || text.back() == u'\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Uses the cell's own font, so equal texts in two cells can differ in size.
TextExtent Grid::MeasureCellText(int row, int col, std::u16string_view text, bool wrapped) const {
  // The whole text: its trailing blanks, drawn as nothing, leave a little room to spare.
  return Platform().measurer->Measure(text, CellFont(row, col), wrapped ? CellTextWidth(col) : 0);
}

// Widens or narrows the columns to their texts, measured on one line. The two columns may come in
// either order. As wrapped heights depend on widths, call this before AutoSizeRows.
void Grid::AutoSize(int col1, int col2, bool equal, int extraSpace, bool measureHidden) {
  CheckCol("Grid.AutoSize", col1);
  CheckCol("Grid.AutoSize", col2);
  const int from = std::min(col1, col2), to = std::max(col1, col2);
  std::vector<int> widths;
  for (int c = from; c <= to; ++c) {
    int widest = 0;
    for (int r = 0; r < rows_; ++r) {
      if (!measureHidden && rowInfo_[r].hidden) continue;
      const auto& text = At(r, c).text;
      if (text.empty()) continue;
      // Only header cells make room for the arrow, since the fixed rows are where it is drawn
      // beside a text.
      const int arrow = r < fixedRows_ && ColSortArrow(c) != 0 ? kSortArrowTwips : 0;
      widest = std::max(widest, MeasureCellText(r, c, text, false).width + arrow);
    }
    // A header text of 900 with an arrow and a padding of 60 gives 900 + 180 + 60 = 1140, plus the
    // extra space. A column without texts gets just padding and extra space, or the minimum.
    widths.push_back(std::max(colWidthMin_, widest + kCellPaddingTwips + extraSpace));
  }
  if (equal) {
    // There is at least one width, because from is never greater than to.
    const int widest = *std::max_element(widths.begin(), widths.end());
    std::fill(widths.begin(), widths.end(), widest);
  }
  for (int c = from; c <= to; ++c) colInfo_[c].width = widths[c - from];
  ClampScroll();
  NotifyStructure();
}

// Sets each row to its tallest text, leaving out hidden columns. With word wrap on, texts are
// measured at the present column widths.
void Grid::AutoSizeRows(int row1, int row2, int extraSpace) {
  CheckRow("Grid.AutoSizeRows", row1);
  CheckRow("Grid.AutoSizeRows", row2);
  const int base = DefaultRowHeight();
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
    int tallest = 0;
    for (int c = 0; c < cols_; ++c) {
      if (colInfo_[c].hidden) continue;
      const auto& text = At(r, c).text;
      if (text.empty()) continue;
      tallest = std::max(tallest, MeasureCellText(r, c, text, wordWrap_).height + kCellPaddingTwips);
    }
    // A row without texts gets the default height. The extra space is added after the minimum,
    // unlike in AutoSize: a text height of 240, a minimum of 300 and 30 extra give 330.
    rowInfo_[r].height = std::max(tallest > 0 ? tallest : base, rowHeightMin_) + extraSpace;
  }
  ClampScroll();
  NotifyStructure();
}

// ---- what the user does ----

void Grid::UserMouseDown(int row, int col, MouseButton button, int shift, int x, int y) {
  // Set before the event, so that a handler can ask which cell the mouse is on.
  mouseRow_ = row;
  mouseCol_ = col;
  downRow_ = row;
  downCol_ = col;
  onMouseDown(static_cast<int>(button), shift, x, y);
  // Tested after the handler has run, because the handler may have changed the shape. Presses on
  // fixed cells do not move the cursor.
  const bool dataCell = row >= fixedRows_ && col >= fixedCols_ && row < rows_ && col < cols_;
  if (button == MouseButton::Left && dataCell) {
    // With the Shift key held, the cursor stays and only the far end of the selection moves.
    if (shift & 1) {
      SetRowSel(row);
      SetColSel(col);
    } else {
      Select(row, col, row, col);
    }
  }
}

void Grid::UserMouseMove(int row, int col, MouseButton button, int shift, int x, int y) {
  mouseRow_ = row;
  mouseCol_ = col;
  onMouseMove(static_cast<int>(button), shift, x, y);
}

void Grid::UserMouseUp(int row, int col, MouseButton button, int shift, int x, int y) {
  mouseRow_ = row;
  mouseCol_ = col;
  // A click needs press and release on the same cell. The tests against 0 keep a press and release
  // outside the cells, both -1, from counting as one.
  const bool click = row >= 0 && col >= 0 && row < rows_ && col < cols_ && row == downRow_ && col == downCol_;
  downRow_ = downCol_ = -1;
  if (click) {
    onCellClick(row, col, static_cast<int>(button));
    // The cell may have gone (the handler may rebuild the grid).
    if (button == MouseButton::Left && row < rows_ && col < cols_ && row >= fixedRows_) {
      const CheckState state = styles_[At(row, col).style].check;
      // None means that the cell has no check box. Any state other than Checked turns into
      // Checked.
      if (state != CheckState::None) {
        SetCellChecked(CellRange{row, col, row, col},
                       state == CheckState::Checked ? CheckState::Unchecked : CheckState::Checked);
        onCellCheck(row, col);
      }
    }
  }
  // The order for a click is onCellClick, onCellCheck, onMouseUp and then onClick.
  onMouseUp(static_cast<int>(button), shift, x, y);
  if (click) onClick();
}

void Grid::UserMouseLeave() {
  mouseRow_ = mouseCol_ = -1;
  onMouseLeave();
}

void Grid::UserDblClick() { onDblClick(); }

bool Grid::UserBeginEdit(int row, int col) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return false;
  if (!editable_ || Editing() || row < fixedRows_ || col < fixedCols_) return false;
  bool cancel = false;
  onBeforeEdit(row, col, cancel);
  // The handler may have removed rows or columns, so the cell is tested again before it is stored
  // as the edit cell.
  if (cancel || row >= rows_ || col >= cols_) return false;
  editRow_ = row;
  editCol_ = col;
  return true;
}

bool Grid::UserOpenDropDown(int row, int col) {
  // The range is tested first, since the combo cue can be read only from an existing cell.
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_ || !CellComboCue(row, col)) return false;
  return UserBeginEdit(row, col);
}

bool Grid::UserDropDownKey(int key, int shift) {
  constexpr int kKeyDown = 0x28, kKeyF4 = 0x73, kAlt = 4;
  const bool opens = (key == kKeyF4 && shift == 0) || (key == kKeyDown && shift == kAlt);
  // Without a cursor the cell is -1, which UserOpenDropDown turns down.
  return opens && UserOpenDropDown(row_, col_);
}

void Grid::UserCommitEdit(std::u16string text) {
  if (!Editing()) return;
  const int row = editRow_, col = editCol_;
  // Cleared before the events, so that a handler can begin the next edit.
  editRow_ = editCol_ = -1;
  // Compared before the text is moved away. An unchanged text sends no repaint, but onAfterEdit is
  // raised all the same.
  const bool changed = text != At(row, col).text;
  if (changed) SetTextMatrix(row, col, std::move(text));
  onAfterEdit(row, col, changed);
}

// The typed text was never stored in the cell, so forgetting the edit cell is enough; no event is
// raised.
void Grid::UserCancelEdit() { editRow_ = editCol_ = -1; }

void Grid::UserResizeColumn(int col, int twips) {
  CheckCol("Grid.UserResizeColumn", col);
  // Limited to 0 first, because SetColWidth would take a negative width as a wish for the default.
  SetColWidth(col, std::max(colWidthMin_, std::max(0, twips)));
  onAfterUserResize(-1, col);
}

void Grid::UserResizeRow(int row, int twips) {
  CheckRow("Grid.UserResizeRow", row);
  // The same limit for rows, where a negative height would mean the default. In the event, -1
  // marks the direction that was not resized.
  SetRowHeight(row, std::max(rowHeightMin_, std::max(0, twips)));
  onAfterUserResize(row, -1);
}

void Grid::UserScroll(int topRow) { SetTopRow(topRow); }

}  // namespace kovira::ui
