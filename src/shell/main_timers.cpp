/*
 * Does the main window's periodic work: it follows caret and focus to decide where typing goes,
 * and alternates the version caption with the motto. A watch tick takes a snapshot of the main
 * window, moves the floater, refreshes the shared word feed, then applies the global or the
 * focused typing rules. The focused rules work across ticks: one method pauses typing but keeps
 * the hooked window, the other resumes it once that window's thread has the focus again, and
 * HookedTypingPaused carries the state between them. The desktop and the word processor are
 * reached through interfaces, whose do-nothing defaults are defined here too.
 */
#include "shell/main_timers.h"

#include <exception>

#include "kovira/version.h"
#include "shared/error_report.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "ui/text_compare.h"

namespace kovira::shell {

WordCaretFeed& TheWordCaretFeed() {
  static WordCaretFeed feed;
  return feed;
}

namespace {

// Without a desktop (native programs): nothing is in front and no caret is known.
class NoDesktop final : public TimerDesktop {
 public:
  ui::WindowHandle ForegroundWindow() override { return 0; }
  ScreenPoint CaretScreenPos() override { return {}; }
  ui::WindowHandle FocusWindowOf(ui::WindowHandle) override { return 0; }
  // With no focus window to find, the interface's fallback applies: the hooked window comes back,
  // so global mode writes the same value again.
  ui::WindowHandle CaretWindowOf(ui::WindowHandle) override { return hooked_; }
  bool IsVisibleWindow(ui::WindowHandle) override { return false; }
  bool IsMinimized(ui::WindowHandle) override { return false; }
  std::u16string ClassNameOf(ui::WindowHandle) override { return {}; }
  std::uint32_t ThreadOf(ui::WindowHandle) override { return 0; }
  bool DetectWordTarget(std::span<const std::int32_t>) override { return false; }
  void RestoreTargetFocus() override {}
  void PlaceWindowAt(ui::WindowHandle, int, int, bool) override {}
  void SetWindowBand(ui::WindowHandle, bool) override {}
  // The hooked and last windows are really stored, so what a caller sets can be read back; the
  // other setters drop their arguments.
  ui::WindowHandle HookedWindow() override { return hooked_; }
  void SetHookedWindow(ui::WindowHandle w) override { hooked_ = w; }
  ui::WindowHandle LastOtherAppWindow() override { return lastOther_; }
  void SetLastOtherAppWindow(ui::WindowHandle w) override { lastOther_ = w; }
  void SaveForeground(ui::WindowHandle, ui::WindowHandle) override {}

