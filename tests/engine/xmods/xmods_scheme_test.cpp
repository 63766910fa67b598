// The extended-modifier variant of the built-in Tamil scheme: keys in, the
// exact text on the screen out; its copy-paste form's events.
#include "engine/xmods/xmods_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "shared/options/option_holders.h"
#include "shared/utf.h"
#include "xmods_test_support.h"
#include "shared/options/option_files_support.h"

namespace kovira {
namespace {

using testing::kBothOn;
using testing::ReportWatch;
using testing::ScreenSimulator;
using Event = ScreenSimulator::Event;

// Stands in for the query about the paste target, with both answers settable by the test. Only the
// option query is counted, so CopyPasteEvents can tell whether the scheme asks again for each key;
// DetectWordTarget leaves the count alone.
class FakeCopyPaste final : public CopyPasteTarget {
 public:
  bool CopyPasteEditingOn() override {
    ++asked;
    return option_on;
  }
  bool DetectWordTarget() override { return word_target; }
  bool option_on = false;
  bool word_target = false;
  int asked = 0;
};

// A file like the installed one: the modifier x, alternatives for n, r, l and L, and the given key mappings.
std::u16string XmodsFileWith(std::initializer_list<std::u16string_view> maps) {
  // TypeExactText rebuilds this exact header, CR LF included, to find where to splice in its own
  // rows. A change here has to be repeated there.
  std::u16string text = u"Extended modifiers\r\n<Maps>\r\n";
  for (auto row : maps) text += std::u16string(row) + u"\r\n";
  // The rows chain: l types ல், which x turns into ள், while L types ள், which x turns into ழ்.
  // The closing ExtendMods value 1 lets the modifier reach a consonant under a vowel sign, so naax
  // gives ணா; the backslash cases show that with 0 the letter stays as it is.
  return text +
         testing::XmodsText({u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9\u0BCDx = \u0BA3\u0BCD",
                             u"\u0BA8\u0BCDx = \u0BA3\u0BCD", u"\u0BB0\u0BCDx = \u0BB1\u0BCD",
                             u"\u0BB2\u0BCDx = \u0BB3\u0BCD", u"\u0BB3\u0BCDx = \u0BB4\u0BCD", u"<ExtendMods>", u"1"});
}

// Wires an engine to both schemes and to one shared set of modifier tables, all owned by the
// fixture. The tables start without a file, so each test loads its own before typing. Option
// holders are the exception: they belong to the program and outlive the fixture.
class XmodsSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReportLog log;
    testing::LoadProgramHoldersFromInstalledFiles(log);
    // A fatal failure here makes googletest skip the test body, so a problem with the installed
    // files is not mistaken for a wrong typing result.
    ASSERT_TRUE(log.tags.empty());
    engine_.SetBuiltInScheme(&base_);
    engine_.SetXmodsScheme(&scheme_);
    engine_.SetModifierKeys(&xmods_);
    // The base scheme needs the key mappings as well, because it does the typing when a file
    // defines no modifier.
    base_.SetKeyMappings(&xmods_);
    engine_.SelectScript(0);
    engine_.SetCurrentLfkName(kBuiltInLfkName);
  }
  // The holders are global, and a test may have ticked a preference in them. Without the reset, a
  // tick on 14 would carry over and sree would give ஶ்ரீ in later tests.
  void TearDown() override { ProgramOptionHolders() = OptionHolders{}; }

  // Keys as the dispatcher hands them over; a digit, Space or the full stop is
  // shown by the caller.
  void Type(std::u16string_view keys) {
    for (const char16_t k : keys) {
      // The character must be on the screen before the engine hears of it, since a following x may
      // replace it: for 5x the screen holds 5 first and then ௫.
      if (k == u' ' || k == u'.' || (k >= u'0' && k <= u'9')) screen_.SetText(screen_.Text() + k);
      engine_.TypeChar(k);
    }
  }
  std::string Screen() const { return Utf16ToUtf8(screen_.Text()); }

