#pragma once
// The Reverse Transliterator's entry in the Tools menu. Its window is also loaded
// hidden with the main window's other hidden forms (so its tables are ready); that
// is plugged in from the main window's side.

namespace kovira::reverse {

void RegisterReverseTransliterator();

// Shows the window modeless and in front, loading it first when needed.
void OpenReverseTransliterator();

}  // namespace kovira::reverse
