/*
 * Builds small font files in memory and follows their facts through the inventory code: from the
 * bytes of the name table to family and style, then through a folder walk, the grouping by family,
 * and the rows and tips of two grids. The font builder feeds the name-reading and walking tests,
 * while the grouping and listing tests start from ready-made facts or items. A file system is
 * installed as a scoped service, so it must be in place before a walk or a listing runs. Where
 * cost matters, a counting wrapper around the memory file system lets a test compare opens, bytes
 * and name lookups with exact figures.
 */
#include "fonttools/font_inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "fonttools/font_file_names.h"
#include "shared/file_system.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::fonttools {
namespace {

// Font files are big-endian, so the high byte goes first: 0x0409 is appended as 04 09.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
// Splits the value into halves and leaves the byte order to Put16, high half first.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, static_cast<std::uint16_t>(v >> 16));
  Put16(b, static_cast<std::uint16_t>(v));
}

// One entry of the name table. Ids 1 and 2 are family and style, 16 and 17 their typographic
// forms, 4 the full name; platform 1 is Macintosh and 3 is Windows.
struct NameRecord {
  std::uint16_t platform, encoding, language, id;
  std::u16string text;
};

// A font file with one table, "name", holding the records.
std::vector<std::uint8_t> FontWithNames(const std::vector<NameRecord>& records, std::uint32_t version = 0x00010000) {
  // The texts gather here while the records go into the table, because a record gives its text's
  // place relative to the start of this block. The block is appended once the last record is
  // written.
  std::vector<std::uint8_t> storage;
  std::vector<std::uint8_t> name;
  Put16(name, 0);
  Put16(name, static_cast<std::uint16_t>(records.size()));
  // Where the texts start, counted from the table's start: a 6-byte header and 12 bytes a record,
  // so 7 records give 90.
  Put16(name, static_cast<std::uint16_t>(6 + 12 * records.size()));
  for (const NameRecord& r : records) {
    Put16(name, r.platform);
    Put16(name, r.encoding);
    Put16(name, r.language);
    Put16(name, r.id);
    // Taken before the text is appended, so it is where this text begins. Offsets and lengths are
    // cast to 16 bits, so the texts of one font must stay below 64 KB together.
    const std::size_t offset = storage.size();
    for (char16_t c : r.text) {
      // Macintosh text takes one byte a character and keeps only the low byte, so such test names
      // must be plain ASCII. Others are written as big-endian UTF-16.
      if (r.platform == 1)
        storage.push_back(static_cast<std::uint8_t>(c));
      else
        Put16(storage, c);
    }
    // The length counts bytes, not characters: "Lohit Tamil" gives 22 for Windows, "Chicago" 7 for
    // Macintosh.
    Put16(name, static_cast<std::uint16_t>(storage.size() - offset));
    Put16(name, static_cast<std::uint16_t>(offset));
  }
  name.insert(name.end(), storage.begin(), storage.end());
  std::vector<std::uint8_t> file;
  Put32(file, version);
  // One table, followed by the three search fields that go with a count of one: 16, 0 and 0.
  Put16(file, 1);
  Put16(file, 16);
  Put16(file, 0);
  Put16(file, 0);
  Put32(file, 0x6E616D65);  // "name"
  Put32(file, 0);
  // The table starts right after the 12-byte file header and this single 16-byte directory entry.
  // A second table would move it.
  Put32(file, 28);
  Put32(file, static_cast<std::uint32_t>(name.size()));
  file.insert(file.end(), name.begin(), name.end());
  return file;
}

