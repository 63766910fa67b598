#pragma once
// What the legacy-encoding tests share: the mapping facts (readings of each
// encoding), the shipped encodings, and their tables run through the same
// plain-text conversion the program and kovira-convert run.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::convert::testing {

extern const std::string kFacts;  // the facts folder

std::string ReadAll(const std::string& path);
std::vector<std::string> Split(const std::string& text, char at);
// "U+0B95 U+0BCD" as text.
std::u16string CodePoints(const std::string& field);

struct FactRow {
  std::u16string legacy, unicode;
  int line;
};
// The data rows of a facts file (the `#` lines are not rows).
std::vector<FactRow> FactRows(const std::string& file);
// The comment lines of a facts file that begin with the text, without it.
std::vector<std::string> HeaderLines(const std::string& file, const std::string& beginning);

struct Shipped {
  int index;
  std::string name, facts;
  std::vector<std::string> readings;  // the first one is the reading the tables were settled from
};
std::vector<Shipped> ShippedEncodings();
// A failing case of a test over the encodings names its encoding.
void PrintTo(const Shipped& e, std::ostream* out);
const Shipped& ShippedNamed(const std::string& name);

bool IsTamil(char16_t c);
bool HasTamil(std::u16string_view text);

// Every character of the text is one a legacy byte holds (as its
// Windows-1252 reading): the font draws it.
bool Drawn(std::u16string_view legacy);

// The shipped table of that id, as the program reads it.
std::u16string Table(int id);
// Legacy text to Unicode with straight quotes and the vowel signs; Unicode to
// legacy with the new forms and the vowel signs.
std::u16string ToUnicode(const Shipped& e, std::u16string legacy);
std::u16string FromUnicode(const Shipped& e, std::u16string text);
// Many texts converted as one, a line each (no rule finds a line break).
std::vector<std::u16string> EachLine(const std::vector<std::u16string>& texts,
                                     const std::function<std::u16string(std::u16string)>& convert);
std::vector<std::u16string> ToUnicodeEach(const Shipped& e, const std::vector<std::u16string>& legacy);
std::vector<std::u16string> FromUnicodeEach(const Shipped& e, const std::vector<std::u16string>& unicode);

// The Latin letters and digits, which a font may draw as Tamil glyphs.
inline constexpr std::u16string_view kLettersAndDigits =
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The 18 consonants and the grantha ones, each bare, with the virama and with
// every vowel sign; the vowels, the aytham and ஸ்ரீ.
std::vector<std::u16string> Syllables();

}  // namespace kovira::convert::testing