  // Declaration order matters from here on: scheme_ is built from xmods_ and copy_paste_, and
  // engine_ from screen_, so each must come after what it uses. Destruction then runs in reverse.
  XmodsTables xmods_;
  TamilPhoneticScheme base_;
  FakeCopyPaste copy_paste_;
  TamilXmodsScheme scheme_{xmods_, &copy_paste_};
  ScreenSimulator screen_;
  Engine engine_{&screen_};
};

// ---- The rules ----

struct RuleCase {
  // The name becomes part of the googletest test name, so it has to be unique within its suite and
  // hold only letters, digits and underscores.
  const char* name;
  std::u16string keys;
  std::u16string expected;
  std::vector<std::u16string> maps = {};
  XmodsLoadOptions options = kBothOn;
  // One flag drives both answers of the fake, so these cases never mix an enabled option with a
  // target that is not a word-processor document. EventCase covers the mixed states.
  bool copy_paste = false;
  std::vector<int> prefs = {};  // ticked preferences, by line of the preference keys file
};

// Googletest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class Rules : public XmodsSchemeTest, public ::testing::WithParamInterface<RuleCase> {};

// Besides the text on the screen, each case checks that the typing left consistent state behind:
// no erasing beyond the start, no leftover mapping match, and a composed word that agrees with the
// screen.
TEST_P(Rules, TypeExactText) {
  const RuleCase& c = GetParam();
  std::u16string text = u"Extended modifiers\r\n<Maps>\r\n";
  std::u16string file = XmodsFileWith({});
  for (const auto& row : c.maps) text += row + u"\r\n";
  // The rows come in a vector, which cannot be turned into the initializer list XmodsFileWith
  // takes. So the file is built without mappings and its header is swapped for the header plus
  // rows, which keeps them inside the Maps section.
  file.replace(0, std::u16string(u"Extended modifiers\r\n<Maps>\r\n").size(), text);
  ASSERT_TRUE(xmods_.LoadXmodsText(file, c.options));
  copy_paste_.option_on = copy_paste_.word_target = c.copy_paste;
  // This has to happen before the first key, and the tick lasts until TearDown replaces the
  // holders.
  for (int p : c.prefs) ProgramOptionHolders().kvset2.SetTicked(static_cast<std::size_t>(p), true);
  Type(c.keys);
  // Both sides are converted to UTF-8 so that a failure prints readable Tamil.
  EXPECT_EQ(Screen(), Utf16ToUtf8(c.expected)) << "keys " << Utf16ToUtf8(c.keys);
  EXPECT_EQ(screen_.ErasedPastStart(), 0);
  // A match flag still set after the last key could affect the handling of the next one.
  EXPECT_FALSE(xmods_.MapsMatched());
  const std::u16string& word = engine_.ComposedText();
  // Guards the subtraction below: with a word longer than the screen text, the unsigned difference
  // would wrap and substr would throw.
  ASSERT_GE(screen_.Text().size(), word.size());
  // Only the end of the screen is compared, because earlier text may stand before the word being
  // composed.
  EXPECT_EQ(screen_.Text().substr(screen_.Text().size() - word.size()), word);
}

