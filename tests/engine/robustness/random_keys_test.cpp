// Random key streams through the keyboard hook, the key dispatcher and the
// engine, for the built-in Tamil LFK and every XML keymap of the data tree:
// keys with and without Shift, Space, digits, punctuation, caret keys, Tab and
// Enter, shortcuts, mouse clicks and context breaks. After every event the
// simulated screen is the text before the word followed by the word as the
// engine holds it, and nothing before the word has been erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dispatch/key_classes.h"
#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/testing/direct_keys.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_lfk_file.h"
#include "engine/xml_matcher.h"
#include "engine/xmods/xmods_file.h"
#include "engine/xmods/xmods_scheme.h"
#include "shared/options/option_holders.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using testing::ScreenSimulator;

constexpr int kRounds = 80;           // a fresh screen each
constexpr int kEventsPerRound = 150;  // key presses, clicks and breaks
constexpr std::u16string_view kTextBefore = u"Text before \u0B95 ";

struct LfkUnderTest {
  std::string name;    // the LFK's name (file name without "KoviraDazi-" and ".xml")
  std::string path;    // the XML file; empty for the built-in LFK
  bool xmods = false;  // the built-in LFK with the installed extended modifiers
  std::string label;   // the test's name
};

const std::string kXmodsFile =
    KOVIRA_DATA_DIR "/Verur Erirer Ivori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt";

// The built-in LFK (with its extended modifiers when they are installed) and
// every XML keymap in the data tree, found when the test runs.
std::vector<LfkUnderTest> LfksToTest() {
  const std::string builtin = Utf16ToUtf8(kBuiltInLfkName);
  std::vector<LfkUnderTest> lfks{{builtin, "", false, builtin}};
  if (std::filesystem::exists(kXmodsFile)) lfks.push_back({builtin, "", true, builtin + "_ExtendedModifiers"});
  const std::filesystem::path folder =
      std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori" / "kvLFKs-txts-xmls";
  std::vector<LfkUnderTest> xmls;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    const std::string prefix = "KoviraDazi-", suffix = ".xml";
    if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    xmls.push_back({name, entry.path().string(), false, name});
  }
  std::sort(xmls.begin(), xmls.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  lfks.insert(lfks.end(), xmls.begin(), xmls.end());
  return lfks;
}

// One generated event: a key press and release, a click or a context break.
struct Event {
  enum Kind { kKey, kClick, kBreak } kind = kKey;
  int vk = 0;
  HeldModifiers held;
};

std::string Describe(const Event& e) {
  std::ostringstream os;
  if (e.kind == Event::kClick) return "click";
  if (e.kind == Event::kBreak) return "break";
  os << "vk" << e.vk << (e.held.shift ? "+shift" : "") << (e.held.ctrl_alt_win ? "+ctrl" : "");
  return os.str();
}

class RandomKeys {
 public:
  explicit RandomKeys(std::uint32_t seed) : random_(seed) {}

