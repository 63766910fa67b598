// The glyph lister program as the character viewer runs it: hidden, in its own folder,
// answering through its answer file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fonttools/glyph_lister.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

// Starts the installed glyph lister as a child process in its own folder and checks its exit code
// and the bytes in its answer file. SetUp plants the text "stale" in that file before each test,
// so that an answer written by the run can be told from one left over, and TearDown deletes it.
// Run has to come before Answer, which reads whatever the file holds at that moment.
// OnlyNumberLines checks the format before a test parses the numbers.
class GlyphListerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = Wide(ExecutableFolder()) + L"\\Kuvo\\kuvoyel\\execs\\Mirlan\\";
    exe_ = folder_ + Wide(fonttools::kGlyphListerExe);
    ASSERT_NE(GetFileAttributesW(exe_.c_str()), INVALID_FILE_ATTRIBUTES) << "the lister is installed with the program";
    answer_ = folder_ + Wide(fonttools::kGlyphListAnswerFile);
    // The temporary stream dies at the end of this statement, which closes the file before the
    // lister is started.
    std::ofstream(answer_.c_str(), std::ios::binary) << "stale";
  }
  void TearDown() override { DeleteFileW(answer_.c_str()); }

  // Runs the lister with these parameters in its folder; its exit code.
  DWORD Run(const std::wstring& parameters) {
    // The path is quoted in case it holds spaces, and the string is a mutable local because
    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + exe_ + L"\" " + parameters;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                        &startup, &info)) {
      ADD_FAILURE() << "the lister did not start: " << GetLastError();
      return 99;
    }
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
  }
  std::string Answer() const {
    std::ifstream in(answer_.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::wstring folder_, exe_, answer_;
};

// Wants each line to be digits ended by a newline: "65\n66\n" passes, "65" without its newline and
// an empty line fail. Empty text passes.
bool OnlyNumberLines(const std::string& text) {
  std::size_t digits = 0;
  for (const char c : text) {
    if (c == '\n') {
      if (digits == 0) return false;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits == 0;
}

TEST_F(GlyphListerProgram, AnswersForAnInstalledFont) {
  EXPECT_EQ(Run(Wide(*fonttools::GlyphListerParameters(u"Tahoma"))), 0u);
  const std::string answer = Answer();
  EXPECT_NE(answer, "stale");
  EXPECT_TRUE(OnlyNumberLines(answer)) << answer.substr(0, 200);
}

TEST_F(GlyphListerProgram, ListsTheCharactersBeyondTheBmpInOrder) {
  // DejaVu Sans maps, among others, the Old Italic letters; a machine without it skips.
  EXPECT_EQ(Run(Wide(*fonttools::GlyphListerParameters(u"DejaVu Sans"))), 0u);
  const std::string answer = Answer();
  if (answer.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  ASSERT_TRUE(OnlyNumberLines(answer)) << answer.substr(0, 200);
  // Starting at the last BMP code point makes the first comparison demand a character beyond the
  // BMP.
  unsigned long previous = 0xFFFF;
  std::size_t count = 0;
  for (std::size_t at = 0; at < answer.size(); ++count) {
    const std::size_t end = answer.find('\n', at);
    const unsigned long point = std::stoul(answer.substr(at, end - at));
    EXPECT_GT(point, previous);
    EXPECT_LE(point, 0x10FFFFul);
    previous = point;
    at = end + 1;
  }
  EXPECT_GT(count, 10u);
  EXPECT_NE(answer.find("66304\n"), std::string::npos) << "U+10300 OLD ITALIC LETTER A";
}

TEST_F(GlyphListerProgram, AFontTheSystemWouldReplaceGetsAnEmptyAnswer) {
  EXPECT_EQ(Run(Wide(*fonttools::GlyphListerParameters(u"No Such Font Kovira"))), 0u);
  EXPECT_EQ(Answer(), "");
}

TEST_F(GlyphListerProgram, AnyOtherCommandLineGetsAnEmptyAnswer) {
  EXPECT_EQ(Run(L"/kvtv-font Tahoma /kvtv-end"), 2u);
  EXPECT_EQ(Answer(), "");
}

}  // namespace
}  // namespace kovira::win32
