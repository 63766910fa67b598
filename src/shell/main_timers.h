#pragma once
// The main window's periodic work. watchTimer (every 100 ms) moves the floater under
// the caret, keeps the word-processor caret context for the typing engine, and in
// focused typing pauses typing while another application is in front and resumes
// it when the hooked one returns; in global typing it ties typing to the focus
// window of the application in front. mottoTimer (every 10 s) alternates the version
// text of the menu bar with the motto.
//
// The logic runs against two small interfaces (the desktop's windows, focus and
// caret; the word processor's caret), so that it runs natively under test.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shared/service.h"
#include "shell/word_caret_feed.h"
#include "ui/ui_types.h"

namespace kovira::shell {

// A caret position in screen pixels; x 0 means no caret is known.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The desktop as watchTimer sees it. The focused-typing windows (HookedWindow,
// LastOtherAppWindow, the saved foreground and focus windows) are shared with the
// typing side, which reads them.
class TimerDesktop {
 public:
  virtual ~TimerDesktop() = default;
  // The window in front; 0 when no application is (the system's desktop window in
  // front is none).
  virtual ui::WindowHandle ForegroundWindow() = 0;
  // The caret of the foreground application's GUI thread, in screen pixels.
  virtual ScreenPoint CaretScreenPos() = 0;
  // The visible focus window of the window's thread, or 0.
  virtual ui::WindowHandle FocusWindowOf(ui::WindowHandle window) = 0;
  // The visible focus window of the window's thread, else the HookedWindow.
  virtual ui::WindowHandle CaretWindowOf(ui::WindowHandle window) = 0;
  virtual bool IsVisibleWindow(ui::WindowHandle window) = 0;
  virtual bool IsMinimized(ui::WindowHandle window) = 0;
  virtual std::u16string ClassNameOf(ui::WindowHandle window) = 0;
  virtual std::uint32_t ThreadOf(ui::WindowHandle window) = 0;
  // True when the foreground window belongs to one of the word processor's
  // processes and its focus window is a document window.
  virtual bool DetectWordTarget(std::span<const std::int32_t> wordProcessIds) = 0;
  // Gives the focus back to the saved foreground window and its focus window.
  virtual void RestoreTargetFocus() = 0;
  // Shows the window at (x, y) pixels with its size kept, in the topmost band or not.
  virtual void PlaceWindowAt(ui::WindowHandle window, int x, int y, bool topmost) = 0;
  // Puts the window in the topmost band or out of it, without moving or activating it.
  virtual void SetWindowBand(ui::WindowHandle window, bool topmost) = 0;

  virtual ui::WindowHandle HookedWindow() = 0;
  virtual void SetHookedWindow(ui::WindowHandle window) = 0;
  virtual ui::WindowHandle LastOtherAppWindow() = 0;
  virtual void SetLastOtherAppWindow(ui::WindowHandle window) = 0;
  virtual void SaveForeground(ui::WindowHandle foreground, ui::WindowHandle focus) = 0;
};

// The word processor's caret, read afresh at every tick.
struct WordCaretReading {
  enum class Kind {
    kNone,           // no word processor running, no document, or the read failed
    kDocumentStart,  // the caret is at the very start of the document
    kText,           // the character before the caret and the widened range were read
    kKeep,           // the reading failed after it found the caret: the context stays as it was
  };
  Kind kind = Kind::kNone;
  std::u16string previousCharacter;  // the character before the caret (or selection)
  std::u16string widenedRange;       // up to six characters before, plus any selection
};
class WordCaretSource {
 public:
  virtual ~WordCaretSource() = default;
  virtual WordCaretReading Read() = 0;
};

// What watchTimer reads of the main window at each tick.
struct MainWindowView {
  bool loaded = true;
  ui::WindowHandle window = 0;
  std::u16string currentTabCaption;
};

inline constexpr std::u16string_view kLfksTabCaption = u"LFKs";
inline constexpr std::u16string_view kEditorTabCaption = u"Editor";
inline constexpr std::u16string_view kTaskbarClass = u"Shell_TrayWnd";
// The class of the system's message and dialog boxes.
inline constexpr std::u16string_view kDialogBoxClass = u"#32770";

// The floater's options that watchTimer follows.
inline constexpr int kOptionFollowTheTyping = 0;
inline constexpr int kOptionAlwaysOnTop = 1;
inline constexpr int kOptionHookTheTypingWindow = 6;

class CaretAndFocusWatch {
 public:
  // How far a tick got; only the error report shows it.
  enum Phase : int {
    kWordRead = 1,
    kFastNoWordWindow = 2,
    kFastTypingOff = 3,
    kSlowWordWindow = 4,
    kSlowNoWordWindow = 5,
    kSlowTypingOff = 6,
    kFocusedTypingOn = 7,
    kPaused = 8,
    kFocusedTypingOff = 9,
    kResumed = 10,
    kOtherAppInFront = 11,
  };