  Event Next() {
    Event e;
    const int roll = Below(100);
    if (roll < 45) {
      e.vk = 'A' + Below(26);
    } else if (roll < 55) {
      e.vk = '0' + Below(10);
    } else if (roll < 65) {
      static constexpr int kPunctuation[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
      e.vk = kPunctuation[Below(11)];
    } else if (roll < 75) {
      e.vk = keys::kSpace;
    } else if (roll < 78) {
      e.vk = Below(2) ? keys::kTab : keys::kEnter;
    } else if (roll < 83) {
      static constexpr int kCaretKeys[] = {keys::kBackspace, 37, 38, 39, 40, 46, 36, 35};
      e.vk = kCaretKeys[Below(8)];
    } else if (roll < 86) {
      e.vk = 96 + Below(10);  // keypad digits
    } else if (roll < 88) {
      e.vk = 'A' + Below(26);
      e.held.ctrl_alt_win = true;  // a shortcut
    } else if (roll < 92) {
      e.kind = Event::kClick;
    } else if (roll < 94) {
      e.kind = Event::kBreak;
    } else if (roll < 96) {
      static constexpr int kOtherKeys[] = {27, 112, 113, 160, 161, 162, 44, 20};
      e.vk = kOtherKeys[Below(8)];
    } else {
      e.vk = 'A' + Below(26);
    }
    if (e.kind == Event::kKey && !e.held.ctrl_alt_win) e.held.shift = Below(5) == 0;
    return e;
  }
  // The time until the next event: now and then two presses in quick succession.
  std::uint32_t Pause() { return Below(6) == 0 ? 20 : 60 + static_cast<std::uint32_t>(Below(200)); }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  std::mt19937 random_;
};

class RandomKeyStream : public ::testing::TestWithParam<LfkUnderTest> {
 protected:
  void SetUp() override {
    SetOptionHoldersSource(Utf8ToUtf16(KOVIRA_DATA_DIR "/kuvoyel/"), ProgramOptionFileServices());
    ProgramOptionHolders() = OptionHolders{};
    engine_.InitEngine();
    const LfkUnderTest& lfk = GetParam();
    engine_.SetCurrentLfkName(Utf8ToUtf16(lfk.name));
    if (lfk.path.empty()) {
      TamilPhoneticScheme& base = RegisterBuiltInTamilScheme(engine_);
      if (lfk.xmods) {
        ASSERT_TRUE(ProgramXmods().LoadXmodsFile(Utf8ToUtf16(kXmodsFile), {true, true}));
        ASSERT_NE(ProgramXmods().ModifierCharCode(), 0);
        RegisterXmodsScheme(engine_, base);
      }
      engine_.SelectScript(0);
    } else {
      engine_.SelectScript(ScriptIndexOfLfkName(Utf8ToUtf16(lfk.name)));
      ASSERT_EQ(LoadLfkXml(engine_, Utf8ToUtf16(lfk.path)), XmlLoadStatus::kLoaded) << lfk.path;
    }
  }
  void TearDown() override {
    ProgramXmods() = XmodsTables{};
    ProgramOptionHolders() = OptionHolders{};
    UseProgramOptionHoldersSource();
  }

  bool Xml() const { return !GetParam().path.empty(); }

  // The word on the screen as the engine holds it: the composed text, or what
  // the XML matcher's keys typed less a virama it keeps off the screen.
  std::u16string Word() {
    if (!Xml()) return engine_.ComposedText();
    std::u16string word = engine_.Xml().Output();
    if (engine_.Xml().ViramaHeld() && !word.empty() && word.back() == engine_.ViramaCode()) word.pop_back();
    return word;
  }

  // How much of the screen the next event may take back: the word, or for an
  // XML keymap all that its key sequence typed since the matcher restarted.
  std::size_t ProtectedLength() {
    const std::size_t screen = screen_.Text().size();
    if (Xml()) return std::min(sequence_start_, screen);
    const std::size_t word = engine_.ComposedText().size();
    return word <= screen ? screen - word : 0;
  }

  void Apply(const Event& e, std::uint32_t& now) {
    if (e.kind == Event::kClick) {
      hooks_.OnLeftButton(0);
      return;
    }
    if (e.kind == Event::kBreak) {
      engine_.BreakContext();
      return;
    }
    hooks_.OnTypingHookEvent({0, KeyMessage::kKeyDown, e.vk, 0}, e.held, now);
    Check(e, "down");
    now += 30;
    hooks_.OnTypingHookEvent({0, KeyMessage::kKeyUp, e.vk, keys::kKeyUpFlag}, e.held, now);
  }