// The records compete on purpose: the Macintosh and German families come first in the table, and
// ids 1 and 2 come before 16 and 17, so taking the first match would give the wrong names.
TEST(FontFileNames, PrefersWindowsEnglishAndTypographicNames) {
  const auto bytes = FontWithNames({{1, 0, 0, 1, u"Mac Family"},
                                    {3, 1, 0x0407, 1, u"German Family"},
                                    {3, 1, 0x0409, 1, u"Noto Sans"},
                                    {3, 1, 0x0409, 2, u"Regular"},
                                    {3, 1, 0x0409, 16, u"Noto Sans Tamil"},
                                    {3, 1, 0x0409, 17, u"Condensed Bold"},
                                    {3, 1, 0x0409, 4, u"Noto Sans Tamil Condensed Bold"}},
                                   0x4F54544F);
  const auto names = ReadFontFileNames(bytes);
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(names->family, u"Noto Sans Tamil");
  EXPECT_EQ(names->style, u"Condensed Bold");
  EXPECT_EQ(names->fullName, u"Noto Sans Tamil Condensed Bold");
  // Follows from the version passed to the builder above, not from a name record.
  EXPECT_TRUE(names->postScriptOutlines);
  // With no Windows record at all, the Macintosh name is used.
  const auto mac = ReadFontFileNames(FontWithNames({{1, 0, 0, 1, u"Chicago"}}));
  ASSERT_TRUE(mac.has_value());
  EXPECT_EQ(mac->family, u"Chicago");
}

TEST(FontFileNames, BrokenFilesGiveNothing) {
  const auto good = FontWithNames({{3, 1, 0x0409, 1, u"Lohit Tamil"}});
  EXPECT_TRUE(ReadFontFileNames(good).has_value());
  // The whole file is 68 bytes (28 + 6 + 12 + 22). The cuts leave nothing, part of the file
  // header, part of the directory entry, a name table header without its record, and a text
  // lacking its last byte.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{20}, std::size_t{34}, good.size() - 1}) {
    EXPECT_FALSE(ReadFontFileNames(std::vector<std::uint8_t>(good.begin(), good.begin() + cut)).has_value()) << cut;
  }
  // Changes only the first byte of the version, so the rest of the file is still well formed and
  // the version alone must cause the refusal.
  auto wrongVersion = good;
  wrongVersion[0] = 0x7F;
  EXPECT_FALSE(ReadFontFileNames(wrongVersion).has_value());
}

// The memory file system, counting what is read.
class CountingFiles final : public FileSystem {
 public:
  // Public, so that a test can put, remove or spoil files directly without touching the counts.
  testing::MemoryFileSystem inner;
  int wholeReads = 0;
  int partReads = 0;  // each opens the file
  std::size_t partBytes = 0;
  int storedNames = 0;               // each searches a folder
  std::set<std::u16string> folders;  // beside the files (the memory holds no folders)
  IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    ++wholeReads;
    return inner.ReadAll(path, bytes);
  }
  IoResult ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& bytes,
                    std::uint64_t& fileSize) override {
    // The read comes first because the bytes are counted from what it returned, not from what was
    // asked for. A failed read still counts as an open.
    const IoResult result = inner.ReadPart(path, offset, count, bytes, fileSize);
    ++partReads;
    partBytes += bytes.size();
    return result;
  }
  IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) override {
    return inner.Create(path, writer);
  }
  IoResult Replace(std::u16string_view from, std::u16string_view to) override { return inner.Replace(from, to); }
  IoResult Remove(std::u16string_view path) override { return inner.Remove(path); }
  bool Exists(std::u16string_view path) override { return inner.Exists(path); }
  std::optional<std::u16string> StoredName(std::u16string_view path) override {
    ++storedNames;
    // Gives the last part of the path, "Fonts" for C:\Fonts. Folders must be entered without a
    // trailing backslash to be found.
    if (folders.count(std::u16string(path))) return std::u16string(path.substr(path.rfind(u'\\') + 1));
    return inner.StoredName(path);
  }
  std::u16string ShortPath(std::u16string_view path) override { return inner.ShortPath(path); }
  std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) override {
    return inner.ListFilesWithTimes(folder);
  }
};

// A font file of a megabyte: its names, then the glyphs no listing needs.
std::vector<std::uint8_t> BigFont(const std::u16string& family, const std::u16string& style) {
  auto bytes = FontWithNames({{3, 1, 0x0409, 1, family}, {3, 1, 0x0409, 2, style}});
  // The zeros come after the name table and the directory keeps the table's true length, so the
  // names still read correctly while the file's size becomes 1,048,576 bytes.
  bytes.resize(1024 * 1024);
  return bytes;
}

