#pragma once
// The Fonts folder as the Windows shell shows it: its items and, for each, the
// display texts of the property system (family, styles, type, file, size).
#include <optional>
#include <vector>

#include "fonttools/font_inventory.h"

namespace kovira::win32 {

// Whether the shell's property system can be asked for the Fonts folder's texts.
// Under Wine it cannot: the property-store calls are stubs there, and formatting a
// value ends the process, so Wine is recognised before anything is called.
bool FontPropertySystemPresent();

// The items of the Fonts folder with the property system's display texts, or
// nothing when the property system is absent or refuses the folder (the caller
// then reads the font files itself).
std::optional<std::vector<fonttools::FontFolderItem>> ShellFontFolderItems();

}  // namespace kovira::win32
