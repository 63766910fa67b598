#include "engine/key_events.h"

#include <exception>
#include <string>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {
namespace {

// Every error of one output call is reported with the event counts and the
// rest of that call's output is dropped.
void ReportOutputFailure(int events, std::size_t text_length, const char* what) {
  const std::string tag = "PMirMsgH - " + std::to_string(events) + " " +
                          std::to_string(kBackspaceBatchEvents - events) + " " + std::to_string(text_length);
  ErrorInfo info;
  info.number = 5;
  info.source = u"OutputText";
  info.description = Utf8ToUtf16(what);
  ShowErrorReport(AsciiToUtf16(tag), info);
}

}  // namespace

KeyEventOutput::KeyEventOutput(KeyEventSender& sender) : sender_(sender) {
  for (int i = 0; i < kBackspaceBatchEvents; ++i) {
    backspace_batch_[i] = {KeyEvent::kVkBack, 0, (i % 2 == 0) ? 0u : KeyEvent::kKeyUp};
  }
  unicode_pair_[0] = {0, 0, KeyEvent::kUnicode};
  unicode_pair_[1] = {0, 0, KeyEvent::kUnicode | KeyEvent::kKeyUp};
  ascii_inputs_.Prepare(' ');
  for (int code = 33; code < 127; ++code) ascii_inputs_.Prepare(code);
}

// Whole batches of 30 events first, then the rest; every batch starts with a
// key-down, as the events come from the end of the prepared batch.
void KeyEventOutput::SendBackspaces(int backspaces) {
  int events = 2 * backspaces;
  const std::span<const KeyEvent> batch(backspace_batch_);
  while (events > kBackspaceBatchEvents) {
    sender_.Send(batch);
    events -= kBackspaceBatchEvents;
  }
  if (events > 0) sender_.Send(batch.last(static_cast<std::size_t>(events)));
}

void KeyEventOutput::OutputText(int backspaces, std::u16string_view text) {
  if (backspaces < 0) backspaces = 0;
  try {
    SendBackspaces(backspaces);
    for (char16_t unit : text) SendUnicodeChar(unit);
  } catch (const std::exception& e) {
    ReportOutputFailure(2 * backspaces, text.size(), e.what());
  } catch (...) {
    ReportOutputFailure(2 * backspaces, text.size(), "unknown error");
  }
}

void KeyEventOutput::SendUnicodeChar(char16_t code) {
  unicode_pair_[0].scan = code;
  unicode_pair_[1].scan = code;
  sender_.Send(unicode_pair_);
}

void KeyEventOutput::SendAsciiKey(char16_t code) {
  if (!ascii_inputs_.IsPrepared(code)) return;
  const KeyEvent down{0, code, KeyEvent::kUnicode};
  try {
    sender_.Send(std::span<const KeyEvent>(&down, 1));
  } catch (...) {
  }
}

}  // namespace kovira
