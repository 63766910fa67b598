#pragma once
// Turns the last Tamil letters before the caret back into the Latin keys that
// would have typed them, so that the key dispatcher can continue the word that
// already stands in the document.
#include <functional>
#include <string>
#include <string_view>

namespace kovira {

// The keys that the reverse-lookup table holds for exactly this piece of Tamil
// text (with every zero-width non-joiner written as "-"); empty for none.
using ReverseKeysLookup = std::function<std::u16string(std::u16string_view piece)>;

// word: the text before the caret (up to six characters). Cuts it into pieces,
// looks each up and returns their keys joined; shortens word to the text those
// keys stand for. Empty when the text does not end in Tamil letters (word is
// then cut to its last six units only). A piece the table lacks adds nothing.
std::u16string ReverseTransliterateContext(std::u16string& word, const ReverseKeysLookup& keys_of);

}  // namespace kovira
