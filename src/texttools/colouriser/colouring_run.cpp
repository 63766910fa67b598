// The colouring run: finds the Sanskrit letters of the active document (or of the
// selected text) with the word processor's wildcard search, formats each one as the
// letter rules decide, optionally takes its marker out, and shows the progress.
#include <memory>
#include <stdexcept>
#include <string>

#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "shared/msgbox.h"
#include "shared/tools/tool_settings.h"
#include "texttools/colouriser/colouriser_window.h"
#include "ui/desktop.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira::texttools {
namespace {

constexpr std::u16string_view kStartText = u"Processing started..... Please wait.....";
constexpr std::u16string_view kExtendedPrefix = u"Extended Conversion 1: ";
constexpr std::u16string_view kSelectionQuestion =
    u"NOTE:\r\nYou have selected some text in your document. So, the selected text alone will get converted.\r\n\r\n"
    u"Proceed ahead with the conversion?\r\n\r\n"
    u"In case you click 'No', your document's entire text will be converted. You can opt to click 'Cancel' also, "
    u"to cancel going ahead with any conversion.";

std::u16string CompletionText(std::int64_t seconds) {
  return u"100% completed. Time taken = " + ui::NumberText(seconds) + u" seconds";
}

// The common error report for the exception being handled; a word processor's
// error carries its own number and description.
void ReportRunError(std::u16string_view tag) {
  // Rethrows the exception in flight to sort it by type, so this may be called only from within a
  // catch block; elsewhere the bare throw ends the program.
  try {
    throw;
  } catch (const word::WordError& e) {
    ShowErrorReport(tag, e.Info());
  } catch (...) {
    ReportCurrentException(tag);
  }
}

void SetUpSearch(word::Range& range, const std::u16string& pattern) {
  // The settings may still hold formatting from an earlier search, which would narrow the matches,
  // so it is cleared first. Stopping at the end matters as well: a search that wrapped round would
  // find kept markers again and RunPasses would not finish.
  word::FindSettings& find = range.Find();
  find.ClearFormatting();
  find.replacement.ClearFormatting();
  find.forward = true;
  find.wrap = word::FindWrap::kStop;
  find.matchWildcards = true;
  find.text = pattern;
}

// A marker right after the selection belongs to it.
void TakeInFollowingMarker(word::Application& app, word::Range& selection) {
  const std::u16string text = app.ActiveDocument().WholeRange()->Text();
  const auto end = static_cast<std::size_t>(selection.End());
  // End is exclusive, so it indexes the character just after the selection; the size test covers a
  // selection that reaches the end of the text. Without this step a letter cut off from its marker
  // would not match the patterns.
  if (end < text.size() && IsMarker(text[end])) selection.SetEnd(selection.End() + 1);
}

void ApplyFormat(word::Range& range, const LetterFormat& format) {
  // Only what the format names is set; a default LetterFormat leaves the range as it was.
  if (format.bold == BoldKind::Plain) range.SetBold(true);
  if (format.bold == BoldKind::ComplexScript) range.SetBoldBi(true);
  if (format.colour) range.SetColor(*format.colour);
}

}  // namespace

// One run (main or extended) over the selection or the whole document.
struct ColouriserWindow::Pass {
  bool extended = false;
  // When false, each match is rewritten without its marker, which also changes how RunPasses moves
  // through a selection.
  bool keepMarkers = true;
  int requirement = 1;
  ColourTable colours;
  // Index 0 is the pattern of pass 1, with a vowel sign; index 1 that of pass 2, without.
  std::array<std::u16string, 2> patterns;
  std::unique_ptr<word::Range> selection;  // null: document mode
  std::int64_t startSeconds = 0;
  std::u16string Prefix() const { return extended ? std::u16string(kExtendedPrefix) : std::u16string(); }
};

