#pragma once
// The text before the caret of the word processor's active document, read for
// the main window's timer. The reading runs on a thread of its own (with its
// own COM apartment); the timer waits for it a short time only, so a word
// processor that does not answer costs a tick its context. Keys never wait for
// it: they are served on the key side's own thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "shell/main_timers.h"
#include "win32/word/com_word.h"

namespace kovira::win32 {

// One reading, on the calling thread: the application-global object first;
// the running instance looked up afresh when that road failed before it had
// the caret's range.
shell::WordCaretReading ReadWordCaret(ComWordProcessor& word);

class TimedWordCaret final : public shell::WordCaretSource {
 public:
  // One reading, run on the reading thread.
  using Reader = std::function<shell::WordCaretReading()>;
  // inputEvents counts the keys and clicks of the typing hooks: a reading
  // asked before the latest of them is not used (the caret may have moved).
  // Without a reader the word processor is read through its automation server.
  explicit TimedWordCaret(std::chrono::milliseconds limit = std::chrono::milliseconds(200),
                          std::function<std::uint64_t()> inputEvents = {}, Reader reader = {});
  ~TimedWordCaret() override;
  TimedWordCaret(const TimedWordCaret&) = delete;
  TimedWordCaret& operator=(const TimedWordCaret&) = delete;

  // A reading that does not come within the limit keeps the context as it was
  // while no key or click has come since the one in use was asked (the caret
  // has not moved), and is no context otherwise. A reading of an earlier tick
  // that is still under way is waited for (within the limit) rather than a new
  // one asked; one overtaken by a key or a click keeps the context as it was.
  shell::WordCaretReading Read() override;

  struct Shared;

 private:
  std::uint64_t InputNow() const;
  shell::WordCaretReading TimedOut() const;
  std::chrono::milliseconds limit_;
  std::function<std::uint64_t()> inputEvents_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace kovira::win32
