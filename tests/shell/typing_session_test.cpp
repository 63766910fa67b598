// The program's typing side as it runs: the program composed as it starts, its
// main window loaded over an LFK list, the real typing session behind it, and a
// fake platform in place of the hooks, the clock and the focus queries. Keys go in as raw hook events; the
// text comes out on a simulated screen.
#include "shell/typing_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <thread>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/caret/real_table.h"
#include "engine/dispatch/key_classes.h"
#include "engine/testing/screen_simulator.h"
#include "engine/tamil/tamil_letters.h"
#include "engine/testing/typist.h"
#include "lfk_grids_fixture.h"
#include "program/program.h"
#include "program/testing/fake_program_platform.h"
#include "shared/options/option_files_support.h"
#include "shared/resource_text.h"
#include "shared/utf.h"
#include "shell/floater.h"
#include "shell/settings/settings_window.h"
#include "shell/typing_state.h"
#include "shell/word_caret_feed.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/controls.h"

namespace kovira::shell::testing {
namespace {

using FakePlatform = program::testing::FakeTypingPlatform;
using program::testing::FakeProgramPlatform;

using kovira::testing::ScreenSimulator;

constexpr int kPrintScreen = 44;
constexpr int kArrowLeft = 37;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One LFK of each kind, rows 1 to 3 of the list.
struct ListRow {
  const char16_t* language;
  const char16_t* encoding;
  const char16_t* layout;
};
constexpr ListRow kRows[] = {
    {u"Tamil", u"Unicode", u"PhoneticTransliteration"},  // built in
    {u"Tamil", u"TSCII", u"PhoneticTransliteration"},    // a Tamil data file
    {u"Hindi", u"Unicode", u"PhoneticTransliteration"},  // XML
};
const std::u16string kKeymapFolder = kTyperFolder + u"kvLFKs-txts-xmls\\";
const std::string kShippedKeymaps = KOVIRA_DATA_DIR "/Verur Erirer Ivori/kvLFKs-txts-xmls/";

class TypingSessionTest : public LfkGridsTest {
 protected:
  void SetUp() override {
    LfkGridsTest::SetUp();
    TheWordCaretFeed() = WordCaretFeed{};
    files.Put(kKeymapFolder + u"KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt",
              FileBytes(kShippedKeymaps + "KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt"));
    files.Put(kKeymapFolder + u"KoviraDazi-Hindi-Unicode-PhoneticTransliteration.xml",
              FileBytes(kShippedKeymaps + "KoviraDazi-Hindi-Unicode-PhoneticTransliteration.xml"));
    resources.resources[{kReverseLookupResourceId, std::u16string(kReverseLookupResourceType)}] =
        ScrambleTable(kovira::testing::RealReverseTableText(), TableCounting::kAfterMark);
    Compose();
  }
  void TearDown() override {
    ProgramOptionHolders() = OptionHolders{};
    settings::SetSettingsHooks({});
    TheWordCaretFeed() = WordCaretFeed{};
    LfkGridsTest::TearDown();
  }

  // The program at start-up: the LFK list with one LFK of each kind (LFK
  // numbers 1 to 3), the main window loaded over it, typing off.
  MainWindow& StartProgram() {
    SetList(3);
    ui::Grid& grid = ui::TheForm<LfkManager>().lfkGrid;
    for (int r = 1; r <= 3; ++r) {
      grid.SetTextMatrix(r, 1, kRows[r - 1].language);
      grid.SetTextMatrix(r, 2, kRows[r - 1].encoding);
      grid.SetTextMatrix(r, 3, kRows[r - 1].layout);
    }
    ui::ComboBox& upto = ui::TheForm<LfkManager>().showUptoCombo;
    upto.AddItem(u"3");
    upto.SetListIndex(0);
    ui::FormRuntime::Get().Loaded<ReverseLookupHolder>();
    MainWindow& main = program->Main();
    for (HiddenFormSlot& slot : main.hiddenForms) {
      if (slot.name == u"kvAllXmls" || slot.name == u"kvprt2") continue;
      if (slot.name == u"BelovedQuonGrace") {
        slot.load = [] { ui::TheForm<LfkFloater>(); };
      } else {
        slot.load = {};
      }
    }
    main.Load();
    boxes.shown.clear();  // the list files of the LFK manager are not there
    // The settings file has no hotkey keys: PrtScr, as installed.
    settings::CurrentSettingsHooks().setHotkeyVk(1, kPrintScreen);
    return main;
  }

  // One hook call of the hook in place (none: the event passes); true when swallowed.
  bool HookCall(const KeyboardEvent& e, HeldModifiers held = {}) {
    if (platform.keyboard) return session().Keys().OnTypingHookEvent(e, held, platform.now);
    if (platform.hotkeyWatch) return session().Keys().OnHotkeyWatchEvent(e, held, platform.now);
    return false;
  }
  // The key side's thread after a hook call has returned: the output it asked to
  // be sent goes.
  void KeyThreadTurn() {
    if (platform.sendsAsked == 0) return;
    platform.sendsAsked = 0;
    session().Keys().SendQueuedOutput();
  }
  static KeyboardEvent Press(int vk) { return {0, KeyMessage::kKeyDown, vk, 0}; }
  static KeyboardEvent Release(int vk) { return {0, KeyMessage::kKeyUp, vk, keys::kKeyUpFlag}; }
  // A key pressed and released, through the hook in place, each hook call
  // followed by the key thread's turn; true when its press was swallowed.
  bool Key(int vk, bool shift = false) {
    platform.now += 150;
    const HeldModifiers held{false, shift};
    const bool swallowed = HookCall(Press(vk), held);
    KeyThreadTurn();
    HookCall(Release(vk), held);
    KeyThreadTurn();
    return swallowed;
  }
  void Type(std::u16string_view text) {
    for (char16_t ch : text) {
      const auto stroke = kovira::testing::KeyStrokeOf(ch);
      ASSERT_TRUE(stroke) << "no key types that character";
      Key(stroke->vk, stroke->shift);
    }
  }
  // The main window's turn: the switches posted from inside the hook run, and
  // the hooks the key side could not put in are heard of.
  void MainWindowTurn() {
    ASSERT_NE(platform.events, nullptr);
    while (!platform.posted.empty() || !platform.hookFailures.empty()) {
      if (!platform.posted.empty()) {
        const int row = platform.posted.front();
        platform.posted.pop_front();
        platform.events->OnPostedLfkSwitch(row);
      } else {
        const HookKind hook = platform.hookFailures.front();
        platform.hookFailures.pop_front();
        platform.events->OnHookFailed(hook);
      }
    }
  }
  // PrtScr and the LFK's digit, then keys typed before the switch has its
  // turn: they are held (the screen, cleared before, stays empty).
  void TypeBeforeTheSwitch(int number, std::u16string_view keys) {
    EXPECT_TRUE(Key(kPrintScreen));
    EXPECT_TRUE(Key('0' + number));
    Type(keys);
    EXPECT_TRUE(screen.Text().empty()) << "held until the switch";
  }
  // The LFK of that number chosen with the hotkey key and its digit.
  void ChooseLfk(int number) {
    EXPECT_TRUE(Key(kPrintScreen));
    EXPECT_TRUE(Key('0' + number));
    MainWindowTurn();
  }
  // What typing the same keys gives the engine on its own (no caret context).
  std::u16string TypedAlone(std::u16string_view keys) {
    ScreenSimulator alone;
    Engine& engine = session().Keys().GetEngine();
    OutputSink* const queue = engine.GetOutput().Sink();
    engine.GetOutput().SetSink(&alone);
    engine.BreakContext();
    kovira::testing::Typist(engine).Type(keys);
    engine.GetOutput().SetSink(queue);
    engine.BreakContext();
    return alone.Text();
  }

