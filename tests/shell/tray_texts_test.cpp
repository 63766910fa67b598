// The tips, the note texts, the main icon's clicks and the choice of the notifier sound.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "shell/tray_texts.h"

namespace kovira::shell {
namespace {

// One row of the indicator tip test: the title handed in and the first line it must give. The what
// text only labels a failure.
struct TipCase {
  const char* what;
  int hookingType;
  std::u16string title;
  std::u16string firstLine;
};

class IndicatorTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(IndicatorTipTest, FirstLineTellsTheHookedWindow) {
  const TipCase& c = GetParam();
  // The hotkey and the LFK name are the same for each row, so only the first line of the tip can
  // differ between rows.
  const std::u16string tip = BuildIndicatorTip(c.hookingType, c.title, u"2", u"Hindi-Unicode-PhoneticTransliteration");
  EXPECT_EQ(tip, c.firstLine + u"\r\n\r\nHotkey: 2\r\n\r\nLFK: Hindi-Unicode-PhoneticTransliteration") << c.what;
}

// One character below the length at which the dots appear. With 30 characters nothing is lost, yet
// the tip still ends in "D...'"; with 33 the last three are dropped and the same text comes out.
const std::u16string k29 = u"abcdefghijklmnopqrstuvwxyzABC";  // 29 characters
INSTANTIATE_TEST_SUITE_P(
    Titles, IndicatorTipTest,
    ::testing::Values(TipCase{"no title", 1, u"", u"Hooked Window: NONE"},
                      TipCase{"29 characters whole", 1, k29, u"Hooked Window: '" + k29 + u"'"},
                      TipCase{"30 characters cut", 1, k29 + u"D", u"Hooked Window: '" + k29 + u"D...'"},
                      TipCase{"longer cut at 30", 1, k29 + u"DEFG", u"Hooked Window: '" + k29 + u"D...'"},
                      TipCase{"global mode ignores the title", 2, u"Notepad", u"All windows hooked, Globally"}));

// The tip tells what the left and middle clicks do under the click setting (its first
// character): the shipped "0" gives the tip as it always was; every tip fits the
// icon's tip field of 128 units.
TEST(MainIconTip, TellsWhatTheClicksDoUnderEachSetting) {
  constexpr char16_t kShowHide[] = u"Hide/Show screen";
  constexpr char16_t kTyping[] = u"Start/Stop global typing";
  struct Case {
    char16_t mode;
    std::u16string left, middle;
  };
  const Case cases[] = {
      {u'0', kShowHide, kTyping},     // "Left click shows or hides, middle click starts or stops typing"
      {u'1', kTyping, kShowHide},     // "Left click starts or stops typing, middle click shows or hides"
      {u'2', kShowHide, kShowHide},   // "Left and middle click show or hide"
      {u'\0', kShowHide, kShowHide},  // no choice readable
  };
  for (const Case& c : cases) {
    const std::u16string tip = MainIconTip(c.mode);
    SCOPED_TRACE(Utf16ToUtf8(tip));
    EXPECT_EQ(tip, u"God's own apps - Kovira free apps\r\n\r\nLeft click - " + c.left +
                       u"\r\nRight click - Menu\r\nMiddle click - " + c.middle);
    // The field has 128 units, one of them needed for the closing zero, so a tip longer than 127
    // units would read back shorter than it went in and fail the comparison.
    std::array<char16_t, 128> field{};
    CopyStringToFixedField(tip, field.data(), field.size());
    EXPECT_EQ(std::u16string(field.data()), tip) << "the tip is cut in the icon";
  }
  // The loop pieces its expectation together from the two click texts; here the shipped setting's
  // tip is spelled out in full.
  EXPECT_EQ(MainIconTip(u'0'),
            u"God's own apps - Kovira free apps\r\n\r\nLeft click - Hide/Show screen\r\nRight click - Menu\r\n"
            u"Middle click - Start/Stop global typing");
}

// Whatever the setting's first character, the tip promises what the clicks then do:
// "1" puts typing on the left click, "0" on the middle one, and any other character
// leaves both clicks to show or hide. The expectation is written out here, and the
// clicks' own decision is held to it as the tip is.
TEST(MainIconTip, PromisesWhatTheClicksDoForEveryFirstCharacter) {
  constexpr char16_t kShowHide[] = u"Hide/Show screen";
  constexpr char16_t kTyping[] = u"Start/Stop global typing";
  // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF back to 0
  // and the loop would never end.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto mode = static_cast<char16_t>(unit);
    // At most one of the two flags can be true, since one character cannot be both '1' and '0';
    // with neither, both clicks show or hide.
    const bool leftTypes = mode == u'1';
    const bool middleTypes = mode == u'0';
    const std::u16string left = leftTypes ? kTyping : kShowHide;
    const std::u16string middle = middleTypes ? kTyping : kShowHide;
    // ASSERT rather than EXPECT, so that the first wrong character ends the test instead of adding
    // up to 65536 failures.
    ASSERT_EQ(MainIconTip(mode), u"God's own apps - Kovira free apps\r\n\r\nLeft click - " + left +
                                     u"\r\nRight click - Menu\r\nMiddle click - " + middle)
        << unit;
    // The three zeros are the double-click action, the fixed top tool and the top tool's index,
    // which the single clicks tested here do not need.
    ASSERT_EQ(DecideTrayClick(kTrayLeftButtonUp, mode, 0, 0, 0).action,
              leftTypes ? TrayAction::ToggleTyping : TrayAction::HideShow)
        << unit;
    ASSERT_EQ(DecideTrayClick(kTrayMiddleButtonDown, mode, 0, 0, 0).action,
              middleTypes ? TrayAction::ToggleTyping : TrayAction::HideShow)
        << unit;
    ASSERT_EQ(DecideTrayClick(kTrayRightButtonUp, mode, 0, 0, 0).action, TrayAction::PopupMenu) << unit;
  }
}

TEST(FixedField, CutLeavesOneTerminatingZeroAndZeroFillsTheRest) {
  std::array<char16_t, 128> field;
  // The filler makes a unit that the copy did not write stand out; a field zeroed beforehand would
  // hide a missing terminator or tail.
  field.fill(u'#');
  const std::u16string longText(200, u'x');
  CopyStringToFixedField(longText, field.data(), field.size());
  // Of the 200 characters 127 fit, and the last unit, index 127, holds the zero.
  EXPECT_EQ(std::u16string(field.data()), std::u16string(127, u'x'));
  EXPECT_EQ(field[127], u'\0');

  // Filled again so that the zeros checked below must come from this copy and not from the one
  // before.
  field.fill(u'#');
  CopyStringToFixedField(u"abc", field.data(), field.size());
  EXPECT_EQ(std::u16string(field.data()), u"abc");
  // Index 3 is the terminator of "abc"; the rest up to 127 is the zeroed tail.
  for (std::size_t i = 3; i < field.size(); ++i) ASSERT_EQ(field[i], u'\0') << i;

  // An empty text leaves the field as it is.
  CopyStringToFixedField(u"", field.data(), field.size());
  // The "abc" is left from the copy above, so this step relies on the order of the copies.
  EXPECT_EQ(std::u16string(field.data()), u"abc");
}

TEST(Notes, TypingOffNoteNamesTheLanguageAndBoldsTheLfk) {
  // Kind 3 is the typing-off note. The language in its text is the LFK name up to the first
  // hyphen: "Tamil-Unicode-TamilNet99" gives "Tamil".
  const NoteContent note = NoteForKind(3, u"Tamil-Unicode-TamilNet99");
  EXPECT_EQ(note.text,
            u"Tamil Typing OFF\r\n\r\nYou were typing in the LFK:\r\nTamil-Unicode-TamilNet99\r\n\r\n"
            u"Sure you will have your next session of 'Tamil' computing soon! Happy language computing "
            u"with Kovira, your friend, Since 2000! \U0001F642");
  // The highlight is optional and is dereferenced next, so the test must stop here if there is
  // none.
  ASSERT_TRUE(note.highlight);
  // Start and length count UTF-16 units of the note's text; cutting the text with them checks both
  // without fixing a number that changes with the wording.
  EXPECT_EQ(note.text.substr(note.highlight->start, note.highlight->length), u"Tamil-Unicode-TamilNet99");
  EXPECT_TRUE(note.highlight->bold);
}

TEST(Notes, TypingOnNoteHighlightsTheNameWithABlankOnEachSide) {
  const NoteContent note = TypingOnNote(u"Hindi-Unicode-InScript", u"7");
  EXPECT_EQ(note.text,
            u"Hindi Typing ON \r\n(Hotkey Number: 7)\r\n\r\n Hindi-Unicode-InScript \r\n\r\n"
            u"Mouse over the language icon for more info.\r\n\r\nHappy language computing with Kovira++. "
            u"\U0001F642");
  ASSERT_TRUE(note.highlight);
  // The blank before and after the name belongs to the highlighted range, unlike in the typing-off
  // note, where the range is the bare name.
  EXPECT_EQ(note.text.substr(note.highlight->start, note.highlight->length), u" Hindi-Unicode-InScript ");
  EXPECT_FALSE(note.highlight->bold);
}

TEST(Notes, StartUpAndTrayNotes) {
  const NoteContent startup = NoteForKind(1, u"");
  // Only the first 20 characters are compared, so the rest of the wording may change freely, apart
  // from the highlighted phrase below.
  EXPECT_EQ(startup.text.substr(0, 20), u"KoviraDaziDazi - Tam");
  ASSERT_TRUE(startup.highlight);
  EXPECT_EQ(startup.text.substr(startup.highlight->start, startup.highlight->length),
            u" 100% free with 100% free support ");
  // The name "x" does not show up in the minimized note; kinds 4 and 0 below give an empty text
  // whatever name they are handed here.
  EXPECT_EQ(NoteForKind(2, u"x").text,
            u"Kovira++ is minimized to tray and running in the background\r\n\r\nYou can view its starting screen "
            u"again, any time, by just clicking it's tray icon\r\n\r\nHave a Divineful Day!");
  EXPECT_TRUE(NoteForKind(4, u"x").text.empty());
  EXPECT_TRUE(NoteForKind(0, u"x").text.empty());
}

// The first five fields stand in the order of DecideTrayClick's parameters; the rows are filled by
// position, so the order must not change.
struct ClickCase {
  int message;
  char16_t singleClickModeChar;
  int doubleClickAction;
  int fixedTopTool;
  // Counted from 0, while the tool in the decision is counted from 1: index 3 expects tool 4. The
  // fixed top tool is passed on as it is, 6 giving 6.
  int topToolIndex;
  TrayClickDecision expected;
};

class TrayClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TrayClickTest, SettingsDecide) {
  const ClickCase& c = GetParam();
  // The cast lets the setting print as a character, which a narrow stream does not do for
  // char16_t.
  EXPECT_EQ(DecideTrayClick(c.message, c.singleClickModeChar, c.doubleClickAction, c.fixedTopTool, c.topToolIndex),
            c.expected)
      << c.message << " setting 9 '" << static_cast<char>(c.singleClickModeChar) << "'";
}

