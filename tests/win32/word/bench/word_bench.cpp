// Timings of the automation client against the stand-in word processor (a
// process of its own): a 200,000-character TSCII document converted to Unicode
// rule by rule through Find and Replace All, and the reading of the caret
// context as the main window's timer makes it at every tick.
//   kovira_word_bench [CHARACTERS] [TICKS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/conversion_cases.h"
#include "shared/testing/fake_msgbox.h"
#include "win32/shared/services.h"
#include "win32/word/standin_process.h"
#include "win32/word/word_caret_reader.h"

using namespace kovira;

int main(int argc, char** argv) {
  const long characters = argc > 1 ? std::atol(argv[1]) : 200000;
  const int ticks = argc > 2 ? std::atoi(argv[2]) : 200;
  win32::ComScope com;
  static win32::Win32Resources resources(GetModuleHandleW(nullptr));
  Service<ResourceSource>::Install(&resources);
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes(boxes);

  win32::StandIn standIn;
  if (!standIn.Running()) {
    std::fprintf(stderr, "the stand-in word processor did not start\n");
    return 1;
  }
  converter::cases::ConversionCase c = converter::cases::ConversionCases().front();
  std::u16string text;
  const std::u16string piece = c.document[0].text + c.document[1].text + u" ";
  while (static_cast<long>(text.size()) < characters) text += piece;
  text.resize(static_cast<std::size_t>(characters));
  c.document = {{text, converter::cases::kTscii}};
  standIn.Load(c.document, 0, 0);

  using Clock = std::chrono::steady_clock;
  win32::ComWordProcessor client;
  converter::cases::QuietProgress progress;
  auto start = Clock::now();
  converter::cases::RunConversionCase(client.Running(), c, progress);
  const double convertSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!boxes.shown.empty()) {
    std::fprintf(stderr, "the conversion reported an error\n");
    return 1;
  }

  const long caret = std::min(characters, 1000L);
  standIn.Control().Call(u"StandInSelect", {caret, caret});
  win32::ComWordProcessor reader;
  win32::ReadWordCaret(reader);  // the first reading makes the kept objects
  start = Clock::now();
  for (int i = 0; i < ticks; ++i) win32::ReadWordCaret(reader);
  const double perTick = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / ticks;
  win32::TimedWordCaret timed;
  start = Clock::now();
  for (int i = 0; i < ticks; ++i) timed.Read();
  const double perTimedTick = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / ticks;

  std::printf("convert %ld TSCII characters to Unicode: %.2f s\n", characters, convertSeconds);
  std::printf("caret context per tick: %.3f ms (on the calling thread), %.3f ms (timed, on its own thread)\n", perTick,
              perTimedTick);
  return 0;
}
