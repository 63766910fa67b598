/*
 * Checks which installed font family is chosen to draw a Tamil interface. ReadTamilFontNames joins
 * the installed families with two shipped lists, one of Unicode faces and one of patterns for
 * legacy fonts. ChooseTamilInterfaceFace then weighs those names against two face tests, one for
 * Tamil and one for Latin glyphs. The fixture copies the real lists into a memory file system, so
 * a change to the shipped data can change the results here.
 */
#include "shared/tamil_font_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "shared/data_folders.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/utf.h"

namespace kovira {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check for
// it.
std::vector<std::uint8_t> ShippedBytes(const std::string& file) {
  std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/Tamil Fonts Converter/" + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped lists, as the program reads them from its data folder, with these
// families installed.
class ShippedLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder is set before the data folder is asked for, so both lists land where the
    // reader will look.
    SetProgramFolder(u"C:\\Kovira");
    const std::u16string folder = GetDataFolder(kFontsConverterFolder);
    for (const std::u16string_view file : {kUnicodeFontsFile, kPatternsFile}) {
      const std::vector<std::uint8_t> bytes = ShippedBytes(Utf16ToUtf8(file));
      // A fatal failure in SetUp keeps the test body from running against missing lists.
      ASSERT_FALSE(bytes.empty()) << Utf16ToUtf8(file);
      // The names are joined without a separator, so the folder must already end in one.
      files_.Put(folder + std::u16string(file), bytes);
    }
  }
  void TearDown() override { SetProgramFolder(u""); }

  // Declared before the service that refers to it, so it is destroyed after it.
  testing::MemoryFileSystem files_;
  ScopedService<FileSystem> useFiles_{files_};
};

// What the faces draw: Tamil letters and signs, Latin letters.
struct Glyphs {
  // Names are looked up exactly, so "LOHIT TAMIL" needs its own entry beside "Lohit Tamil".
  std::set<std::u16string> tamil, latin;
  // The returned test keeps a pointer to this object, so the object must outlive it.
  FaceTest Tamil() const {
    return [this](const std::u16string& face) { return tamil.count(face) > 0; };
  }
  FaceTest Latin() const {
    return [this](const std::u16string& face) { return latin.count(face) > 0; };
  }
};

