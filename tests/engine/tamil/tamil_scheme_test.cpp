// The built-in Tamil phonetic scheme: keys in, the exact text on the screen out.
#include "engine/tamil/tamil_scheme.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shared/options/option_holders.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"
#include "engine/testing/screen_simulator.h"
#include "shared/options/option_files_support.h"

namespace kovira {
namespace {

using testing::ScreenSimulator;

// The options and preferences a case types with; the defaults are those of
// the installed option files (option h and option M on, no preference ticked).
struct Settings {
  bool excludeH = true;    // option h
  bool numerals = true;    // option M
  std::vector<int> prefs;  // ticked preferences, by line of the preference keys file
};

struct SchemeCase {
  // Becomes the test's name in gtest, so it has to be unique within its suite and made of letters,
  // digits or underscores.
  const char* name;
  std::u16string keys;
  std::u16string expected;  // the whole screen after the keys
  Settings settings = {};
  // Goes on the screen but not into the engine's word. TypesExactText compares with before +
  // expected, so a row repeats none of it in expected.
  std::u16string before = {};  // text on the screen before the word
};

// gtest finds this by the argument's type and prints a failing row by its name; without it the
// struct would be dumped as bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

// A test gets its own screen, engine and scheme. Type hands keys to the engine, which passes
// letters to scheme_; the scheme's rules change the engine's word, and the engine sends that
// change to screen_.
class TamilSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReportLog log;
    testing::LoadProgramHoldersFromInstalledFiles(log);
    // The rows count on the settings of the installed files, so a reported loading problem stops
    // the test here, before its body runs.
    ASSERT_TRUE(log.tags.empty());
    engine_.SetBuiltInScheme(&scheme_);
    // Script 0 is the one whose letters reach the scheme; OtherScriptLeavesTheWordAlone shows that
    // script 1 keeps them out.
    engine_.SelectScript(0);
    engine_.SetCurrentLfkName(kBuiltInLfkName);
  }
  // The holders are shared by the whole program, so the ticks of one row would otherwise change
  // the results of the next.
  void TearDown() override { ProgramOptionHolders() = OptionHolders{}; }

  // Both options are written either way, but preferences are only ticked and not cleared, so this
  // relies on the fresh holders from SetUp. Call it before Type, because the rules read the
  // options while keys are typed.
  static void Apply(const Settings& s) {
    OptionHolders& holders = ProgramOptionHolders();
    holders.kvset.tamilPhoneticOptions[0] = s.excludeH ? 1 : 0;
    holders.kvset.tamilPhoneticOptions[1] = s.numerals ? 1 : 0;
    for (int p : s.prefs) holders.kvset2.SetTicked(static_cast<std::size_t>(p), true);
  }

  // Keys as the dispatcher hands them over: letters go to the scheme; a digit,
  // Space, the full stop or the backquote is shown by the caller (Space ends the
  // word, the others join it).
  void Type(std::u16string_view keys) {
    for (const char16_t k : keys) {
      if (k == u' ' || k == u'.' || k == u'`' || (k >= u'0' && k <= u'9')) {
        // The character is put on the screen before the engine gets the key, so that a later rule
        // can take it back: in 5x the x erases the 5 and types ௫.
        screen_.SetText(screen_.Text() + k);
      }
      engine_.TypeChar(k);
    }
  }

  ScreenSimulator screen_;
  Engine engine_{&screen_};
  // Keeps state between keys (see EaLengthened), so sharing one scheme between tests would let one
  // word affect another.
  TamilPhoneticScheme scheme_;
};

// Joins the fixture with gtest's parameter access, so the table rows and the TEST_F cases below
// run with the same set-up.
class SchemeRows : public TamilSchemeTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeRows, TypesExactText) {
  const SchemeCase& c = GetParam();
  // Comes after SetUp has loaded the installed files, which would otherwise overwrite the row's
  // settings.
  Apply(c.settings);
  screen_.SetText(c.before);
  Type(c.keys);
  // Compared as UTF-8 so that a failure message can show the Tamil text.
  EXPECT_EQ(Utf16ToUtf8(screen_.Text()), Utf16ToUtf8(c.before + c.expected)) << "keys " << Utf16ToUtf8(c.keys);
  EXPECT_EQ(screen_.ErasedPastStart(), 0);
  // The word's text is what the word typed last on the screen.
  const std::u16string& word = engine_.ComposedText();
  // Stops here if the word is longer than the screen text, because the subtraction in the next
  // line would then wrap to a huge position.
  ASSERT_GE(screen_.Text().size(), word.size());
  // Only the end is compared, since the screen may hold more than the current word: after naan nee
  // the word is நீ, while the screen still has நான் before it.
  EXPECT_EQ(screen_.Text().substr(screen_.Text().size() - word.size()), word);
}

