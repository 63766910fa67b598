#pragma once
// Puts the transliteration pads into the program: their Tools-menu items, the
// two Veri Redovozevidizo windows among the forms the main window loads hidden
// at start-up and the main window's option boxes.

namespace kovira::shell {
class MainWindow;
}

namespace kovira::pads {

void InstallPads(shell::MainWindow& main);

}  // namespace kovira::pads
