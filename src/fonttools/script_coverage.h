#pragma once
// The glyphs each installed font family has in the Indic scripts the Unicode
// fonts lister offers, and which families cover a language. Row 0 is the header;
// rows 1.. are the families in the lister's sorted family order; column -1 is the
// family name (cut to 31 characters), columns 0..12 the languages.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_coverage.h"

namespace kovira::fonttools {

inline constexpr int kLanguageCount = 13;
// The languages in column order (also the order of the lister's language list).
extern const std::array<std::u16string_view, kLanguageCount> kLanguageNames;

// The column whose Unicode block holds the first code point of a range, or -1.
// Columns that copy another (Sanskrit, Marathi, Konkani, Assamese) are never returned.
int ScriptColumnOf(std::uint16_t firstCodePoint);

// A family counts for a language with more glyphs than this in its column.
inline constexpr int kCoverageThreshold = 10;

class ScriptCoverageTable {
 public:
  // Starts over with one row per family, every count 0.
  void Recreate(const std::vector<std::u16string>& familyNames);
  int FontFamilyCount() const { return static_cast<int>(names_.size()); }
  // The cell as text: row 0 the header, column -1 the names, others the counts.
  std::u16string Cell(int row, int column) const;
  int Count(int row, int column) const;
  // Adds the ranges of one family (row 1..). A range counts wholly toward the
  // block of its first code point; the copied columns follow their source.
  void AddRanges(int row, const std::vector<GlyphRange>& ranges);
  // The names (column -1) of the rows with more than the threshold in that
  // column, in row order.
  std::vector<std::u16string> GetFontsForLanguage(int column) const;

 private:
  void CheckRow(int row) const;
  std::vector<std::u16string> names_;
  // Counts are whole numbers: a font whose one range runs on for tens of
  // thousands of code points must not stop the scan.
  std::vector<std::array<int, kLanguageCount>> counts_;
};

// The program's table, rebuilt by every family scan of the lister.
ScriptCoverageTable& ScriptCoverage();

class UnicodeFontsLister;

// The scan behind the lister: with the window's FontScanStage 2 the style pass of
// one family (its entry in lwFonts1 and that index), otherwise the family pass.
// Errors: report "bauf-guf"; what was done by then stays.
void BuildUnicodeFontsTable(UnicodeFontsLister& lister, std::u16string_view fontName, int familyIndex);

}  // namespace kovira::fonttools
