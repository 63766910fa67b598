#include "keymaps/pads/pads_install.h"

#include "keymaps/pads/dual_screen_pad.h"
#include "keymaps/pads/pad_services.h"
#include "keymaps/pads/whole_text_pad.h"
#include "keymaps/pads/word_by_word_pad.h"
#include "shared/tools/tool_catalogue.h"

namespace kovira::pads {

void RegisterPadTools() {
  tools::Tools().Register(tools::kWordByWordPad, tools::ShowToolWindow<WordByWordPad>);
  tools::Tools().Register(tools::kWholeTextPad, tools::ShowToolWindow<WholeTextPad>);
  tools::Tools().Register(tools::kDualScreenPad, tools::ShowToolWindow<DualScreenPad>);
}

void FollowTypingLfk(std::function<std::shared_ptr<const LoadedLfk>()> typingLfk,
                     std::function<void(bool)> silenceTyping) {
  ThePadServices().typingLfk = std::move(typingLfk);
  ThePadServices().silenceTyping = std::move(silenceTyping);
}

}  // namespace kovira::pads
