#pragma once
// What the main window gives two of the tools, kept out of the main window's own
// library so that only this small one links them: the pads get the main window's
// option boxes, and the Veri Redovozevidizo and Reverse Transliterator windows join
// the forms the main window loads hidden at start-up.
namespace kovira::shell {

class MainWindow;

// Call before the main window is shown (its load handler loads the hidden forms).
void PlugPadsIntoMainWindow(MainWindow& main);
void PlugReverseTransliteratorIntoMainWindow(MainWindow& main);

}  // namespace kovira::shell