  kovira::testing::FakeResources resources;
  ScopedService<ResourceSource> useResources{resources};
};

// ---------------------------------------------------------------- the three kinds

struct KindCase {
  const char* name;
  int number;
  EngineKind kind;
  std::u16string keys;
};

class TypingSessionKinds : public TypingSessionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TypingSessionKinds, HotkeyDigitChoosesTheLfkAndItsKeysComeOutTyped) {
  const KindCase& c = GetParam();
  StartProgram();
  ASSERT_TRUE(platform.hotkeyWatch);
  ASSERT_FALSE(platform.keyboard);
  ChooseLfk(c.number);
  EXPECT_TRUE(platform.keyboard) << "typing is on";
  EXPECT_FALSE(platform.hotkeyWatch);
  EXPECT_EQ(session().CurrentLfkName(), ui::TheForm<LfkManager>().LfkNameOfRow(c.number));
  EXPECT_EQ(session().Keys().GetEngine().Kind(), c.kind);
  Type(c.keys);
  EXPECT_FALSE(screen.Text().empty());
  EXPECT_NE(screen.Text(), c.keys) << "the keymap changed the keys";
  EXPECT_EQ(screen.Text(), TypedAlone(c.keys));
  // The same LFK chosen again switches typing off; keys then pass untouched.
  screen.SetText(u"");
  ChooseLfk(c.number);
  EXPECT_FALSE(platform.keyboard);
  EXPECT_TRUE(platform.hotkeyWatch);
  EXPECT_FALSE(Key('K'));
  EXPECT_TRUE(screen.Text().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypingSessionKinds,
                         ::testing::Values(KindCase{"builtIn", 1, EngineKind::kBuiltInTamil, u"vaNakkam ammA"},
                                           KindCase{"dataFile", 2, EngineKind::kTamilDataFile, u"vaNakkam ammA"},
                                           KindCase{"xml", 3, EngineKind::kXml, u"namaste bhArat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each "KEYS gives TEXT" example of the shipped help pages, typed with the first LFK
// (the built-in Tamil one, as installed): the screen shows what the page promises.
struct HelpExample {
  std::u16string keys, promised;
};
std::vector<HelpExample> ExamplesOfHelpPage(const std::string& relative) {
  const std::vector<std::uint8_t> bytes = FileBytes(KOVIRA_DATA_DIR "/" + relative);
  const std::u16string text = ui::PlainTextOfRtf(std::string(bytes.begin(), bytes.end()));
  const auto wordEnd = [](char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u'\r' || c == u':'; };
  std::vector<HelpExample> examples;
  constexpr std::u16string_view kGives = u" gives ";
  for (auto at = text.find(kGives); at != std::u16string::npos; at = text.find(kGives, at + 1)) {
    std::size_t from = at;
    while (from > 0 && !wordEnd(text[from - 1])) --from;
    std::size_t to = at + kGives.size();
    while (to < text.size() && !wordEnd(text[to])) ++to;
    examples.push_back({text.substr(from, at - from), text.substr(at + kGives.size(), to - at - kGives.size())});
  }
  return examples;
}

TEST_F(TypingSessionTest, EveryExampleOfTheHelpPagesTypesWhatItPromises) {
  StartProgram();
  ChooseLfk(1);
  int typed = 0;
  for (const char* page : {"Verur Erirer Ivori/infs/info1.rtf", "Verur Erirer Ivori/infs/Tools.rtf",
                           "Verur Erirer Ivori/tips/Hotkeys.rtf"}) {
    for (const HelpExample& example : ExamplesOfHelpPage(page)) {
      screen.SetText(u"");
      Type(example.keys + u" ");
      EXPECT_EQ(Utf16ToUtf8(screen.Text()), Utf16ToUtf8(example.promised + u" "))
          << page << ": " << Utf16ToUtf8(example.keys);
      ++typed;
    }
  }
  EXPECT_GE(typed, 1) << "the Editor page gives an example";
}

TEST_F(TypingSessionTest, KeysTypedBeforeTheSwitchRunsMeetTheNewLfk) {
  StartProgram();
  ChooseLfk(3);
  screen.SetText(u"");
  TypeBeforeTheSwitch(1, u"amma");
  MainWindowTurn();
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kBuiltInTamil);
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));
  for (const KeyboardEvent& e : platform.sentOn)
    EXPECT_EQ(e.message, KeyMessage::kKeyUp) << "every held press was typed; only releases go on";
}

// ---------------------------------------------------------------- the output, after the hook calls

// The presses sent on to the application, as key codes.
std::u16string PressesIn(const std::vector<KeyboardEvent>& sent) {
  std::u16string vks;
  for (const KeyboardEvent& e : sent) {
    if (e.message == KeyMessage::kKeyDown) vks += static_cast<char16_t>(e.vk);
  }
  return vks;
}

// The order in which the application gets what the keys send.
class TypingSessionOrder : public TypingSessionTest {
 protected:
  // The program typing with the first LFK into an empty text, nothing sent on yet;
  // textBeforeEnter notes the application's text as an Enter is sent on to it.
  void StartTypingIntoEmptyText() {
    StartProgram();
    ChooseLfk(1);
    screen.SetText(u"");
    platform.sentOn.clear();
    platform.keyOnSent = [this](const KeyboardEvent& e) {
      if (e.vk == keys::kEnter && e.message == KeyMessage::kKeyDown) textBeforeEnter = screen.Text();
    };
  }
  std::u16string textBeforeEnter = u"<not sent>";
};

// The hook calls only decide: what a key sends goes once the key thread has its
// turn. Keys handled before that add theirs behind, and a key that would pass
// (Enter) is held back and sent on behind the text typed before it.
TEST_F(TypingSessionOrder, KeysHandledBeforeTheOutputIsSentKeepTheirOrder) {
  StartTypingIntoEmptyText();
  EXPECT_TRUE(HookCall(Press('K')));  // A
  EXPECT_TRUE(HookCall(Press('A')));  // B
  EXPECT_TRUE(screen.Text().empty()) << "nothing is sent inside a hook call";
  EXPECT_EQ(platform.sendsAsked, 1) << "the send is asked for once";
  EXPECT_TRUE(HookCall(Press(keys::kEnter))) << "C would pass ahead of the text: it waits behind it";
  EXPECT_TRUE(platform.sentOn.empty());
  KeyThreadTurn();
  EXPECT_EQ(screen.Text(), TypedAlone(u"ka")) << "A's text, then B's";
  EXPECT_EQ(PressesIn(platform.sentOn), std::u16string(1, static_cast<char16_t>(keys::kEnter)));
  EXPECT_EQ(textBeforeEnter, screen.Text()) << "then C";
  EXPECT_FALSE(HookCall(Release(keys::kEnter))) << "nothing queued: a key passes at once";
}

// Under Wine the hook calls of the keys pressed meanwhile run while a SendInput
// waits: they meet the engine after the keys before them and queue behind them.
TEST_F(TypingSessionOrder, KeysThatComeInWhileTheOutputIsSentGoBehindIt) {
  StartTypingIntoEmptyText();
  application.keysComingIn = [&] {
    Type(u"amma");
    Key(keys::kEnter);
    EXPECT_TRUE(platform.sentOn.empty()) << "nothing passed while the first key's text goes";
  };
  Type(u"k");  // two characters: the keys come in between them
  EXPECT_EQ(screen.Text(), TypedAlone(u"kamma"));
  EXPECT_EQ(PressesIn(platform.sentOn), std::u16string(1, static_cast<char16_t>(keys::kEnter)));
  EXPECT_EQ(textBeforeEnter, screen.Text()) << "Enter reached the application behind the text typed before it";
}

// A modifier held back behind the output has not reached the system's key
// state yet: the keys after it meet it as it will be once it has gone.
TEST_F(TypingSessionOrder, KeysAfterAModifierHeldBackMeetItAsPressed) {
  StartTypingIntoEmptyText();
  constexpr int kCtrl = 162;
  EXPECT_TRUE(HookCall(Press('K')));
  EXPECT_TRUE(HookCall(Press(kCtrl))) << "Ctrl waits behind the text";
  EXPECT_TRUE(platform.sentOn.empty());
  // The system's state has no Ctrl yet: the key side knows better.
  EXPECT_TRUE(HookCall(Press('V'))) << "Ctrl+V waits behind the Ctrl, not typed";
  KeyThreadTurn();
  EXPECT_EQ(screen.Text(), TypedAlone(u"k"));
  EXPECT_EQ(PressesIn(platform.sentOn), (std::u16string{kCtrl, 'V'})) << "Ctrl+V went on as a shortcut";
}

// ---------------------------------------------------------------- the global hotkey

// Grants every hotkey, as a desktop where no other program holds one.
class GrantingRegistrar final : public HotkeyRegistrar {
 public:
  bool Register(ui::WindowHandle, int, int) override { return true; }
  bool Unregister(ui::WindowHandle) override { return true; }
};

class TypingSessionHotkey : public TypingSessionTest {
 protected:
  static constexpr int kCtrlAlt = 3;  // the registration's flags: Alt 1, Ctrl 2
  // The program with "Ctrl+Alt+K" as its global hotkey (or none), typing on
  // with the built-in LFK (number 1).
  void StartTyping(std::u16string_view hotkey) {
    files.Put(kMainFile, Utf16File(u"Settings\r\n`````Present Hotkey\r\n" + std::u16string(hotkey) +
                                   u"\r\n`````Global Typing\r\n1\r\n`````Instant Typing\r\n0"));
    StartProgram();
    ChooseLfk(1);
    ASSERT_TRUE(platform.keyboard);
    screen.SetText(u"");
  }
  // Ctrl+Alt+K pressed and released as the hook sees it (key messages, not system
  // ones: Ctrl is held with Alt); true when the press was swallowed.
  bool PressCtrlAltK() {
    platform.now += 150;
    const HeldModifiers held{true, false, kCtrlAlt};
    const bool swallowed = HookCall({0, KeyMessage::kKeyDown, 'K', 0}, held);
    KeyThreadTurn();
    HookCall({0, KeyMessage::kKeyUp, 'K', keys::kKeyUpFlag}, held);
    KeyThreadTurn();
    return swallowed;
  }
  // The presses sent on to the application after a hold, as key codes.
  std::u16string PressesSentOn() const { return PressesIn(platform.sentOn); }
  GrantingRegistrar registrar;
  ScopedService<HotkeyRegistrar> useRegistrar{registrar};
};

// The hotkey's switch runs on the main window's turn, as a hotkey digit's does:
// the keys typed before it wait and meet the new state, typing off and on.
TEST_F(TypingSessionHotkey, KeysTypedRightAfterItMeetTheStateItSwitchesTo) {
  StartTyping(u"Ctrl+Alt+K");

  EXPECT_FALSE(PressCtrlAltK()) << "the press goes on: the system makes the hotkey of it";
  Type(u"amma");
  EXPECT_TRUE(screen.Text().empty()) << "held until typing is off";
  EXPECT_TRUE(PressesSentOn().empty());
  platform.events->OnGlobalHotkey();
  EXPECT_FALSE(platform.keyboard) << "typing is off";
  EXPECT_TRUE(screen.Text().empty());
  EXPECT_EQ(PressesSentOn(), u"AMMA") << "the held keys went on untouched";

  platform.sentOn.clear();
  EXPECT_FALSE(PressCtrlAltK());
  Type(u"amma");
  EXPECT_TRUE(PressesSentOn().empty()) << "held until typing is on";
  platform.events->OnGlobalHotkey();
  EXPECT_TRUE(platform.keyboard) << "typing is on";
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));
  EXPECT_TRUE(PressesSentOn().empty()) << "every held press was typed";
}

