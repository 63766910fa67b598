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

void UseTypingEngine(Engine& engine, std::function<bool()> xmlKeymapLfk) {
  ThePadServices().typingEngine = &engine;
  ThePadServices().typingWithXmlKeymap = std::move(xmlKeymapLfk);
}

}  // namespace kovira::pads
