/*
 * Turns the font files of a folder into rows of two grids. A FontFileWalk reads facts file by
 * file, GroupFontFiles folds those of one family into items, and ListFontsAndStyles writes items
 * to both grids, with tool tips kept in vectors that run parallel to the row numbers. Two stores
 * save disk work: LongPaths lives for one listing, while a FontFactsCache outlives the walk and is
 * replaced when the walk ends.
 */
#include "fonttools/font_inventory.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "fonttools/font_file_names.h"
#include "shared/code_points.h"
#include "shared/file_system.h"
#include "shared/text_file.h"
#include "ui/grid.h"
#include "ui/text_compare.h"

namespace kovira::fonttools {

namespace {

constexpr int kRowStep = 1000;

// On return the row exists. Growing by blocks keeps resizes rare, and the caller trims the surplus
// at the end.
void EnsureRow(ui::Grid& grid, int row) {
  while (row >= grid.Rows()) grid.SetRows(grid.Rows() + kRowStep);
}

// Skipped rows, such as header row 0, get empty tips, so the index stays equal to the row number.
void SetTip(FileNameTips& tips, int row, std::u16string tip) {
  if (static_cast<int>(tips.size()) <= row) tips.resize(static_cast<std::size_t>(row) + 1);
  tips[static_cast<std::size_t>(row)] = std::move(tip);
}

// The paths of one listing's files with their components as stored on disk; a path
// that cannot be resolved (so that its file name would come back empty) stays as it
// is. Each folder and file is looked up once a listing: every look-up is a search of
// its folder, and the files share their folders.
class LongPaths {
 public:
  // The reference stays valid while later paths are added, because inserting into a std::map does
  // not move its elements.
  const std::u16string& Of(const FontFileInfo& file) {
    const std::u16string path = RemoveDirectionMarks(file.path);
    const auto known = paths_.find(path);
    if (known != paths_.end()) return known->second;
    // An empty answer is remembered too, so a prefix without a stored name is not searched for
    // again.
    std::u16string longPath = GetLongPath(path, [this](const std::u16string& prefix) {
      const auto name = storedNames_.find(prefix);
      if (name != storedNames_.end()) return name->second;
      return storedNames_.emplace(prefix, Files().StoredName(prefix)).first->second;
    });
    return paths_.emplace(path, FileNameOfPath(longPath).empty() ? path : std::move(longPath)).first->second;
  }

