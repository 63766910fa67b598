#include "win32/hooks/low_level_hooks.h"

#include "shared/error_report.h"
#include "shared/hook_profile.h"

namespace kovira::win32 {

namespace {
LowLevelHooks* g_hooks = nullptr;  // hook procedures are plain callbacks

bool Held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

std::int64_t CounterNow() noexcept {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Times one keyboard-hook call, to its return, into the hook profile when that
// is on; the parts timed meanwhile (hook_profile::PartTiming) go into it.
class HookTiming {
 public:
  HookTiming(WPARAM wp, LPARAM lp) noexcept : on_(hook_profile::Program().Enabled()) {
    if (!on_) return;
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    sample_.entryCount = CounterNow();
    sample_.entryTickMs = GetTickCount();
    sample_.eventTimeMs = k->time;
    sample_.vk = static_cast<std::uint16_t>(k->vkCode);
    sample_.scan = static_cast<std::uint16_t>(k->scanCode);
    sample_.message = static_cast<std::uint16_t>(wp);
    sample_.flags = k->flags;
    sample_.extraInfo = static_cast<std::uint32_t>(k->dwExtraInfo);
    // A key pressed gets its number; a key of ours, the number of the key it came of.
    sample_.key = (k->flags & LLKHF_INJECTED) ? hook_profile::Program().OriginOfMark(sample_.extraInfo)
                                              : hook_profile::Program().NextKeyNumber();
    outer_ = hook_profile::Program().SetCurrent(&sample_);
  }
  ~HookTiming() {
    if (!on_) return;
    sample_.exitCount = CounterNow();
    hook_profile::Program().SetCurrent(outer_);
    // After the return was stamped, and only for a key pressed: which window the
    // key went to is part of the figures. Only whether it is one of ours: Wine's
    // desktop window in front (ForegroundWindowOrNull's "none") is not, as none is
    // not, so the raw window answers it alike, and the hooks need no window layer.
    if (!(sample_.flags & LLKHF_INJECTED)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(GetForegroundWindow(), &pid);
      sample_.foregroundOurs = pid == GetCurrentProcessId();
    }
    hook_profile::Program().Record(sample_);
  }
  HookTiming(const HookTiming&) = delete;
  HookTiming& operator=(const HookTiming&) = delete;
  LRESULT Swallowed() noexcept {
    sample_.swallowed = true;
    return 1;
  }

 private:
  bool on_;
  hook_profile::Sample sample_;
  hook_profile::Sample* outer_ = nullptr;
};

// The modifiers held as a key is pressed. An injected event (our own keys among
// them, whose hook calls run inside the SendInput that sent them) is never
// handled by the modifiers, and asking for them is a round trip to the system
// each time under Wine: it gets none.
HeldModifiers ModifiersFor(LPARAM lp) {
  if (reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp)->flags & LLKHF_INJECTED) return HeldModifiers{};
  hook_profile::PartTiming part(hook_profile::Part::kModifiers);
  return CurrentModifiers();
}

LRESULT TimedCallNext(int code, WPARAM wp, LPARAM lp) {
  hook_profile::PartTiming part(hook_profile::Part::kCallNext);
  return CallNextHookEx(nullptr, code, wp, lp);
}

void ReportFromHook(const char16_t* tag) {
  try {
    ShowErrorReport(tag);
  } catch (...) {
  }
}
}  // namespace

void HookHandle::Reset() {
  if (h_) {
    UnhookWindowsHookEx(h_);
    h_ = nullptr;
  }
}

KeyMessage KeyMessageOf(WPARAM wp) {
  switch (wp) {
    case WM_KEYDOWN:
      return KeyMessage::kKeyDown;
    case WM_SYSKEYDOWN:
      return KeyMessage::kSysKeyDown;
    case WM_KEYUP:
      return KeyMessage::kKeyUp;
    case WM_SYSKEYUP:
      return KeyMessage::kSysKeyUp;
    default:
      return KeyMessage::kOther;
  }
}

HeldModifiers CurrentModifiers() {
  HeldModifiers m;
  const bool ctrl = Held(VK_CONTROL);
  const bool alt = Held(VK_MENU);
  const bool win = Held(VK_LWIN) || Held(VK_RWIN);
  m.ctrl_alt_win = ctrl || alt || win;
  m.shift = Held(VK_SHIFT);
  m.hotkey_flags = (alt ? MOD_ALT : 0) | (ctrl ? MOD_CONTROL : 0) | (m.shift ? MOD_SHIFT : 0) | (win ? MOD_WIN : 0);
  return m;
}

namespace {
KeyboardEvent EventOf(int code, WPARAM wp, LPARAM lp) {
  const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
  return KeyboardEvent{code, KeyMessageOf(wp), static_cast<int>(k->vkCode & 0xFFFF),
                       static_cast<std::uint32_t>(k->flags), static_cast<std::uint32_t>(k->scanCode)};
}
}  // namespace

void SendKeyEventOn(const KeyboardEvent& e) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(e.vk);
  input.ki.wScan = static_cast<WORD>(e.scan);
  if (e.message == KeyMessage::kKeyUp || e.message == KeyMessage::kSysKeyUp) input.ki.dwFlags |= KEYEVENTF_KEYUP;
  if (e.flags & LLKHF_EXTENDED) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  // Marked as the engine's keys are, so that a receiver's stamp is matched to the key.
  if (hook_profile::Program().Enabled()) input.ki.dwExtraInfo = hook_profile::Program().NextOutputMark();
  SendInput(1, &input, sizeof(INPUT));
}

