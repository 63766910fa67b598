#include "texttools/reverse/register_tool.h"

#include "shell/beloved_quon.h"
#include "shell/tool_registry.h"
#include "texttools/reverse/kvprt.h"

namespace kovira::reverse {

void OpenReverseTransliterator() {
  Kvprt& window = ui::FormRuntime::Get().Instance<Kvprt>();
  window.Show();
  window.BringToFront();
}

void RegisterReverseTransliterator(shell::BelovedQuon& main) {
  shell::Tools().Register(kReverseTransliteratorToolIndex, OpenReverseTransliterator);
  for (shell::HiddenFormSlot& slot : main.hiddenForms) {
    if (slot.name == u"kvprt") slot.load = [] { ui::FormRuntime::Get().Loaded<Kvprt>(); };
  }
}

}  // namespace kovira::reverse
