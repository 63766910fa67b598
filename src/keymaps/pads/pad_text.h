#pragma once
// The text side of the transliteration pads: cutting a text into the pieces the
// engine converts one by one, the progress text, the Tamil digit rule and the
// counts line.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira {
class Engine;
}

namespace kovira::pads {

// A Latin letter, either case; also the pad's modifier character when it is not 0.
bool IsPadLetter(char16_t c, int modifierCode);

// Every space is a piece of its own; between spaces, each maximal run of
// letters or of non-letters is a piece. Joining the pieces gives the text back.
std::vector<std::u16string> SplitIntoPieces(std::u16string_view text, int modifierCode);

// True when the text holds a backquote with another one after it.
bool HasBackquotePair(std::u16string_view text);

// As SplitIntoPieces, except that each backquote pair with the text between
// becomes one piece (kept as it is); an unpaired last backquote is an ordinary
// character of the text after it.
std::vector<std::u16string> SplitProtected(std::u16string_view text, int modifierCode);

// "n% processed" for piece i of count, n the nearest whole per cent (a half to the even one).
std::u16string ProgressText(int i, int count);

// When the input holds a digit followed by a lower-case x, the result's digits
// from the smallest such digit up to 9 followed by the letter that x typed
// become Tamil digits.
std::u16string ApplyTamilDigitRule(std::u16string_view input, std::u16string result);

// "Input characters  = a  |  Output characters = b".
std::u16string CharCountsText(std::size_t inputLength, std::size_t outputLength);

// How a piece reaches the engine.
enum class Feed { kTypeChar, kTypeCharPad };

// Converts the pieces with the engine: a piece that starts with a letter is
// typed into a freshly reset engine one character at a time and replaced by
// what the engine composed; every other piece stays as it is. beforePiece runs
// before each piece (1-based), beforeChar before each character fed; either
// may return false to stop the conversion, which then returns nothing.
struct ConvertSteps {
  std::function<bool(int piece, int count)> beforePiece;
  std::function<bool()> beforeChar;
};
std::optional<std::vector<std::u16string>> ConvertPieces(Engine& engine, const std::vector<std::u16string>& pieces,
                                                         int modifierCode, Feed feed, const ConvertSteps& steps = {});

// The whole conversion of a text as the pads run it, without the steps:
// script 0, the built-in LFK, output suppressed for the run.
std::u16string TransliterateText(Engine& engine, std::u16string_view text, bool protectBackquotes, int modifierCode,
                                 Feed feed);

}  // namespace kovira::pads
