/*
 * Checks loading a keymap file into an engine, from the bytes on disk to the text that typing then
 * produces. A test usually loads the fixture from the real disk first, then switches to an
 * in-memory file system and loads a second file. Typing afterwards shows whether the old tables
 * are still in use, and the recorded message boxes show what was reported.
 */
#include "engine/xml_lfk_file.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_matcher.h"
#include "shared/data_folders.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using testing::FakeMessageBox;
using testing::MemoryFileSystem;
using testing::ScreenSimulator;

const std::u16string kFixtureFolder = Utf8ToUtf16(KOVIRA_ENGINE_FIXTURES "/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/");
constexpr std::u16string_view kFolder = u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\kvLFKs-txts-xmls\\";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class XmlLfkFile : public ::testing::Test {
 protected:
  // Script 1 is the one that Hindi keymap names belong to.
  XmlLfkFile() : engine_(&screen_) { engine_.SelectScript(1); }

  // Clears the screen and the matcher first, so each call types a new key sequence and returns
  // just its own text. The loaded keymap stays.
  std::string Type(std::u16string_view keys) {
    screen_.SetText(u"");
    engine_.ResetXmlMatcher();
    typist_.Type(keys);
    return screen_.TextUtf8();
  }
  // Reads the real disk, so it must run before UseMemoryFiles. A failed ASSERT leaves this helper
  // only; the test itself goes on.
  void LoadFixture() {
    ASSERT_EQ(LoadLfkXml(engine_, XmlLfkPath(kFixtureFolder, u"Hindi-Unicode-TestPhonetic")), XmlLoadStatus::kLoaded);
  }
  // Puts a keymap file into the in-memory file system; returns its path.
  std::u16string Put(std::u16string_view name, std::vector<std::uint8_t> bytes) {
    const std::u16string path = XmlLfkPath(kFolder, name);
    files_.Put(path, std::move(bytes));
    return path;
  }
  void UseMemoryFiles() { use_files_.emplace(files_); }

  // The order of the members matters: each service override and the engine refer to an object
  // declared above them, which is therefore built earlier and destroyed later.
  FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
  MemoryFileSystem files_;
  std::optional<ScopedService<FileSystem>> use_files_;
  ScreenSimulator screen_;
  Engine engine_;
  testing::Typist typist_{engine_};
};

TEST_F(XmlLfkFile, LoadsTheFixture) {
  LoadFixture();
  EXPECT_EQ(Type(u"kh"), "ख");
  EXPECT_EQ(Type(u"Z"), "");  // first and last lines are never mappings
  EXPECT_EQ(Type(u"q"), " य z");
  EXPECT_EQ(Type(u"x"), "क्ष");  // the first of two equal keys
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(XmlLfkFile, ByNameFromTheKeymapFolder) {
  UseMemoryFiles();
  SetProgramFolder(u"C:\\Kovira");
  ASSERT_EQ(KeymapFolder(), kFolder);
  Put(u"Hindi-Unicode-Tiny", Bytes("a\r\n<om>k K</om>\r\nb"));
  EXPECT_EQ(LoadLfkXmlByName(engine_, u"Hindi-Unicode-Tiny"), XmlLoadStatus::kLoaded);
  EXPECT_EQ(Type(u"k"), "K");
  EXPECT_EQ(ScriptIndexOfLfkName(u"Hindi-Unicode-Tiny"), 1);
  EXPECT_EQ(ScriptIndexOfLfkName(u"Assamese-Unicode-Phonetic"), 12);
}

TEST_F(XmlLfkFile, MissingFileKeepsTheOldTablesSilently) {
  LoadFixture();
  UseMemoryFiles();
  EXPECT_EQ(LoadLfkXml(engine_, XmlLfkPath(kFolder, u"Hindi-Unicode-NoSuchLfk")), XmlLoadStatus::kMissing);
  EXPECT_EQ(Type(u"kh"), "ख");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(XmlLfkFile, UnreadableFileIsReportedOnceAndKeepsTheOldTables) {
  LoadFixture();
  UseMemoryFiles();
  // This file maps kh to X, so seeing the fixture's letter proves that the old tables were kept.
  const auto path = Put(u"Hindi-Unicode-Locked", Bytes("a\r\n<om>kh X</om>\r\nb"));
  files_.unreadable.insert(path);
  EXPECT_EQ(LoadLfkXml(engine_, path), XmlLoadStatus::kUnreadable);
  EXPECT_EQ(Type(u"kh"), "ख");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].prompt.find(u"RFF"), std::u16string::npos);
}

