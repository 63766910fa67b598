#pragma once
// The font viewers' entries in the main window's Tools menu.

namespace kovira::fonttools {

// The fonts viewer (9) and the Unicode fonts lister (12).
void RegisterFontViewers();

}  // namespace kovira::fonttools
