#include "fonttools/font_tools.h"

#include "fonttools/kvpviewer.h"
#include "fonttools/kvufl.h"
#include "shell/tool_registry.h"

namespace kovira::fonttools {

void RegisterFontViewers() {
  shell::Tools().Register(9, shell::ShowToolWindow<Kvpviewer>);
  shell::Tools().Register(12, shell::ShowToolWindow<Kvufl>);
}

}  // namespace kovira::fonttools