TEST(FontInventory, AFontFileGivesItsFactsFromItsNameTableAlone) {
  CountingFiles files;
  ScopedService<FileSystem> use(files);
  files.inner.Put(u"C:\\Fonts\\lohit.ttf", BigFont(u"Lohit Tamil", u"Regular"));
  const auto facts = ReadFontFileFacts(u"C:\\Fonts\\", u"lohit.ttf");
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->family, u"Lohit Tamil");
  EXPECT_EQ(facts->style, u"Regular");
  EXPECT_EQ(facts->type, u"TrueType");
  EXPECT_EQ(facts->bytes, 1024u * 1024u);
  // The name table here is only 66 bytes (6 + 24 + 36 of text), so the limit leaves room for the
  // headers but fails if the padding is read.
  EXPECT_LT(files.partBytes, 200u);
  // The head (which holds the offset table and gives the size), the table
  // directory and the name table: three opens of the file, no more.
  EXPECT_EQ(files.partReads, 3);
  // Checked after the counts, since a read that fails would add to them.
  EXPECT_FALSE(ReadFontFileFacts(u"C:\\Fonts\\", u"missing.ttf").has_value());
  EXPECT_FALSE(ReadFontFileFacts(u"C:\\Fonts\\", u"readme.txt").has_value());
}

TEST(FontInventory, AFolderWalkReadsAFewFilesPerStep) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  files.Put(u"C:\\Fonts\\a.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Alpha"}}));
  files.Put(u"C:\\Fonts\\b.otf", FontWithNames({{3, 1, 0x0409, 1, u"Beta"}}, 0x4F54544F));
  files.Put(u"C:\\Fonts\\c.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Gamma"}}));
  files.Put(u"C:\\Fonts\\notes.txt", {1, 2, 3});
  FontFileWalk walk(u"C:\\Fonts\\");
  // Step returns true once the walk is finished. Three fonts at two a step need a second call,
  // which handles the one left over; the text file never shows up in the facts.
  EXPECT_FALSE(walk.Step(2));
  EXPECT_EQ(walk.Facts().size(), 2u);
  EXPECT_TRUE(walk.Step(2));
  ASSERT_EQ(walk.Facts().size(), 3u);
  EXPECT_EQ(walk.Facts()[1].type, u"OpenType");
  EXPECT_EQ(walk.Facts()[2].family, u"Gamma");
  // An empty folder path is finished from the start, without a Step.
  EXPECT_TRUE(FontFileWalk(u"").Done());
}

// Keeps the order of the facts, so comparing the result checks the order of the files as well as
// their names.
std::vector<std::u16string> Families(const FontFileWalk& walk) {
  std::vector<std::u16string> families;
  for (const FontFileFacts& f : walk.Facts()) families.push_back(f.family);
  return families;
}