namespace {
std::atomic<std::uint64_t> g_input_events{0};  // counted on the key side, read by the GUI side
}  // namespace

std::uint64_t InputEventsSeen() { return g_input_events.load(std::memory_order_relaxed); }

bool LowLevelHooks::TakesProbe(LPARAM lp) {
  const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
  last_event_tick_ = GetTickCount();
  if (k->dwExtraInfo != kProbeMark || !(k->flags & LLKHF_INJECTED)) return false;
  probe_seen_ = true;
  return true;
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wp, LPARAM lp) {
  if (g_hooks && code == HC_ACTION && g_hooks->TakesProbe(lp)) return 1;
  // While the hooks change over, both keyboard hooks are in for a moment: the
  // hotkey watch alone decides then.
  if (g_hooks && g_hooks->hotkey_) return CallNextHookEx(nullptr, code, wp, lp);
  g_input_events.fetch_add(1, std::memory_order_relaxed);
  if (g_hooks && code == HC_ACTION) {
    HookTiming timing(wp, lp);
    try {
      ErrorReportHookScope in_hook;
      if (g_hooks->keys_.OnTypingHookEvent(EventOf(code, wp, lp), ModifiersFor(lp), GetTickCount())) {
        return timing.Swallowed();
      }
    } catch (...) {
      ErrorReportHookScope in_hook;
      ReportFromHook(u"dt - kbhp");
      return 0;
    }
    return TimedCallNext(code, wp, lp);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK HotkeyHookProc(int code, WPARAM wp, LPARAM lp) {
  if (g_hooks && code == HC_ACTION && g_hooks->TakesProbe(lp)) return 1;
  if (g_hooks && code == HC_ACTION) {
    HookTiming timing(wp, lp);
    try {
      ErrorReportHookScope in_hook;
      if (g_hooks->keys_.OnHotkeyWatchEvent(EventOf(code, wp, lp), ModifiersFor(lp), GetTickCount())) {
        return timing.Swallowed();
      }
    } catch (...) {
      ErrorReportHookScope in_hook;
      ReportFromHook(u"dt - kbhpfhks");
      return 0;
    }
    return TimedCallNext(code, wp, lp);
  }
  if (g_hooks) {
    try {
      g_hooks->keys_.OnHotkeyWatchEvent(KeyboardEvent{code, KeyMessage::kOther, 0, 0}, HeldModifiers{});
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wp, LPARAM lp) {
  if (wp == WM_LBUTTONDOWN || wp == WM_LBUTTONUP) g_input_events.fetch_add(1, std::memory_order_relaxed);
  if (g_hooks && code == HC_ACTION && (wp == WM_LBUTTONDOWN || wp == WM_LBUTTONUP)) {
    try {
      g_hooks->keys_.OnLeftButton(code);
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

LowLevelHooks::LowLevelHooks(HookEvents& keys) : keys_(keys) { g_hooks = this; }

LowLevelHooks::~LowLevelHooks() {
  keyboard_.Reset();
  mouse_.Reset();
  hotkey_.Reset();
  if (g_hooks == this) g_hooks = nullptr;
}

namespace {
HookHandle Install(int kind, HOOKPROC proc) {
  return HookHandle(SetWindowsHookExW(kind, proc, GetModuleHandleW(nullptr), 0));
}
}  // namespace

bool LowLevelHooks::InstallKeyboardHook() {
  if (!keyboard_) keyboard_ = Install(WH_KEYBOARD_LL, KeyboardHookProc);
  keyboard_value_ = reinterpret_cast<std::intptr_t>(keyboard_.get());
  return static_cast<bool>(keyboard_);
}
void LowLevelHooks::RemoveKeyboardHook() {
  keyboard_.Reset();
  keyboard_value_ = 0;
}

bool LowLevelHooks::InstallMouseHook() {
  if (!mouse_) mouse_ = Install(WH_MOUSE_LL, MouseHookProc);
  return static_cast<bool>(mouse_);
}
void LowLevelHooks::RemoveMouseHook() { mouse_.Reset(); }

bool LowLevelHooks::InstallHotkeyHook() {
  if (!hotkey_) hotkey_ = Install(WH_KEYBOARD_LL, HotkeyHookProc);
  return static_cast<bool>(hotkey_);
}
void LowLevelHooks::RemoveHotkeyHook() { hotkey_.Reset(); }

void LowLevelHooks::SendProbe() {
  probe_seen_ = false;
  INPUT probe{};
  probe.type = INPUT_KEYBOARD;
  probe.ki.wVk = kProbeVk;
  probe.ki.dwFlags = KEYEVENTF_KEYUP;
  probe.ki.dwExtraInfo = kProbeMark;
  SendInput(1, &probe, sizeof(INPUT));
}

void LowLevelHooks::ReinstallAll() {
  // The old handles may be dead already; unhooking them then fails, harmlessly.
  if (keyboard_) {
    keyboard_.Reset();
    InstallKeyboardHook();
  }
  if (mouse_) {
    mouse_.Reset();
    InstallMouseHook();
  }
  if (hotkey_) {
    hotkey_.Reset();
    InstallHotkeyHook();
  }
}

void LowLevelHooks::LoseSilently() {
  for (HookHandle* hook : {&keyboard_, &mouse_, &hotkey_}) {
    if (*hook) UnhookWindowsHookEx(hook->get());
  }
}

}  // namespace kovira::win32