  void Check(const Event& e, const char* phase) {
    const std::u16string& screen = screen_.Text();
    const std::u16string word = Word();
    const bool ends_with_word =
        screen.size() >= word.size() && screen.compare(screen.size() - word.size(), word.size(), word) == 0;
    const bool before_kept = screen.compare(0, protected_.size(), protected_) == 0;
    if (ends_with_word && before_kept && screen_.ErasedPastStart() == 0) return;
    std::ostringstream os;
    os << GetParam().label << ": after " << Describe(e) << " (" << phase << ")\n  screen: " << screen_.TextUtf8()
       << "\n  word:   " << Utf16ToUtf8(word) << "\n  kept:   " << Utf16ToUtf8(protected_) << "\n  events:";
    for (const std::string& d : history_) os << ' ' << d;
    ADD_FAILURE() << os.str();
    failed_ = true;
  }

  void RunRound(RandomKeys& keys) {
    screen_.SetText(std::u16string(kTextBefore));
    engine_.BreakContext();
    state_ = KeyHookState{};
    sequence_start_ = screen_.Text().size();
    history_.clear();
    std::uint32_t now = 1000;
    for (int i = 0; i < kEventsPerRound && !failed_; ++i) {
      const Event e = keys.Next();
      history_.push_back(Describe(e));
      if (history_.size() > 40) history_.pop_front();
      protected_ = screen_.Text().substr(0, ProtectedLength());
      Apply(e, now);
      Check(e, "up");
      if (engine_.Xml().KeyBuffer().empty()) sequence_start_ = screen_.Text().size();
      now += keys.Pause();
    }
  }

  ScreenSimulator screen_;
  Engine engine_{&screen_};
  KeyHookState state_;
  KeyDispatcher dispatcher_{state_, engine_};
  testing::DirectKeys host_{dispatcher_, engine_, true};
  KeyHooks hooks_{state_, host_};
  std::size_t sequence_start_ = 0;
  std::u16string protected_;
  std::deque<std::string> history_;
  bool failed_ = false;
};

TEST_P(RandomKeyStream, ScreenIsTextBeforeTheWordAndTheWord) {
  std::uint32_t seed = 20261213;
  for (char c : GetParam().label) seed = seed * 31 + static_cast<unsigned char>(c);
  RandomKeys keys(seed);
  for (int round = 0; round < kRounds && !failed_; ++round) RunRound(keys);
  EXPECT_TRUE(host_.errors.empty()) << Utf16ToUtf8(host_.errors.front());
}

// A keypad digit typed in the middle of an XML key sequence ends the sequence:
// the next key must not take it back as if it were part of the word.
TEST(KeypadDigitInXmlWord, StaysOnTheScreen) {
  ScreenSimulator screen;
  Engine engine(&screen);
  KeyHookState state;
  KeyDispatcher dispatcher(state, engine);
  testing::DirectKeys keys(dispatcher, engine, true);
  engine.InitEngine();
  engine.SetCurrentLfkName(u"Hindi-Unicode-PhoneticTransliteration");
  engine.SelectScript(1);
  ASSERT_EQ(LoadLfkXml(engine, Utf8ToUtf16(KOVIRA_DATA_DIR "/Verur Erirer Ivori/kvLFKs-txts-xmls/"
                                                           "KoviraDazi-Hindi-Unicode-PhoneticTransliteration.xml")),
            XmlLoadStatus::kLoaded);
  for (const int vk : {int{'K'}, 96 + 5, int{'H'}, int{'A'}}) keys.HandleKey(0, vk);
  // "k" alone, the digit, then "ha" as a word of its own.
  ScreenSimulator alone;
  Engine fresh(&alone);
  fresh.SelectScript(1);
  fresh.Xml().SetKeymap(engine.Xml().Keymap());
  fresh.XmlKeyInput(u'h');
  fresh.XmlKeyInput(u'a');
  EXPECT_EQ(screen.Text(),
            u"\u0915"
            u"5" +
                alone.Text());
}

std::string TestName(const ::testing::TestParamInfo<LfkUnderTest>& info) {
  std::string name = info.param.label;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lfks, RandomKeyStream, ::testing::ValuesIn(LfksToTest()), TestName);

}  // namespace
}  // namespace kovira
