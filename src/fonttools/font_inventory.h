#pragma once
// The font files of the system's Fonts folder, listed twice: one row per family in
// the grouped grid (the styles of a family stacked in its cells, one per line) and
// one row per style file in the individual grid.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_system.h"
#include "shared/service.h"

namespace kovira::ui {
class Grid;
}

namespace kovira::fonttools {

// The display texts of one font file.
struct FontFileInfo {
  std::u16string family;
  std::u16string styles;
  std::u16string type;
  std::u16string path;  // the file's full path
  std::u16string size;  // a number, a blank and a two-letter unit ("912 KB", "1.20 MB")
};

// A top-level item of the Fonts folder: a single-file font, or a family folder whose
// styles are its files (possibly none could be listed).
struct FontFolderItem {
  bool isFolder = false;
  FontFileInfo file;                 // a single-file font
  std::vector<FontFileInfo> styles;  // a family folder
};

// A listing of the Fonts folder made a few items at a time, so that the window's
// thread goes on with its messages in between.
class FontFolderListing {
 public:
  virtual ~FontFolderListing() = default;
  // Lists a few more items; true once the listing is complete. Throws when the
  // folder cannot be listed.
  virtual bool Step() = 0;
  // The items in the folder's order, once Step has answered true.
  virtual std::vector<FontFolderItem> TakeItems() = 0;
};

// The Fonts folder as the system shows it.
class FontFolderSource {
 public:
  virtual ~FontFolderSource() = default;
  // The items in the folder's order; throws when the folder cannot be listed.
  virtual std::vector<FontFolderItem> Items() = 0;
  // A listing made step by step; by default the items all come in one step.
  virtual std::unique_ptr<FontFolderListing> StartListing();
};

// The facts of one font file, before grouping.
struct FontFileFacts {
  std::u16string path;
  std::u16string family;
  std::u16string style;
  std::u16string type;
  std::uint64_t bytes = 0;
};

// The facts of the file name in folder (ending in "\\") from the file's own table
// directory and "name" table (nothing else of the file is read); nothing when it
// is not a font file by its extension or cannot be read.
std::optional<FontFileFacts> ReadFontFileFacts(const std::u16string& folder, const std::u16string& name);

// The facts of the font files of one folder as a walk over it read them, with the size
// and last write time the folder's listing gave for each: the next walk opens only
// the files that are new or changed since.
class FontFactsCache {
 public:
  std::size_t Size() const { return kept_.size(); }

 private:
  friend class FontFileWalk;
  struct Kept {
    std::uint64_t bytes = 0;
    std::uint64_t lastWrite = 0;
    FontFileFacts facts;
  };
  std::map<std::u16string, Kept> kept_;  // by the file's path
};

// The font files of one folder, read a few at a time.
class FontFileWalk {
 public:
  // Lists the folder's files; an empty folder name lists nothing. With a cache, a
  // file whose size and last write time are those the cache kept is not read
  // again, and the cache holds the files of this walk once it is done.
  explicit FontFileWalk(std::u16string folder, FontFactsCache* cache = nullptr);
  // Reads up to count more files; true once every file is read.
  bool Step(std::size_t count);
  bool Done() const { return next_ >= files_.size(); }
  const std::vector<FontFileFacts>& Facts() const { return facts_; }

 private:
  std::optional<FontFileFacts> FactsOf(const ListedFile& file);

  std::u16string folder_;
  std::vector<ListedFile> files_;
  std::size_t next_ = 0;
  std::vector<FontFileFacts> facts_;
  FontFactsCache* cache_ = nullptr;
  std::map<std::u16string, FontFactsCache::Kept> seen_;  // the cache's content once the walk is done
};

// Files of one family (letter case ignored) become a family folder, in the order of
// their first file; a family with one file stays a single-file font.
std::vector<FontFolderItem> GroupFontFiles(const std::vector<FontFileFacts>& files);

// The items with the files that none of them lists (by path, letter case ignored)
// grouped after them: fonts installed for the user alone, which the system's Fonts
// folder may not show.
std::vector<FontFolderItem> WithUnlistedFontFiles(std::vector<FontFolderItem> items,
                                                  const std::vector<FontFileFacts>& files);

// The size as the Fonts folder shows it: whole kilobytes (rounded up) below one
// megabyte, else megabytes with two decimals.
std::u16string FontFileSizeText(std::uint64_t bytes);

// The text without the direction marks U+200E, U+200F, U+202A and U+202C.
std::u16string RemoveDirectionMarks(std::u16string_view text);

// The inventory grids' columns.
enum StylesColumn { kColNo = 0, kColFont, kColStyles, kColType, kColFileName, kColSize, kColPreview, kStylesCols };

// The tool tips of the File Name cells (full paths), by the listing's row number,
// which each row keeps as its row data.
using FileNameTips = std::vector<std::u16string>;

struct InventoryResult {
  int multiStyleFontCount = 0;
  FileNameTips groupTips;
  FileNameTips indivTips;
};

// Lists the items into both grids (header row and number column fixed, seven
// columns); rows grow in steps of 1000 and end one past the data rows. An error of
// the source ends the listing with the rows written so far and is rethrown.
InventoryResult ListFontsAndStyles(const std::vector<FontFolderItem>& items, ui::Grid& group, ui::Grid& indiv);

}  // namespace kovira::fonttools

namespace kovira {
// Without an installed source the Fonts folder is empty.
template <>
struct ServiceDefault<fonttools::FontFolderSource> {
  static fonttools::FontFolderSource& Get();
};
}  // namespace kovira
