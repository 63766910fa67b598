#pragma once
// Feeds a key string to the engine the way the key dispatcher hands keys over
// while typing is on, one character per key (a space is Space), for tests and
// the replay tool.
#include <string_view>

namespace kovira {
class Engine;
}

namespace kovira::testing {

// An XML LFK: Space restarts the matcher and is typed as itself; every other
// character goes to the matcher as one key.
void TypeXmlKeys(Engine& engine, std::u16string_view keys);

// The built-in Tamil LFK: letters go to TypeChar; Space, digits and
// punctuation are typed as themselves and end the word, a digit or full stop
// starting the next one; the modifier key of the extended modifiers goes to
// TypeChar as its key (backslash 220, backquote 192).
void TypeBuiltInKeys(Engine& engine, std::u16string_view keys);

}  // namespace kovira::testing
