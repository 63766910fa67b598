/*
 * Enters two font windows in the shared tool catalogue, each under its key with the function that
 * shows it; registering opens no window.
 */
#include "fonttools/font_tools.h"

#include "fonttools/fonts_viewer.h"
#include "fonttools/unicode_fonts_lister.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"

namespace kovira::fonttools {

void RegisterFontViewers() {
  tools::Tools().Register(tools::kFontsViewer, ui::ShowToolWindow<FontsViewer>);
  tools::Tools().Register(tools::kUnicodeFontsLister, ui::ShowToolWindow<UnicodeFontsLister>);
}

}  // namespace kovira::fonttools