void ColouriserWindow::ShowProgress(std::u16string text) {
  lblwPerc.SetCaption(std::move(text));
  // Lets the label repaint during the run, but also lets clicks through, which is why
  // cmdColorize_Click guards against a second start.
  ui::DoEvents();
}

ColourTable ColouriserWindow::ColoursForRun() {
  // Called by the main and the extended run alike, so unusable settings bring up the message once
  // in each.
  if (const auto texts = ReadColorSettings()) return ColourTableFrom(*texts);
  UniMsgBox(u"Color settings not in correct format in 'Settings' file. Hence, will use default color settings.",
            kMsgOk);
  return ColourTable{};
}

void ColouriserWindow::RunPasses(word::Application& app, Pass& run) {
  word::Document& doc = app.ActiveDocument();
  std::int64_t length = 0;
  std::unique_ptr<word::Range> work;
  if (!run.selection) {
    work = doc.WholeRange();
    length = static_cast<std::int64_t>(work->Text().size());
  }
  for (int pass = 1; pass <= 2; ++pass) {
    // The steps of pass 2 begin at 55, so the halfway figure has to be shown here.
    if (pass == 2) ShowProgress(run.Prefix() + u"50%");
    ProgressSteps steps(pass);
    const std::u16string& pattern = run.patterns[pass - 1];
    std::int32_t resume = run.selection ? run.selection->Start() : 0;
    // Document mode uses one range per pass, and each search goes on from the last collapsed
    // match. Selection mode needs a fresh duplicate for every match, since a collapsed range would
    // search on beyond the selection.
    if (!run.selection) {
      work = doc.WholeRange();
      SetUpSearch(*work, pattern);
    }
    for (;;) {
      std::int32_t base = 0;
      if (run.selection) {
        work = run.selection->Duplicate();
        length = static_cast<std::int64_t>(run.selection->Text().size());
        base = run.selection->Start();
        // With markers kept, a treated letter still matches, so the search must start behind it or
        // it would find the same letter for ever. With markers removed the letter has lost what
        // the pattern needs, and searching again from the selection's start is enough.
        if (run.keepMarkers) {
          if (resume >= run.selection->End()) break;
          work->SetStart(resume);
        }
        SetUpSearch(*work, pattern);
      }
      if (!work->Execute()) break;
      const std::u16string match = work->Text();
      if (run.extended) {
        const LetterFormat format = ExtendedRunFormat(match, run.colours);
        // Characters are numbered from 1, so the count is also the index of the last one.
        const std::int32_t count = work->CharacterCount();
        ApplyFormat(*work->Character(1), format);
        ApplyFormat(*work->Character(count), format);
      } else {
        ApplyFormat(*work, MainRunFormat(match, run.requirement, run.colours));
      }
      // Comes after the formatting, which in the extended run reaches the marker by its position.
      if (!run.keepMarkers) work->SetText(WithoutMarker(match));
      work->Collapse(word::CollapseDirection::kEnd);
      if (run.selection && run.keepMarkers) resume = work->Start();
      // Both ends are measured from the selection's start: a selection at 400 of length 80 with a
      // match ending at 420 gives 20 of 80, or 12 in pass 1.
      const int figure = ProgressFigure(work->Start() - base, length, pass);
      if (const auto shown = steps.Reached(figure)) ShowProgress(run.Prefix() + ui::NumberText(*shown) + u"%");
    }
  }
}

