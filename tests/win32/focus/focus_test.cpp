// Focus and target queries, the main window's subclass and the reverse-lookup
// table resource, under Wine with real windows of this process.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "testing/window_in_front.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/form.h"
#include "ui/services.h"
#include "ui/window_utilities.h"
#include "win32/focus/focus.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/focus/process_list.h"
#include "win32/shared/services.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

using testing::FakeMessageBox;

constexpr UINT kAskOwnProc = WM_APP + 7;

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kAskOwnProc) return 42;
  if (msg == WM_HOTKEY) return 7;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterClassOnce(const wchar_t* name) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TestWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  RegisterClassW(&wc);  // a second registration fails harmlessly
}

struct WindowDeleter {
  void operator()(HWND h) const {
    if (h) DestroyWindow(h);
  }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// The test run's window manager does not focus windows titled "Kovira Focus Test..." as
// it maps them (scripts/lib/openbox-rc.xml): focused late, one would take the front back
// from the window a test has just put there.
UniqueWindow MakeTop(const wchar_t* title) {
  RegisterClassOnce(L"KoviraFocusTestTop");
  return UniqueWindow(CreateWindowExW(0, L"KoviraFocusTestTop", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                      200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

HWND MakeChild(HWND parent, const wchar_t* cls) {
  RegisterClassOnce(L"_WwG");
  return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

// Puts top in front with focus in the window; false when this desktop does not let it
// within about five seconds. Asked again meanwhile: on a loaded machine Wine may hear
// late of where the X focus was, and hand the front back to a window it had before.
bool Focus(HWND top, HWND focus) {
  for (int i = 0; i < 500; ++i) {
    if (GetForegroundWindow() != top) SetForegroundWindow(top);
    PumpMessages();
    if (GetForegroundWindow() == top && GetFocus() != focus) SetFocus(focus);
    PumpMessages();
    if (GetForegroundWindow() == top && GetFocus() == focus) return true;
    Sleep(10);
  }
  return false;
}

// The program's Win32 ui services and window backend for one test; the ones before
// it afterwards.
class ScopedWin32Ui {
 public:
  ScopedWin32Ui() { InstallWin32Ui(); }
  ~ScopedWin32Ui() {
    ui::SetPlatform(platform_);
    ui::FormRuntime::Get().SetBackend(backend_);
  }
  ScopedWin32Ui(const ScopedWin32Ui&) = delete;
  ScopedWin32Ui& operator=(const ScopedWin32Ui&) = delete;

 private:
  ui::UiPlatform platform_ = ui::Platform();
  ui::FormBackend* backend_ = ui::FormRuntime::Get().Backend();
};

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override { TheFocusState() = FocusState{}; }
  FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
};

TEST_F(FocusTest, ClassNameOfAWindowAndOfNone) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND document = MakeChild(top.get(), L"_WwG");
  EXPECT_EQ(GetWindowClassName(document), u"_WwG");
  EXPECT_EQ(GetWindowClassName(nullptr), u"");
}

TEST_F(FocusTest, DocumentWindowOfARunningWordProcessorIsATarget) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND document = MakeChild(top.get(), L"_WwG");
  const HWND edit = MakeChild(top.get(), L"EDIT");
  if (!Focus(top.get(), document)) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  const std::vector<std::int32_t> ours{static_cast<std::int32_t>(GetCurrentProcessId())};
  EXPECT_TRUE(DetectWordTarget(ours));
  EXPECT_TRUE(TheFocusState().WordTargetActive);

  const std::vector<std::int32_t> none{-1};
  EXPECT_FALSE(DetectWordTarget(none));
  EXPECT_FALSE(TheFocusState().WordTargetActive);

  ASSERT_TRUE(Focus(top.get(), edit));
  EXPECT_FALSE(DetectWordTarget(ours));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(FocusTest, FocusAndCaretWindowsOfTheForegroundThread) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND edit = MakeChild(top.get(), L"EDIT");
  if (!Focus(top.get(), edit)) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  EXPECT_EQ(GetFocusWindowOf(top.get()), edit);
  EXPECT_EQ(GetCaretWindow(top.get()), edit);
}

// For no window the system would answer with the foreground thread's focus.
TEST_F(FocusTest, NoWindowHasNoFocusWindowWhateverIsInFront) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND edit = MakeChild(top.get(), L"EDIT");
  if (!Focus(top.get(), edit)) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  TheFocusState().HookedWindow = top.get();
  EXPECT_EQ(GetFocusWindowOf(nullptr), nullptr);
  EXPECT_EQ(GetCaretWindow(nullptr), top.get());
}

TEST_F(FocusTest, RememberTargetWindowSkipsTheProgramsOwnWindows) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND edit = MakeChild(top.get(), L"EDIT");
  if (!Focus(top.get(), edit)) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  RememberTargetWindow(OwnTopWindows{.floater = top.get()});
  EXPECT_EQ(TheFocusState().HookedWindow, nullptr);
  RememberTargetWindow(OwnTopWindows{});
  EXPECT_EQ(TheFocusState().HookedWindow, edit);
}

