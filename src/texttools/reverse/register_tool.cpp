#include "texttools/reverse/register_tool.h"

#include "shell/beloved_quon.h"
#include "shell/tool_registry.h"
#include "texttools/reverse/kvprt.h"

namespace kovira::reverse {

void OpenReverseTransliterator() { shell::ShowToolWindow<Kvprt>(); }

void RegisterReverseTransliterator(shell::BelovedQuon& main) {
  shell::Tools().Register(kReverseTransliteratorToolIndex, OpenReverseTransliterator);
  main.PlugHiddenForm(u"kvprt", [] { ui::FormRuntime::Get().Loaded<Kvprt>(); });
}

}  // namespace kovira::reverse
