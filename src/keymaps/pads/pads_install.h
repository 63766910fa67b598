#pragma once
// Puts the transliteration pads into the program: their Tools-menu items, the
// two Veri Redovozevidizo windows among the forms the main window loads hidden
// at start-up, the main window's option boxes and the message pump they use.
#include <functional>

namespace kovira::shell {
class BelovedQuon;
}

namespace kovira::pads {

void InstallPads(shell::BelovedQuon& main, std::function<void()> pumpMessages);

}  // namespace kovira::pads
