#include "fonttools/font_tools.h"

#include "fonttools/fonts_viewer.h"
#include "fonttools/unicode_fonts_lister.h"
#include "shared/tools/tool_catalogue.h"

namespace kovira::fonttools {

void RegisterFontViewers() {
  tools::Tools().Register(tools::kFontsViewer, tools::ShowToolWindow<FontsViewer>);
  tools::Tools().Register(tools::kUnicodeFontsLister, tools::ShowToolWindow<UnicodeFontsLister>);
}

}  // namespace kovira::fonttools
