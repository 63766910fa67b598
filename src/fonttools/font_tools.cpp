#include "fonttools/font_tools.h"

#include "fonttools/fonts_viewer.h"
#include "fonttools/unicode_fonts_lister.h"
#include "shell/tool_registry.h"

namespace kovira::fonttools {

void RegisterFontViewers() {
  shell::Tools().Register(9, shell::ShowToolWindow<FontsViewer>);
  shell::Tools().Register(12, shell::ShowToolWindow<UnicodeFontsLister>);
}

}  // namespace kovira::fonttools
