#include "win32/word/com_word.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "converter/conversion_cases.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"
#include "shared/word/document_text.h"
#include "win32/shared/services.h"
#include "win32/word/word_caret_reader.h"
#include "win32/word/standin_process.h"

namespace kovira::win32 {
namespace {

using converter::cases::ConversionCase;

class ComWordTest : public ::testing::Test {
 protected:
  ComWordTest() : useBoxes_(boxes_) {
    static Win32Resources resources(GetModuleHandleW(nullptr));
    Service<ResourceSource>::Install(&resources);
  }
  ComScope com_;
  testing::FakeMessageBox boxes_;
  ScopedService<MessageBoxService> useBoxes_;
};

bool ShownWith(const testing::FakeMessageBox& boxes, std::u16string_view text) {
  for (const auto& box : boxes.shown)
    if (box.prompt.find(text) != std::u16string::npos) return true;
  return false;
}

std::u16string TextOfRuns(const std::vector<word::TextRun>& runs) {
  std::u16string text;
  for (const auto& r : runs) text += r.text;
  return text;
}

// Every conversion case gives the same document through the client as on the
// in-memory document.
TEST_F(ComWordTest, ConversionCasesGiveTheSameDocumentAsInMemory) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Registered());
  ASSERT_TRUE(standIn.Running());
  for (const ConversionCase& c : converter::cases::ConversionCases()) {
    SCOPED_TRACE(c.name);
    word::MemoryWord memory;
    word::MemoryDocument& doc = converter::cases::OpenCaseDocument(memory, c);
    converter::cases::QuietProgress progress;
    boxes_.answers.assign(c.answers.begin(), c.answers.end());
    converter::cases::RunConversionCase(memory, c, progress);

    standIn.Load(c.document, c.selectStart, c.selectEnd);
    ComWordProcessor client;
    boxes_.shown.clear();
    boxes_.answers.assign(c.answers.begin(), c.answers.end());
    converter::cases::RunConversionCase(client.Running(), c, progress);
    EXPECT_EQ(boxes_.shown.size(), c.answers.size())
        << (boxes_.shown.empty() ? "" : Utf16ToUtf8(boxes_.shown.back().prompt));

    const std::vector<word::TextRun> got = standIn.Dump();
    EXPECT_EQ(Utf16ToUtf8(TextOfRuns(got)), Utf16ToUtf8(c.expectedText));
    EXPECT_EQ(Utf16ToUtf8(word::FormatDocumentText(got)), Utf16ToUtf8(word::FormatDocumentText(word::RunsOf(doc))));
    EXPECT_NE(standIn.State().find(u"undo=0 screenupdating=1"), std::u16string::npos) << Utf16ToUtf8(standIn.State());
  }
}

// A server that fails a call, answers with a value of the wrong type, or goes
// away in the middle: the conversion's report, the program goes on, and the
// document keeps what it had (converted as far as the run went).
TEST_F(ComWordTest, BadAnswersEndTheConversionWithItsReport) {
  struct Case {
    const char* name;
    std::u16string_view member;
    std::u16string_view kind;
    long count;
    bool serverStays;
  };
  const ConversionCase conversion = converter::cases::ConversionCases().front();
  for (const Case& f :
       {Case{"throws", u"Execute", u"throw", 40, true}, Case{"wrong type", u"Execute", u"wrongtype", 40, true},
        Case{"wrong type of an object", u"Find", u"wrongtype", 1, true},
        Case{"disappears", u"Execute", u"exit", 40, false}}) {
    SCOPED_TRACE(f.name);
    StandIn standIn;
    ASSERT_TRUE(standIn.Running());
    standIn.Load(conversion.document, 0, 0);
    standIn.Fault(f.member, f.kind, f.count);
    boxes_.shown.clear();
    ComWordProcessor client;
    converter::cases::QuietProgress progress;
    const auto started = std::chrono::steady_clock::now();
    converter::cases::RunConversionCase(client.Running(), conversion, progress);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_TRUE(ShownWith(boxes_, u"'NonUni2Uni'")) << Utf16ToUtf8(boxes_.shown[0].prompt);
    if (f.serverStays) {
      standIn.Fault(u"*", u"none", 1);
      const std::u16string text = TextOfRuns(standIn.Dump());
      // Nothing lost: the run stopped between two rules, each of which leaves
      // a whole document.
      EXPECT_FALSE(text.empty());
      EXPECT_NE(text.find(u" ok"), std::u16string::npos);
      EXPECT_NE(standIn.State().find(u"screenupdating=1"), std::u16string::npos);
    } else {
      EXPECT_TRUE(standIn.WaitExit(10000));
    }
  }
}

TEST_F(ComWordTest, WithoutTheServerEveryRoadFailsAsNotAvailable) {
  ComWordProcessor client;
  EXPECT_EQ(ReadWordCaret(client).kind, shell::WordCaretReading::Kind::kNone);
  EXPECT_EQ(TimedWordCaret().Read().kind, shell::WordCaretReading::Kind::kNone);
  for (auto road : {&ComWordProcessor::Running, &ComWordProcessor::Global}) {
    try {
      (client.*road)();
      ADD_FAILURE() << "reached a word processor that does not run";
    } catch (const word::WordError& e) {
      EXPECT_EQ(e.Info().number, 429);
    }
  }
}