// Only the registered hotkey holds keys: another combination, or the same one
// while no hotkey is registered, leaves the keys to the state in use.
TEST_F(TypingSessionHotkey, NoRegisteredHotkeyHoldsNothing) {
  StartTyping(u"None");
  PressCtrlAltK();
  Type(u"amma");
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));
}

// A press the key side never saw (it came while no hook was in) but the main
// window carried out does not count for the next one: the keys after that one
// wait for its own turn, whatever is published meanwhile.
TEST_F(TypingSessionHotkey, APressTheKeySideMissedLetsNoLaterKeysGoEarly) {
  StartTyping(u"Ctrl+Alt+K");
  platform.events->OnGlobalHotkey();  // typing off, unseen by the hooks
  ASSERT_FALSE(platform.keyboard);
  EXPECT_FALSE(PressCtrlAltK());
  Type(u"amma");
  session().PublishKeySideState();  // the main window's timer, say
  EXPECT_TRUE(PressesSentOn().empty()) << "still held";
  platform.events->OnGlobalHotkey();  // typing on
  ASSERT_TRUE(platform.keyboard);
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));
}

// A click while typing is on (the click that switches it off, most often) puts
// the typing hook into its deferred mode. Whatever then switched typing off,
// the hotkey that switches it on again types nothing: its letter's release,
// which the typing hook meets once typing is on, is no key typed.
enum class SwitchOff { kFloaterRow, kMainGridRow, kMenu, kPrtScr0, kHotkey };
struct SwitchOffCase {
  const char* name;
  SwitchOff way;
};