 private:
  ui::WindowHandle hooked_ = 0;
  ui::WindowHandle lastOther_ = 0;
};

// A default reading has the kind kNone, which makes ReadFromWord write the no-context marker.
class NoWord final : public WordCaretSource {
 public:
  WordCaretReading Read() override { return {}; }
};

// Puts the same kNoContext unit in both fields, so text and code agree that nothing is known
// before the caret. WordBeforeCaret is left as it was.
void WriteMarker() {
  WordCaretFeed& feed = TheWordCaretFeed();
  feed.TextBeforeCaret = std::u16string(1, WordCaretFeed::kNoContext);
  feed.CharCodeBeforeCaret = WordCaretFeed::kNoContext;
}

}  // namespace

// A desktop given to the constructor wins and is not owned, so it must outlive the watch;
// otherwise the service is looked up at each call.
TimerDesktop& CaretAndFocusWatch::Desktop() const { return desktop_ ? *desktop_ : Service<TimerDesktop>::Get(); }
WordCaretSource& CaretAndFocusWatch::Word() const { return word_ ? *word_ : Service<WordCaretSource>::Get(); }

// An unset callback counts as not busy; calling an empty std::function would throw.
bool CaretAndFocusWatch::AnyBusy() const { return handlingKey && handlingKey(); }

void CaretAndFocusWatch::Tick(const MainWindowView& main) {
  // An error report shown by a tick runs a message loop, in which the timer fires
  // again: such a nested tick does nothing.
  if (ticking_) return;
  ticking_ = true;
  // The destructor runs on each way out of the tick, the busy return and a reported failure
  // included. A nested tick returns before this object exists, so it neither clears ticking_ nor
  // calls ticked.
  struct Done {
    CaretAndFocusWatch& watch;
    ~Done() {
      watch.ticking_ = false;
      // Destructors are noexcept by default, so an exception leaving this one would end the
      // program.
      try {
        if (watch.ticked) watch.ticked();
      } catch (...) {
      }
      // Counted after ticked has run, so the number does not rise before the callback has had its
      // chance to pass the new context on.
      if (watch.tookReading_) ++TheWordCaretFeed().ReadingsTaken;
    }
  } done{*this};
  phase_ = 0;
  tookReading_ = false;
  try {
    if (AnyBusy()) return;
    // Read once for the whole tick: a pause made below is not followed by the typing-off branch
    // until the next tick.
    const bool typingOn = Service<TypingHost>::Get().TypingOn();
    FloaterFollowsCaret(typingOn);
    UpdateWordCaret(typingOn);
    if (Service<TypingHost>::Get().Mode() == kTypingInAllApplications) {
      GlobalMode(main);
    } else {
      if (typingOn) {
        FocusedModeTypingOn(main);
      } else if (Desktop().HookedWindow() != 0) {
        FocusedModeTypingOff(main);
      }
      if (Desktop().LastOtherAppWindow() != Desktop().ForegroundWindow()) TrackForegroundWindow(main);
    }
    // Reached when the tick ran through. A busy tick returns earlier and keeps the tag, so a
    // lasting failure is not reported again after it.
    lastReported_.clear();
  } catch (...) {
    Report(main);
  }
}

// A failure that lasts is reported once, not at every tick; the report is shown
// again only after a tick ran through or the failure changed.
void CaretAndFocusWatch::Report(const MainWindowView& main) {
  // Failures before the window has loaded, or while the phase still stands at kWordRead, are
  // dropped silently.
  if (!main.loaded || phase_ == kWordRead) return;
  const std::intptr_t handle = keyboardHookHandle ? keyboardHookHandle() : 0;
  // The tag is also the key for spotting repeats: handle 0 in phase 7 gives "DT-tmr1 0 7", and a
  // change in either number counts as a new failure.
  std::u16string tag = u"DT-tmr1 " + AsciiToUtf16(std::to_string(handle)) + u" " + AsciiToUtf16(std::to_string(phase_));
  if (tag == lastReported_) return;
  lastReported_ = tag;
  ErrorInfo info;
  try {
    // Rethrows the exception Tick is handling, to get at its text. This works only while Report is
    // called from inside a catch block.
    throw;
  } catch (const std::exception& e) {
    info.description = Utf8ToUtf16(e.what());
  } catch (...) {
  }
  ShowErrorReport(tag, info);
}

bool CaretAndFocusWatch::HookOptionTicked() const {
  return Service<FloaterAccess>::Get().OptionTicked(kOptionHookTheTypingWindow);
}

void CaretAndFocusWatch::FloaterFollowsCaret(bool typingOn) {
  FloaterAccess& floater = Service<FloaterAccess>::Get();
  const ui::WindowHandle window = floater.Window();
  if (window == 0 || !floater.Visible() || !typingOn) return;
  const ScreenPoint caret = Desktop().CaretScreenPos();
  if (caret.x == 0) return;
  if (Desktop().IsMinimized(window)) return;
  const bool topmost = floater.OptionTicked(kOptionAlwaysOnTop);
  if (floater.OptionTicked(kOptionFollowTheTyping)) {
    // The floater goes 50 pixels below the caret: a caret at (300, 400) places it at (300, 450).
    Desktop().PlaceWindowAt(window, caret.x, caret.y + 50, topmost);
  } else {
    Desktop().SetWindowBand(window, topmost);
  }
}

void CaretAndFocusWatch::UpdateWordCaret(bool typingOn) {
  WordCaretFeed& feed = TheWordCaretFeed();
  const bool fastEditing = Typing().FastEditingOn == 1;
  // Called only with typing on; with typing off WordTargetActive keeps its last value.
  auto detect = [&] {
    const bool found = Desktop().DetectWordTarget(Typing().WordProcessIds);
    feed.WordTargetActive = found;
    return found;
  };
  if (fastEditing && !typingOn) {
    phase_ = kFastTypingOff;
    WriteMarker();
  } else if (fastEditing) {
    if (detect()) {
      phase_ = kWordRead;
      ReadFromWord();
    } else {
      phase_ = kFastNoWordWindow;
      WriteMarker();
    }
  } else {
    if (typingOn) {
      // Detection still runs without fast editing, to keep WordTargetActive current, though the
      // marker is written either way.
      phase_ = detect() ? kSlowWordWindow : kSlowNoWordWindow;
    } else {
      phase_ = kSlowTypingOff;
    }
    WriteMarker();
  }
}

void CaretAndFocusWatch::ReadFromWord() {
  WordCaretFeed& feed = TheWordCaretFeed();
  WordCaretReading reading;
  try {
    reading = Word().Read();
  } catch (...) {
    // A failed read becomes kNone, so old context is replaced by the marker and the rest of the
    // tick goes on.
    reading = {};
  }
  switch (reading.kind) {
    case WordCaretReading::Kind::kNone:
      WriteMarker();
      break;
    case WordCaretReading::Kind::kDocumentStart:
      feed.CharCodeBeforeCaret = 0;
      feed.TextBeforeCaret.clear();
      feed.WordBeforeCaret.clear();
      // The engine's word ends here because no text stands before the caret that it could
      // continue.
      if (resetEngine) resetEngine();
      tookReading_ = true;
      break;
    // Nothing is written and tookReading_ stays false, so ReadingsTaken does not count this tick.
    case WordCaretReading::Kind::kKeep:
      break;
    case WordCaretReading::Kind::kText:
      feed.TextBeforeCaret = reading.previousCharacter;
      // Takes the first UTF-16 unit: "a" gives 97, and empty text gives 0, the same code as at the
      // document start.
      feed.CharCodeBeforeCaret = reading.previousCharacter.empty() ? 0 : reading.previousCharacter[0];
      feed.WordBeforeCaret = reading.widenedRange;
      tookReading_ = true;
      break;
  }
}

void CaretAndFocusWatch::GlobalMode(const MainWindowView& main) {
  TimerDesktop& desk = Desktop();
  const ui::WindowHandle foreground = desk.ForegroundWindow();
  // The floater, the note window and the main window's other tabs leave the hook alone, so using
  // them does not redirect typing.
  if (foreground == Service<FloaterAccess>::Get().Window()) return;
  if (foreground == main.window) {
    // Typing into the main window's own editor.
    if (main.currentTabCaption == kEditorTabCaption) desk.SetHookedWindow(desk.CaretWindowOf(foreground));
    return;
  }
  if (foreground == Service<TrayNotes>::Get().NoteWindow()) return;
  desk.SetHookedWindow(desk.CaretWindowOf(foreground));
}

void CaretAndFocusWatch::PauseTyping() { TheLfkChoice().PauseTyping(); }
void CaretAndFocusWatch::ResumeTyping() { TheLfkChoice().ResumeTyping(); }

void CaretAndFocusWatch::FocusedModeTypingOn(const MainWindowView& main) {
  phase_ = kFocusedTypingOn;
  TimerDesktop& desk = Desktop();
  const ui::WindowHandle hooked = desk.HookedWindow();
  if (!desk.IsVisibleWindow(hooked)) {
    // The hooked window was closed or hidden: typing ends.
    Typing().HookedTypingPaused = 1;
    PauseTyping();
    desk.SetHookedWindow(0);
    return;
  }
  const ui::WindowHandle foreground = desk.ForegroundWindow();
  const ui::WindowHandle focus = desk.FocusWindowOf(foreground);
  if (focus == 0 || foreground == Service<FloaterAccess>::Get().Window()) return;
  if (foreground == main.window && main.currentTabCaption == kLfksTabCaption) return;
  // The box that tells of the hook comes up as typing goes on for the hooked window.
  if (HookNoteInFront(main, foreground)) return;
  if (foreground == Service<TrayNotes>::Get().NoteWindow()) return;
  if (!desk.IsVisibleWindow(foreground)) return;
  if (desk.ClassNameOf(foreground) == kTaskbarClass) return;
  // Threads are compared, not windows, so a dialog or second window on the hooked window's own
  // thread does not pause typing.
  if (desk.ThreadOf(focus) == desk.ThreadOf(hooked)) return;
  // Another application is in front: typing pauses, tied to the same window.
  desk.SaveForeground(foreground, focus);
  phase_ = kPaused;
  PauseTyping();
  Typing().HookedTypingPaused = 1;
  // Set again after PauseTyping, so that the next ticks still have a window to wait for; with 0
  // here Tick would never enter the typing-off branch that resumes.
  desk.SetHookedWindow(hooked);
  if (!HookOptionTicked()) desk.RestoreTargetFocus();
}

void CaretAndFocusWatch::FocusedModeTypingOff(const MainWindowView&) {
  phase_ = kFocusedTypingOff;
  TimerDesktop& desk = Desktop();
  const ui::WindowHandle hooked = desk.HookedWindow();
  if (!desk.IsVisibleWindow(hooked)) {
    desk.SetHookedWindow(0);
    return;
  }
  const ui::WindowHandle foreground = desk.ForegroundWindow();
  const ui::WindowHandle focus = desk.FocusWindowOf(foreground);
  desk.SaveForeground(foreground, focus);
  if (foreground == Service<FloaterAccess>::Get().Window()) return;
  // Typical run over several ticks: phase 8 when paused, 11 while the other application stays in
  // front, then 10 when the hooked thread has the focus again.
  if (desk.ThreadOf(focus) != desk.ThreadOf(hooked) || foreground == Service<TrayNotes>::Get().NoteWindow()) {
    phase_ = kOtherAppInFront;
    return;
  }
  // The hooked application is in front again; typing the user switched off stays off.
  if (Typing().HookedTypingPaused != 1) return;
  Typing().HookedTypingPaused = 0;
  phase_ = kResumed;
  ResumeTyping();
  if (!HookOptionTicked()) desk.RestoreTargetFocus();
}

bool CaretAndFocusWatch::HookNoteInFront(const MainWindowView& main, ui::WindowHandle foreground) {
  if (!Service<FloaterAccess>::Get().HookNoteShowing()) return false;
  TimerDesktop& desk = Desktop();
  // Both handles must be non-zero, since ThreadOf may answer 0 for each and two zeros would look
  // like one thread.
  return foreground != 0 && main.window != 0 && desk.ClassNameOf(foreground) == kDialogBoxClass &&
         desk.ThreadOf(foreground) == desk.ThreadOf(main.window);
}

void CaretAndFocusWatch::TrackForegroundWindow(const MainWindowView& main) {
  // Has its own catch, so a failure in here neither raises a report nor stops Tick from clearing
  // the last tag.
  try {
    TimerDesktop& desk = Desktop();
    const ui::WindowHandle foreground = desk.ForegroundWindow();
    if (foreground == Service<FloaterAccess>::Get().Window()) return;
    if (foreground == Service<TrayNotes>::Get().NoteWindow()) return;
    if (HookNoteInFront(main, foreground)) return;
    if (desk.ClassNameOf(foreground) == kTaskbarClass) return;
    if (desk.FocusWindowOf(foreground) == 0) return;
    desk.SetLastOtherAppWindow(foreground);
  } catch (...) {
  }
}

std::u16string NextVersionItemCaption(std::u16string_view current, std::u16string_view versionText, bool& mottoShown) {
  const std::u16string trimmed = TrimSpaces(current);
  // The choice rests on the first letter after trimming: "    V 1.2.3" leads to the motto, while
  // the motto's "P" or an empty caption leads to the version. The version text must therefore keep
  // its leading V, or the motto would never show.
  mottoShown = !trimmed.empty() && trimmed.front() == u'V';
  return mottoShown ? std::u16string(kMottoCaption) : std::u16string(versionText);
}

}  // namespace kovira::shell