 private:
  std::map<std::u16string, std::u16string> paths_;
  std::map<std::u16string, std::optional<std::u16string>> storedNames_;
};

// Column 0 to 6 of one row from one file's display texts.
void WriteFileRow(ui::Grid& grid, FileNameTips& tips, int row, const FontFileInfo& file, LongPaths& longPaths) {
  EnsureRow(grid, row);
  const std::u16string family = RemoveDirectionMarks(file.family);
  const std::u16string& longPath = longPaths.Of(file);
  grid.SetRowData(row, row);  // the row's tool tip travels with it through sorts
  grid.SetTextMatrix(row, kColNo, ui::NumberText(row));
  grid.SetTextMatrix(row, kColFont, family);
  grid.SetTextMatrix(row, kColStyles, RemoveDirectionMarks(file.styles));
  grid.SetTextMatrix(row, kColType, RemoveDirectionMarks(file.type));
  grid.SetTextMatrix(row, kColFileName, FileNameOfPath(longPath));
  SetTip(tips, row, FolderOfPath(longPath) + FileNameOfPath(longPath));
  grid.SetTextMatrix(row, kColSize, RemoveDirectionMarks(file.size));
  // The preview shows the family name in its own font; without a family the cell keeps the font it
  // has.
  if (!family.empty()) grid.SetCellFontName({row, kColPreview, row, kColPreview}, family);
  grid.SetTextMatrix(row, kColPreview, family);
}

}  // namespace

std::unique_ptr<FontFolderListing> FontFolderSource::StartListing() {
  // All of Items() in the first step.
  class AllAtOnce final : public FontFolderListing {
   public:
    // Only a reference is held, so the source must outlive the listing.
    explicit AllAtOnce(FontFolderSource& source) : source_(source) {}
    bool Step() override {
      items_ = source_.Items();
      return true;
    }
    // Moves the items out, so it is meant to be called once.
    std::vector<FontFolderItem> TakeItems() override { return std::move(items_); }

   private:
    FontFolderSource& source_;
    std::vector<FontFolderItem> items_;
  };
  return std::make_unique<AllAtOnce>(*this);
}

std::optional<FontFileFacts> ReadFontFileFacts(const std::u16string& folder, const std::u16string& name) {
  const std::size_t dot = name.rfind(u'.');
  const std::u16string extension = dot == std::u16string::npos ? u"" : ui::FoldCase(name.substr(dot));
  // Names without a dot end here as well, so a dot is certain below. "Foo.Bold.TTF" passes as
  // ".ttf", and its fallback family is "Foo.Bold".
  if (extension != u".ttf" && extension != u".otf" && extension != u".ttc" && extension != u".fon") {
    return std::nullopt;
  }
  const std::u16string path = folder + name;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> head;
  if (!Files().ReadPart(path, 0, kFontHeadBytes, head, size).ok()) return std::nullopt;  // unreadable: left out
  const auto names = ReadFontFileNamesOf(path, head, size);
  // These values stand when no names can be read from the file: the file name serves as family and
  // the style stays empty.
  FontFileFacts fact{path, name.substr(0, dot), u"", u"Font file", size};
  if (names) {
    fact.family = names->family;
    fact.style = names->style;
    // The .otf extension is enough for OpenType; the other extensions need PostScript outlines.
    fact.type = names->postScriptOutlines || extension == u".otf" ? u"OpenType" : u"TrueType";
  } else if (extension == u".fon") {
    fact.type = u"Raster";
  }
  return fact;
}

FontFileWalk::FontFileWalk(std::u16string folder, FontFactsCache* cache) : folder_(std::move(folder)), cache_(cache) {
  if (!folder_.empty()) files_ = Files().ListFilesWithTimes(folder_);
  // With no files the walk is done already and Step returns before its cache hand-over, so the
  // cache is emptied here.
  if (Done() && cache_) cache_->kept_.clear();
}

std::optional<FontFileFacts> FontFileWalk::FactsOf(const ListedFile& file) {
  // A time of 0 is not known: such a file is read every time.
  if (!cache_ || file.lastWrite == 0) return ReadFontFileFacts(folder_, file.name);
  const std::u16string path = folder_ + file.name;
  const auto kept = cache_->kept_.find(path);
  if (kept != cache_->kept_.end() && kept->second.bytes == file.bytes && kept->second.lastWrite == file.lastWrite) {
    // A hit must be carried over, since seen_ replaces the cache's whole content at the end.
    seen_.insert(*kept);
    return kept->second.facts;
  }
  std::optional<FontFileFacts> facts = ReadFontFileFacts(folder_, file.name);
  // A file that could not be read is tried again next time.
  if (facts) seen_[path] = FontFactsCache::Kept{file.bytes, file.lastWrite, *facts};
  return facts;
}

// Files that yield no facts count towards count too. A walk dropped halfway leaves the cache as it
// was.
bool FontFileWalk::Step(std::size_t count) {
  if (Done()) return true;
  for (std::size_t n = 0; n < count && !Done(); ++n) {
    // The position moves on before the file is read, so a read that throws is not repeated by the
    // next Step.
    if (auto fact = FactsOf(files_[next_++])) facts_.push_back(std::move(*fact));
  }
  // Files gone from the folder are forgotten as the walk ends.
  if (Done() && cache_) cache_->kept_ = std::move(seen_);
  return Done();
}

std::vector<FontFolderItem> GroupFontFiles(const std::vector<FontFileFacts>& files) {
  std::vector<FontFolderItem> items;
  // Runs parallel to items: keys[i] is the folded family of items[i]. Files of "Arial", "Courier"
  // and "ARIAL" give a folder with two styles, then a single font.
  std::vector<std::u16string> keys;
  for (const FontFileFacts& f : files) {
    const FontFileInfo info{f.family, f.style, f.type, f.path, FontFileSizeText(f.bytes)};
    const std::u16string key = ui::FoldCase(f.family);
    std::size_t i = 0;
    while (i < keys.size() && keys[i] != key) ++i;
    if (i == keys.size()) {
      keys.push_back(key);
      items.push_back(FontFolderItem{false, info, {}});
      continue;
    }
    FontFolderItem& item = items[i];
    // The family's second file turns the single font into a folder, and the first file moves into
    // styles so that it stays first.
    if (!item.isFolder) {
      item.isFolder = true;
      item.styles.push_back(item.file);
      item.file = {};
    }
    item.styles.push_back(info);
  }
  return items;
}

std::vector<FontFolderItem> WithUnlistedFontFiles(std::vector<FontFolderItem> items,
                                                  const std::vector<FontFileFacts>& files) {
  std::vector<std::u16string> listed;
  for (const FontFolderItem& item : items) {
    if (!item.isFolder) listed.push_back(ui::FoldCase(item.file.path));
    for (const FontFileInfo& style : item.styles) listed.push_back(ui::FoldCase(style.path));
  }
  std::vector<FontFileFacts> unlisted;
  for (const FontFileFacts& f : files) {
    if (std::find(listed.begin(), listed.end(), ui::FoldCase(f.path)) == listed.end()) unlisted.push_back(f);
  }
  // An unlisted file gets an item of its own even if its family is already among the items; only
  // unlisted files are grouped with each other.
  for (FontFolderItem& item : GroupFontFiles(unlisted)) items.push_back(std::move(item));
  return items;
}

std::u16string FontFileSizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMb = 1024 * 1024;
  // Adding 1023 rounds up: 1 byte gives 1 KB, 1025 bytes give 2 KB and 0 stays 0. One byte below a
  // megabyte gives 1024 KB.
  if (bytes < kMb) return ui::NumberText(static_cast<long long>((bytes + 1023) / 1024)) + u" KB";
  // The largest 64-bit size gives "17592186044416.00 MB", 20 characters, so the buffer is ample.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / kMb);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string RemoveDirectionMarks(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    // Comparing single code units is enough, as none of these marks is a surrogate.
    if (c != 0x200E && c != 0x200F && c != 0x202A && c != 0x202C) out += c;
  }
  return out;
}

