#pragma once
// Installs the Win32 services of the character viewer and the fonts-and-styles
// window (the glyph lister's runner, the Fonts folder), and puts both windows on
// the Tools menu.
namespace kovira::win32 {

void InstallCharAndStyleViewers();

}  // namespace kovira::win32
