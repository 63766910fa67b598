#pragma once
// What the key side (the low-level hooks, the key dispatcher and the typing
// engine, on a thread of their own) reads while it handles keys. The GUI side
// publishes it whole as an immutable value whenever something in it changes;
// the key side takes the latest between two keys. Nothing here points into a
// window or form of the GUI side.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/datafile/loaded_lfk.h"
#include "engine/dispatch/key_dispatcher.h"
#include "engine/engine_state.h"
#include "engine/xmods/xmods_file.h"
#include "texttools/reverse_lookup_table.h"

namespace kovira::shell {

// Which low-level hooks are to be in: typing on (the typing and mouse hooks),
// typing off (the hotkey watch), or none (before start-up and at exit).
enum class HooksWanted { kNone, kHotkeyWatch, kTyping };

struct KeySideState {
  HooksWanted hooks = HooksWanted::kNone;

  // The LFK typed with. Each load counts, so choosing the same LFK again
  // starts a new word as well.
  std::shared_ptr<const LoadedLfk> lfk = std::make_shared<const LoadedLfk>();
  std::uint64_t lfk_loads = 0;
  // The options and preferences the Tamil schemes read at each key, as the option
  // holders hold them (the same copy while they do not change).
  std::shared_ptr<const TypingOptions> typing_options = std::make_shared<const TypingOptions>();
  // The extended modifiers of the built-in scheme, as the mapping boxes load them.
  std::shared_ptr<const XmodsTables> xmods = std::make_shared<const XmodsTables>();
  // Asked for by the GUI side: the word ends (the caret went to a document's
  // start), the caret context breaks, the hotkey digits start again.
  std::uint64_t engine_resets = 0;
  std::uint64_t context_breaks = 0;
  std::uint64_t hotkey_digit_resets = 0;
  // LFK switches that the key side asked for and the GUI side has carried out
  // (or that showed a window before they were done: the keys held for them
  // went before it).
  std::uint64_t switches_done = 0;
  // Switches (hotkey digit or global hotkey) that have begun on the GUI side:
  // from then on the keys held for them wait a short while at most.
  std::uint64_t switches_started = 0;
  // The global hotkey registered (its modifier flags, Alt 1, Ctrl 2, Shift 4,
  // Win 8, and key; vk 0: none), and how many of its presses the GUI side has
  // carried out: the keys typed after a press wait for it, as after a hotkey digit.
  int global_hotkey_flags = 0;
  int global_hotkey_vk = 0;
  std::uint64_t global_hotkeys_done = 0;

  // Options and preferences.
  std::array<int, 3> hotkey_keys{44, -1000, -1000};
  HotkeyDigitMap digits;
  int hotkey_digits_setting = 0;  // setting 19
  int current_lfk_row = 1;        // the floater's current row
  std::vector<bool> floater_hidden_rows;
  bool smart_editing = false;
  bool copy_paste_editing = false;
  // A window of the program converts the keys typed into it itself: the
  // engine sends nothing meanwhile.
  bool typing_silenced = false;

  // The keys that type a Tamil text, for reading the caret context back (null: none).
  std::shared_ptr<const ReverseLookupTable> reverse_keys;

  // The word processor's caret, as the main window's timer last read it.
  CaretContext caret;
  bool word_target_active = false;
  std::vector<std::int32_t> word_process_ids{0, -1};

  friend bool operator==(const KeySideState&, const KeySideState&) = default;
};

}  // namespace kovira::shell