// Walks after the first open only the files that are new or changed (by size or last
// write time); a file gone from the folder is gone from the facts and the cache.
TEST(FontInventory, AWalkWithACacheReadsOnlyNewAndChangedFiles) {
  CountingFiles files;
  ScopedService<FileSystem> use(files);
  const std::u16string folder = u"C:\\Fonts\\";
  files.inner.Put(folder + u"a.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Alpha"}}));
  files.inner.Put(folder + u"b.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Beta"}}));
  files.inner.Put(folder + u"c.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Gamma"}}));
  FontFactsCache cache;
  // The rounds share one folder and one cache, so each starts from what the earlier ones left and
  // their order matters.
  struct Round {
    const char* what;
    std::function<void()> change;
    int opens;  // three for each font file read, one for a file that cannot be read
    std::vector<std::u16string> families;
  };
  const Round rounds[] = {
      {"first walk", [] {}, 9, {u"Alpha", u"Beta", u"Gamma"}},
      {"nothing changed", [] {}, 0, {u"Alpha", u"Beta", u"Gamma"}},
      {"b rewritten, same size",
       [&] {
         // "Bet2" is as long as "Beta", so the file size stays equal and only the write time can
         // show the change.
         files.inner.Put(folder + u"b.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Bet2"}}));
       },
       3,
       {u"Alpha", u"Bet2", u"Gamma"}},
      {"c removed", [&] { files.inner.Remove(folder + u"c.ttf"); }, 0, {u"Alpha", u"Bet2"}},
      {"c back, unreadable",
       [&] {
         files.inner.Put(folder + u"c.ttf", FontWithNames({{3, 1, 0x0409, 1, u"Gamma"}}));
         // The failed read must not be remembered: the next round only lifts this mark, without
         // writing the file again, and still expects three opens for c.
         files.inner.unreadable.insert(folder + u"c.ttf");
       },
       1,
       {u"Alpha", u"Bet2"}},
      {"c readable again", [&] { files.inner.unreadable.clear(); }, 3, {u"Alpha", u"Bet2", u"Gamma"}},
      {"a's time not known", [&] { files.inner.writeTimes[folder + u"a.ttf"] = 0; }, 3, {u"Alpha", u"Bet2", u"Gamma"}},
      {"a's time still not known", [] {}, 3, {u"Alpha", u"Bet2", u"Gamma"}},
  };
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    round.change();
    // The counter runs on over all rounds, so only the difference belongs to this walk.
    const int before = files.partReads;
    FontFileWalk walk(folder, &cache);
    // The walk must reach its end, as the cache takes over the new facts only then.
    while (!walk.Step(2)) {
    }
    EXPECT_EQ(Families(walk), round.families);
    EXPECT_EQ(files.partReads - before, round.opens);
    EXPECT_EQ(files.wholeReads, 0);
  }
  EXPECT_EQ(cache.Size(), 2u);  // a, whose time is not known, is not kept
  // A walk cut short leaves the cache as it was; one of an emptied folder empties it.
  FontFileWalk(folder, &cache).Step(1);
  // The single step handled one of three files before the walk was destroyed. Had it written its
  // partial result, b or c would be missing.
  EXPECT_EQ(cache.Size(), 2u);
  for (const char16_t* name : {u"a.ttf", u"b.ttf", u"c.ttf"}) files.inner.Remove(folder + name);
  FontFileWalk emptied(folder, &cache);
  // With no files left there is nothing to step through, yet the cache must still be emptied.
  EXPECT_TRUE(emptied.Done());
  EXPECT_EQ(cache.Size(), 0u);
}

TEST(FontInventory, GroupsFilesOfOneFamilyAndFormatsSizes) {
  // "Arial" and "ARIAL" differ only in case and form one family, though another family's file
  // stands between them; their styles keep the order of the files.
  const auto items = GroupFontFiles({{u"C:\\F\\a.ttf", u"Arial", u"Regular", u"TrueType", 900 * 1024},
                                     {u"C:\\F\\l.ttf", u"Lohit", u"Regular", u"TrueType", 100},
                                     {u"C:\\F\\ab.ttf", u"ARIAL", u"Bold", u"TrueType", 1258291}});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].isFolder);
  ASSERT_EQ(items[0].styles.size(), 2u);
  EXPECT_EQ(items[0].styles[1].styles, u"Bold");
  EXPECT_EQ(items[0].styles[0].size, u"900 KB");
  // 1,258,291 bytes are just under 1.2 MB and round to two decimals.
  EXPECT_EQ(items[0].styles[1].size, u"1.20 MB");
  EXPECT_FALSE(items[1].isFolder);
  // 100 bytes show as 1 KB rather than 0.
  EXPECT_EQ(items[1].file.size, u"1 KB");
  // U+202B is expected to stay, while the other marks go from both ends.
  EXPECT_EQ(RemoveDirectionMarks(u"\u200E900 KB\u202C\u200F\u202A\u202B"), u"900 KB\u202B");
}