// The letter for n depends on its place: in nanRi the first n gives ந and the second gives ன்.
INSTANTIATE_TEST_SUITE_P(Words, Rules,
                         ::testing::Values(RuleCase{"vaNakkam", u"vaNakkam", u"வணக்கம்"},
                                           RuleCase{"thamizh", u"thamizh", u"தமிழ்"},
                                           RuleCase{"pongal", u"pongal", u"பொங்கல்"}, RuleCase{"inji", u"inji", u"இஞ்சி"},
                                           RuleCase{"nanRi", u"nanRi", u"நன்றி"},
                                           RuleCase{"twoWords", u"naan nee", u"நான் நீ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two e's make the long i and a third turns it into the long e: kee is கீ, keee is கே. A mapping
// for ee gets there with the second e, and it also wins over the special form of sree, giving ஸ்ரே
// instead of ஸ்ரீ. An o after i does not merge with it but brings in a ய, as in kio.
INSTANTIATE_TEST_SUITE_P(
    VowelsEAndO, Rules,
    ::testing::Values(RuleCase{"keeWithoutEeMapping", u"kee", u"கீ"},
                      RuleCase{"keeWithEeMapping", u"kee", u"கே", {u"ee = \u0BC7 1"}},
                      RuleCase{"keeeAfterLongI", u"keee", u"கே"}, RuleCase{"eee", u"eee", u"ஏ"},
                      RuleCase{"eeWithEeMapping", u"ee", u"ஏ", {u"ee = \u0BC7 1"}}, RuleCase{"ae", u"ae", u"ஏ"},
                      RuleCase{"Ie", u"Ie", u"ஏ"}, RuleCase{"koe", u"koe", u"கோ"}, RuleCase{"ooo", u"ooo", u"ஓ"},
                      RuleCase{"kooo", u"kooo", u"கோ"}, RuleCase{"ooWithOoMapping", u"oo", u"ஓ", {u"oo = \u0BCB 1"}},
                      RuleCase{"kooWithOoMapping", u"koo", u"கோ", {u"oo = \u0BCB 1"}}, RuleCase{"kio", u"kio", u"கியோ"},
                      RuleCase{"sre", u"sree", u"ஸ்ரீ"}, RuleCase{"Sree", u"Sree", u"ஸ்ரீ"},
                      RuleCase{"sreeWithPreference14", u"sree", u"ஶ்ரீ", {}, kBothOn, false, {14}},
                      RuleCase{"sreeWithEeMapping", u"sree", u"ஸ்ரே", {u"ee = \u0BC7 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// When no row fits, x types its own letters ஃஸ். In nxx the first x turns ந் into ண், and the
// second finds no row for ண், so the result is ண்ஃஸ். The same happens to kx and box, and to nx
// once kMapsOnly has switched the alternatives off.
INSTANTIATE_TEST_SUITE_P(ModifierX, Rules,
                         ::testing::Values(RuleCase{"nxAtTheStart", u"nx", u"ண்"}, RuleCase{"anx", u"anx", u"அண்"},
                                           RuleCase{"naxWithoutVirama", u"nax", u"ண"},
                                           RuleCase{"naaxUnderAVowelSign", u"naax", u"ணா"},
                                           RuleCase{"rx", u"arx", u"அற்"}, RuleCase{"lx", u"lx", u"ள்"},
                                           RuleCase{"Lx", u"Lx", u"ழ்"}, RuleCase{"xAfterXKeepsItsRow", u"nxx", u"ண்ஃஸ்"},
                                           RuleCase{"letterWithoutAlternative", u"kx", u"க்ஃஸ்"},
                                           RuleCase{"box", u"box", u"பொஃஸ்"}, RuleCase{"digitThenX", u"5x", u"௫"},
                                           RuleCase{"fullStopThenX", u".x", u"।"}, RuleCase{"fullStopXX", u".xx", u"॥"},
                                           RuleCase{"MxWithOptionM", u"Mx", u"௰"},
                                           RuleCase{"alternativesSwitchedOff", u"nx", u"ந்ஃஸ்", {}, testing::kMapsOnly},
                                           RuleCase{"naxaThenTheWordGoesOn", u"nxaa", u"ணா"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A matched mapping normally replaces the key's own rule: with w mapped, kow is கொந் instead of
// கௌ. G and q are exceptions, where the rule still adds its text after the mapped one, giving ங்க்
// and ஃஃ. The sj and sx pair shows the step before the rule: j first changes the waiting ச் to ஸ்,
// while x leaves it alone. After g and n, the ng mapping is passed over, so gng ends in ஞ்க்.
INSTANTIATE_TEST_SUITE_P(
    MappingGuard, Rules,
    ::testing::Values(RuleCase{"mappingAlone", u"w", u"ந்", {u"w = \u0BA8\u0BCD 0"}},
                      RuleCase{"mappedKeySkipsItsRule", u"kow", u"கொந்", {u"w = \u0BA8\u0BCD 0"}},
                      RuleCase{"unmappedW", u"kow", u"கௌ"},
                      RuleCase{"njMapping", u"manja", u"மஞ", {u"nj = \u0B9E\u0BCD 2"}},
                      RuleCase{"GKeepsItsRule", u"G", u"ங்க்", {u"G = \u0B99\u0BCD 0"}},
                      RuleCase{"qKeepsItsRule", u"q", u"ஃஃ", {u"q = \u0B83 0"}},
                      RuleCase{"firstRowOfTheTable", u"ab", u"அX", {u"b = X 0", u"c = Y 0"}},
                      RuleCase{"jRunsThePreStep", u"sj", u"ஸ்ஜ்"}, RuleCase{"jMapping", u"aj", u"அY", {u"j = Y 0"}},
                      RuleCase{"xRunsNoPreStep", u"sx", u"ச்ஃஸ்"}, RuleCase{"gngn", u"gngn", u"ஞ்ஞ்"},
                      RuleCase{"gngna", u"gngna", u"ஞ்ஞ"},
                      RuleCase{"ngMappingAfterGIsNotApplied", u"gng", u"ஞ்க்", {u"ng = \u0B99\u0BCD 2"}},
                      RuleCase{"ngMappingElsewhere", u"ang", u"அங்", {u"ng = \u0B99\u0BCD 2"}},
                      RuleCase{"numeralsRule", u"Ma", u"\u0BF3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy-paste form's rows, on the screen of a word-processor document.
INSTANTIATE_TEST_SUITE_P(
    CopyPaste, Rules,
    ::testing::Values(
        RuleCase{"ka", u"ka", u"க", {}, kBothOn, true}, RuleCase{"kaa", u"kaa", u"கா", {}, kBothOn, true},
        RuleCase{"kA", u"kA", u"கா", {}, kBothOn, true}, RuleCase{"kE", u"kE", u"கே", {}, kBothOn, true},
        RuleCase{"kU", u"kU", u"கூ", {}, kBothOn, true}, RuleCase{"kI", u"kI", u"கீ", {}, kBothOn, true},
        RuleCase{"srI", u"srI", u"ஸ்ரீ", {}, kBothOn, true}, RuleCase{"kiO", u"kiO", u"கியோ", {}, kBothOn, true},
        RuleCase{"keO", u"keO", u"கியோ", {}, kBothOn, true}, RuleCase{"kO", u"kO", u"கோ", {}, kBothOn, true},
        RuleCase{"koa", u"koa", u"கோ", {}, kBothOn, true}, RuleCase{"kea", u"kea", u"கீ", {}, kBothOn, true},
        RuleCase{"kear", u"kear", u"கியர்", {}, kBothOn, true}, RuleCase{"ke", u"ke", u"கெ", {}, kBothOn, true},
        RuleCase{"kae", u"kae", u"கே", {}, kBothOn, true}, RuleCase{"kee", u"kee", u"கீ", {}, kBothOn, true},
        RuleCase{"keeWithEeMapping", u"kee", u"கே", {u"ee = \u0BC7 1"}, kBothOn, true},
        RuleCase{"keee", u"keee", u"கே", {}, kBothOn, true}, RuleCase{"koe", u"koe", u"கோ", {}, kBothOn, true},
        RuleCase{"Sree", u"Sree", u"ஸ்ரீ", {}, kBothOn, true}, RuleCase{"sree", u"sree", u"ஸ்ரீ", {}, kBothOn, true},
        RuleCase{"sreeWithPreference14", u"sree", u"ஶ்ரீ", {}, kBothOn, true, {14}},
        RuleCase{"sriWithPreference14", u"sri", u"ஶ்ரீ", {}, kBothOn, true, {14}},
        RuleCase{"ki", u"ki", u"கி", {}, kBothOn, true}, RuleCase{"sri", u"sri", u"ஸ்ரீ", {}, kBothOn, true},
        RuleCase{"kai", u"kai", u"கை", {}, kBothOn, true}, RuleCase{"kii", u"kii", u"கீ", {}, kBothOn, true},
        RuleCase{"Srii", u"Srii", u"ஸ்ரீ", {}, kBothOn, true}, RuleCase{"ko", u"ko", u"கொ", {}, kBothOn, true},
        RuleCase{"kio", u"kio", u"கியோ", {}, kBothOn, true}, RuleCase{"keo", u"keo", u"கியோ", {}, kBothOn, true},
        RuleCase{"koo", u"koo", u"கூ", {}, kBothOn, true}, RuleCase{"kooo", u"kooo", u"கோ", {}, kBothOn, true},
        RuleCase{"kooWithOoMapping", u"koo", u"கோ", {u"oo = \u0BCB 1"}, kBothOn, true},
        RuleCase{"ku", u"ku", u"கு", {}, kBothOn, true}, RuleCase{"kuu", u"kuu", u"கூ", {}, kBothOn, true},
        RuleCase{"kau", u"kau", u"கௌ", {}, kBothOn, true}, RuleCase{"kou", u"kou", u"கௌ", {}, kBothOn, true},
        RuleCase{"kow", u"kow", u"கௌ", {}, kBothOn, true},
        RuleCase{"vaNakkam", u"vaNakkam", u"வணக்கம்", {}, kBothOn, true},
        RuleCase{"naaxStillUsesTheModifier", u"naax", u"ணா", {}, kBothOn, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The copy-paste form's events ----

struct EventCase {
  // The default flags describe an active copy-paste form, so a case spells them out only to turn
  // one off.
  const char* name;
  std::u16string keys;
  // Each event pairs a number of backspaces with the text inserted after them. A consonant with
  // its virama is two UTF-16 units, so {2, க} removes க் whole and types க again without the
  // virama.
  std::vector<Event> events;
  bool option_on = true;
  bool word_target = true;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Checks the route to the text and not only the result, since different sequences of erasing and
// typing can leave the same screen.
class CopyPasteEvents : public XmodsSchemeTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(CopyPasteEvents, RetypeTheConsonantBeforeTheSign) {
  const EventCase& c = GetParam();
  ASSERT_TRUE(xmods_.LoadXmodsText(XmodsFileWith({}), kBothOn));
  copy_paste_.option_on = c.option_on;
  copy_paste_.word_target = c.word_target;
  Type(c.keys);
  // The whole list is compared, so merging two insertions or splitting one fails here even if the
  // final text is right.
  EXPECT_EQ(screen_.Events(), c.events);
  EXPECT_EQ(copy_paste_.asked, static_cast<int>(c.keys.size()));  // read anew for every key
}

// In kaa the first a removes the virama; the second erases க, types it again and then sends ா as
// an event of its own. With the option off or another kind of target, the consonant is not
// retyped: ki needs one backspace and the sign. The o in kio also takes the short route, with one
// backspace after ய்.
INSTANTIATE_TEST_SUITE_P(
    CopyPaste, CopyPasteEvents,
    ::testing::Values(EventCase{"kaOneBackspace", u"ka", {{0, u"க்"}, {1, u""}}},
                      EventCase{"kaaRetypesTheLetter", u"kaa", {{0, u"க்"}, {1, u""}, {1, u"க"}, {0, u"ா"}}},
                      EventCase{"kiTwoBackspaces", u"ki", {{0, u"க்"}, {2, u"க"}, {0, u"ி"}}},
                      EventCase{"kio", u"kio", {{0, u"க்"}, {2, u"க"}, {0, u"ி"}, {0, u"ய்"}, {1, u"ோ"}}},
                      EventCase{"sri", u"sri", {{0, u"ச்"}, {2, u"ஸ்"}, {0, u"ர்"}, {2, u"ர"}, {0, u"ீ"}}},
                      EventCase{"srI", u"srI", {{0, u"ச்"}, {2, u"ஸ்"}, {0, u"ர்"}, {2, u""}, {0, u"ர"}, {0, u"ீ"}}},
                      EventCase{"optionOff", u"ki", {{0, u"க்"}, {1, u"ி"}}, false, true},
                      EventCase{"notAWordDocument", u"ki", {{0, u"க்"}, {1, u"ி"}}, true, false},
                      EventCase{"notAWordDocumentKaa", u"kaa", {{0, u"க்"}, {1, u""}, {0, u"ா"}}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failures and bad files ----

TEST_F(XmodsSchemeTest, AFailingMappingIsReportedAndTheRuleGoesOn) {
  // The word "two" stands where the other rows have a number. Loading accepts the row, and the
  // error appears only when w is typed.
  ASSERT_TRUE(xmods_.LoadXmodsText(XmodsFileWith({u"w = \u0BA8\u0BCD two"}), kBothOn));
  // Created after loading, so it holds only reports caused by typing.
  ReportWatch reports;
  Type(u"aw");
  // The ordinary rule for w still runs after the failed mapping, giving வ்.
  EXPECT_EQ(Screen(), "அவ்");
  EXPECT_TRUE(reports.Has(u"DT-schm 2"));
  EXPECT_FALSE(xmods_.MapsMatched());
}

// The base scheme treats a mapped key differently from the variant: w types the mapped ந் and then
// its own வ், where the variant's mappingAlone case gives ந் alone. With no modifier defined, x is
// an ordinary letter and nx gives ந்ஃஸ்.
TEST_F(XmodsSchemeTest, WithoutAModifierTheBaseSchemeRunsWithTheMappings) {
  ASSERT_TRUE(xmods_.LoadXmodsText(testing::XmodsText({u"Maps only", u"<Maps>", u"w = \u0BA8\u0BCD 0"}), kBothOn));
  ASSERT_EQ(engine_.ModifierCharCode(), 0);
  Type(u"w nx");
  EXPECT_EQ(Screen(), "ந்வ் ந்ஃஸ்");
}

struct BadFileCase {
  // Used as the test name too, so it needs to be a valid and unique identifier.
  const char* name;
  std::u16string text;
  int modifier;  // what the file leaves defined
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadFiles : public XmodsSchemeTest, public ::testing::WithParamInterface<BadFileCase> {};

// A rejected file may still leave part of its content in the tables, so a failed load does not
// mean an undefined modifier. Ordinary words must come out correctly in either state.
TEST_P(BadFiles, AreReportedAndTypingGoesOn) {
  const BadFileCase& c = GetParam();
  ReportWatch reports;
  EXPECT_FALSE(xmods_.LoadXmodsText(c.text, kBothOn));
  EXPECT_GE(reports.Count(), 1u);
  EXPECT_TRUE(reports.Has(kXmodsLoadTag));
  // The engine reads the modifier from the tables attached in SetUp, so it sees what the failed
  // load left there.
  EXPECT_EQ(engine_.ModifierCharCode(), c.modifier);
  // Drops the loading reports so that the zero expected below speaks for typing alone.
  reports.Clear();
  Type(u"vaNakkam thamizh");
  EXPECT_EQ(Screen(), "வணக்கம் தமிழ்");
  EXPECT_EQ(reports.Count(), 0u);
}

// Everything apart from the number of rows is well formed. At ten UTF-16 units a row, the 50000
// copies add half a million units.
std::u16string HugeFile() {
  std::u16string text = XmodsFileWith({});
  std::u16string rows;
  for (int i = 0; i < 50000; ++i) rows += u"ka = \u0B95 1\r\n";
  // Inserting before the ModifierCharacter heading puts the rows at the end of the Maps section,
  // with the later sections intact.
  return text.insert(text.find(u"<ModifierCharacter>"), rows);
}

// The point where a file breaks off decides the modifier: cut right after the section heading
// there is none, cut later among the alternatives x is already defined. The huge file also fails
// to load but keeps x.
INSTANTIATE_TEST_SUITE_P(
    Xmods, BadFiles,
    ::testing::Values(
        BadFileCase{"empty", u"", 0}, BadFileCase{"garbage", u"\u00FF\u00FE\u0000\u0001\u0002MZ\r\n\uFFFD\uFFFD", 0},
        BadFileCase{"cutAfterTheModifierSection", u"x\r\n<Maps>\r\n<ModifierCharacter>\r\n", 0},
        BadFileCase{"cutInTheAlternatives",
                    testing::XmodsText({u"x", u"<Maps>", u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9"}), 'x'},
        BadFileCase{"huge", HugeFile(), 'x'}),
    [](const auto& info) { return std::string(info.param.name); });

// The modifier as a key of its own (backslash), through the engine's entry points.
struct BackslashCase {
  const char* name;
  std::u16string keys;
  // Written into the file as the ExtendMods value: 1 lets the modifier change a letter under a
  // vowel sign, 0 does not.
  int extend_mods;
  std::u16string expected;
};

void PrintTo(const BackslashCase& c, std::ostream* os) { *os << c.name; }

class BackslashModifier : public XmodsSchemeTest, public ::testing::WithParamInterface<BackslashCase> {};

// Keys go through Typist instead of the fixture's Type, which calls TypeChar directly and puts
// only digits, Space and the full stop on the screen itself.
TEST_P(BackslashModifier, ChangesTheLetterOrTypesItself) {
  const BackslashCase& c = GetParam();
  ASSERT_TRUE(xmods_.LoadXmodsText(testing::XmodsText({u"# backslash", u"<Maps>", u"<ModifierCharacter>", u"\\",
                                                       u"<Mods>", u"\u0BA9\u0BCD\\ = \u0BA3\u0BCD", u"<ExtendMods>",
                                                       AsciiToUtf16(std::to_string(c.extend_mods))}),
                                   kBothOn));
  testing::Typist(engine_).Type(c.keys);
  EXPECT_EQ(Screen(), Utf16ToUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Xmods, BackslashModifier,
                         ::testing::Values(BackslashCase{"afterNnna", u"an\\", 1, u"அண்"},
                                           BackslashCase{"underAVowelSign", u"anaa\\", 1, u"அணா"},
                                           BackslashCase{"underAVowelSignWithoutExtension", u"anaa\\", 0, u"அனா\\"},
                                           BackslashCase{"theWordGoesOn", u"an\\am", 1, u"அணம்"},
                                           BackslashCase{"xIsALetterAgain", u"anx", 1, u"அன்ஃஸ்"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The program's wiring ----

TEST(XmodsRegistration, TheModifierSendsLettersToTheVariant) {
  testing::ReportLog log;
  testing::LoadProgramHoldersFromInstalledFiles(log);
  ScreenSimulator screen;
  Engine engine(&screen);
  TamilPhoneticScheme& base = RegisterBuiltInTamilScheme(engine);
  // Needs the base scheme returned by the registration before it, so the two calls cannot change
  // places.
  RegisterXmodsScheme(engine, base);
  engine.SelectScript(0);
  engine.SetCurrentLfkName(kBuiltInLfkName);
  // The program's tables outlive a test: load them fully each time.
  ASSERT_TRUE(ProgramXmods().LoadXmodsText(XmodsFileWith({}), testing::kMapsOnly));
  for (char16_t k : std::u16string_view(u"anx eee")) engine.TypeChar(k);
  EXPECT_EQ(Utf16ToUtf8(screen.Text()), "அன்ஃஸ்ஏ");  // no alternatives; e e e as the variant types it
  // The second half needs a fresh word and an empty screen; otherwise its text would be added to
  // that of the first half.
  engine.ResetEngine();
  screen.SetText(u"");
  ASSERT_TRUE(ProgramXmods().LoadXmodsText(XmodsFileWith({}), kBothOn));
  for (char16_t k : std::u16string_view(u"anx")) engine.TypeChar(k);
  EXPECT_EQ(Utf16ToUtf8(screen.Text()), "அண்");
  // There is no fixture TearDown here, so the global options are put back by hand.
  ProgramOptionHolders() = OptionHolders{};
}

}  // namespace
}  // namespace kovira