constexpr TrayClickDecision kToggle{TrayAction::ToggleTyping, 0};
constexpr TrayClickDecision kHideShow{TrayAction::HideShow, 0};
// A default-made decision stands for "do nothing"; a changed default in TrayClickDecision would
// change what these rows expect.
constexpr TrayClickDecision kNothing{};
INSTANTIATE_TEST_SUITE_P(
    Clicks, TrayClickTest,
    ::testing::Values(
        // Setting 9 "0": left shows or hides, middle starts or stops typing; "1" swaps them.
        ClickCase{kTrayLeftButtonUp, u'0', 0, 0, 0, kHideShow},
        ClickCase{kTrayMiddleButtonDown, u'0', 0, 0, 0, kToggle}, ClickCase{kTrayLeftButtonUp, u'1', 0, 0, 0, kToggle},
        ClickCase{kTrayMiddleButtonDown, u'1', 0, 0, 0, kHideShow},
        // Any other choice: both show or hide.
        ClickCase{kTrayLeftButtonUp, u'2', 0, 0, 0, kHideShow},
        ClickCase{kTrayMiddleButtonDown, u'2', 0, 0, 0, kHideShow},
        ClickCase{kTrayLeftButtonUp, u'\0', 0, 0, 0, kHideShow},
        // Double-click: the fixed top tool (setting 5 = 1), none when setting 1 is 0; the chosen one (2).
        ClickCase{kTrayLeftDoubleClick, u'0', 1, 6, 3, {TrayAction::OpenTool, 6}},
        ClickCase{kTrayLeftDoubleClick, u'0', 1, 0, 3, kNothing},
        ClickCase{kTrayLeftDoubleClick, u'0', 2, 6, 3, {TrayAction::OpenTool, 4}},
        ClickCase{kTrayLeftDoubleClick, u'0', 0, 6, 3, kNothing},
        ClickCase{kTrayRightButtonUp, u'0', 0, 0, 0, {TrayAction::PopupMenu, 0}},
        ClickCase{512, u'0', 0, 0, 0, kNothing}, ClickCase{513, u'1', 0, 0, 0, kNothing}));