TEST_F(ShippedLists, ReadAsTheConverterShipsThem) {
  const TamilFontNames names = ReadTamilFontNames({u"Tahoma"});
  EXPECT_EQ(names.installed, std::vector<std::u16string>{u"Tahoma"});
  EXPECT_EQ(names.unicodeFonts, (std::vector<std::u16string>{u"Latha", u"Nirmala UI", u"Vijaya", u"Lohit Tamil",
                                                             u"Samyak Tamil", u"Arial Unicode MS"}));
  const struct {
    const char16_t* face;
    bool legacy;
  } cases[] = {
      {u"Amudham", true},        {u"TAMu_Kalyani", true},  {u"TSCu_Paranar", true},      {u"Bamini", true},
      {u"shree-tam-0802", true}, {u"Latha", false},        {u"Nirmala UI", false},       {u"Vijaya", false},
      {u"Lohit Tamil", false},   {u"Samyak Tamil", false}, {u"Arial Unicode MS", false}, {u"Tahoma", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BeginsWithOneOf(c.face, names.legacyBeginnings), c.legacy) << Utf16ToUtf8(c.face);
  EXPECT_FALSE(BeginsWithOneOf(u"Unicode", names.legacyBeginnings)) << "the first line names Unicode itself";
}

// A legacy family is passed over even when it has both kinds of glyphs. Among the others a listed
// face comes before an unlisted one, but asking for Latin can turn that round: with Akshar and
// Lohit Tamil installed the answer is Lohit Tamil, or Akshar with Latin, because Lohit Tamil has
// no Latin here. Nirmala UI beats Latha although the list names Latha first. Listed names match
// whatever their case, and the answer keeps the installed spelling.
TEST_F(ShippedLists, ChooseAUnicodeTamilFaceNeverARenamedLegacyOne) {
  // Families as the system lists them (alphabetically, as Wine does). Amudham is a
  // legacy font renamed that holds Unicode Tamil glyphs too (as Debian's TAMu_Kalyani).
  const Glyphs glyphs{{u"Amudham", u"Latha", u"Lohit Tamil", u"Samyak Tamil", u"Akshar", u"TAMu_Kalyani", u"Nirmala UI",
                       u"LOHIT TAMIL"},
                      {u"Amudham", u"Latha", u"Samyak Tamil", u"Akshar", u"Tahoma", u"TAMu_Kalyani", u"Nirmala UI"}};
  const struct {
    const char* name;
    std::vector<std::u16string> installed;
    const char16_t* face;
    const char16_t* withLatin;
  } cases[] = {
      {"the shipped Windows face", {u"Amudham", u"Latha", u"Lohit Tamil"}, u"Latha", u"Latha"},
      {"the newest shipped face first", {u"Latha", u"Nirmala UI"}, u"Nirmala UI", u"Nirmala UI"},
      {"only a renamed legacy font with Tamil", {u"Amudham", u"Tahoma"}, u"", u""},
      {"a legacy font under its own name", {u"Tahoma", u"TAMu_Kalyani"}, u"", u""},
      {"Unicode list faces beside a renamed legacy font",
       {u"Amudham", u"Lohit Tamil", u"Samyak Tamil", u"Tahoma"},
       u"Lohit Tamil",
       u"Samyak Tamil"},
      {"a list face before an earlier family", {u"Akshar", u"Lohit Tamil", u"Tahoma"}, u"Lohit Tamil", u"Akshar"},
      {"an unlisted Unicode face", {u"Akshar", u"Amudham", u"Tahoma"}, u"Akshar", u"Akshar"},
      {"a listed face as the system spells it", {u"Akshar", u"LOHIT TAMIL"}, u"LOHIT TAMIL", u"Akshar"},
      {"nothing Tamil at all", {u"Tahoma", u"Arial"}, u"", u""},
      {"nothing installed", {}, u"", u""},
  };
  for (const auto& c : cases) {
    // The names are read again for each case, since the installed families are part of them.
    const TamilFontNames names = ReadTamilFontNames(c.installed);
    // Both sides become UTF-8 so that a failure prints as readable text.
    EXPECT_EQ(Utf16ToUtf8(ChooseTamilInterfaceFace(names, false, glyphs.Tamil(), glyphs.Latin())), Utf16ToUtf8(c.face))
        << c.name;
    EXPECT_EQ(Utf16ToUtf8(ChooseTamilInterfaceFace(names, true, glyphs.Tamil(), glyphs.Latin())),
              Utf16ToUtf8(c.withLatin))
        << c.name << ", with Latin";
  }
}

TEST(TamilFontNames, WithoutTheListsAnyFamilyWithTamilButLegacyOnesIsNot) {
  const Glyphs glyphs{{u"Amudham", u"Lohit Tamil"}, {u"Amudham"}};
  const TamilFontNames names{{u"Amudham", u"Lohit Tamil"}, {}, {}};
  // With no patterns nothing marks Amudham as legacy, so the first family with Tamil wins.
  EXPECT_EQ(Utf16ToUtf8(ChooseTamilInterfaceFace(names, false, glyphs.Tamil(), glyphs.Latin())), "Amudham");
  const TamilFontNames withPatterns{{u"Amudham", u"Lohit Tamil"}, {}, LegacyFontBeginnings({u"Unicode", u"Amudham"})};
  // Latin is a wish, not a condition: Lohit Tamil has none here but is still chosen, as the one
  // family left with Tamil.
  EXPECT_EQ(Utf16ToUtf8(ChooseTamilInterfaceFace(withPatterns, true, glyphs.Tamil(), glyphs.Latin())), "Lohit Tamil");
}

TEST(TamilFontNames, PatternLinesSplitAsTheConverterListsThem) {
  // The comma separates; the blank after it is dropped while the one inside "Sun Tommy" stays.
  EXPECT_EQ(PatternBeginnings(u"SunTommy, Sun Tommy"), (std::vector<std::u16string>{u"SunTommy", u"Sun Tommy"}));
  EXPECT_TRUE(PatternBeginnings(u"").empty());
  // The leading "Unicode" line and the empty line add nothing, and a line with a comma adds two
  // beginnings.
  EXPECT_EQ(LegacyFontBeginnings({u"Unicode", u"TSC, SaiIndira", u"", u"Bamini"}),
            (std::vector<std::u16string>{u"TSC", u"SaiIndira", u"Bamini"}));
}

}  // namespace
}  // namespace kovira