void ColouriserWindow::RunMainConversion(word::Application& app) {
  if (app.DocumentCount() == 0) {
    UniMsgBox(u"You have not opened any document yet.", kMsgOk);
    return;
  }
  Pass run;
  run.colours = ColoursForRun();
  run.patterns = {MainPattern(1), MainPattern(2)};
  run.keepMarkers = cmodeWith.Value();
  // Any index other than 0, a negative one included, counts as the second requirement.
  run.requirement = requirementList.ListIndex() == 0 ? 0 : 1;
  std::unique_ptr<word::Range> selection = app.SelectionRange();
  if (!selection->Text().empty()) {
    const int answer = UniMsgBox(kSelectionQuestion, kMsgYesNoCancel);
    if (answer == kIdYes) {
      TakeInFollowingMarker(app, *selection);
      run.selection = std::move(selection);
    } else if (answer != kIdNo) {
      // Any answer but Yes or No leaves before the document is touched.
      return;
    }
  }
  if (!run.selection) app.SetScreenUpdating(false);
  run.startSeconds = secondsNow();
  ShowProgress(std::u16string(kStartText));
  RunPasses(app, run);
  std::int64_t seconds = secondsNow() - run.startSeconds;
  ShowProgress(CompletionText(seconds));
  if (run.requirement == 1) {
    // Taken again and handed on, so that the extended run's closing text covers both runs.
    seconds = secondsNow() - run.startSeconds;
    // Handles its own exceptions, so after a failure there control still comes back here and the
    // view is restored.
    RunExtendedConversion1(app, run.selection != nullptr, seconds);
  }
  RestoreWordView(app);
}

void ColouriserWindow::RunExtendedConversion1(word::Application& app, bool selectedText, std::int64_t secondsSoFar) {
  try {
    Pass run;
    run.extended = true;
    run.colours = ColoursForRun();
    const std::vector<std::u16string> items = ReadExtendedChars1();
    // An empty list would otherwise look like a switch that is off and end the run silently; the
    // throw turns it into an error report.
    if (items.empty()) throw std::runtime_error("the extended characters list of the settings file has no items");
    // The main run's completion text stays on show, and the caller restores the view.
    if (!ExtendedRunSwitchedOn(items)) return;
    run.patterns = {ExtendedPattern(1, items), ExtendedPattern(2, items)};
    run.keepMarkers = cmodeWith.Value();
    if (selectedText) {
      // The main run's range was moved into its own Pass, so the selection is fetched again and
      // widened by the same test.
      run.selection = app.SelectionRange();
      TakeInFollowingMarker(app, *run.selection);
      run.startSeconds = secondsNow();
    } else {
      app.SetScreenUpdating(false);
      run.startSeconds = secondsNow();
      ShowProgress(std::u16string(kStartText));
    }
    RunPasses(app, run);
    ShowProgress(CompletionText(secondsSoFar + secondsNow() - run.startSeconds));
    RestoreWordView(app);
  } catch (...) {
    ReportRunError(u"cccMain Ext1");
    RestoreAfterError(app);
  }
}

void ColouriserWindow::RestoreWordView(word::Application& app) {
  // Empties the undo list, so neither the run's changes nor edits made before it can be undone
  // afterwards.
  app.ActiveDocument().UndoClear();
  app.SetScreenUpdating(true);
}

// The word processor may be the cause of the error: each step may fail on its own.
void ColouriserWindow::RestoreAfterError(word::Application& app) {
  try {
    app.ActiveDocument().UndoClear();
  } catch (...) {
  }
  // Tried even when the step above failed, so that the screen does not stay frozen.
  try {
    app.SetScreenUpdating(true);
  } catch (...) {
  }
}

void ColouriserWindow::cmdColorize_Click() {
  if (running_) return;  // a click that came through the run's own message pump
  running_ = true;
  // Clears the flag on every way out, exceptions included; otherwise the button would stay dead
  // after a failure.
  struct ResetRunning {
    bool& flag;
    ~ResetRunning() { flag = false; }
  } reset{running_};
  const ui::WaitPointer wait;
  // A word processor that cannot be reached fails the run's first step: the
  // common report, like any other failure of the run.
  word::Application* app = nullptr;
  try {
    app = &Service<word::WordProcessor>::Get().Global();
    RunMainConversion(*app);
  } catch (...) {
    ReportRunError(u"cccMain");
    // Still null when the word processor could not be reached, and then there is no view to
    // restore.
    if (app) RestoreAfterError(*app);
  }
}

}  // namespace kovira::texttools