// A damaged file, the status its load must return, and the keys to type afterwards with the text
// they must give.
struct BadFile {
  const char* name;
  std::string bytes;
  XmlLoadStatus status;
  const char* keys;
  const char* screen;
};

class BadKeymapFiles : public XmlLfkFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadKeymapFiles, LoadWhatTheyCanOrReportOneError) {
  LoadFixture();
  UseMemoryFiles();
  const BadFile& bad = GetParam();
  EXPECT_EQ(LoadLfkXml(engine_, Put(Utf8ToUtf16(bad.name), Bytes(bad.bytes))), bad.status);
  EXPECT_EQ(Type(Utf8ToUtf16(bad.keys)), bad.screen);
  EXPECT_EQ(boxes_.shown.size(), bad.status == XmlLoadStatus::kLoaded ? 0u : 1u);
}

// A file that can be decoded but has no mappings replaces the fixture's tables, so typing gives
// nothing; one that cannot be decoded leaves them, so kh still types its letter. The UTF-16 texts
// contain zero bytes and need an explicit length: a two-byte mark and 18 units make 38. Their
// five-byte neighbour ends in half a unit. The mark FF FE is a literal of its own because the
// letter a after it would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Files, BadKeymapFiles,
    ::testing::Values(BadFile{"empty", "", XmlLoadStatus::kNoMappings, "kh", ""},
                      BadFile{"no_markers", "a\r\nk X\r\n<om k Y\r\nb", XmlLoadStatus::kNoMappings, "k", ""},
                      BadFile{"malformed", "a\r\n<om>k</om\r\n<om> X</om>\r\n</om>k<om>\r\n<om>k K</om>\r\nb",
                              XmlLoadStatus::kLoaded, "k", "K"},
                      BadFile{"utf16le",
                              std::string("\xFF\xFE"
                                          "a\0\r\0\n\0<\0o\0m\0>\0k\0 \0\x15\x09<\0/\0o\0m\0>\0\r\0\n\0b\0",
                                          38),
                              XmlLoadStatus::kLoaded, "k", "क"},
                      BadFile{"odd_utf16be", std::string("\xFE\xFF\0a\0", 5), XmlLoadStatus::kUnreadable, "kh", "ख"},
                      BadFile{"latin1", "a\r\n<om>k \xE9</om>\r\nb", XmlLoadStatus::kLoaded, "k", "\xEF\xBF\xBD"},
                      BadFile{"lf_only", "a\n<om>k K</om>\nb", XmlLoadStatus::kLoaded, "k", "K"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlLfkFile, BinaryGarbage) {
  LoadFixture();
  UseMemoryFiles();
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(1 << 20);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  EXPECT_NE(LoadLfkXml(engine_, Put(u"Hindi-Garbage", bytes)), XmlLoadStatus::kLoaded);
  // What appears on the screen is left open; the keys just have to be handled without a second
  // message.
  Type(u"kh.D// qx");
  EXPECT_LE(boxes_.shown.size(), 1u);
}

TEST_F(XmlLfkFile, TenMegabytes) {
  UseMemoryFiles();
  std::string bytes = "<lfk>\r\n";
  // Row n maps "k" and n to "X" and n + 1, so k12 must type X13. The size is tested before each
  // row, so the rows end just past ten megabytes.
  for (int n = 0; bytes.size() < 10u * 1024 * 1024; ++n) {
    bytes += "<om>k" + std::to_string(n) + " X" + std::to_string(n + 1) + "</om>\r\n";
  }
  bytes += "<om>kh ख्</om>\r\n</lfk>";
  EXPECT_EQ(LoadLfkXml(engine_, Put(u"Hindi-Big", Bytes(bytes))), XmlLoadStatus::kLoaded);
  EXPECT_EQ(Type(u"k12"), "X13");
  EXPECT_EQ(Type(u"kh"), "ख");
}

}  // namespace
}  // namespace kovira
