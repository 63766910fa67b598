/*
 * Counts, for each font family, the glyphs in nine Indic blocks and answers which families cover a
 * language. The family pass collects distinct names in a list box, rebuilds the shared table from
 * that list and then fills it row by row from the fonts' ranges. The style pass runs afterwards,
 * once per family, and adds full style names tagged with the family's index. Table rows follow the
 * order of the list, so the list has to be complete before the table is recreated.
 */
#include "fonttools/script_coverage.h"

#include <algorithm>

#include "fonttools/unicode_fonts_lister.h"
#include "shared/exception_report.h"
#include "forms/about_box.h"
#include "forms/font_families.h"
#include "ui/form.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/ui_error.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

const std::array<std::u16string_view, kLanguageCount> kLanguageNames = {
    u"Tamil",   u"Hindi",    u"Sanskrit", u"Telugu",  u"Kannada", u"Malayalam", u"Marathi",
    u"Konkani", u"Gujarati", u"Bengali",  u"Punjabi", u"Oriya",   u"Assamese"};

namespace {

struct Block {
  std::uint16_t first;
  std::uint16_t last;
  int column;
};
// Both ends are inclusive and the blocks do not overlap, so the order of the entries does not
// affect a lookup. Columns 2, 6, 7 and 12 have no entry because CopyShared fills them.
constexpr std::array<Block, 9> kBlocks = {{
    {0x0B80, 0x0BFF, 0},   // Tamil
    {0x0900, 0x097F, 1},   // Devanagari
    {0x0C00, 0x0C7F, 3},   // Telugu
    {0x0C80, 0x0CFF, 4},   // Kannada
    {0x0D00, 0x0D7F, 5},   // Malayalam
    {0x0A80, 0x0AFF, 8},   // Gujarati
    {0x0980, 0x09FF, 9},   // Bengali
    {0x0A00, 0x0A7F, 10},  // Gurmukhi
    {0x0B00, 0x0B7F, 11},  // Oriya
}};

// Columns that show another column's count.
void CopyShared(std::array<int, kLanguageCount>& row) {
  // Assigned rather than added, so that the copies stay equal to their source when ranges are
  // added to a row more than once.
  row[2] = row[6] = row[7] = row[1];
  row[12] = row[9];
}

}  // namespace

int ScriptColumnOf(std::uint16_t firstCodePoint) {
  for (const Block& block : kBlocks) {
    if (firstCodePoint >= block.first && firstCodePoint <= block.last) return block.column;
  }
  return -1;
}

void ScriptCoverageTable::Recreate(const std::vector<std::u16string>& familyNames) {
  names_.clear();
  for (const auto& name : familyNames) names_.push_back(FontRequestName(name));
  // Must stay as long as names_, because Cell and Count index both with row - 1.
  counts_.assign(names_.size(), {});
}

void ScriptCoverageTable::CheckRow(int row) const {
  // A row equal to the family count is valid because row 0 is the header: with 5 families, rows 0
  // to 5 pass.
  if (row < 0 || row > FontFamilyCount())
    throw ui::UiError::OutOfRange("ScriptCoverageTable", "row", row, 0, FontFamilyCount());
}

std::u16string ScriptCoverageTable::Cell(int row, int column) const {
  CheckRow(row);
  if (column < -1 || column >= kLanguageCount)
    throw ui::UiError::OutOfRange("ScriptCoverageTable", "column", column, -1, kLanguageCount - 1);
  if (row == 0) return column < 0 ? u"Font Name" : std::u16string(kLanguageNames[column]);
  if (column < 0) return names_[row - 1];
  return ui::NumberText(counts_[row - 1][column]);
}

int ScriptCoverageTable::Count(int row, int column) const {
  CheckRow(row);
  // A column outside the languages gives 0 here, where Cell throws; a bad row throws in both.
  if (row == 0 || column < 0 || column >= kLanguageCount) return 0;
  return counts_[row - 1][column];
}

