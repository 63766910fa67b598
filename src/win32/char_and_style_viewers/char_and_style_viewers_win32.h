#pragma once
// Installs the Win32 services of the character viewer and the fonts-and-styles
// window (the glyph lister's runner, the Fonts folder).
namespace kovira::win32 {

void InstallCharAndStyleViewers();

}  // namespace kovira::win32