// ---- the notifier sound ----

const std::u16string kFolder = u"C:\\K\\Kuvo\\Verur Erirer Ivori\\";
// Must stay below kFolder: within one source file such strings are initialized in the order they
// are written, and this one is built from the other.
const std::u16string kSounds = kFolder + u"Notifier Sounds\\";

struct SoundCase {
  const char* what;
  int soundChoice;
  // Empty when there is no list file to read.
  std::optional<std::u16string> list;
  // The paths that exist in this row; the existence check handed to NotifierSoundToPlay looks only
  // here, so no disk is touched.
  std::set<std::u16string> files;
  // Empty means silence.
  std::optional<std::u16string> expected;
};

class NotifierSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(NotifierSoundTest, ChoosesTheFileOrFallsBack) {
  const SoundCase& c = GetParam();
  // Counts the calls of the list reader, so the test can tell a list that was ignored from one
  // that was never asked for.
  int listReads = 0;
  const auto result = NotifierSoundToPlay(
      c.soundChoice, kFolder,
      [&] {
        ++listReads;
        return c.list;
      },
      [&](std::u16string_view p) { return c.files.count(std::u16string(p)) > 0; });
  EXPECT_EQ(result, c.expected) << c.what;
  if (c.soundChoice != 3) {
    EXPECT_EQ(listReads, 0) << c.what << ": the list is read only for setting 3";
  }
}

