/*
 * Registers the function that shows the Reverse Transliterator window under the tool's catalogue
 * identifier, which ties the window to the tool registry.
 */
#include "texttools/reverse/register_tool.h"

#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "texttools/reverse/reverse_transliterator_window.h"

namespace kovira::reverse {

void OpenReverseTransliterator() { ui::ShowToolWindow<ReverseTransliteratorWindow>(); }

void RegisterReverseTransliterator() {
  tools::Tools().Register(tools::kReverseTransliterator, OpenReverseTransliterator);
}

}  // namespace kovira::reverse