TEST(FontInventory, FilesTheFolderDoesNotListAreAddedOnce) {
  std::vector<FontFolderItem> shown(2);
  // The two shown items cover both places where a path can be listed: an item's own file, and a
  // style inside a family folder, whose own file stays blank.
  shown[0].file = {u"Arial", u"Regular", u"TrueType", u"C:\\Windows\\Fonts\\arial.ttf", u"900 KB"};
  shown[1].isFolder = true;
  shown[1].styles = {{u"Lohit", u"Bold", u"TrueType", u"C:\\Windows\\Fonts\\lohitb.ttf", u"90 KB"}};
  const std::u16string user = u"C:\\Users\\u\\AppData\\Local\\Microsoft\\Windows\\Fonts\\";
  struct Case {
    std::vector<FontFileFacts> files;
    std::size_t expectedItems;
    std::u16string lastFamily;  // of the last item, when one was added
  };
  const Case cases[] = {
      {{}, 2, u""},
      {{{u"c:\\windows\\fonts\\ARIAL.TTF", u"Arial", u"Regular", u"TrueType", 1}}, 2, u""},  // listed already
      {{{u"C:\\Windows\\Fonts\\lohitb.ttf", u"Lohit", u"Bold", u"TrueType", 1}}, 2, u""},    // a listed style
      {{{user + u"mukta.ttf", u"Mukta", u"Regular", u"TrueType", 2048}}, 3, u"Mukta"},
      {{{user + u"m.ttf", u"Mukta", u"Regular", u"TrueType", 1}, {user + u"mb.ttf", u"Mukta", u"Bold", u"TrueType", 1}},
       3,
       u"Mukta"},  // two styles of a user's family become its folder
  };
  for (const Case& c : cases) {
    // Each case starts from the same two shown items, so the additions of one must not reach the
    // next.
    const auto items = WithUnlistedFontFiles(shown, c.files);
    ASSERT_EQ(items.size(), c.expectedItems);
    EXPECT_EQ(items[0].file.family, u"Arial");
    if (c.lastFamily.empty()) continue;
    const FontFolderItem& last = items.back();
    // A folder carries its family name in its styles, a single file in its own entry, so the check
    // looks in the place that fits.
    EXPECT_EQ(last.isFolder ? last.styles[0].family : last.file.family, c.lastFamily);
    // The files of these cases belong to one family, so the added item must hold as many styles as
    // the case has files.
    EXPECT_EQ(last.isFolder ? last.styles.size() : 1u, c.files.size());
  }
}

class GridsForm : public ui::Form {
 public:
  GridsForm() : Form(u"gridsTest", u"") {}
  // Both grids start with 400 rows, far more than the tests list, so exact row counts afterwards
  // show that the listing trims them.
  ui::Grid group{*this, u"group", 400, kStylesCols};
  ui::Grid indiv{*this, u"indiv", 400, kStylesCols};
};