class TypingSessionHotkeyAfterAClick : public TypingSessionHotkey, public ::testing::WithParamInterface<SwitchOffCase> {
 protected:
  // The click that switches typing off, as the mouse hook sees it, and the switch.
  void ClickAndSwitchOff(SwitchOff way) {
    session().Keys().OnLeftButton(0);
    session().Keys().OnLeftButton(0);
    switch (way) {
      case SwitchOff::kFloaterRow:
        ui::TheForm<LfkFloater>().lfkGrid_CellClick(1, 2, 1);
        break;
      case SwitchOff::kMainGridRow:
        program->Main().lfkGrid.onCellClick(1, 2, 1);
        break;
      case SwitchOff::kMenu:
        session().Choice().ToggleFromMenu();
        break;
      case SwitchOff::kPrtScr0:
        Key(kPrintScreen);
        Key('0');
        MainWindowTurn();
        break;
      case SwitchOff::kHotkey:
        PressCtrlAltK();
        platform.events->OnGlobalHotkey();
        break;
    }
  }
};

TEST_P(TypingSessionHotkeyAfterAClick, TypesNothingOfItsOwn) {
  StartTyping(u"Ctrl+Alt+K");
  Type(u"amma");
  const std::u16string typed = screen.Text();
  ASSERT_EQ(typed, TypedAlone(u"amma"));

  ClickAndSwitchOff(GetParam().way);
  ASSERT_FALSE(platform.keyboard) << "typing is off";
  ASSERT_TRUE(platform.hotkeyWatch);
  platform.sentOn.clear();

  EXPECT_FALSE(PressCtrlAltK());
  platform.events->OnGlobalHotkey();
  ASSERT_TRUE(platform.keyboard) << "typing is on";
  KeyThreadTurn();
  EXPECT_EQ(screen.Text(), typed) << "the hotkey's K was typed";

  screen.SetText(u"");
  Type(u"amma");
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TypingSessionHotkeyAfterAClick,
    ::testing::Values(SwitchOffCase{"FloaterRow", SwitchOff::kFloaterRow},
                      SwitchOffCase{"MainGridRow", SwitchOff::kMainGridRow}, SwitchOffCase{"Menu", SwitchOff::kMenu},
                      SwitchOffCase{"PrtScr0", SwitchOff::kPrtScr0}, SwitchOffCase{"Hotkey", SwitchOff::kHotkey}),
    [](const ::testing::TestParamInfo<SwitchOffCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the key side's own state

// The key side reads what the GUI side published, not the forms as they stand.
TEST_F(TypingSessionTest, TheKeySideReadsOnlyWhatWasPublished) {
  StartProgram();
  ChooseLfk(3);
  const std::u16string hindi = TypedAlone(u"namaste");
  platform.keySide = nullptr;  // published states now wait until the key side takes one
  session().Choice().ChooseByKey(1);
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kXml) << "nothing taken yet";
  screen.SetText(u"");
  session().Keys().TakeState();
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kBuiltInTamil);
  Type(u"namaste");
  ASSERT_FALSE(screen.Text().empty());
  EXPECT_NE(screen.Text(), hindi);
  EXPECT_TRUE(screen.Text()[0] >= 0x0B80 && screen.Text()[0] <= 0x0BFF) << "Tamil letters";
}

// The options and preferences the schemes read at each key come with the published
// state too: the key side never reads the option holders, which the GUI side loads.
TEST_F(TypingSessionTest, TheSchemesReadTheOptionsPublishedNotTheHolders) {
  kovira::testing::ReportLog log;
  kovira::testing::LoadProgramHoldersFromInstalledFiles(log);
  ProgramOptionHolders().kvset2.SetTicked(static_cast<std::size_t>(tamil::Preference::kQGivesZwnj), false);
  StartProgram();
  ChooseLfk(1);
  screen.SetText(u"");
  Type(u"Q ");
  EXPECT_EQ(screen.Text(), u"\u0B83 ") << "Q gives the aytham";
  ProgramOptionHolders().kvset2.SetTicked(static_cast<std::size_t>(tamil::Preference::kQGivesZwnj), true);
  screen.SetText(u"");
  Type(u"Q ");
  EXPECT_EQ(screen.Text(), u"\u0B83 ") << "the holders changed, nothing published: as before";
  session().PublishKeySideState();
  screen.SetText(u"");
  Type(u"Q ");
  EXPECT_EQ(screen.Text(), u"\u200C ") << "published: Q gives ZWNJ";
}

// The key side follows the choice, whichever window made it: one state is
// published for each call, with the hooks, the LFK and its row as the call left them.
TEST_F(TypingSessionTest, TheKeySideFollowsEveryChoice) {
  StartProgram();
  LfkChoice& choice = session().Choice();
  platform.keySide = nullptr;  // each published state waits until the key side takes it
  choice.SetMode(kTypingInAllApplications);
  choice.Choose(3);  // the main window's grid or the floater
  EXPECT_FALSE(platform.keyboard) << "nothing taken yet";
  session().Keys().TakeState();
  EXPECT_TRUE(platform.keyboard);
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kXml);
  choice.PauseTyping();  // the timer's pause
  session().Keys().TakeState();
  EXPECT_FALSE(platform.keyboard);
  EXPECT_TRUE(platform.hotkeyWatch);
  choice.ToggleFromMenu();  // the tray's or the main menu's start/stop
  session().Keys().TakeState();
  EXPECT_TRUE(platform.keyboard);
  choice.Reset();  // the floater closed
  session().Keys().TakeState();
  EXPECT_FALSE(platform.keyboard);
  EXPECT_FALSE(choice.State().typingOn);
}

// Keys handled on a thread of their own while the GUI side switches LFKs over
// and over: each key meets one whole state (run under the sanitizers, a state
// freed under the key side would show).
TEST_F(TypingSessionTest, KeysOnAThreadOfTheirOwnMeetEachPublishedStateWhole) {
  StartProgram();
  ChooseLfk(1);
  platform.keySide = nullptr;
  std::atomic<bool> stop{false};
  std::atomic<int> typed{0};
  std::thread keys([&] {
    std::uint32_t now = 100000;
    while (!stop) {
      session().Keys().TakeState();
      now += 150;
      session().Keys().OnTypingHookEvent({0, KeyMessage::kKeyDown, 'A', 0}, {}, now);
      session().Keys().OnTypingHookEvent({0, KeyMessage::kKeyUp, 'A', keys::kKeyUpFlag}, {}, now);
      ++typed;
    }
  });
  for (int i = 0; i < 60; ++i) session().Choice().ChooseByKey(i % 2 == 0 ? 3 : 1);
  while (typed < 50) std::this_thread::yield();
  stop = true;
  keys.join();
  session().Keys().TakeState();
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kBuiltInTamil) << "the last LFK published";
  EXPECT_TRUE(session().TypingOn());
}

