#pragma once
// Letter-case folding and comparisons used by the lists' searches and sorted lists
// and by the grid's sort: the same answers on every platform.
#include <string>
#include <string_view>

namespace kovira::ui {

// Lower-case form of one UTF-16 unit (Basic Latin, Latin-1, Latin Extended-A, Greek
// and Cyrillic capitals); other units are returned unchanged.
char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix);

// <0, 0, >0. Ignoring case, then, for texts equal but for case, lower case first
// (the order a word list takes).
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b);
// Letter case counts: texts are ordered as CompareIgnoreCase orders them, and texts
// that differ only in case are then ordered lower case first.
int CompareText(std::u16string_view a, std::u16string_view b);
// Code unit by code unit.
int CompareOrdinal(std::u16string_view a, std::u16string_view b);

// The leading number of a text, as the grid's numeric sort reads it: blanks, a sign,
// digits, one decimal point and an exponent; 0 when the text does not begin with one.
double LeadingNumber(std::u16string_view text);

// Decimal text of a whole number.
std::u16string NumberText(long long value);

}  // namespace kovira::ui