TEST_F(FocusTest, RestoringAWindowOfThisThreadAlsoRestoresItsFocus) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND first = MakeChild(top.get(), L"EDIT");
  const HWND second = MakeChild(top.get(), L"EDIT");
  const auto other = MakeTop(L"Kovira Focus Test Other");
  if (!Focus(other.get(), other.get())) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  TheFocusState().SavedForegroundWindow = top.get();
  TheFocusState().SavedFocusWindow = second;
  RestoreTargetFocus();
  EXPECT_EQ(GetForegroundWindow(), top.get());
  EXPECT_EQ(GetFocus(), second);
  EXPECT_NE(GetFocus(), first);
}

// Another application, on a thread of its own: its window puts the focus in its edit
// box whenever it is activated, as most windows do. Its thread can be held busy for a
// while, as a loaded machine holds it.
class OtherApplication {
 public:
  OtherApplication() {
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
  }
  ~OtherApplication() {
    if (top_) PostMessageW(top_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(busy_);
  }
  OtherApplication(const OtherApplication&) = delete;
  OtherApplication& operator=(const OtherApplication&) = delete;

  HWND Top() const { return top_; }
  HWND Edit() const { return edit_; }
  // A second edit box, which its window does not focus by itself.
  HWND SecondEdit() const { return secondEdit_; }
  // The focus window its thread has now.
  HWND ThreadFocus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(top_, nullptr), &info);
    return info.hwndFocus;
  }
  // Its thread handles no message for ms milliseconds from the moment this returns.
  void HoldBusy(DWORD ms) {
    PostMessageW(top_, kHoldBusy, ms, 0);
    WaitForSingleObject(busy_, 10000);
  }
  // The next message sent to it hands the front to the desktop first, as Wine does
  // in an application told late that the X focus went to a window not of its own.
  void GiveUpFrontAtNextCall() { giveUpFront_ = true; }

 private:
  static constexpr UINT kHoldBusy = WM_APP + 9;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<OtherApplication*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) {
      SetFocus(self->edit_);
      return 0;
    }
    if (self && msg == WM_NULL && self->giveUpFront_.exchange(false)) SetForegroundWindow(GetDesktopWindow());
    if (self && msg == kHoldBusy) {
      SetEvent(self->busy_);
      Sleep(static_cast<DWORD>(wp));
      return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  void Run() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KoviraFocusTestOtherApp";
    RegisterClassW(&wc);
    top_ = CreateWindowExW(0, wc.lpszClassName, L"Kovira Focus Test Other Application", WS_OVERLAPPEDWINDOW, 40, 40,
                           300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    edit_ =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, top_, nullptr, wc.hInstance, nullptr);
    secondEdit_ =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 60, 100, 50, top_, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(top_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(top_, SW_SHOW);
    SetEvent(ready_);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }

  HANDLE ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE busy_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HWND top_ = nullptr;
  HWND edit_ = nullptr;
  HWND secondEdit_ = nullptr;
  std::atomic<bool> giveUpFront_{false};
  std::thread thread_;
};

// How long a thread may take no message before the system takes it for hung.
constexpr DWORD kHungAfterMs = 5000;

// True once check() holds, within about ten seconds.
template <typename Check>
bool Soon(Check check) {
  for (int i = 0; i < 1000; ++i) {
    if (check()) return true;
    PumpMessages();
    Sleep(10);
  }
  return check();
}

// The other application as a click on one of our windows leaves it: it had the front
// with its edit box focused, then our window (returned) took the front and it lost its
// focus. Null, with the reason in skip, when this desktop does not let it.
UniqueWindow SendToBackground(OtherApplication& other, const char*& skip) {
  if (!Soon([&] {
        if (GetForegroundWindow() != other.Top()) SetForegroundWindow(other.Top());
        return other.ThreadFocus() == other.Edit();
      })) {
    skip = "this desktop gives the test no foreground window";
    return nullptr;
  }
  auto ours = MakeTop(L"Kovira Focus Test");
  if (!Focus(ours.get(), ours.get()) || !Soon([&] { return other.ThreadFocus() == nullptr; })) {
    skip = "this desktop keeps the focus of a background application";
    return nullptr;
  }
  return ours;
}

