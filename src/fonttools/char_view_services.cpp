/*
 * Lets the viewer wait for a hidden program without blocking, and supplies the default services
 * for running programs and listing Unicode fonts. The caller polls a ProgramWait until its state
 * leaves kRunning; that state is then final. By default no program starts, and the font lists are
 * read from the lister form's list boxes.
 */
#include "fonttools/char_view_services.h"

#include "fonttools/unicode_fonts_lister.h"
#include "ui/form.h"

#include <utility>

namespace kovira {
namespace fonttools {

// startMs and the times given to Poll must come from the same clock.
ProgramWait::ProgramWait(std::unique_ptr<RunningProgram> program, std::int64_t startMs, int timeoutMs)
    : program_(std::move(program)), deadlineMs_(startMs + timeoutMs) {}

// Dropping a RunningProgram leaves it running, so it is ended here first.
ProgramWait::~ProgramWait() { Cancel(); }

ProgramWait::State ProgramWait::Poll(std::int64_t nowMs) {
  if (state_ != State::kRunning) return state_;
  // A null program, from a failed start, counts as ended. Ended is asked before the deadline, so a
  // program that finished late is not reported as timed out.
  if (!program_ || program_->Ended()) {
    state_ = State::kEnded;
  } else if (nowMs >= deadlineMs_) {
    program_->End();
    state_ = State::kTimedOut;
  }
  return state_;
}

void ProgramWait::Cancel() {
  if (state_ != State::kRunning) return;
  if (program_ && !program_->Ended()) {
    program_->End();
    state_ = State::kTimedOut;
  } else {
    state_ = State::kEnded;
  }
}

}  // namespace fonttools

namespace {

class NoPrograms final : public fonttools::HiddenProgramRunner {
 public:
  std::unique_ptr<fonttools::RunningProgram> Start(std::u16string_view, std::u16string_view,
                                                   std::u16string_view) override {
    return nullptr;
  }
};

class LoadedLister final : public fonttools::UnicodeFontLists {
 public:
  std::vector<std::u16string> Families() override {
    const ui::ListBox& families = ui::TheForm<fonttools::UnicodeFontsLister>().lwFonts1;
    std::vector<std::u16string> names;
    for (int i = 0; i < families.ListCount(); ++i) names.push_back(families.List(i));
    return names;
  }
  std::vector<fonttools::FontStyleEntry> Styles() override {
    const ui::ListBox& styles = ui::TheForm<fonttools::UnicodeFontsLister>().lwFonts2;
    std::vector<fonttools::FontStyleEntry> entries;
    // The item data is the style's family index, which matches positions in Families() because
    // that keeps the list box's order.
    for (int i = 0; i < styles.ListCount(); ++i) entries.push_back({styles.List(i), styles.ItemData(i)});
    return entries;
  }
};

}  // namespace

fonttools::HiddenProgramRunner& ServiceDefault<fonttools::HiddenProgramRunner>::Get() {
  static NoPrograms none;
  return none;
}
fonttools::UnicodeFontLists& ServiceDefault<fonttools::UnicodeFontLists>::Get() {
  static LoadedLister lists;
  return lists;
}

}  // namespace kovira