const std::u16string kWin = kWindowsNotifySound;
// The line after the marker holds the chosen number, here 2, and the entries start two lines
// further down. The choice is therefore "D:\Sounds\bell.wav", a full path that is used without the
// sounds folder.
const std::u16string kList =
    u"Notifier sounds\r\n`````Use the file\r\n2\r\n\r\nEntries:\r\n1. ding.wav\r\n2. D:\\Sounds\\bell.wav\r\n3. x.wav";
// The rows for choices 0 and 4 offer both a list and the Windows sound, so their silence comes
// from the choice itself. Likewise the first-line marker and broken-entry rows have the wanted
// file in place: only the failed lookup can lead to the Windows sound.
INSTANTIATE_TEST_SUITE_P(
    Sounds, NotifierSoundTest,
    ::testing::Values(
        SoundCase{"no sound", 0, kList, {kWin}, std::nullopt},
        SoundCase{"no sound for 4 either", 4, kList, {kWin}, std::nullopt},
        SoundCase{"windows sound", 1, std::nullopt, {kWin}, kWin},
        SoundCase{"the program's sound",
                  2,
                  std::nullopt,
                  {kWin, kSounds + u"! ! NotifierSound.wav"},
                  kSounds + u"! ! NotifierSound.wav"},
        SoundCase{"the program's sound missing falls back", 2, std::nullopt, {kWin}, kWin},
        SoundCase{"nothing at all: silence", 2, std::nullopt, {}, std::nullopt},
        SoundCase{"list entry with a full path", 3, kList, {kWin, u"D:\\Sounds\\bell.wav"}, u"D:\\Sounds\\bell.wav"},
        SoundCase{"bare file name is in the sounds folder",
                  3,
                  u"x\r\n`````Use the file\r\n1\r\n\r\n\r\n1. ding.wav\r\n2. D:\\b.wav",
                  {kWin, kSounds + u"ding.wav"},
                  kSounds + u"ding.wav"},
        SoundCase{"marker on the first line is not found",
                  3,
                  u"`````Use the file\r\n1\r\n\r\n\r\n1. ding.wav",
                  {kWin, kSounds + u"ding.wav"},
                  kWin},
        SoundCase{"no list file", 3, std::nullopt, {kWin}, kWin},
        SoundCase{"a broken entry ends the scan",
                  3,
                  u"x\r\n`````Use the file\r\n3\r\n\r\n\r\n1. a.wav\r\nnot an entry\r\n3. c.wav",
                  {kWin, kSounds + u"c.wav"},
                  kWin}));

