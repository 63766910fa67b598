#pragma once
// The font viewers' entries in the main window's Tools menu.

namespace kovira::fonttools {

// The fonts viewer and the Unicode fonts lister.
void RegisterFontViewers();

}  // namespace kovira::fonttools
