#include "win32/word/word_caret_reader.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace kovira::win32 {

using shell::WordCaretReading;

namespace {

constexpr long kUnitCharacter = 1;

// Caret at the very start of the document, or the character before it and
// the range widened six characters to the left.
template <class PreviousText, class WidenedText>
WordCaretReading ReadAround(const DispatchObject& range, PreviousText previous, WidenedText widened) {
  WordCaretReading reading;
  if (range.GetLong(u"Start") == 0) {
    reading.kind = WordCaretReading::Kind::kDocumentStart;
    return reading;
  }
  reading.kind = WordCaretReading::Kind::kText;
  reading.previousCharacter = previous();
  reading.widenedRange = widened();
  return reading;
}

WordCaretReading ReadThroughGlobal(ComWordProcessor& word, bool& rangeObtained) {
  const DispatchObject app = word.GlobalObject();
  const DispatchObject selection = app.GetObject(u"ActiveWindow", u"Window").GetObject(u"Selection", u"Selection");
  const DispatchObject range = selection.GetObject(u"Range", u"Range");
  rangeObtained = true;
  return ReadAround(
      range,
      [&] {
        return selection.GetObject(u"Previous", u"Range", {kUnitCharacter, 1}).GetText(u"Text");
      },
      [&] {
        range.Call(u"MoveStart", {kUnitCharacter, -6});
        return range.GetText(u"Text");
      });
}

// The late road: the running instance by its class, members by name with
// named arguments, the texts as the objects' default values.
WordCaretReading ReadThroughRunning(ComWordProcessor& word) {
  const DispatchObject app = word.RunningObject();
  if (app.GetObject(u"Documents", u"Documents").GetLong(u"Count") == 0) return {};
  const DispatchObject range =
      app.GetObject(u"ActiveWindow", u"Window").GetObject(u"Selection", u"Selection").GetObject(u"Range", u"Range");
  return ReadAround(
      range,
      [&] {
        const DispatchObject selection =
            app.GetObject(u"ActiveWindow", u"Window").GetObject(u"Selection", u"Selection");
        const DispatchObject previous =
            selection.AsObject(selection.CallNamed(u"Previous", {{u"unit", kUnitCharacter}, {u"Count", 1}}), u"Range");
        return TextOf(previous.DefaultValue());
      },
      [&] {
        range.CallNamed(u"MoveStart", {{u"unit", kUnitCharacter}, {u"Count", -6}});
        return TextOf(range.DefaultValue());
      });
}

}  // namespace

WordCaretReading ReadWordCaret(ComWordProcessor& word) {
  bool rangeObtained = false;
  try {
    return ReadThroughGlobal(word, rangeObtained);
  } catch (...) {
    // Past the caret's range the early road's failure ends the reading; what
    // the timer had stays.
    if (rangeObtained) return WordCaretReading{WordCaretReading::Kind::kKeep, {}, {}};
  }
  try {
    return ReadThroughRunning(word);
  } catch (...) {
    return {};
  }
}

// ------------------------------------------------------------------ the reading thread

struct TimedWordCaret::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::uint64_t asked = 0;         // readings asked for
  std::uint64_t returned = 0;      // the last reading handed to the timer
  std::uint64_t askedAtInput = 0;  // the input events seen when the last one was asked
  std::uint64_t answered = 0;      // the last reading done
  ULONGLONG answeredAtTick = 0;    // and when it was done
  bool contextInUse = false;       // a reading's context was handed to the timer
  std::uint64_t inUseAtInput = 0;  // the input events seen when that one was asked
  bool busy = false;
  bool stop = false;
  WordCaretReading reading;
  HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE exited = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Shared() = default;
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  ~Shared() {
    if (done) CloseHandle(done);
    if (exited) CloseHandle(exited);
  }
};