// An application brought forward from the background: its focus window is read once
// it has taken the activation, and it is in front, however it behaves meanwhile.
// - Late: it has no focus window until its thread takes the activation, which it does
//   only when it next handles its messages.
// - Gives up the front: under Wine with a window manager, the click on our floater that
//   asked for the change moves the X focus there too, and the application, told of
//   that late, may give the front to the desktop right after taking it; it is asked
//   once more.
// - Taken for hung: its thread has taken no message for over five seconds and is not
//   waiting for one, as an application left idle that long is from the moment the
//   activation wakes it until its thread runs (on a busy machine, a while); the
//   system then calls it hung, yet it answers in time.
TEST_F(FocusTest, ApplicationBroughtForwardGivesItsFocusWindowAndIsInFront) {
  const struct {
    const char* name;
    void (*behave)(OtherApplication&);
  } cases[] = {
      {"its thread is late", [](OtherApplication& other) { other.HoldBusy(300); }},
      {"it gives up the front at once", [](OtherApplication& other) { other.GiveUpFrontAtNextCall(); }},
      {"it is taken for hung",
       [](OtherApplication& other) {
         other.HoldBusy(kHungAfterMs + 1000);
         Sleep(kHungAfterMs + 300);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OtherApplication other;
    const char* skip = "";
    const auto ours = SendToBackground(other, skip);
    if (!ours) KOVIRA_NO_WINDOW_IN_FRONT(skip);
    TheFocusState().LastOtherAppWindow = other.Top();
    c.behave(other);
    EXPECT_EQ(GetGuiThreadInfoVar(), other.Edit());
    EXPECT_EQ(GetForegroundWindow(), other.Top());
  }
}

// Wine puts its desktop window in front when the X focus leaves its windows, if only
// for a moment as the focus moves from one of its programs to another: no application
// is in front then, and typing stays tied to the window it was.
TEST_F(FocusTest, RememberTargetWindowKeepsItsWindowWhileWinesDesktopIsInFront) {
  const auto top = MakeTop(L"Kovira Focus Test");
  const HWND edit = MakeChild(top.get(), L"EDIT");
  if (!Focus(top.get(), edit)) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  RememberTargetWindow(OwnTopWindows{});
  ASSERT_EQ(TheFocusState().HookedWindow, edit);
  if (!testing::MinimizedForWinesDesktopInFront(top.get())) {
    KOVIRA_NO_WINDOW_IN_FRONT("the desktop window does not come in front here");
  }
  RememberTargetWindow(OwnTopWindows{});
  EXPECT_EQ(TheFocusState().HookedWindow, edit);
}

// A window to bring to the front, as the program's forms ask for it: only a top-level
// window can be the foreground window, so for a child window (the edit box an
// application types in, which is what typing remembers) its top-level window takes the
// front, and the child the focus, whether or not its application puts it there itself.
TEST_F(FocusTest, WindowOfAnotherApplicationBroughtToTheFrontTakesItAndTheFocus) {
  const ScopedWin32Ui ui;
  const struct {
    const char* name;
    HWND (OtherApplication::*given)() const;
    HWND (OtherApplication::*focused)() const;
    DWORD busyMs;
  } cases[] = {
      {"its top-level window", &OtherApplication::Top, &OtherApplication::Edit, 0},
      {"the child it focuses itself", &OtherApplication::Edit, &OtherApplication::Edit, 0},
      {"another child", &OtherApplication::SecondEdit, &OtherApplication::SecondEdit, 0},
      {"another child, its thread late", &OtherApplication::SecondEdit, &OtherApplication::SecondEdit, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OtherApplication other;
    const char* skip = "";
    const auto ours = SendToBackground(other, skip);
    if (!ours) KOVIRA_NO_WINDOW_IN_FRONT(skip);
    if (c.busyMs) other.HoldBusy(c.busyMs);
    ui::BringWindowToForeground(reinterpret_cast<ui::WindowHandle>((other.*c.given)()));
    EXPECT_EQ(GetForegroundWindow(), other.Top());
    EXPECT_EQ(other.ThreadFocus(), (other.*c.focused)());
    EXPECT_NE(GetFocus(), (other.*c.focused)());  // this thread's input is its own again
  }
}

TEST_F(FocusTest, ChildWindowOfThisThreadBroughtToTheFrontTakesItAndTheFocus) {
  const ScopedWin32Ui ui;
  const auto top = MakeTop(L"Kovira Focus Test");
  MakeChild(top.get(), L"EDIT");
  const HWND second = MakeChild(top.get(), L"EDIT");
  const auto other = MakeTop(L"Kovira Focus Test Other");
  if (!Focus(other.get(), other.get())) KOVIRA_NO_WINDOW_IN_FRONT("this desktop gives the test no foreground window");
  ui::BringWindowToForeground(reinterpret_cast<ui::WindowHandle>(second));
  EXPECT_EQ(GetForegroundWindow(), top.get());
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(FocusTest, ThisProgramIsInTheProcessList) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  for (auto& c : name) c = static_cast<wchar_t>(towupper(c));  // the name compares without case
  const auto ids = FindProcessIds(FromWide(name));
  EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<std::int32_t>(GetCurrentProcessId())), ids.end());
  EXPECT_TRUE(FindProcessIds(u"no-such-program-here.exe").empty());
}

TEST_F(FocusTest, HotkeyReachesTheSwitchAndOtherMessagesTheWindowsOwnProcedure) {
  const auto top = MakeTop(L"Kovira Focus Test");
  int switches = 0;
  ASSERT_TRUE(HookForm(top.get(), {[&switches] { ++switches; }, {}}));
  EXPECT_FALSE(HookForm(top.get(), {}));  // one main window
  EXPECT_EQ(SendMessageW(top.get(), WM_HOTKEY, 1, 0), 1);
  EXPECT_EQ(SendMessageW(top.get(), WM_HOTKEY, 99, 0), 1);  // whatever the hotkey id
  EXPECT_EQ(switches, 2);
  EXPECT_EQ(SendMessageW(top.get(), kAskOwnProc, 0, 0), 42);
  UnhookForm(top.get());
  EXPECT_EQ(SendMessageW(top.get(), WM_HOTKEY, 1, 0), 7);
  EXPECT_EQ(switches, 2);
  EXPECT_TRUE(boxes_.shown.empty());
}

// The typing side's own messages are answered by it; the rest still reach the window.
TEST_F(FocusTest, MessagesOfTheTypingSideStopThere) {
  const auto top = MakeTop(L"Kovira Focus Test");
  constexpr UINT kTypingMessage = WM_APP + 41;
  std::vector<UINT> routed;
  ASSERT_TRUE(HookForm(top.get(), {{}, [&routed](UINT msg, WPARAM, LPARAM) {
                                     routed.push_back(msg);
                                     if (msg == kAskOwnProc + 1) throw std::runtime_error("must not leave");
                                     return msg == kTypingMessage;
                                   }}));
  EXPECT_EQ(SendMessageW(top.get(), kTypingMessage, 0, 0), 0);
  EXPECT_EQ(SendMessageW(top.get(), kAskOwnProc, 0, 0), 42);
  EXPECT_EQ(SendMessageW(top.get(), kAskOwnProc + 1, 0, 0), 0);  // thrown: the window's own answer
  EXPECT_NE(std::find(routed.begin(), routed.end(), kTypingMessage), routed.end());
  EXPECT_NE(std::find(routed.begin(), routed.end(), kAskOwnProc), routed.end());
  UnhookForm(top.get());
  routed.clear();
  SendMessageW(top.get(), kTypingMessage, 0, 0);
  EXPECT_TRUE(routed.empty());
}

// A destroyed main window gives the subclass up, so that a later window can be hooked.
TEST_F(FocusTest, DestroyedWindowLeavesTheSubclassFree) {
  auto top = MakeTop(L"Kovira Focus Test");
  ASSERT_TRUE(HookForm(top.get(), {}));
  top.reset();
  const auto next = MakeTop(L"Kovira Focus Test 2");
  EXPECT_TRUE(HookForm(next.get(), {}));
  UnhookForm(next.get());
}

TEST_F(FocusTest, FailingSwitchIsReportedAndTheMessageAnsweredZero) {
  const auto top = MakeTop(L"Kovira Focus Test");
  ASSERT_TRUE(HookForm(top.get(), {[] { throw std::runtime_error("switch failed"); }, {}}));
  EXPECT_EQ(SendMessageW(top.get(), WM_HOTKEY, 1, 0), 0);
  UnhookForm(top.get());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].prompt.find(u"'BB - Wphk'"), std::u16string::npos);
}

#ifdef KOVIRA_HAVE_REVERSE_TABLE
// The table as the program carries it: a scrambled resource of this executable.
TEST_F(FocusTest, ReverseTableResourceLoadsWithoutAReport) {
  Win32Resources resources(GetModuleHandleW(nullptr));
  ScopedService<ResourceSource> use_resources(resources);
  ReverseLookupHolder& form = ui::FormRuntime::Get().Loaded<ReverseLookupHolder>();
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(form.GetRT(u"\u0B95"), u"ka");
  EXPECT_EQ(form.GetRT(u"\u0B95\u0BCD-\u0BB7\u0BBE"), u"cshaa");
  ui::FormRuntime::Get().Reset();
}
#endif

}  // namespace
}  // namespace kovira::win32
