#pragma once
// Feeds a key string to the engine the way the key dispatcher hands keys to
// the XML matcher: Space restarts the matcher and is typed as itself, every
// other character goes to the matcher as one key.
#include <string_view>

namespace kovira {
class Engine;
}

namespace kovira::testing {

void TypeXmlKeys(Engine& engine, std::u16string_view keys);

}  // namespace kovira::testing