InventoryResult ListFontsAndStyles(const std::vector<FontFolderItem>& items, ui::Grid& group, ui::Grid& indiv) {
  InventoryResult result;
  LongPaths longPaths;
  int groupRow = 0, styleRow = 0;
  // Shrinking to the header drops the previous listing's rows before the first block is added.
  group.SetRows(1);
  indiv.SetRows(1);
  group.SetRows(kRowStep + 1);
  indiv.SetRows(kRowStep + 1);
  for (const FontFolderItem& item : items) {
    if (!item.isFolder) {
      WriteFileRow(indiv, result.indivTips, ++styleRow, item.file, longPaths);
      WriteFileRow(group, result.groupTips, ++groupRow, item.file, longPaths);
      continue;
    }
    ++result.multiStyleFontCount;
    std::u16string styles, names, paths, sizes;
    int styleIndex = 0;
    for (const FontFileInfo& style : item.styles) {
      WriteFileRow(indiv, result.indivTips, ++styleRow, style, longPaths);
      // The first style creates the family's row, and its type and preview remain; styles, file
      // names, sizes and tip are replaced by the stacked texts below.
      if (++styleIndex == 1) WriteFileRow(group, result.groupTips, ++groupRow, style, longPaths);
      const std::u16string& longPath = longPaths.Of(style);
      styles += RemoveDirectionMarks(style.styles) + u"\r";
      names += FileNameOfPath(longPath) + u"\r";
      paths += FolderOfPath(longPath) + FileNameOfPath(longPath) + u"\r";
      sizes += RemoveDirectionMarks(style.size) + u"\r";
    }
    // A folder without styles is counted but has no row; writing here would overwrite the
    // preceding family's row. Otherwise the final separator goes: "Regular\rBold\r" becomes
    // "Regular\rBold".
    if (styleIndex > 0) {
      group.SetTextMatrix(groupRow, kColStyles, DropLastChar(styles));
      group.SetTextMatrix(groupRow, kColFileName, DropLastChar(names));
      SetTip(result.groupTips, groupRow, DropLastChar(paths));
      group.SetTextMatrix(groupRow, kColSize, DropLastChar(sizes));
    }
  }
  group.SetRows(groupRow + 1);
  indiv.SetRows(styleRow + 1);
  // One tip per grid row, header included, even when there were no items.
  result.groupTips.resize(static_cast<std::size_t>(groupRow) + 1);
  result.indivTips.resize(static_cast<std::size_t>(styleRow) + 1);
  return result;
}

}  // namespace kovira::fonttools

namespace kovira {
namespace {
class EmptyFontFolder final : public fonttools::FontFolderSource {
 public:
  std::vector<fonttools::FontFolderItem> Items() override { return {}; }
};
}  // namespace

fonttools::FontFolderSource& ServiceDefault<fonttools::FontFolderSource>::Get() {
  // Created on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static EmptyFontFolder empty;
  return empty;
}
}  // namespace kovira