TEST(FontInventory, ListsGroupedAndIndividualRows) {
  GridsForm form;
  std::vector<FontFolderItem> items;
  items.push_back(
      {false, {u"Lohit Tamil", u"Regular", u"OpenType", u"C:\\Windows\\Fonts\\Lohit-Tamil.ttf", u"\u200E97 KB"}, {}});
  FontFolderItem family{true, {}, {}};
  for (const char16_t* style : {u"Regular", u"Bold", u"Italic"}) {
    family.styles.push_back(
        {u"Noto", style, u"TrueType", std::u16string(u"C:\\Windows\\Fonts\\Noto-") + style + u".ttf", u"300 KB"});
  }
  items.push_back(family);
  items.push_back({true, {}, {}});  // a family folder with no style that could be listed
  const InventoryResult result = ListFontsAndStyles(items, form.group, form.indiv);
  // The folder without styles is counted here although it gets no row: the group grid has its
  // header and two fonts, the individual grid its header and 1 + 3 styles.
  EXPECT_EQ(result.multiStyleFontCount, 2);
  ASSERT_EQ(form.group.Rows(), 3);
  ASSERT_EQ(form.indiv.Rows(), 5);
  // The left-to-right mark in front of the size is gone from the cell.
  EXPECT_EQ(form.group.TextMatrix(1, kColSize), u"97 KB");
  EXPECT_EQ(form.group.TextMatrix(1, kColPreview), u"Lohit Tamil");
  EXPECT_EQ(form.group.CellFont(1, kColPreview).name, u"Lohit Tamil");
  EXPECT_EQ(form.group.TextMatrix(2, kColNo), u"2");
  // One row holds the whole family, its styles parted by carriage returns. File names, sizes and
  // the tip follow the same order, so the lines of a row belong together.
  EXPECT_EQ(form.group.TextMatrix(2, kColStyles), u"Regular\rBold\rItalic");
  EXPECT_EQ(form.group.TextMatrix(2, kColFileName), u"Noto-Regular.ttf\rNoto-Bold.ttf\rNoto-Italic.ttf");
  EXPECT_EQ(form.group.TextMatrix(2, kColSize), u"300 KB\r300 KB\r300 KB");
  // Tips are indexed by grid row, with the header as row 0, so index 2 is the second font.
  EXPECT_EQ(result.groupTips[2],
            u"C:\\Windows\\Fonts\\Noto-Regular.ttf\rC:\\Windows\\Fonts\\Noto-Bold.ttf\r"
            u"C:\\Windows\\Fonts\\Noto-Italic.ttf");
  EXPECT_EQ(form.indiv.TextMatrix(4, kColStyles), u"Italic");
  EXPECT_EQ(result.indivTips[4], u"C:\\Windows\\Fonts\\Noto-Italic.ttf");
  // A second run with fewer fonts leaves no stale rows.
  items.resize(1);
  ListFontsAndStyles(items, form.group, form.indiv);
  EXPECT_EQ(form.group.Rows(), 2);
  EXPECT_EQ(form.indiv.Rows(), 2);
  // More than 1000 styles grow the grid in steps and end exactly.
  FontFolderItem big{true, {}, {}};
  for (int i = 0; i < 1500; ++i) big.styles.push_back({u"Big", u"S", u"TrueType", u"C:\\F\\b.ttf", u"1 KB"});
  ListFontsAndStyles({big}, form.group, form.indiv);
  // 1500 styles and the header; the group grid needs a single row for the same family.
  EXPECT_EQ(form.indiv.Rows(), 1501);
  EXPECT_EQ(form.group.Rows(), 2);
}

// Each folder and file of a listing is looked up once for its stored name, however
// many rows and tips show its path.
TEST(FontInventory, AListingLooksUpEachPathOnce) {
  CountingFiles files;
  ScopedService<FileSystem> use(files);
  const std::u16string folder = u"C:\\Fonts\\";
  // The memory file system knows no folders, so the name of this one has to be supplied for its
  // lookup to succeed.
  files.folders.insert(u"C:\\Fonts");
  for (const char16_t* name : {u"a.ttf", u"b.ttf", u"c.ttf"}) files.inner.Put(folder + name, {0});
  std::vector<FontFolderItem> items;
  items.push_back({false, {u"A", u"Regular", u"TrueType", folder + u"a.ttf", u"1 KB"}, {}});
  FontFolderItem family{true, {}, {}};
  for (const char16_t* name : {u"b.ttf", u"c.ttf"}) {
    family.styles.push_back({u"B", u"Regular", u"TrueType", folder + name, u"1 KB"});
  }
  items.push_back(family);
  GridsForm form;
  const InventoryResult result = ListFontsAndStyles(items, form.group, form.indiv);
  // Six rows' worth of paths are shown over the two grids, three in each, but a path met again
  // must reuse the name already found.
  EXPECT_EQ(files.storedNames, 4);  // C:\Fonts and its three files
  EXPECT_EQ(result.groupTips[2], folder + u"b.ttf\r" + folder + u"c.ttf");
  EXPECT_EQ(result.indivTips[3], folder + u"c.ttf");
  EXPECT_EQ(form.group.TextMatrix(1, kColFileName), u"a.ttf");
}

}  // namespace
}  // namespace kovira::fonttools