TEST(SoundList, EntryScan) {
  EXPECT_EQ(ChosenSoundListEntry(kList), u"D:\\Sounds\\bell.wav");
  // Blanks around the marker, the number and the entry are dropped. Choice 3 finds "3 .  c.wav"
  // although it is the second entry line, so position alone does not decide.
  EXPECT_EQ(ChosenSoundListEntry(u"x\r\n  `````Use the file  \r\n 3 \r\n\r\n\r\n1. a\r\n3 .  c.wav  "), u"c.wav");
  // A number beyond the entries gives an empty text, not an error.
  EXPECT_EQ(ChosenSoundListEntry(u"x\r\n`````Use the file\r\n9\r\n\r\n\r\n1. a\r\n2. b"), u"");
  // A label that is no number does not end the scan: with 2 chosen, the second line "x. b.wav"
  // still gives its file.
  EXPECT_EQ(ChosenSoundListEntry(u"x\r\n`````Use the file\r\n2\r\n\r\n\r\n1. a\r\nx. b.wav"), u"b.wav");
}

// ---- the installed sounds ----

std::vector<std::uint8_t> InstalledSoundFile(const std::string& name) {
  // Binary mode keeps the bytes as stored, without line-end translation. A file that cannot be
  // opened gives an empty vector, which the existence check below counts as not there.
  std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/Verur Erirer Ivori/Notifier Sounds/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a number stored lowest byte first. The caller must make sure that at + bytes lies within
// the vector, as nothing is checked here; more than 4 bytes would not fit the result.
std::uint32_t LittleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  // Goes from the highest byte down: for the bytes 2C 01 value becomes 0x01, then 0x012C, which is
  // 300.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(InstalledSounds, TheListAndSettingTwoBothPlayTheInstalledChime) {
  const DecodedText list = DecodeTextBytes(InstalledSoundFile("! ! NotifierSounds - FilePaths.txt"));
  ASSERT_EQ(list.status, DecodeStatus::kOk);
  EXPECT_EQ(ChosenSoundListEntry(list.text), kDefaultNotifierSound);
  // Only the installed files exist (and no Windows sound): each road must find the chime.
  const auto installed = [](std::u16string_view path) {
    // Turns down any path outside the sounds folder, the Windows sound included, so the fallback
    // cannot stand in for a chime that was not found.
    if (path.substr(0, kSounds.size()) != kSounds) return false;
    return !InstalledSoundFile(Utf16ToUtf8(path.substr(kSounds.size()))).empty();
  };
  const std::u16string chime = kSounds + kDefaultNotifierSound;
  // No list reader is passed, which holds only as long as setting 2 never asks for the list.
  EXPECT_EQ(NotifierSoundToPlay(2, kFolder, nullptr, installed), chime);
  EXPECT_EQ(NotifierSoundToPlay(
                3, kFolder, [&] { return std::optional<std::u16string>(list.text); }, installed),
            chime);
}

TEST(InstalledSounds, TheChimeIsPlainPcmWave) {
  const std::vector<std::uint8_t> wav = InstalledSoundFile(Utf16ToUtf8(kDefaultNotifierSound));
  // The reads below all lie within the first 44 bytes, so a shorter file must stop the test before
  // them.
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
  EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(LittleEndian(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(LittleEndian(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(LittleEndian(wav, 34, 2), 16u) << "16-bit";
  // The data chunk starts at 36 only when the format chunk's body is 16 bytes long (20 + 16) and
  // no other chunk stands between them.
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  const std::uint32_t rate = LittleEndian(wav, 24, 4);
  // A 16-bit mono frame takes 2 bytes. Frames divided by rate are seconds, so at a rate of 44100
  // the count must lie above 8820 (a fifth of a second) and below 44100.
  const std::uint32_t frames = LittleEndian(wav, 40, 4) / 2;
  // A note, not a tune: under a second, but long enough to hear.
  EXPECT_GT(frames, rate / 5);
  EXPECT_LT(frames, rate);
}

}  // namespace
}  // namespace kovira::shell