// ---------------------------------------------------------------- hotkey key 3 as Alt or Win

struct PulseCase {
  const char* name;
  int key3;
  int pulsed;
};

class TypingSessionPulse : public TypingSessionTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(TypingSessionPulse, AltOrWinAsHotkeyKeySendsOnePressAndRelease) {
  const PulseCase& c = GetParam();
  StartProgram();
  settings::CurrentSettingsHooks().setHotkeyVk(3, c.key3);
  std::size_t pulsesBeforeIt = 0;
  platform.keyOnSent = [&](const KeyboardEvent& e) {
    if (e.vk == c.key3 && e.message == KeyMessage::kKeyDown) pulsesBeforeIt = platform.pulses.size();
  };
  Key(c.key3);
  EXPECT_EQ(platform.pulses, std::vector<int>{c.pulsed});
  EXPECT_EQ(PressesIn(platform.sentOn), std::u16string(1, static_cast<char16_t>(c.key3)))
      << "the hotkey key still reaches the application";
  EXPECT_EQ(pulsesBeforeIt, 1u) << "behind the press and release sent before it";
  Key(kPrintScreen);
  EXPECT_EQ(platform.pulses.size(), 1u) << "another hotkey key sends none";
}

INSTANTIATE_TEST_SUITE_P(Keys, TypingSessionPulse,
                         ::testing::Values(PulseCase{"leftAlt", 164, 18}, PulseCase{"rightAlt", 165, 18},
                                           PulseCase{"leftWin", 91, 92}, PulseCase{"rightWin", 92, 92}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingSessionTest, CtrlAsHotkeyKeySendsNoPulse) {
  StartProgram();
  settings::CurrentSettingsHooks().setHotkeyVk(3, 162);
  Key(162);
  EXPECT_TRUE(platform.pulses.empty());
}

// ---------------------------------------------------------------- the word processor's caret context

class TypingSessionCaret : public TypingSessionTest {
 protected:
  // Typing on with the built-in LFK; the caret in a word-processor document
  // after the text before, as the main window's timer read it.
  void CaretAfter(std::u16string_view last, std::u16string_view word) {
    StartProgram();
    ChooseLfk(1);
    WordCaretFeed& feed = TheWordCaretFeed();
    feed.WordTargetActive = true;
    feed.TextBeforeCaret = last;
    feed.WordBeforeCaret = word;
    feed.CharCodeBeforeCaret = last.empty() ? 0 : last[0];
    session().PublishKeySideState();  // as the main window's timer does after reading it
    screen.SetText(std::u16string(word));
    screen.ClearEvents();
    Key(kArrowLeft);  // the caret was placed there: the context counts as broken
  }
};

TEST_F(TypingSessionCaret, SmartEditingGivesTheConsonantItsViramaFirst) {
  CaretAfter(u"\u0B95", u"\u0B95");
  ui::TheForm<MainWindow>().chbSmart.SetValue(ui::CheckBox::kChecked);
  session().PublishKeySideState();
  Type(u"a");
  ASSERT_FALSE(screen.Events().empty());
  EXPECT_EQ(screen.Events().front(), (ScreenSimulator::Event{0, u"\u0BCD", false}));
  EXPECT_EQ(screen.Text(), u"\u0B95") << "k + virama, then a: the consonant with its own vowel";
}

TEST_F(TypingSessionCaret, WithoutSmartEditingTheVowelLengthensTheLetter) {
  CaretAfter(u"\u0B95", u"\u0B95");
  ui::TheForm<MainWindow>().chbSmart.SetValue(ui::CheckBox::kUnchecked);
  session().PublishKeySideState();
  Type(u"a");
  ASSERT_FALSE(screen.Events().empty());
  EXPECT_NE(screen.Events().front().text, u"\u0BCD");
  EXPECT_EQ(screen.Text(), u"\u0B95\u0BBE") << "ka + a: kaa";
}

TEST_F(TypingSessionCaret, XContinuesTheWordReadBackFromTheDocument) {
  CaretAfter(u"\u0B95", u"ab \u0B95");
  Type(u"x");
  const Engine& engine = session().Keys().GetEngine();
  EXPECT_EQ(engine.KeyHistory()[1], u'k');
  EXPECT_EQ(engine.KeyHistory()[2], u'a');
  EXPECT_EQ(engine.KeyHistory()[3], u'x');
  EXPECT_EQ(screen.Text().substr(0, 3), u"ab ") << "the Latin text before the word stays";
}

TEST_F(TypingSessionCaret, XWithoutADocumentStartsAWordOfItsOwn) {
  CaretAfter(u"\u0B95", u"ab \u0B95");
  TheWordCaretFeed().WordTargetActive = false;
  session().PublishKeySideState();
  Type(u"x");
  EXPECT_EQ(session().Keys().GetEngine().KeyHistory()[1], u'x');
}

// ---------------------------------------------------------------- the typing mode

// An application hooked and typed in; then "all applications" chosen in the main
// window: the floater lets the application go and typing goes off. Turned on
// again, keys are converted wherever they are typed; back to one application,
// typing goes off again.
TEST_F(TypingSessionTest, ChangingTheTypingModeResetsTheFloater) {
  WriteMainSettings(1, false);
  MainWindow& main = StartProgram();
  LfkFloater& floater = ui::TheForm<LfkFloater>();
  platform.lastOther = 501;
  platform.focusOf = 502;
  floater.optionsList.SetChecked(LfkFloater::kHookTheTypingWindow, true);
  ASSERT_TRUE(floater.OptionTicked(LfkFloater::kHookTheTypingWindow));
  ASSERT_EQ(platform.hooked, 502);
  ASSERT_TRUE(platform.keyboard) << "typing is on for the hooked application";
  Type(u"amma");
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));

  main.optHookingType2.UserClick();
  EXPECT_EQ(Choice().mode, 2);
  EXPECT_FALSE(floater.OptionTicked(LfkFloater::kHookTheTypingWindow));
  EXPECT_EQ(platform.hooked, 0);
  EXPECT_FALSE(platform.keyboard) << "typing is off";
  EXPECT_TRUE(platform.hotkeyWatch);

  screen.SetText(u"");
  ChooseLfk(1);
  ASSERT_TRUE(platform.keyboard);
  EXPECT_EQ(platform.hooked, 0) << "typing is tied to no application";
  Type(u"amma");
  EXPECT_EQ(screen.Text(), TypedAlone(u"amma"));

  main.optHookingType1.UserClick();
  EXPECT_EQ(Choice().mode, 1);
  EXPECT_FALSE(platform.keyboard);
  EXPECT_FALSE(floater.OptionTicked(LfkFloater::kHookTheTypingWindow));
}

