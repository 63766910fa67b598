/*
 * Connects the pads to the program: each tool entry gets a function that shows its window, and the
 * typing callbacks go into the shared services.
 */
#include "keymaps/pads/pads_install.h"

#include "keymaps/pads/dual_screen_pad.h"
#include "keymaps/pads/pad_services.h"
#include "keymaps/pads/whole_text_pad.h"
#include "keymaps/pads/word_by_word_pad.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"

namespace kovira::pads {

void RegisterPadTools() {
  tools::Tools().Register(tools::kWordByWordPad, ui::ShowToolWindow<WordByWordPad>);
  tools::Tools().Register(tools::kWholeTextPad, ui::ShowToolWindow<WholeTextPad>);
  tools::Tools().Register(tools::kDualScreenPad, ui::ShowToolWindow<DualScreenPad>);
}

void FollowTypingLfk(std::function<std::shared_ptr<const LoadedLfk>()> typingLfk,
                     std::function<void(bool)> silenceTyping) {
  // The callbacks are stored and called later, whenever a pad asks, so whatever they refer to must
  // live as long as the pads are used.
  ThePadServices().typingLfk = std::move(typingLfk);
  ThePadServices().silenceTyping = std::move(silenceTyping);
}

}  // namespace kovira::pads