namespace kovira {
shell::TimerDesktop& ServiceDefault<shell::TimerDesktop>::Get() {
  static shell::NoDesktop none;
  return none;
}
shell::WordCaretSource& ServiceDefault<shell::WordCaretSource>::Get() {
  static shell::NoWord none;
  return none;
}
}  // namespace kovira

// ---------------------------------------------------------------- the main window's timers

namespace kovira::shell {

void MainWindow::watchTimer_Timer() {
  MainWindowView view;
  view.loaded = Loaded();
  view.window = Handle();
  view.currentTabCaption = CurrentTabCaption();
  caretAndFocusWatch.Tick(view);
}

// The version item alternates with the motto, the motto labels between Tamil and
// English; the list of the word processor's processes is refreshed.
void MainWindow::mottoTimer_Timer() {
  // The captions are guarded apart from the process list, so a failure here does not keep
  // RefreshWordProcessIds from running.
  try {
    const std::u16string version = u"    V " + ui::NumberText(version::kMajor) + u"." +
                                   ui::NumberText(version::kMinor) + u"." + ui::NumberText(version::kRevision) + u"  " +
                                   Tag();
    bool mottoNext = false;
    mnuVerDate.SetCaption(NextVersionItemCaption(mnuVerDate.Caption(), version, mottoNext));
    if (mottoNext) {
      SetMottoLabels();
    } else {
      lblwNuvopelar1.SetCaption(u"Long live Tamil!");
      lblwNuvopelar2.SetCaption(u"Love is God");
    }
    ShowMottoPictures(mottoNext);
  } catch (...) {
  }
  RefreshWordProcessIds();
}

}  // namespace kovira::shell