// The hotkey digits follow the LFK list: after a change, a digit chooses the row
// that carries it now.
TEST_F(TypingSessionTest, HotkeyDigitsFollowAChangeOfTheLfkList) {
  StartProgram();
  LfkManager& list = ui::TheForm<LfkManager>();
  const std::u16string third = list.LfkNameOfRow(3);
  const int column = KeyDispatcher::kHotkeyDigitColumnDefault;
  const std::u16string first = list.lfkGrid.TextMatrix(1, column);
  list.lfkGrid.SetTextMatrix(1, column, list.lfkGrid.TextMatrix(3, column));
  list.lfkGrid.SetTextMatrix(3, column, first);
  list.NotifyLfkListChanged();
  ChooseLfk(1);
  EXPECT_EQ(session().CurrentLfkName(), third);
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kXml);
}

// The program gives its main window the Settings window's numbered settings.
TEST_F(TypingSessionTest, TheMainWindowReadsTheSettingsWindowsChoices) {
  MainWindow& main = StartProgram();
  ui::Grid& grid = ui::TheForm<settings::SettingsWindow>().settingsGrid;
  grid.SetRows(settings::kSettingCloseButton + 1);  // no settings files here: the grid holds no rows
  ASSERT_GE(grid.Cols(), 3);
  grid.SetTextMatrix(settings::kSettingCloseButton, 2, u"2 - ask");
  EXPECT_EQ(main.PrefNumber(settings::kSettingCloseButton), 2);
  grid.SetTextMatrix(settings::kSettingCloseButton, 2, u"1 - hide");
  EXPECT_EQ(main.PrefNumber(settings::kSettingCloseButton), 1);
}

// The main window closed for good: no hook stays in and the message loop ends.
TEST_F(TypingSessionTest, TheMainWindowGoneEndsTheMessageLoop) {
  MainWindow& main = StartProgram();
  ChooseLfk(1);
  main.RealExit();
  main.Unload(ui::UnloadReason::User);
  EXPECT_FALSE(platform.keyboard || platform.mouse || platform.hotkeyWatch);
  EXPECT_EQ(programPlatform.ended, std::optional<int>(0));
}

// ---------------------------------------------------------------- failures

TEST_F(TypingSessionTest, AKeyThatFailsIsReportedAfterItIsDone) {
  StartProgram();
  ChooseLfk(1);
  struct ThrowingScheme : LetterScheme {
    void TypeLetter(Engine&, char16_t) override { throw std::runtime_error("boom"); }
  };
  // Static: the engine still holds it when the program ends after the test
  // (its hooks come out then, and the word ends with them).
  static ThrowingScheme thrower;
  session().Keys().GetEngine().SetBuiltInScheme(&thrower);
  EXPECT_TRUE(Key('A'));
  EXPECT_FALSE(session().HandlingKey());
  EXPECT_FALSE(session().Keys().Dispatcher().HandlingKey());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"WPT-Trans-WPT"), std::u16string::npos);
}

// When what the key asked for cannot be done, the outer trap reports it under
// its own tag; nothing escapes into the hook.
TEST_F(TypingSessionTest, AFailureAfterTheKeyIsReportedByTheOuterTrap) {
  StartProgram();
  settings::CurrentSettingsHooks().setHotkeyVk(3, 164);
  platform.pulseFails = true;
  EXPECT_NO_THROW(Key(164));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"WPT-Trans"), std::u16string::npos);
  EXPECT_EQ(boxes.shown[0].prompt.find(u"WPT-Trans-WPT"), std::u16string::npos);
}

// ---------------------------------------------------------------- faults a user met

constexpr int kKeypad5 = 101;
const std::u16string kTsciiFile = kKeymapFolder + u"KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt";

// A data file that is not in order takes the special codes of the LFK typed
// with before: its keypad digits then type nothing, not the other file's codes.
TEST_F(TypingSessionTest, ADataFileNotInOrderKeepsNoSpecialCodesOfTheLfkBefore) {
  StartProgram();
  ChooseLfk(2);
  screen.SetText(u"");
  EXPECT_TRUE(Key(kKeypad5));
  ASSERT_EQ(screen.Text(), u"5") << "the shipped file types every printable character as itself";
  files.Put(kTsciiFile, Utf16File(u"x\r\ny\r\nz"));
  ChooseLfk(1);
  ChooseLfk(2);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_NE(boxes.shown.back().prompt.find(u"is not in order"), std::u16string::npos);
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kTamilDataFile) << "typing stays on with it";
  screen.SetText(u"");
  EXPECT_TRUE(Key(kKeypad5));
  EXPECT_EQ(screen.Text(), u"") << "no code of the file read before";
}

// The first word typed after typing went on begins a word: its n is the
// word-initial one, as in every word after it (nanRi: the n of nanRi, not the
// alveolar one of a word going on), for the built-in scheme and a data file alike.
TEST_F(TypingSessionTest, TheFirstWordAfterTypingGoesOnBeginsAWord) {
  StartProgram();
  for (const int number : {1, 2}) {
    ChooseLfk(number);
    ASSERT_TRUE(platform.keyboard);
    screen.SetText(u"");
    Type(u"nanRi nanRi");
    const std::u16string word = TypedAlone(u"nanRi");
    EXPECT_EQ(screen.Text(), word + u" " + word) << "LFK " << number;
    if (number == 1) {
      EXPECT_EQ(word, u"\u0BA8\u0BA9\u0BCD\u0BB1\u0BBF");
    }
    ChooseLfk(number);  // typing off again
    ASSERT_FALSE(platform.keyboard);
  }
}

// Another LFK chosen while typing is on starts a word as well.
TEST_F(TypingSessionTest, TheFirstWordAfterAnotherLfkBeginsAWord) {
  StartProgram();
  ChooseLfk(2);
  Type(u"amma");
  ChooseLfk(1);
  screen.SetText(u"");
  Type(u"nanRi");
  EXPECT_EQ(screen.Text(), TypedAlone(u"nanRi"));
}

// A real break after typing went on (an arrow key) is a break again: the n
// after it is the one of a word going on, as before.
TEST_F(TypingSessionTest, ABreakAfterTypingGoesOnStillCountsForTheNRule) {
  StartProgram();
  ChooseLfk(2);
  Key(kArrowLeft);
  screen.SetText(u"");
  Type(u"n");
  EXPECT_EQ(screen.Text(), TypedAlone(u"nH"));
}

