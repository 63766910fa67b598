#include "texttools/reverse/register_tool.h"

#include "shared/tools/tool_catalogue.h"
#include "texttools/reverse/reverse_transliterator_window.h"

namespace kovira::reverse {

void OpenReverseTransliterator() { tools::ShowToolWindow<ReverseTransliteratorWindow>(); }

void RegisterReverseTransliterator() {
  tools::Tools().Register(tools::kReverseTransliterator, OpenReverseTransliterator);
}

}  // namespace kovira::reverse