void ScriptCoverageTable::AddRanges(int row, const std::vector<GlyphRange>& ranges) {
  CheckRow(row);
  if (row == 0) return;
  auto& counts = counts_[row - 1];
  for (const GlyphRange& range : ranges) {
    const int column = ScriptColumnOf(range.low);
    // A range starting at 0x0985 with 30 glyphs adds 30 to column 9, and CopyShared then shows the
    // same total in column 12.
    if (column >= 0) counts[column] += range.count;
  }
  CopyShared(counts);
}

std::vector<std::u16string> ScriptCoverageTable::GetFontsForLanguage(int column) const {
  std::vector<std::u16string> fonts;
  for (int row = 1; row <= FontFamilyCount(); ++row) {
    // The comparison is strict: 10 glyphs do not list a family, 11 do.
    if (Count(row, column) > kCoverageThreshold) fonts.push_back(names_[row - 1]);
  }
  return fonts;
}

ScriptCoverageTable& ScriptCoverage() {
  static ScriptCoverageTable table;
  return table;
}

namespace {

ui::WindowHandle EnumerationWindow() { return ui::TheForm<forms::AboutBox>().Handle(); }

void RunFamilyPass(UnicodeFontsLister& lister) {
  lister.lwFonts1.Clear();
  for (const forms::EnumeratedFont& font :
       Service<forms::FontFamilySource>::Get().EnumerateFamilies(EnumerationWindow())) {
    const std::u16string name = forms::FamilyNameOf(font);
    // A family reported twice must be entered once, since each list entry becomes a table row.
    if (name.empty() || ui::ListFindExact(lister.lwFonts1, name) >= 0) continue;
    ui::ListAddStringW(lister.lwFonts1, name);
  }

  std::vector<std::u16string> names;
  for (const auto& item : lister.lwFonts1.Items()) names.push_back(item.text);
  ScriptCoverageTable& table = ScriptCoverage();
  table.Recreate(names);

  // With no families the range becomes 1 to 1 instead of ending below its start.
  lister.prbLoadUniFonts.SetRange(1, std::max(1, table.FontFamilyCount()));
  for (int row = 1; row <= table.FontFamilyCount(); ++row) {
    // Handlers can run here, between two families, and would then see rows whose counts are still
    // 0.
    ui::DoEvents();
    lister.prbLoadUniFonts.SetValue(std::min(lister.prbLoadUniFonts.Value() + 1, lister.prbLoadUniFonts.Max()));
    const auto coverage = Service<FontCoverageSource>::Get().UnicodeRanges(table.Cell(row, -1));
    // A font without range data keeps its row with zero counts, so later rows still match their
    // list positions.
    if (!coverage || coverage->ranges.empty()) continue;
    table.AddRanges(row, coverage->ranges);
  }
}

void RunStylePass(UnicodeFontsLister& lister, std::u16string_view familyName, int familyIndex) {
  for (const forms::EnumeratedFont& font :
       Service<FontCoverageSource>::Get().EnumerateStyles(EnumerationWindow(), FontRequestName(familyName))) {
    // On Windows a leading @ marks the variant of a font for vertical writing, which would repeat
    // the plain one.
    if (font.fullName.empty() || font.fullName.front() == u'@') continue;
    if (ui::ListFindExact(lister.lwFonts2, font.fullName) >= 0) continue;
    ui::ListAddStringW(lister.lwFonts2, font.fullName);
    // The new entry is taken to be the last one, which holds only while lwFonts2 is unsorted.
    // lFonts_Click later looks up this family index to find the styles.
    ui::ListSetItemData(lister.lwFonts2, familyIndex, lister.lwFonts2.ListCount() - 1);
  }
}

}  // namespace

void BuildUnicodeFontsTable(UnicodeFontsLister& lister, std::u16string_view fontName, int familyIndex) {
  try {
    if (lister.FontScanStage == 2) {
      RunStylePass(lister, fontName, familyIndex);
    } else {
      RunFamilyPass(lister);
    }
  } catch (...) {
    // The error ends here, so a failure in one family's style pass does not stop the caller's loop
    // over the others.
    ReportCurrentException(u"bauf-guf");
  }
}

}  // namespace kovira::fonttools
