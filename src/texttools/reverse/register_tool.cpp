#include "texttools/reverse/register_tool.h"

#include "shell/main_window.h"
#include "shell/tool_registry.h"
#include "texttools/reverse/reverse_transliterator_window.h"

namespace kovira::reverse {

void OpenReverseTransliterator() { shell::ShowToolWindow<ReverseTransliteratorWindow>(); }

void RegisterReverseTransliterator(shell::MainWindow& main) {
  shell::Tools().Register(kReverseTransliteratorToolIndex, OpenReverseTransliterator);
  main.PlugHiddenForm(u"kvprt", [] { ui::FormRuntime::Get().Loaded<ReverseTransliteratorWindow>(); });
}

}  // namespace kovira::reverse