// Only the named field changes: numerals stays true and no preference is ticked.
const Settings kOptionHOff{.excludeH = false};
const Settings kOptionMOff{.numerals = false};
Settings Prefs(std::initializer_list<int> p) { return Settings{.prefs = p}; }

// Words typed every day.
INSTANTIATE_TEST_SUITE_P(
    Words, SchemeRows,
    ::testing::Values(SchemeCase{"vaNakkam", u"vaNakkam", u"வணக்கம்"}, SchemeCase{"thamizh", u"thamizh", u"தமிழ்"},
                      SchemeCase{"nanRi", u"nanRi", u"நன்றி"}, SchemeCase{"naan", u"naan", u"நான்"},
                      SchemeCase{"amma", u"ammaa", u"அம்மா"}, SchemeCase{"paLLi", u"paLLi", u"பள்ளி"},
                      SchemeCase{"thiruvaLLuvar", u"thiruvaLLuvar", u"திருவள்ளுவர்"},
                      SchemeCase{"pongal", u"pongal", u"பொங்கல்"}, SchemeCase{"thaNNeer", u"thaNNeer", u"தண்ணீர்"},
                      SchemeCase{"inji", u"inji", u"இஞ்சி"}, SchemeCase{"makkaL", u"makkaL", u"மக்கள்"},
                      SchemeCase{"enna", u"enna", u"என்ன"}, SchemeCase{"naangu", u"naangu", u"நாங்கு"},
                      SchemeCase{"sandhai", u"sandhai", u"சந்தை"}, SchemeCase{"kaatru", u"kaatru", u"காற்று"},
                      SchemeCase{"ezhuththu", u"ezhuththu", u"எழுத்து"}, SchemeCase{"panjam", u"panjam", u"பஞ்சம்"},
                      SchemeCase{"bhairavarOptionH", u"bhairavar", u"பைரவர்"},
                      SchemeCase{"bhairavarNoOptionH", u"bhairavar", u"ப்ஹைரவர்", kOptionHOff},
                      SchemeCase{"sriOnItsOwn", u"sri", u"ஸ்ரீ"},
                      SchemeCase{"spaceStartsANewWord", u"naan nee", u"நான் நீ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys with one fixed result, and which of them run the consonant pre-step.
INSTANTIATE_TEST_SUITE_P(
    FixedKeys, SchemeRows,
    ::testing::Values(SchemeCase{"b", u"b", u"ப்"}, SchemeCase{"B", u"B", u"ப்"}, SchemeCase{"p", u"p", u"ப்"},
                      SchemeCase{"P", u"P", u"ப்"}, SchemeCase{"c", u"c", u"க்"}, SchemeCase{"C", u"C", u"க்"},
                      SchemeCase{"K", u"K", u"க்"}, SchemeCase{"t", u"t", u"ட்"}, SchemeCase{"T", u"T", u"ட்"},
                      SchemeCase{"D", u"D", u"ட்"}, SchemeCase{"f", u"f", u"ஃப்"}, SchemeCase{"F", u"F", u"ஃப்"},
                      SchemeCase{"J", u"J", u"ஜ்"}, SchemeCase{"L", u"L", u"ள்"}, SchemeCase{"N", u"N", u"ண்"},
                      SchemeCase{"R", u"R", u"ற்"}, SchemeCase{"v", u"v", u"வ்"}, SchemeCase{"V", u"V", u"வ்"},
                      SchemeCase{"W", u"W", u"வ்"}, SchemeCase{"Y", u"Y", u"ய்"}, SchemeCase{"Z", u"Z", u"ஃஜ்"},
                      SchemeCase{"l", u"l", u"ல்"}, SchemeCase{"q", u"q", u"ஃ"}, SchemeCase{"S", u"S", u"ஸ்"},
                      SchemeCase{"X", u"X", u"க்ஷ்"}, SchemeCase{"XPref4", u"X", u"ஃஸ்", Prefs({4})},
                      SchemeCase{"preStepSThenT", u"st", u"ஸ்ட்"}, SchemeCase{"preStepSThenB", u"sb", u"ஸ்ப்"},
                      SchemeCase{"preStepSThenF", u"sf", u"ஸ்ஃப்"}, SchemeCase{"noPreStepForS", u"sS", u"ச்ஸ்"},
                      SchemeCase{"noPreStepForX", u"sX", u"ச்க்ஷ்"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a consonant the virama gives way to the vowel's long sign, as in kU, from க் to கூ; with
// nothing before it the letter itself is typed, ஊ. O after the sign of i or e is joined through ய:
// ki is கி and O adds யோ, while ke, கெ, first turns into கி, so both end as கியோ. For srI and SrI
// preference 11 puts U+200C between ஸ் and ரீ, 14 turns ஸ into ஶ, and with both ticked only 11
// counts.
INSTANTIATE_TEST_SUITE_P(
    CapitalVowels, SchemeRows,
    ::testing::Values(SchemeCase{"A", u"A", u"ஆ"}, SchemeCase{"kA", u"kA", u"கா"}, SchemeCase{"E", u"E", u"ஏ"},
                      SchemeCase{"kE", u"kE", u"கே"}, SchemeCase{"U", u"U", u"ஊ"}, SchemeCase{"kU", u"kU", u"கூ"},
                      SchemeCase{"I", u"I", u"ஈ"}, SchemeCase{"kI", u"kI", u"கீ"}, SchemeCase{"srI", u"srI", u"ஸ்ரீ"},
                      SchemeCase{"SrI", u"SrI", u"ஸ்ரீ"}, SchemeCase{"SrIPref11", u"SrI", u"ஸ்\u200Cரீ", Prefs({11})},
                      SchemeCase{"SrIPref14", u"SrI", u"ஶ்ரீ", Prefs({14})},
                      SchemeCase{"SrIPrefs11And14", u"SrI", u"ஸ்\u200Cரீ", Prefs({11, 14})},
                      SchemeCase{"srIPref11", u"srI", u"ஸ்\u200Cரீ", Prefs({11})}, SchemeCase{"trI", u"trI", u"ட்ரீ"},
                      SchemeCase{"O", u"O", u"ஓ"}, SchemeCase{"kO", u"kO", u"கோ"}, SchemeCase{"kiO", u"kiO", u"கியோ"},
                      SchemeCase{"keO", u"keO", u"கியோ"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a does depends on how the word ends. In ka it only removes the virama, as அ has no sign; a
// second a then finds a bare consonant and adds ா. After e it gives the long i, not a longer e: ea
// is ஈ and kea is கீ. After the sign of i it types a joining ய, so kia is கிய. After ஆ nothing can
// be lengthened further, so Aa falls through to a separate அ.
INSTANTIATE_TEST_SUITE_P(
    LowerA, SchemeRows,
    ::testing::Values(SchemeCase{"a1AfterVirama", u"ka", u"க"}, SchemeCase{"a2AfterConsonant", u"kaa", u"கா"},
                      SchemeCase{"a3AfterSignO", u"koa", u"கோ"}, SchemeCase{"a4AfterA", u"aa", u"ஆ"},
                      SchemeCase{"a5AfterO", u"oa", u"ஓ"}, SchemeCase{"a6AfterE", u"ea", u"ஈ"},
                      SchemeCase{"a7AfterSignE", u"kea", u"கீ"}, SchemeCase{"a8AfterSignI", u"kia", u"கிய"},
                      SchemeCase{"a9Otherwise", u"a", u"அ"}, SchemeCase{"a9AfterAa", u"Aa", u"ஆஅ"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second e gives the long i, as in kee, கீ, while the long e comes from a followed by e: ka is
// க, and e adds ே. The Sri rows differ by the case of s: preference 14 turns ஸ into ஶ for both
// Sree and sree in this table's terms of the sign, but preference 11 adds U+200C for Sree and not
// for sree. Merging the two spellings into one rule would break sreePref11.
INSTANTIATE_TEST_SUITE_P(
    LowerE, SchemeRows,
    ::testing::Values(SchemeCase{"afterVirama", u"ke", u"கெ"}, SchemeCase{"afterConsonant", u"kae", u"கே"},
                      SchemeCase{"afterSignE", u"kee", u"கீ"}, SchemeCase{"Sree", u"Sree", u"ஸ்ரீ"},
                      SchemeCase{"SreePref11", u"Sree", u"ஸ்\u200Cரீ", Prefs({11})},
                      SchemeCase{"SreePref14", u"Sree", u"ஶ்ரீ", Prefs({14})}, SchemeCase{"sree", u"sree", u"ஸ்ரீ"},
                      SchemeCase{"sreePref14", u"sree", u"ஶ்ரீ", Prefs({14})},
                      SchemeCase{"sreePref11", u"sree", u"ஸ்ரீ", Prefs({11})}, SchemeCase{"afterSignO", u"koe", u"கோ"},
                      SchemeCase{"afterA", u"ae", u"ஏ"}, SchemeCase{"afterE", u"ee", u"ஈ"},
                      SchemeCase{"afterO", u"oe", u"ஓ"}, SchemeCase{"otherwise", u"e", u"எ"}),
    [](const auto& info) { return std::string(info.param.name); });

// The case of s matters here too: sri gives the long ஸ்ரீ at once, but Sri stays short, ஸ்ரி,
// until a second i makes it long. In srii the word is long already, so the second i adds no
// letter, whereas kiii goes on to கீய். After a long vowel or ai, i becomes the consonant ய், as
// in kaai, காய், and Ei, ஏய். After the sign of u neither applies, and the full letter follows:
// குஇ.
INSTANTIATE_TEST_SUITE_P(
    LowerI, SchemeRows,
    ::testing::Values(SchemeCase{"sri", u"sri", u"ஸ்ரீ"}, SchemeCase{"sriPref14", u"sri", u"ஶ்ரீ", Prefs({14})},
                      SchemeCase{"afterVirama", u"ki", u"கி"}, SchemeCase{"SriIsNotSri", u"Sri", u"ஸ்ரி"},
                      SchemeCase{"afterConsonant", u"kai", u"கை"}, SchemeCase{"afterA", u"ai", u"ஐ"},
                      SchemeCase{"Srii", u"Srii", u"ஸ்ரீ"}, SchemeCase{"SriiPref11", u"Srii", u"ஸ்\u200Cரீ", Prefs({11})},
                      SchemeCase{"afterSignI", u"kii", u"கீ"}, SchemeCase{"afterI", u"ii", u"ஈ"},
                      SchemeCase{"afterSignAa", u"kaai", u"காய்"}, SchemeCase{"afterEe", u"Ei", u"ஏய்"},
                      SchemeCase{"afterSignAi", u"kaii", u"கைய்"}, SchemeCase{"srii", u"srii", u"ஸ்ரீ"},
                      SchemeCase{"sriiPref11", u"srii", u"ஸ்\u200Cரீ", Prefs({11})},
                      SchemeCase{"afterSignIi", u"kiii", u"கீய்"}, SchemeCase{"otherwise", u"i", u"இ"},
                      SchemeCase{"afterSignU", u"kui", u"குஇ"}),
    [](const auto& info) { return std::string(info.param.name); });

// oo stands for the long u, not the long o: the second o replaces ஒ with ஊ, and in koo it turns கொ
// into கூ. The long o comes from O, oa or oe instead. After the sign of i or e, o gives the same
// கியோ as the capital O does.
INSTANTIATE_TEST_SUITE_P(LowerO, SchemeRows,
                         ::testing::Values(SchemeCase{"afterO", u"oo", u"ஊ"}, SchemeCase{"afterSignI", u"kio", u"கியோ"},
                                           SchemeCase{"afterSignE", u"keo", u"கியோ"},
                                           SchemeCase{"afterSignO", u"koo", u"கூ"},
                                           SchemeCase{"afterVirama", u"ko", u"கொ"},
                                           SchemeCase{"otherwise", u"o", u"ஒ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// u makes au out of either a or o before it, so au and ou both give ஔ, and kau and kou both give
// கௌ. In kau the word is a bare க, so the sign is simply added, while in kou it takes the place of
// the sign of o. qu is a case of its own: q has typed ஃ, and u takes that back and types க்வ்,
// with a virama on வ so that the next vowel can join it.
INSTANTIATE_TEST_SUITE_P(LowerU, SchemeRows,
                         ::testing::Values(SchemeCase{"afterVirama", u"ku", u"கு"},
                                           SchemeCase{"afterConsonant", u"kau", u"கௌ"},
                                           SchemeCase{"afterSignU", u"kuu", u"கூ"},
                                           SchemeCase{"afterSignO", u"kou", u"கௌ"}, SchemeCase{"afterA", u"au", u"ஔ"},
                                           SchemeCase{"afterO", u"ou", u"ஔ"}, SchemeCase{"afterU", u"uu", u"ஊ"},
                                           SchemeCase{"afterAytham", u"qu", u"க்வ்"},
                                           SchemeCase{"otherwise", u"u", u"உ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// w is a vowel key only after o, where it does the same as u. Elsewhere it is a consonant key and
// runs the pre-step, which is why the ச் of sw turns into ஸ்.
INSTANTIATE_TEST_SUITE_P(LowerW, SchemeRows,
                         ::testing::Values(SchemeCase{"afterO", u"ow", u"ஔ"}, SchemeCase{"afterSignO", u"kow", u"கௌ"},
                                           SchemeCase{"otherwise", u"w", u"வ்"}, SchemeCase{"preStep", u"sw", u"ஸ்வ்"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many rows turn on n, which types ந் at the start of a word, even after a full stop, and ன் later
// on. A following key therefore has to know both forms: ng replaces ந் and ank replaces ன், and
// both end in ங்க். H turns ந் into ன் but adds ஹ் when ன் is there already. nj as the first two
// keys is ஞ் alone, while in panj the j also types ச். OM, aum and small gn need the start of the
// word; Gn does not, as aGn shows. My and Mz become number signs only with option M on.
INSTANTIATE_TEST_SUITE_P(
    ConsonantsWithConditions, SchemeRows,
    ::testing::Values(
        SchemeCase{"GAfterNa", u"nG", u"ங்"}, SchemeCase{"GAfterNnna", u"anG", u"அங்"}, SchemeCase{"G", u"G", u"க்"},
        SchemeCase{"gAfterNa", u"ng", u"ங்க்"}, SchemeCase{"kAfterNnna", u"ank", u"அங்க்"}, SchemeCase{"g", u"g", u"க்"},
        SchemeCase{"k", u"k", u"க்"}, SchemeCase{"HAfterNa", u"nH", u"ன்"}, SchemeCase{"HAfterNnna", u"anH", u"அன்ஹ்"},
        SchemeCase{"H", u"H", u"ஹ்"}, SchemeCase{"dAfterN", u"nd", u"ண்ட்"},
        SchemeCase{"dAfterNAfterVowel", u"and", u"அண்ட்"}, SchemeCase{"dAfterNnnaLetter", u"nHd", u"ண்ட்"},
        SchemeCase{"d", u"d", u"ட்"}, SchemeCase{"j", u"j", u"ஜ்"}, SchemeCase{"jAfterNaAsSecondKey", u"nj", u"ஞ்"},
        SchemeCase{"jAfterNnnaLaterInWord", u"panj", u"பஞ்ச்"}, SchemeCase{"jNoPreStep", u"sj", u"ச்ஜ்"},
        SchemeCase{"OM", u"OM", u"ௐ"}, SchemeCase{"M", u"M", u"ம்"}, SchemeCase{"OMNotAtStart", u"kOM", u"கோம்"},
        SchemeCase{"aum", u"aum", u"ௐ"}, SchemeCase{"Aum", u"Aum", u"ௐ"}, SchemeCase{"aumNotAtStart", u"kaum", u"கௌம்"},
        SchemeCase{"m", u"m", u"ம்"}, SchemeCase{"nFirst", u"n", u"ந்"}, SchemeCase{"nAfterFullStop", u".n", u".ந்"},
        SchemeCase{"gn", u"gn", u"ஞ்"}, SchemeCase{"gnNotAtStart", u"agn", u"அக்ன்"}, SchemeCase{"Gn", u"aGn", u"அஞ்"},
        SchemeCase{"nElsewhere", u"an", u"அன்"}, SchemeCase{"MyOptionM", u"My", u"\u0BF1"},
        SchemeCase{"MyNoOptionM", u"My", u"ம்ய்", kOptionMOff}, SchemeCase{"y", u"y", u"ய்"},
        SchemeCase{"MzOptionM", u"Mz", u"\u0BF2"}, SchemeCase{"MzNoOptionM", u"Mz", u"ம்ழ்", kOptionMOff},
        SchemeCase{"z", u"z", u"ழ்"}),
    [](const auto& info) { return std::string(info.param.name); });

// Preference 9 concerns a single Q and preference 10 the second of two. With both ticked, the
// first Q types U+200C and the second takes it back and types U+200D. With 9 alone the second Q
// types a plain ஃ after the U+200C, so the two joiner settings do not imply each other.
INSTANTIATE_TEST_SUITE_P(CapitalQ, SchemeRows,
                         ::testing::Values(SchemeCase{"Q", u"Q", u"ஃ"},
                                           SchemeCase{"QPref9", u"Q", u"\u200C", Prefs({9})},
                                           SchemeCase{"QQ", u"QQ", u"ஃஃ"},
                                           SchemeCase{"QQPref10", u"QQ", u"\u200D", Prefs({10})},
                                           SchemeCase{"QQPrefs9And10", u"QQ", u"\u200D", Prefs({9, 10})},
                                           SchemeCase{"QQPref9", u"QQ", u"\u200Cஃ", Prefs({9})}),
                         [](const auto& info) { return std::string(info.param.name); });

// r may rewrite what the keys before it typed. In ndr the word is ண்ட், and r replaces these four
// units with ன்ற். tr becomes ற்ற் only later in a word; at the start it stays ட்ர். In kear the
// word is கீ after kea, and r splits the long vowel into கியர். Mr gives ஸ்ரீ whether option M is
// on or off, unlike the number signs that also begin with M.
INSTANTIATE_TEST_SUITE_P(LowerR, SchemeRows,
                         ::testing::Values(SchemeCase{"trAtStart", u"tr", u"ட்ர்"}, SchemeCase{"trLater", u"atr", u"அற்ற்"},
                                           SchemeCase{"ndr", u"ndr", u"ன்ற்"}, SchemeCase{"nHdr", u"nHdr", u"ன்ற்"},
                                           SchemeCase{"dr", u"dr", u"ட்ர்"}, SchemeCase{"kear", u"kear", u"கியர்"},
                                           SchemeCase{"kar", u"kar", u"கர்"}, SchemeCase{"Mr", u"Mr", u"ஸ்ரீ"},
                                           SchemeCase{"MrNoOptionM", u"Mr", u"ஸ்ரீ", kOptionMOff},
                                           SchemeCase{"r", u"r", u"ர்"}, SchemeCase{"sr", u"sr", u"ஸ்ர்"}),
                         [](const auto& info) { return std::string(info.param.name); });

// rs becomes ₹ only where no letter comes before it; digits, a full stop or a backquote may. In
// 100rs the digits have joined the word, r types ர், and s takes back its two units and types ₹.
// In ars the a stands before it, so s types its usual ச்.
INSTANTIATE_TEST_SUITE_P(LowerS, SchemeRows,
                         ::testing::Values(SchemeCase{"rsAtStart", u"rs", u"₹"}, SchemeCase{"RsAtStart", u"Rs", u"₹"},
                                           SchemeCase{"rsAfterDigits", u"100rs", u"100₹"},
                                           SchemeCase{"rsAfterFullStop", u"1.rs", u"1.₹"},
                                           SchemeCase{"rsAfterBackquote", u"`rs", u"`₹"},
                                           SchemeCase{"rsInWord", u"ars", u"அர்ச்"}, SchemeCase{"s", u"s", u"ச்"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Preference 4 swaps the two x keys: x then types க்ஷ் and X types ஃஸ். After a digit x replaces
// it with the Tamil digit, so 5x leaves only ௫. After a full stop the first x replaces the stop
// with U+0964, and the second replaces that with U+0965. A plain xx has no such pairing and types
// ஃஸ் twice.
INSTANTIATE_TEST_SUITE_P(
    LowerX, SchemeRows,
    ::testing::Values(SchemeCase{"afterDigit", u"5x", u"௫"}, SchemeCase{"afterZero", u"0x", u"௦"},
                      SchemeCase{"MxOptionM", u"Mx", u"\u0BF0"}, SchemeCase{"MxNoOptionM", u"Mx", u"ம்ஃஸ்", kOptionMOff},
                      SchemeCase{"MxNoOptionMPref4", u"Mx", u"ம்க்ஷ்", Settings{.numerals = false, .prefs = {4}}},
                      SchemeCase{"afterFullStop", u".x", u"\u0964"},
                      SchemeCase{"afterFullStopTwice", u".xx", u"\u0965"}, SchemeCase{"xx", u"xx", u"ஃஸ்ஃஸ்"},
                      SchemeCase{"x", u"x", u"ஃஸ்"}, SchemeCase{"xPref4", u"x", u"க்ஷ்", Prefs({4})},
                      SchemeCase{"preStep", u"sx", u"ஸ்ஃஸ்"}),
    [](const auto& info) { return std::string(info.param.name); });

// h mostly changes the letter before it: th takes ட் back and types த். Where k, g or b has no
// such partner, option h drops the h, and without the option ஹ் is added; after a vowel ஹ் is
// typed either way. In nkh, h also turns the ங் made by k back into ன். For ksh preference 5 puts
// U+200C between க் and ஷ். For kksh preference 6 does so too but keeps a single க், and it wins
// when both are ticked.
INSTANTIATE_TEST_SUITE_P(
    LowerH, SchemeRows,
    ::testing::Values(SchemeCase{"nHh", u"nHh", u"ந்"}, SchemeCase{"Hh", u"Hh", u"ஹ்ஹ்"}, SchemeCase{"nh", u"nh", u"ந்"},
                      SchemeCase{"anh", u"anh", u"அந்"}, SchemeCase{"nkh", u"nkh", u"ன்க்"},
                      SchemeCase{"ngh", u"ngh", u"ன்க்"}, SchemeCase{"nHkh", u"nHkh", u"ன்க்"},
                      SchemeCase{"khOptionH", u"kh", u"க்"}, SchemeCase{"khNoOptionH", u"kh", u"க்ஹ்", kOptionHOff},
                      SchemeCase{"ghNoOptionH", u"gh", u"க்ஹ்", kOptionHOff}, SchemeCase{"ch", u"ch", u"ச்"},
                      SchemeCase{"Ch", u"Ch", u"ச்"}, SchemeCase{"th", u"th", u"த்"}, SchemeCase{"dh", u"dh", u"த்"},
                      SchemeCase{"nth", u"nth", u"ந்த்"}, SchemeCase{"nHth", u"nHth", u"ந்த்"},
                      SchemeCase{"Th", u"Th", u"த்"}, SchemeCase{"Dh", u"Dh", u"த்"}, SchemeCase{"ph", u"ph", u"ஃப்"},
                      SchemeCase{"Ph", u"Ph", u"ஃப்"}, SchemeCase{"Ksh", u"Ksh", u"க்\u200Cஷ்"},
                      SchemeCase{"csh", u"csh", u"க்\u200Cஷ்"}, SchemeCase{"ksh", u"ksh", u"க்ஷ்"},
                      SchemeCase{"kshPref5", u"ksh", u"க்\u200Cஷ்", Prefs({5})}, SchemeCase{"kksh", u"kksh", u"க்க்ஷ்"},
                      SchemeCase{"kkshPref6", u"kksh", u"க்\u200Cஷ்", Prefs({6})},
                      SchemeCase{"kkshPref5", u"kksh", u"க்க்\u200Cஷ்", Prefs({5})},
                      SchemeCase{"kkshPrefs5And6", u"kksh", u"க்\u200Cஷ்", Prefs({5, 6})}, SchemeCase{"sh", u"sh", u"ஷ்"},
                      SchemeCase{"Sh", u"Sh", u"ஶ்"}, SchemeCase{"zh", u"zh", u"ழ்"}, SchemeCase{"hh", u"hh", u"ஹ்ஹ்"},
                      SchemeCase{"bhOptionH", u"bh", u"ப்"}, SchemeCase{"bhNoOptionH", u"bh", u"ப்ஹ்", kOptionHOff},
                      SchemeCase{"hAfterVowelOptionH", u"ah", u"அஹ்"},
                      SchemeCase{"hAfterVowelNoOptionH", u"ah", u"அஹ்", kOptionHOff}, SchemeCase{"hFirst", u"h", u"ஹ்"}),
    [](const auto& info) { return std::string(info.param.name); });

// With option M on, the keys a to h after M give U+0BF3 to U+0BFA in order, so d, the fourth, is
// U+0BF6. The sign replaces the ம் that M typed. Both vowel and consonant keys are in this range,
// so the check for M has to come before their usual rules; i lies outside it and makes மி.
INSTANTIATE_TEST_SUITE_P(TamilNumerals, SchemeRows,
                         ::testing::Values(SchemeCase{"Ma", u"Ma", u"\u0BF3"}, SchemeCase{"Mb", u"Mb", u"\u0BF4"},
                                           SchemeCase{"Mc", u"Mc", u"\u0BF5"}, SchemeCase{"Md", u"Md", u"\u0BF6"},
                                           SchemeCase{"Me", u"Me", u"\u0BF7"}, SchemeCase{"Mf", u"Mf", u"\u0BF8"},
                                           SchemeCase{"Mg", u"Mg", u"\u0BF9"}, SchemeCase{"Mh", u"Mh", u"\u0BFA"},
                                           SchemeCase{"MaNoOptionM", u"Ma", u"ம", kOptionMOff},
                                           SchemeCase{"MiIsNoNumeral", u"Mi", u"மி"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rule that takes back more than the word holds never reaches the text before it.
INSTANTIATE_TEST_SUITE_P(WordBoundary, SchemeRows,
                         ::testing::Values(SchemeCase{"rupeeThenConsonant", u"rst", u"ஸ்ட்", {}, u"abc "},
                                           SchemeCase{"rupeeThenH", u"rsh", u"ஷ்", {}, u"abc "},
                                           SchemeCase{"rupeeThenTh", u"rsth", u"ஸ்த்", {}, u"abc "}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 101st key of a word is handled as a word's first key: n types ந், not ன்,
// and an s typed as key 100 does not turn into ஸ் for it; the word's text stays.
TEST_F(TamilSchemeTest, HundredAndFirstKeyStartsTheKeysAgain) {
  Type(std::u16string(100, u'k'));
  ASSERT_EQ(engine_.KeyCount(), 100);
  Type(u"n");
  // The count goes from 100 to 1, not to 101, so rules that ask for the first key of a word match
  // again here.
  EXPECT_EQ(engine_.KeyCount(), 1);
  std::u16string expected;
  for (int i = 0; i < 100; ++i) expected += u"க்";
  EXPECT_EQ(screen_.Text(), expected + u"ந்");
  Type(u"a");  // K1 is now the n of key 1
  EXPECT_EQ(screen_.Text(), expected + u"ந");
  // Only the key history starts again. The hundred க் and the ந are still one word of 201 units,
  // so rules can go on erasing in it.
  EXPECT_EQ(engine_.ComposedText(), screen_.Text());
}

TEST_F(TamilSchemeTest, SAsHundredthKeyIsForgottenByTheNext) {
  // s is key 100 and t becomes key 1, so the pre-step finds no s before t and leaves ச் as it is;
  // in a shorter word st gives ஸ்ட்.
  Type(std::u16string(99, u'k') + u"st");
  std::u16string expected;
  for (int i = 0; i < 99; ++i) expected += u"க்";
  EXPECT_EQ(screen_.Text(), expected + u"ச்ட்");
}

TEST_F(TamilSchemeTest, NInsideALongWordBeforeKeyHundredIsNnna) {
  // n is key 100 here, the last one before the count starts again, so it still counts as inside
  // the word.
  Type(std::u16string(99, u'k') + u"n");
  EXPECT_EQ(screen_.Text().substr(screen_.Text().size() - 2), u"ன்");
}

// Each action reaches the screen as one call: what it takes back, then what it types.
TEST_F(TamilSchemeTest, EachActionIsOneOutputCall) {
  // n is one action and d is two: it first swaps ந் for ண், taking back two units, and then adds
  // ட் without erasing. That makes three events for two keys.
  Type(u"nd");
  ASSERT_EQ(screen_.Events().size(), 3u);
  EXPECT_EQ(screen_.Events()[0].backspaces, 0);
  EXPECT_EQ(screen_.Events()[0].text, u"ந்");
  EXPECT_EQ(screen_.Events()[1].backspaces, 2);
  EXPECT_EQ(screen_.Events()[1].text, u"ண்");
  EXPECT_EQ(screen_.Events()[2].backspaces, 0);
  EXPECT_EQ(screen_.Events()[2].text, u"ட்");
}

// e then a lengthens the vowel once; a word end forgets it.
TEST_F(TamilSchemeTest, LengthenedEaIsForgottenAtTheWordEnd) {
  Type(u"kea");
  EXPECT_EQ(scheme_.EaLengthened(), -1);
  Type(u" ");
  // Space alone clears the value. The check further down is a different path: there kea sets it
  // again and r, which splits கீ into கியர், has cleared it before the word ends.
  EXPECT_EQ(scheme_.EaLengthened(), 0);
  Type(u"kear");
  EXPECT_EQ(scheme_.EaLengthened(), 0);
  EXPECT_EQ(screen_.Text(), u"கீ கியர்");
}

// Pad output: with output mode 2 the word is composed but nothing is typed.
TEST_F(TamilSchemeTest, SuppressedOutputStillComposesTheWord) {
  // The word comes out right with an empty screen, so the rules must read the engine's own text
  // and not the screen.
  engine_.SetOutputMode(kOutputSuppressed);
  Type(u"vaNakkam");
  EXPECT_TRUE(screen_.Events().empty());
  EXPECT_EQ(engine_.ComposedText(), u"வணக்கம்");
}

// Letters reach the scheme only while the Tamil script is selected.
TEST_F(TamilSchemeTest, OtherScriptLeavesTheWordAlone) {
  // The scheme set in SetUp stays in place, so it is the script alone that keeps the letters away
  // from it.
  engine_.SelectScript(1);
  Type(u"ka");
  EXPECT_TRUE(screen_.Events().empty());
  EXPECT_TRUE(engine_.ComposedText().empty());
}

// Notes the key of each call to Apply and maps nothing; with fail set it throws after noting the
// key, to play a broken mapping.
class RecordingMappings final : public tamil::KeyMappings {
 public:
  std::u16string keysSeen;
  bool fail = false;
  bool Apply(Engine& e) override {
    // The key history counts from 1, so the entry at KeyCount() is the key being handled now.
    keysSeen.push_back(e.KeyHistory()[e.KeyCount()]);
    if (fail) throw std::runtime_error("bad mapping row");
    return false;
  }
};

// The key mappings run in the pre-step of the consonant keys only.
TEST_F(TamilSchemeTest, KeyMappingsRunForConsonantKeysOnly) {
  RecordingMappings mappings;
  // The scheme is given the address of a local object, so mappings has to live for as long as keys
  // are typed.
  scheme_.SetKeyMappings(&mappings);
  Type(u"kaSXjsiwmx");
  // Of the ten keys, a and i are vowels, and S, X, j and s type without the pre-step, so only k,
  // w, m and x get here.
  EXPECT_EQ(mappings.keysSeen, u"kwmx");
}

// A failing mapping ends the pre-step; the key's own rule still types.
TEST_F(TamilSchemeTest, FailingKeyMappingDoesNotStopTheKey) {
  RecordingMappings mappings;
  mappings.fail = true;
  scheme_.SetKeyMappings(&mappings);
  testing::FakeMessageBox boxes;
  // For this scope the fake takes the place of the message box service, so the report of the
  // failure is recorded and can be counted.
  ScopedService<MessageBoxService> useBoxes(boxes);
  Type(u"st");
  // The ச் of s has still turned into ஸ், so a mapping that throws does not cost the word the
  // built-in part of the pre-step.
  EXPECT_EQ(screen_.Text(), u"ஸ்ட்");
  // Two keys are typed but one box is shown, because s does not run the mappings and only t does.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"module: 'DT-schm 2'"), std::u16string::npos);
}

// A mapping that rewrites the word: the rule still works on what it saw before.
class ThaMapping final : public tamil::KeyMappings {
 public:
  bool Apply(Engine& e) override {
    if (e.KeyHistory()[e.KeyCount()] != u'T') return false;
    // Zero takes nothing back, so the mapping only adds its letter to the word.
    tamil::EraseN(e, 0);
    tamil::EmitText(e, u"த");
    return true;
  }
};

TEST_F(TamilSchemeTest, KeyMappingTextComesBeforeTheRule) {
  ThaMapping mapping;
  scheme_.SetKeyMappings(&mapping);
  Type(u"T");
  // Apply returned true, yet the rule for T still ran and added ட் after the த of the mapping; a
  // true result does not replace the key's own rule.
  EXPECT_EQ(screen_.Text(), u"தட்");
}

}  // namespace
}  // namespace kovira