// The application-global object is kept, and made again once its server has
// gone: a restarted word processor is reached again.
TEST_F(ComWordTest, TheKeptGlobalObjectFollowsARestartedServer) {
  ComWordProcessor client;
  {
    StandIn first;
    first.Load({{u"one", {}}}, 0, 0);
    EXPECT_EQ(client.Global().DocumentCount(), 1);
  }
  StandIn second;
  second.Load({{u"two", {}}}, 3, 3);
  EXPECT_THROW(client.Global().DocumentCount(), word::WordError);  // the first server's object is dead
  EXPECT_EQ(client.Global().SelectionRange()->Start(), 3);
}

TEST_F(ComWordTest, CaretContextReadsTheTextBeforeTheCaret) {
  StandIn standIn;
  ASSERT_TRUE(standIn.Running());
  ComWordProcessor client;
  const std::u16string text = u"ab \u0B95\u0BBE\u0B95";
  standIn.Load({{text, {}}}, 0, 0);
  EXPECT_EQ(ReadWordCaret(client).kind, shell::WordCaretReading::Kind::kDocumentStart);
  standIn.Control().Call(u"StandInSelect", {static_cast<long>(text.size()), static_cast<long>(text.size())});
  shell::WordCaretReading reading = ReadWordCaret(client);
  EXPECT_EQ(reading.kind, shell::WordCaretReading::Kind::kText);
  EXPECT_EQ(Utf16ToUtf8(reading.previousCharacter), Utf16ToUtf8(u"\u0B95"));
  EXPECT_EQ(Utf16ToUtf8(reading.widenedRange), Utf16ToUtf8(text.substr(text.size() - 6)));

  // The timed reading gives the same; a reading that takes longer than the
  // limit (the first one makes the thread's objects) is no context for that
  // tick, and the timer's tick never waits much beyond the limit.
  TimedWordCaret timed(std::chrono::milliseconds(200));
  for (int tick = 0; tick < 50; ++tick) {
    const auto started = std::chrono::steady_clock::now();
    reading = timed.Read();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    if (reading.kind != shell::WordCaretReading::Kind::kNone) break;
    Sleep(100);  // the timer's period
  }
  EXPECT_EQ(reading.kind, shell::WordCaretReading::Kind::kText);
  EXPECT_EQ(Utf16ToUtf8(reading.previousCharacter), Utf16ToUtf8(u"\u0B95"));

  standIn.Control().Call(u"StandInCloseAll");
  EXPECT_EQ(ReadWordCaret(client).kind, shell::WordCaretReading::Kind::kNone);
}

// A reading slower than the limit leaves the context as the last reading gave it
// while no key or click has come since that one was asked (the caret has not moved:
// a key after a click must still meet the letter before the caret); after a key or a
// click the context is unknown until a reading comes.
TEST(TimedWordCaretTest, ASlowReadingKeepsTheContextUntilAKeyOrAClick) {
  using Kind = shell::WordCaretReading::Kind;
  std::atomic<std::uint64_t> input{0};
  // Set: a reading answers at once; reset: it waits (a word processor slow to answer).
  HANDLE answer = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  {
    const auto limit = std::chrono::milliseconds(1000);
    TimedWordCaret timed(
        limit, [&] { return input.load(); },
        [&] {
          WaitForSingleObject(answer, 20000);
          return shell::WordCaretReading{Kind::kText, u"\u0B95", u"\u0B95"};
        });
    EXPECT_EQ(timed.Read().kind, Kind::kText);

    ResetEvent(answer);
    EXPECT_EQ(timed.Read().kind, Kind::kKeep);
    ++input;  // a click
    EXPECT_EQ(timed.Read().kind, Kind::kNone);

    // The slow reading was asked before the click (it keeps the context when it
    // comes): a tick after it asks afresh.
    SetEvent(answer);
    shell::WordCaretReading fresh;
    for (int tick = 0; tick < 3 && fresh.kind != Kind::kText; ++tick) {
      fresh = timed.Read();
      EXPECT_NE(fresh.kind, Kind::kNone);
    }
    EXPECT_EQ(fresh.kind, Kind::kText);
    EXPECT_EQ(Utf16ToUtf8(fresh.previousCharacter), Utf16ToUtf8(u"\u0B95"));
  }
  CloseHandle(answer);
}

// On a busy machine a reading may take longer than three limits. Done after its
// ticks gave up, it is still taken at the next tick (no key or click came since it
// was asked), so a key after a click meets the letter before the caret; before, a
// reading so slow was never used and each tick asked a new one as slow.
TEST(TimedWordCaretTest, AReadingSlowerThanThreeLimitsIsTakenAtTheTickAfterItIsDone) {
  using Kind = shell::WordCaretReading::Kind;
  const auto limit = std::chrono::milliseconds(300);
  constexpr std::uint64_t kInputSeen = 1;  // a click came before the first reading
  TimedWordCaret timed(
      limit, [] { return kInputSeen; },
      [&] {
        Sleep(static_cast<DWORD>(4 * limit.count()));
        return shell::WordCaretReading{Kind::kText, u"\u0B95", u"\u0B95"};
      });
  EXPECT_EQ(timed.Read().kind, Kind::kNone) << "the reading is not done within its tick";
  // No tick while it goes on (a busy GUI thread); done after four limits from its start.
  Sleep(static_cast<DWORD>(5 * limit.count()));
  const shell::WordCaretReading late = timed.Read();
  EXPECT_EQ(late.kind, Kind::kText);
  EXPECT_EQ(Utf16ToUtf8(late.previousCharacter), Utf16ToUtf8(u"\u0B95"));
}

}  // namespace
}  // namespace kovira::win32
