#pragma once
// Puts the Reverse Transliterator into the program: its window is loaded hidden
// with the main window's other hidden forms (so its tables are ready) and opens
// from the Tools menu.
namespace kovira::shell {
class MainWindow;
}

namespace kovira::reverse {

inline constexpr int kReverseTransliteratorToolIndex = 6;

// Call before the main window is shown (its load handler loads the hidden forms).
void RegisterReverseTransliterator(shell::MainWindow& main);

// Shows the window modeless and in front, loading it first when needed.
void OpenReverseTransliterator();

}  // namespace kovira::reverse