// The n typed first after typing went on (or another LFK came in) where the
// word processor tells what stands before the caret. The built-in scheme reads
// that character as after any break: a Tamil letter there means a word goes on
// (n and H: the alveolar n); only where no character could be read does the
// word begin (the dental n). A data file's rule looks at no caret, so its first
// word begins a word wherever the caret is.
struct FirstNCase {
  const char* name;
  int from;                // the LFK typed with before; 0: typing was off
  int lfk;                 // the LFK chosen with PrtScr and its digit
  bool word_document;      // the word processor's document is in front and read
  const char16_t* before;  // the character before the caret (read there)
  const char16_t* keys;    // what the engine is to take for the n
  char16_t letter;         // the built-in scheme's letter for it (0: not checked)
};

void PrintTo(const FirstNCase& c, std::ostream* os) { *os << c.name; }

class TypingSessionFirstN : public TypingSessionTest, public ::testing::WithParamInterface<FirstNCase> {};

TEST_P(TypingSessionFirstN, TheCaretContextDecidesTheFirstN) {
  const FirstNCase& c = GetParam();
  StartProgram();
  if (c.from != 0) {
    ChooseLfk(c.from);
    Type(u"a");
  }
  WordCaretFeed& feed = TheWordCaretFeed();
  if (c.word_document) {
    feed.WordTargetActive = true;
    feed.TextBeforeCaret = c.before;
    feed.WordBeforeCaret = c.before;
    feed.CharCodeBeforeCaret = feed.TextBeforeCaret.empty() ? 0 : feed.TextBeforeCaret[0];
  }
  ChooseLfk(c.lfk);
  ASSERT_TRUE(platform.keyboard);
  session().PublishKeySideState();  // as the main window's timer does after reading the caret
  const std::u16string before = c.word_document ? c.before : u"";
  screen.SetText(before);
  Type(u"n");
  const std::u16string typed = TypedAlone(c.keys);
  ASSERT_NE(TypedAlone(u"n"), TypedAlone(u"nH")) << "the two n differ";
  EXPECT_EQ(screen.Text(), before + typed);
  if (c.letter != 0) {
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed[0], c.letter);
  }
}

constexpr char16_t kDentalN = 0x0BA8;    // at a word's start
constexpr char16_t kAlveolarN = 0x0BA9;  // in a word going on

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingSessionFirstN,
    ::testing::Values(FirstNCase{"builtInAfterTamilLetter", 0, 1, true, u"\u0B95", u"nH", kAlveolarN},
                      FirstNCase{"builtInAfterVowelSign", 0, 1, true, u"\u0B95\u0BBF", u"nH", kAlveolarN},
                      FirstNCase{"builtInAfterVirama", 0, 1, true, u"\u0B95\u0BCD", u"nH", kAlveolarN},
                      FirstNCase{"builtInAfterAnotherLfkTamilLetter", 2, 1, true, u"\u0B95", u"nH", kAlveolarN},
                      FirstNCase{"builtInNoContext", 0, 1, false, u"", u"n", kDentalN},
                      FirstNCase{"builtInAfterAnotherLfkNoContext", 2, 1, false, u"", u"n", kDentalN},
                      FirstNCase{"builtInStartOfDocument", 0, 1, true, u"", u"n", kDentalN},
                      FirstNCase{"builtInAfterLatinLetter", 0, 1, true, u"a", u"n", kDentalN},
                      FirstNCase{"dataFileAfterTamilLetter", 0, 2, true, u"\u0B95", u"n", 0},
                      FirstNCase{"dataFileAfterAnotherLfkTamilLetter", 1, 2, true, u"\u0B95", u"n", 0},
                      FirstNCase{"dataFileNoContext", 0, 2, false, u"", u"n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A message box seen from the test: what the screen held as it came up, and
// what the keys typed under it did.
class BoxWatch final : public MessageBoxService {
 public:
  BoxWatch(MessageBoxService& boxes, std::function<void()> underTheBox)
      : boxes_(boxes), underTheBox_(std::move(underTheBox)) {}
  int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) override {
    if (underTheBox_) underTheBox_();
    return boxes_.Show(prompt, style, title);
  }

 private:
  MessageBoxService& boxes_;
  std::function<void()> underTheBox_;
};

// PrtScr + digit asks for a switch whose data file is not in order: the switch
// shows a box. The keys typed before it go before the box, to the window they
// were typed in; those typed under the box reach the box (Enter closes it); and
// none of them comes out at a later switch.
TEST_F(TypingSessionTest, KeysHeldForASwitchThatShowsABoxGoBeforeItAndNeverLater) {
  StartProgram();
  ChooseLfk(1);
  files.Put(kTsciiFile, Utf16File(u"x\r\ny\r\nz"));
  screen.SetText(u"");
  platform.sentOn.clear();
  platform.foreground = 501;
  std::u16string atTheBox = u"<no box>";
  std::vector<FakePlatform::InputTaken> takenAtTheBox;
  bool enterSwallowed = true;
  BoxWatch watch(boxes, [&] {
    atTheBox = screen.Text();
    takenAtTheBox = platform.inputTaken;
    enterSwallowed = HookCall(Press(keys::kEnter));
    KeyThreadTurn();
    HookCall(Release(keys::kEnter));
    KeyThreadTurn();
  });
  ScopedService<MessageBoxService> useWatch(watch);
  const std::u16string abc = TypedAlone(u"abc");  // with the LFK typing now
  const std::uint64_t sentBefore = session().Keys().OutputsSent();
  TypeBeforeTheSwitch(2, u"abc");
  MainWindowTurn();
  EXPECT_EQ(atTheBox, abc) << "typed before the box came up";
  // Sent is not yet taken: the application in front takes what the keys
  // sent before the box takes the front.
  ASSERT_EQ(takenAtTheBox.size(), 1u);
  EXPECT_EQ(takenAtTheBox[0].window, 501u);
  EXPECT_GT(takenAtTheBox[0].sent, sentBefore);
  EXPECT_EQ(takenAtTheBox[0].sent, session().Keys().OutputsSent()) << "asked once all had gone";
  EXPECT_FALSE(enterSwallowed) << "Enter reached the box";
  EXPECT_FALSE(session().Keys().HoldingKeys());
  const std::u16string typed = screen.Text();
  const std::u16string pressed = PressesIn(platform.sentOn);

  ChooseLfk(3);  // a later, unrelated switch
  ChooseLfk(3);
  EXPECT_EQ(screen.Text(), typed) << "nothing typed before the box comes out later";
  EXPECT_EQ(PressesIn(platform.sentOn), pressed);
}

// Keys held for a switch whose window is no longer in front when they could go
// are dropped, and the stall log hears of it; their releases still go on.
TEST_F(TypingSessionTest, HeldKeysWhoseWindowLeftTheFrontAreDroppedAndNoted) {
  StartProgram();
  ChooseLfk(1);
  screen.SetText(u"");
  platform.sentOn.clear();
  platform.foreground = 501;
  TypeBeforeTheSwitch(3, u"ab");
  platform.foreground = 502;  // another window came to the front meanwhile
  MainWindowTurn();
  EXPECT_TRUE(screen.Text().empty());
  EXPECT_TRUE(PressesIn(platform.sentOn).empty());
  EXPECT_EQ(platform.droppedKeys, 2u);
  EXPECT_FALSE(session().Keys().HoldingKeys());
}

// A switch that never gets its turn (the GUI side stalled) keeps the keys no
// longer than the limit: they go to their window then, with the state in use,
// and not again when the switch at last runs.
TEST_F(TypingSessionTest, KeysHeldPastTheLimitGoThenAndNotAtTheLaterSwitch) {
  StartProgram();
  ChooseLfk(1);
  screen.SetText(u"");
  TypeBeforeTheSwitch(3, u"ab");
  platform.now += KeyHooks::kMaxWaitForSwitchMs + 1;
  session().Keys().TakeState();  // the key thread's watch
  EXPECT_EQ(screen.Text(), TypedAlone(u"ab"));
  EXPECT_FALSE(session().Keys().HoldingKeys());
  screen.SetText(u"");
  MainWindowTurn();
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kXml);
  EXPECT_TRUE(screen.Text().empty()) << "no key typed before comes out after the switch";
}

