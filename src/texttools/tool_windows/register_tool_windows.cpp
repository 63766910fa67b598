#include "texttools/tool_windows/register_tool_windows.h"

#include "shell/tool_registry.h"
#include "texttools/colouriser/colouriser_window.h"
#include "texttools/unicode_viewer/all_unicode.h"
#include "texttools/url_normaliser/url_normaliser_window.h"

namespace kovira::texttools {

void RegisterTextToolWindows() {
  shell::Tools().Register(2, OpenColorizer);
  shell::Tools().Register(13, OpenUnicodeViewer);
  shell::Tools().Register(15, OpenUrlNormaliser);
}

}  // namespace kovira::texttools
