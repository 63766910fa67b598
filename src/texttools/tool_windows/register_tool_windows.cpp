/*
 * Pairs three keys of the shared tool catalogue with the functions that open their windows; the
 * functions are passed, not called here, one key to one function.
 */
#include "texttools/tool_windows/register_tool_windows.h"

#include "shared/tools/tool_catalogue.h"
#include "texttools/colouriser/colouriser_window.h"
#include "texttools/unicode_viewer/all_unicode.h"
#include "texttools/url_normaliser/url_normaliser_window.h"

namespace kovira::texttools {

void RegisterTextToolWindows() {
  tools::Tools().Register(tools::kColorizer, OpenColorizer);
  tools::Tools().Register(tools::kUnicodeViewer, OpenUnicodeViewer);
  tools::Tools().Register(tools::kUrlNormaliser, OpenUrlNormaliser);
}

}  // namespace kovira::texttools