namespace {

void ReadWhenAsked(TimedWordCaret::Shared& shared, const TimedWordCaret::Reader& reader) {
  ComScope com(COINIT_MULTITHREADED);
  ComWordProcessor word;
  std::unique_lock lock(shared.mutex);
  for (;;) {
    shared.wake.wait(lock, [&] { return shared.stop || shared.asked != shared.answered; });
    if (shared.stop) return;
    const std::uint64_t asked = shared.asked;
    shared.busy = true;
    lock.unlock();
    WordCaretReading reading;
    try {
      reading = reader ? reader() : ReadWordCaret(word);
    } catch (...) {
      reading = {};
    }
    lock.lock();
    shared.reading = std::move(reading);
    shared.answered = asked;
    shared.answeredAtTick = GetTickCount64();
    shared.busy = false;
    SetEvent(shared.done);
  }
}

}  // namespace

TimedWordCaret::TimedWordCaret(std::chrono::milliseconds limit, std::function<std::uint64_t()> inputEvents,
                               Reader reader)
    : limit_(limit), inputEvents_(std::move(inputEvents)), shared_(std::make_shared<Shared>()) {
  // The thread holds the state too, so it may outlive its owner at exit.
  thread_ = std::thread([shared = shared_, reader = std::move(reader)] {
    ReadWhenAsked(*shared, reader);
    SetEvent(shared->exited);
  });
}

TimedWordCaret::~TimedWordCaret() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_one();
  // A reading stuck in a word processor that does not answer is left behind.
  if (WaitForSingleObject(shared_->exited, 1000) == WAIT_OBJECT_0) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

std::uint64_t TimedWordCaret::InputNow() const { return inputEvents_ ? inputEvents_() : 0; }

// The context in use was read with no key or click since: still the caret's.
WordCaretReading TimedWordCaret::TimedOut() const {
  std::lock_guard lock(shared_->mutex);
  if (shared_->contextInUse && shared_->inUseAtInput == InputNow()) return {WordCaretReading::Kind::kKeep, {}, {}};
  return {};
}

namespace {
// The reading's context is the one in use from now on.
WordCaretReading InUse(TimedWordCaret::Shared& shared, WordCaretReading reading) {
  if (reading.kind != WordCaretReading::Kind::kKeep) {
    shared.contextInUse = true;
    shared.inUseAtInput = shared.askedAtInput;
  }
  return reading;
}
}  // namespace

WordCaretReading TimedWordCaret::Read() {
  std::uint64_t awaited = 0;
  {
    std::lock_guard lock(shared_->mutex);
    // A reading still under way from an earlier tick is waited for instead of
    // a new one: on a slow machine it is the one that can still come in time.
    const bool idle = !shared_->busy && shared_->asked == shared_->answered;
    // A reading that came in after its tick had given up is still good when
    // no key or click came after it was asked and it was done lately. Lately
    // counts from its end: on a busy machine a reading may take longer than
    // any bound from its start, and then none would ever be used.
    const bool recent = GetTickCount64() - shared_->answeredAtTick <= 3 * static_cast<ULONGLONG>(limit_.count());
    if (idle && shared_->answered != shared_->returned && shared_->askedAtInput == InputNow() && recent) {
      shared_->returned = shared_->answered;
      return InUse(*shared_, shared_->reading);
    }
    if (idle) {
      ++shared_->asked;
      shared_->askedAtInput = InputNow();
    }
    awaited = shared_->asked;
  }
  shared_->wake.notify_one();
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit_.count());
  for (;;) {
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->answered == awaited) {
        shared_->returned = awaited;
        if (shared_->askedAtInput != InputNow()) return WordCaretReading{WordCaretReading::Kind::kKeep, {}, {}};
        return InUse(*shared_, shared_->reading);
      }
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return TimedOut();
    // Only sent messages are served while waiting (another thread or program
    // asking this thread's windows); posted messages (this timer's next tick) wait.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &shared_->done, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE, 0);
    if (woke == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } else if (woke != WAIT_OBJECT_0) {
      return TimedOut();
    }
  }
}

}  // namespace kovira::win32