  CaretAndFocusWatch() = default;
  CaretAndFocusWatch(TimerDesktop& desktop, WordCaretSource& word) : desktop_(&desktop), word_(&word) {}

  // The keyboard hook's handle, for the error report (non-zero while typing is on).
  std::function<std::intptr_t()> keyboardHookHandle;
  // Ends the engine's word (the caret is at the start of a document).
  std::function<void()> resetEngine;
  // The other busy flag that the typing host does not answer (a key being handled).
  std::function<bool()> handlingKey;
  // After every tick, also one that did nothing: what the tick read goes to the typing side.
  std::function<void()> ticked;

  void Tick(const MainWindowView& main);

  int LastPhase() const { return phase_; }
  // The error report last shown, until a tick runs through cleanly again.
  const std::u16string& LastReportedTag() const { return lastReported_; }

 private:
  TimerDesktop& Desktop() const;
  WordCaretSource& Word() const;
  // A key is being handled on the key side: the tick waits for the next.
  bool AnyBusy() const;
  void FloaterFollowsCaret(bool typingOn);
  void UpdateWordCaret(bool typingOn);
  void ReadFromWord();
  void GlobalMode(const MainWindowView& main);
  void FocusedModeTypingOn(const MainWindowView& main);
  void FocusedModeTypingOff(const MainWindowView& main);
  void TrackForegroundWindow(const MainWindowView& main);
  // The floater's box that tells of a new hook waits in front for its answer: typing
  // was just switched on for the hooked application, and the box is no other
  // application to pause for or to remember. Any other box of the program's own
  // pauses typing as another application does, so that what is typed into it is
  // not converted.
  bool HookNoteInFront(const MainWindowView& main, ui::WindowHandle foreground);
  // Typing paused / resumed through the choice.
  void PauseTyping();
  void ResumeTyping();
  bool HookOptionTicked() const;
  void Report(const MainWindowView& main);

  TimerDesktop* desktop_ = nullptr;
  WordCaretSource* word_ = nullptr;
  int phase_ = 0;
  bool ticking_ = false;
  // This tick's reading of the document became the context (counted once the key side has it).
  bool tookReading_ = false;
  std::u16string lastReported_;
};

// The caption of the version item while the motto shows.
inline constexpr std::u16string_view kMottoCaption = u"      Pond is Light";

// mottoTimer's next caption of the version item: the motto after the version, the
// version after the motto. True in mottoShown when the motto is next.
std::u16string NextVersionItemCaption(std::u16string_view current, std::u16string_view versionText, bool& mottoShown);

}  // namespace kovira::shell

namespace kovira {
template <>
struct ServiceDefault<shell::TimerDesktop> {
  static shell::TimerDesktop& Get();
};
template <>
struct ServiceDefault<shell::WordCaretSource> {
  static shell::WordCaretSource& Get();
};
}  // namespace kovira
