#pragma once
// Puts the colouriser, the Unicode viewer and the URL normaliser into the main
// window's Tools menu.
namespace kovira::texttools {

void RegisterTextToolWindows();

}  // namespace kovira::texttools
