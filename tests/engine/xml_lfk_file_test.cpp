#include "engine/xml_lfk_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/engine_state.h"
#include "engine/testing/key_replay.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xml_keymap.h"
#include "engine/xml_matcher.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using testing::ScreenSimulator;
using testing::TypeXmlKeys;

const std::u16string kFixtureFolder =
    Utf8ToUtf16(KOVIRA_ENGINE_FIXTURES "/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/");

class XmlLfkFile : public ::testing::Test {
 protected:
  XmlLfkFile() : screen_(), engine_(&screen_) {
    folder_ = std::filesystem::temp_directory_path() /
              ("kovira-engine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    engine_.SelectScript(1);
  }
  ~XmlLfkFile() override { std::filesystem::remove_all(folder_); }

  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return (folder_ / name).u16string();
  }
  std::string Type(std::u16string_view keys) {
    screen_.SetText(u"");
    engine_.ResetXmlMatcher();
    TypeXmlKeys(engine_, keys);
    return screen_.TextUtf8();
  }
  void LoadFixture() {
    ASSERT_EQ(LoadLfkXml(engine_, XmlLfkPath(kFixtureFolder, u"Hindi-Unicode-TestPhonetic")), XmlLoadStatus::kLoaded);
  }

  std::filesystem::path folder_;
  ScreenSimulator screen_;
  Engine engine_;
};

TEST_F(XmlLfkFile, LoadsTheFixture) {
  LoadFixture();
  EXPECT_EQ(Type(u"kh"), "ख");
  EXPECT_EQ(Type(u"Z"), "");        // first and last lines are never mappings
  EXPECT_EQ(Type(u"q"), " य z");
  EXPECT_EQ(Type(u"x"), "क्ष");     // the first of two equal keys
}

TEST_F(XmlLfkFile, MissingFileKeepsTheOldTables) {
  LoadFixture();
  EXPECT_EQ(LoadLfkXml(engine_, XmlLfkPath(kFixtureFolder, u"Hindi-Unicode-NoSuchLfk")), XmlLoadStatus::kMissing);
  EXPECT_EQ(LoadLfkXml(engine_, folder_.u16string()), XmlLoadStatus::kMissing);  // a folder is no file
  EXPECT_EQ(Type(u"kh"), "ख");
}

TEST_F(XmlLfkFile, UnreadableFileKeepsTheOldTables) {
  LoadFixture();
  const auto path = Write("locked.xml", "x\r\n<om>kh X</om>\r\ny");
  const TextFileReader fails = [](std::u16string_view) { return std::optional<std::u16string>(); };
  EXPECT_EQ(LoadLfkXml(engine_, path, fails), XmlLoadStatus::kUnreadable);
  EXPECT_EQ(Type(u"kh"), "ख");
}

struct BadFile {
  const char* name;
  std::string bytes;
  XmlLoadStatus status;
  const char* keys;
  const char* screen;
};

class BadKeymapFiles : public XmlLfkFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadKeymapFiles, LoadWhatTheyCanAndNeverCrash) {
  LoadFixture();
  const BadFile& bad = GetParam();
  EXPECT_EQ(LoadLfkXml(engine_, Write(bad.name, bad.bytes)), bad.status);
  EXPECT_EQ(Type(Utf8ToUtf16(bad.keys)), bad.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadKeymapFiles,
    ::testing::Values(
        BadFile{"empty.xml", "", XmlLoadStatus::kNoMappings, "kh", ""},
        BadFile{"no_markers.xml", "a\r\nk X\r\n<om k Y\r\nb", XmlLoadStatus::kNoMappings, "k", ""},
        BadFile{"malformed.xml", "a\r\n<om>k</om\r\n<om> X</om>\r\n</om>k<om>\r\n<om>k K</om>\r\nb",
                XmlLoadStatus::kLoaded, "k", "K"},
        BadFile{"utf16le.xml", std::string("\xFF\xFE" "a\0\r\0\n\0<\0o\0m\0>\0k\0 \0\x15\x09<\0/\0o\0m\0>\0\r\0\n\0b\0", 44),
                XmlLoadStatus::kLoaded, "k", "क"},
        BadFile{"latin1.xml", "a\r\n<om>k \xE9</om>\r\nb", XmlLoadStatus::kLoaded, "k", "\xEF\xBF\xBD"},
        BadFile{"lf_only.xml", "a\n<om>k K</om>\nb", XmlLoadStatus::kLoaded, "k", "K"}),
    [](const auto& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

TEST_F(XmlLfkFile, BinaryGarbage) {
  LoadFixture();
  std::mt19937 random(7);
  std::string bytes(1 << 20, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  EXPECT_NE(LoadLfkXml(engine_, Write("garbage.xml", bytes)), XmlLoadStatus::kUnreadable);
  Type(u"kh.D// qx");
  SUCCEED();
}

TEST_F(XmlLfkFile, TenMegabytes) {
  std::string bytes = "<lfk>\r\n";
  int n = 0;
  while (bytes.size() < 10u * 1024 * 1024) {
    bytes += "<om>k" + std::to_string(n) + " X" + std::to_string(n + 1) + "</om>\r\n";
    ++n;
  }
  bytes += "<om>kh ख्</om>\r\n</lfk>";
  EXPECT_EQ(LoadLfkXml(engine_, Write("big.xml", bytes)), XmlLoadStatus::kLoaded);
  EXPECT_EQ(Type(u"k12"), "X13");
  EXPECT_EQ(Type(u"kh"), "ख");
}

TEST_F(XmlLfkFile, FilesTooLargeToBeKeymapsAreRefused) {
  LoadFixture();
  const auto path = (folder_ / "huge.xml").u16string();
  std::filesystem::resize_file(Write("huge.xml", "x"), 0);
  std::filesystem::resize_file(folder_ / "huge.xml", kMaxKeymapFileBytes + 1);
  EXPECT_EQ(LoadLfkXml(engine_, path), XmlLoadStatus::kUnreadable);
  EXPECT_EQ(Type(u"kh"), "ख");
}

}  // namespace
}  // namespace kovira
