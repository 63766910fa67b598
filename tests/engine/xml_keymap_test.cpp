/*
 * Checks how keymap text becomes a sorted table of keys and their texts. ParseXmlMappingLine cuts
 * one line into key and text, and BuildXmlKeymap applies that to the lines between the first and
 * the last, sorts the result and derives the longest key and the prefix pairs. The script passed
 * in matters for the pairs, so the same text can give different tables.
 */
#include "engine/xml_keymap.h"

#include <gtest/gtest.h>

#include "shared/utf.h"
#include "test_keymaps.h"

namespace kovira {
namespace {

using testing::KeymapText;

// One line and its parts, in UTF-8; from and to are not compared when mapping is false.
struct LineCase {
  const char* line;
  bool mapping;
  const char* from;
  const char* to;
};

class MappingLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(MappingLine, CutsKeyAndText) {
  const LineCase& c = GetParam();
  std::u16string from, to;
  ASSERT_EQ(ParseXmlMappingLine(Utf8ToUtf16(c.line), from, to), c.mapping) << c.line;
  if (!c.mapping) return;
  EXPECT_EQ(Utf16ToUtf8(from), c.from);
  EXPECT_EQ(Utf16ToUtf8(to), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MappingLine,
    ::testing::Values(LineCase{"<om>k क्</om>", true, "k", "क्"},
                      // Runs of blanks become one; a trailing blank goes; blanks right after the key leave one.
                      LineCase{"<om>x   y  z </om>", true, "x", " y z"}, LineCase{"<om>x y  z</om>", true, "x", "y z"},
                      LineCase{"<om>ab</om>", true, "ab", ""},
                      LineCase{"  <om>nl a|`~`|b|`~`|</om> trailing", true, "nl", "a\nb\n"},
                      LineCase{"<om>k a</om><om>k b</om>", true, "k", "a"},
                      LineCase{"<om> a</om>", false, "", ""},   // no key
                      LineCase{"<om>k a", false, "", ""},       // not closed
                      LineCase{"</om>k a<om>", false, "", ""},  // closed before it opens
                      LineCase{"k a", false, "", ""}));

TEST(XmlKeymap, FirstAndLastLinesAreNeverMappings) {
  const auto map = BuildXmlKeymap(u"<om>a FIRST</om>\r\n<om>b B</om>\r\n<om>c LAST</om>", ScriptForIndex(1));
  ASSERT_EQ(map->size(), 1u);
  EXPECT_EQ(map->FromKeys[0], u"b");
}

TEST(XmlKeymap, EmptyAndOneLineFilesHaveNoMappings) {
  EXPECT_EQ(BuildXmlKeymap(u"", ScriptForIndex(1))->size(), 0u);
  EXPECT_EQ(BuildXmlKeymap(u"<om>a A</om>", ScriptForIndex(1))->size(), 0u);
  // Two lines leave nothing between the first and the last.
  EXPECT_EQ(BuildXmlKeymap(u"<om>a A</om>\r\n<om>b B</om>", ScriptForIndex(1))->size(), 0u);
}

TEST(XmlKeymap, LinesEndingInLineFeedAloneAreLinesToo) {
  const auto map = BuildXmlKeymap(u"head\n<om>b B</om>\n<om>c C</om>\nfoot", ScriptForIndex(1));
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->ToTexts[0], u"B");  // no carriage return left in the text
}

// Code unit order puts capitals before small letters and "a" before "ab". Equal keys both stay in
// the table in file order, so "2" comes before "4".
TEST(XmlKeymap, SortsOrdinallyAndTheFirstOfEqualKeysWins) {
  const auto map = BuildXmlKeymap(KeymapText({"b 1", "a 2", "B 3", "a 4", "ab 5"}), ScriptForIndex(0));
  ASSERT_EQ(map->size(), 5u);
  EXPECT_EQ(map->FromKeys, (std::vector<std::u16string>{u"B", u"a", u"a", u"ab", u"b"}));
  EXPECT_EQ(map->ToTexts[1], u"2");
  EXPECT_EQ(map->longest_key, 2u);
}

TEST(XmlKeymap, PrefixPairsOnlyForHeldViramaScriptsAndConsonantTexts) {
  const auto text = KeymapText({". .", ".D ड़्", ".Da ड़", ".n ं", ".t त्", "kh ख्", "~k क्"});
  const auto hindi = BuildXmlKeymap(text, ScriptForIndex(1));
  // The two-character keys are joined in sorted order. ".Da" has three characters and so is no
  // pair, although it types a consonant.
  EXPECT_EQ(hindi->PrefixPairsOf(u'.'), u".D.t");  // ".n" types a sign, "." is one key
  EXPECT_EQ(hindi->PrefixPairsOf(u'~'), u"~k");
  EXPECT_EQ(hindi->PrefixPairsOf(u'k'), u"");  // letters have none
  EXPECT_EQ(hindi->PrefixPairsOf(u'\u0100'), u"");
  const auto sanskrit = BuildXmlKeymap(text, ScriptForIndex(2));
  EXPECT_EQ(sanskrit->PrefixPairsOf(u'.'), u"");
}

TEST(XmlKeymap, BinaryGarbageLoadsWhatItCan) {
  std::u16string garbage;
  // Neighbouring units differ by 7919 modulo 0xFFFF, so this run cannot spell an opening or
  // closing marker by chance.
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char16_t>((i * 7919) % 0xFFFF));
  garbage += u"\r\n<om>q Q</om>\r\n";
  // Doubling the text puts the first q line between other lines, where mappings count.
  garbage += garbage;
  const auto map = BuildXmlKeymap(garbage, ScriptForIndex(1));
  ASSERT_GE(map->size(), 1u);
  EXPECT_EQ(map->FromKeys.back(), u"q");
}

TEST(XmlKeymap, FileName) {
  EXPECT_EQ(XmlLfkFileName(u"Hindi-Unicode-Phonetic"), u"KoviraDazi-Hindi-Unicode-Phonetic.xml");
}

}  // namespace
}  // namespace kovira
