/*
 * Checks the records SendInputOutput builds without typing anything: RecordSendInput stands in for
 * SendInput and copies each call into g_calls, which the tests then inspect call by call. The
 * fixture empties that shared list before each test. One test drives the output through a whole
 * Engine, and the last covers AnsiCodeOfChar alone.
 */
#include "win32/engine/send_input_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/xml_keymap.h"
#include "engine/xml_matcher.h"

namespace kovira::win32 {
namespace {

struct SentCall {
  std::vector<INPUT> records;
  int size;
};
std::vector<SentCall> g_calls;

// Copies the records, since the array belongs to the caller, and returns count as SendInput does
// when it inserted everything.
UINT WINAPI RecordSendInput(UINT count, LPINPUT inputs, int size) {
  g_calls.push_back({std::vector<INPUT>(inputs, inputs + count), size});
  return count;
}

class SendInputRecords : public ::testing::Test {
 protected:
  SendInputRecords() { g_calls.clear(); }
  SendInputOutput output_{RecordSendInput};
};

void ExpectKeyboardRecord(const INPUT& input, WORD vk, WORD scan, DWORD flags) {
  EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
  EXPECT_EQ(input.ki.wVk, vk);
  EXPECT_EQ(input.ki.wScan, scan);
  EXPECT_EQ(input.ki.dwFlags, flags);
  EXPECT_EQ(input.ki.time, 0u);
  EXPECT_EQ(input.ki.dwExtraInfo, 0u);
}

TEST_F(SendInputRecords, RecordIsTheSizeOfTheLargestInput) {
#if !defined(_WIN64)
  // The union is as large as its mouse member: 4 bytes of type and 24 of MOUSEINPUT, though a
  // keyboard record needs less.
  EXPECT_EQ(sizeof(INPUT), 28u);
#endif
  output_.OutputText(0, u"a");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].size, static_cast<int>(sizeof(INPUT)));
}

TEST_F(SendInputRecords, BackspacesInBatches) {
  struct Case {
    int backspaces;
    std::vector<std::size_t> sizes;
  };
  // Each backspace is a down and an up record, with at most 30 records to a call: 16 backspaces
  // make 32, sent as 30 and 2.
  for (const Case& c : {Case{0, {}}, Case{15, {30}}, Case{16, {30, 2}}, Case{45, {30, 30, 30}}}) {
    g_calls.clear();
    output_.OutputText(c.backspaces, u"");
    std::vector<std::size_t> sizes;
    for (const SentCall& call : g_calls) {
      sizes.push_back(call.records.size());
      for (std::size_t i = 0; i < call.records.size(); ++i) {
        ExpectKeyboardRecord(call.records[i], VK_BACK, 0, (i % 2 == 0) ? 0 : KEYEVENTF_KEYUP);
      }
    }
    EXPECT_EQ(sizes, c.sizes) << c.backspaces;
  }
}

TEST_F(SendInputRecords, SupplementaryCharacterGoesOutAsItsSurrogates) {
  output_.OutputText(1, u"\u0B95\U00011300");
  // One call for the backspace, then one per UTF-16 unit. U+11300 less 0x10000 is 0x1300, giving
  // 0xD800 + 4 and 0xDC00 + 0x300.
  ASSERT_EQ(g_calls.size(), 4u);
  const WORD units[] = {0x0B95, 0xD804, 0xDF00};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(g_calls[i + 1].records.size(), 2u);
    ExpectKeyboardRecord(g_calls[i + 1].records[0], 0, units[i], KEYEVENTF_UNICODE);
    ExpectKeyboardRecord(g_calls[i + 1].records[1], 0, units[i], KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
  }
}

TEST_F(SendInputRecords, SpaceIsOneUnicodeKeyDown) {
  output_.SendAsciiKey(u' ');
  ASSERT_EQ(g_calls.size(), 1u);
  ASSERT_EQ(g_calls[0].records.size(), 1u);
  ExpectKeyboardRecord(g_calls[0].records[0], 0, 32, KEYEVENTF_UNICODE);
}

TEST_F(SendInputRecords, OutputModeTwoSendsNothing) {
  Engine engine(&output_);
  engine.SelectScript(1);
  engine.Xml().SetKeymap(BuildXmlKeymap(u"a\r\n<om>k \u0915\u094D</om>\r\nb", engine.Script()));
  engine.SetOutputMode(kOutputSuppressed);
  testing::Typist(engine).Type(u"k k");
  EXPECT_TRUE(g_calls.empty());
}

TEST(AnsiCode, WesternCodePageHoldsTheNotSign) {
  // Other code pages may place the not sign elsewhere or lack it.
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
  EXPECT_EQ(AnsiCodeOfChar(u'\u00AC'), 172);
  EXPECT_EQ(AnsiCodeOfChar(u'~'), '~');
}

}  // namespace
}  // namespace kovira::win32
