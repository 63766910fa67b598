#pragma once
// What the keys send to the application, queued by the hook procedure and sent
// by the key side's thread once the hook call has returned: the engine's text,
// the keys sent on as they came, and the press and release of a hotkey key.
// The hook thus only decides and swallows, and never waits for a SendInput
// (under Wine a SendInput waits while the hook calls of its own events are
// served on the hook's thread). Everything goes out in the order the keys were
// handled; the keys handled while the queue is being sent add theirs behind.
// Room is reserved once: queuing allocates nothing in normal use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/key_hooks.h"
#include "engine/output.h"

namespace kovira::shell {

class KeySidePlatform;

class KeyOutputQueue final : public OutputSink {
 public:
  // A typing burst queues a few entries per key; these hold thousands of keys.
  static constexpr std::size_t kReservedEntries = 1024;
  static constexpr std::size_t kReservedTextUnits = 16384;

  KeyOutputQueue();

  // The engine's output, queued.
  void OutputText(int backspaces, std::u16string_view text) override;
  void SendAsciiKey(char16_t code) override;
  // A key the user pressed, sent on as it came behind the output before it.
  void AddKeyOn(const KeyboardEvent& event);
  // An injected press and release of vk.
  void AddPulse(int vk);

  // Output waits, or is being sent.
  bool Pending() const { return sending_ || !filling_.entries.empty(); }
  bool Sending() const { return sending_; }
  // The outputs (texts, keys) sent since the queue was made.
  std::uint64_t OutputsSent() const { return outputs_sent_; }
  // The modifiers held as a key comes in, as they stand once the modifier
  // keys queued to be sent on have gone (the system's key state has them not yet).
  HeldModifiers AfterQueuedModifiers(HeldModifiers held) const;

  // Sends everything queued, in order: the text to sink, the keys through the
  // platform. What is queued meanwhile (keys whose hook calls run while a
  // SendInput waits) goes out behind it. Called inside itself, does nothing:
  // the outer call sends it. A failure is reported and the rest still goes.
  void SendAll(OutputSink& sink, KeySidePlatform& platform);

 private:
  enum class Kind : std::uint8_t { kText, kAsciiKey, kKeyOn, kPulse };
  struct Entry {
    Kind kind = Kind::kText;
    int value = 0;  // backspaces, the character of an ASCII key, or the key pulsed
    std::uint32_t text_at = 0;
    std::uint32_t text_length = 0;
    KeyboardEvent event;
    std::uint32_t key = 0;  // the hook profile's number of the key it came of
  };
  struct Batch {
    std::vector<Entry> entries;
    std::u16string text;
    void Reserve();
    void Clear();
  };

  // Queues the entry, numbered with the key it came of.
  void Add(Entry entry);
  void Send(const Entry& entry, const Batch& batch, OutputSink& sink, KeySidePlatform& platform);
  void TrackModifier(const KeyboardEvent& event);

  Batch filling_;  // where the hook calls queue
  Batch out_;      // the batch being sent
  bool sending_ = false;
  std::uint64_t outputs_sent_ = 0;
  // The last state each modifier was queued to be sent on in (Alt, Ctrl,
  // Shift, Win): it reaches the system's key state only as it is sent.
  std::optional<bool> alt_, ctrl_, shift_, win_;
};

}  // namespace kovira::shell