// Typing is on exactly while the typing hook is in. One the system refuses
// leaves typing off, shown so everywhere, reported with its tag; the hotkey
// watch takes its place, so PrtScr and a digit still work; asked again once the
// system gives it, typing goes on.
TEST_F(TypingSessionTest, ATypingHookThatDidNotGoInLeavesTypingOffAndSaysSo) {
  StartProgram();
  platform.keyboardFails = true;
  ChooseLfk(1);
  EXPECT_FALSE(platform.keyboard);
  EXPECT_TRUE(platform.hotkeyWatch);
  EXPECT_EQ(session().Keys().HooksIn(), HooksWanted::kHotkeyWatch);
  EXPECT_FALSE(Choice().typingOn) << "the floater, the tray and the main window show typing off";
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_NE(boxes.shown.front().prompt.find(u"DT-HTI-Global"), std::u16string::npos);
  screen.SetText(u"");
  EXPECT_FALSE(Key('A')) << "a letter passes unconverted";
  EXPECT_TRUE(screen.Text().empty());

  platform.keyboardFails = false;
  boxes.shown.clear();
  ChooseLfk(1);
  EXPECT_TRUE(platform.keyboard);
  EXPECT_TRUE(Choice().typingOn);
  EXPECT_TRUE(boxes.shown.empty());
}

// A hook wanted but not in is tried again at each of the key thread's watches;
// its failure is told once.
TEST_F(TypingSessionTest, AHookThatDidNotGoInIsTriedAgainAndToldOnce) {
  platform.hotkeyWatchFails = true;
  StartProgram();
  EXPECT_FALSE(platform.hotkeyWatch);
  EXPECT_EQ(session().Keys().HooksIn(), HooksWanted::kNone);
  session().Keys().TakeState();  // a watch
  ASSERT_EQ(platform.hookFailures.size(), 1u);
  EXPECT_EQ(platform.hookFailures.front(), HookKind::kHotkeyWatch);
  MainWindowTurn();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"DT-HHKS-Focal"), std::u16string::npos);
  platform.hotkeyWatchFails = false;
  session().Keys().TakeState();  // the next watch
  EXPECT_TRUE(platform.hotkeyWatch);
  EXPECT_EQ(session().Keys().HooksIn(), HooksWanted::kHotkeyWatch);
  EXPECT_TRUE(Key(kPrintScreen)) << "the hotkey keys work";
}

// Without the mouse hook only the clicks go unseen: typing is on, and said to be.
TEST_F(TypingSessionTest, AMouseHookThatDidNotGoInLeavesTypingOn) {
  StartProgram();
  platform.mouseFails = true;
  ChooseLfk(1);
  EXPECT_TRUE(platform.keyboard);
  EXPECT_TRUE(Choice().typingOn);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_NE(boxes.shown.back().prompt.find(u"DT-HMI-Global"), std::u16string::npos);
}

// A state the key side could not apply whole is reported, not passed over in
// silence; the keys go on with it.
TEST_F(TypingSessionTest, AStateThatCouldNotBeAppliedIsReported) {
  StartProgram();
  ChooseLfk(1);
  struct FailingReset : LetterScheme {
    bool fail = false;
    void TypeLetter(Engine&, char16_t) override {}
    void ClearWordFlags() override {
      if (fail) throw std::runtime_error("boom");
    }
  };
  // Static: the engine still holds it when the program ends after the test.
  static FailingReset failing;
  failing.fail = true;
  session().Keys().GetEngine().SetBuiltInScheme(&failing);
  boxes.shown.clear();
  session().ResetEngine();  // published: the word is to end
  failing.fail = false;
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"dt - rhk"), std::u16string::npos);
}

// Keys let go count as held until what they send has gone: under Wine the hook
// calls of our own keys run while they are sent, and the GUI side, waiting to
// show a box, must not take them for the end of it.
TEST_F(TypingSessionTest, HeldKeysCountAsHeldUntilWhatTheySendHasGone) {
  StartProgram();
  ChooseLfk(1);
  screen.SetText(u"");
  TypeBeforeTheSwitch(3, u"namaste");
  bool heldWhileSent = false;
  application.keysComingIn = [&] {
    HookCall({0, KeyMessage::kKeyDown, 0xE7, keys::kInjectedFlag});  // one of our own keys
    heldWhileSent = session().Keys().HoldingKeys();
  };
  MainWindowTurn();
  EXPECT_TRUE(heldWhileSent);
  EXPECT_FALSE(session().Keys().HoldingKeys());
  EXPECT_EQ(screen.Text(), TypedAlone(u"namaste"));
}

// A later switch asked among the keys let go before a box holds the rest
// again: the box does not wait for those.
TEST_F(TypingSessionTest, KeysHeldAgainForALaterSwitchDoNotKeepTheBoxWaiting) {
  StartProgram();
  ChooseLfk(1);
  files.Put(kTsciiFile, Utf16File(u"x\r\ny\r\nz"));
  screen.SetText(u"");
  const std::u16string ab = TypedAlone(u"ab");
  TypeBeforeTheSwitch(2, u"ab");
  EXPECT_TRUE(Key(kPrintScreen));
  EXPECT_TRUE(Key('3'));
  Type(u"k");
  int waitsAtTheBox = -1;
  BoxWatch watch(boxes, [&] { waitsAtTheBox = platform.waits; });
  ScopedService<MessageBoxService> useWatch(watch);
  MainWindowTurn();
  EXPECT_EQ(waitsAtTheBox, 0) << "the box came up at once";
  EXPECT_EQ(session().Keys().GetEngine().Kind(), EngineKind::kXml) << "the later switch ran";
  EXPECT_EQ(screen.Text().substr(0, ab.size()), ab);
  EXPECT_GT(screen.Text().size(), ab.size()) << "k went after the later switch";
  EXPECT_FALSE(session().Keys().HoldingKeys());
}

}  // namespace
}  // namespace kovira::shell::testing
