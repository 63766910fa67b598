/*
 * Builds the message texts of UiError and holds the range test that throws it. Both bounds of
 * CheckRange are valid values, and when high is below low every value is rejected.
 */
#include "ui/ui_error.h"

namespace kovira::ui {

UiError UiError::OutOfRange(std::string_view where, std::string_view what, long long value, long long low,
                            long long high) {
  std::string text(where);
  text += ": ";
  text += what;
  text += ' ';
  text += std::to_string(value);
  text += " is out of range ";
  // An empty range such as 0..-1 has no valid value to name, so the bounds are left out.
  if (high < low) {
    text += "(there are none)";
  } else {
    text += "(valid: " + std::to_string(low) + ".." + std::to_string(high) + ")";
  }
  return UiError(text);
}

UiError UiError::BadValue(std::string_view where, std::string_view what, long long value) {
  std::string text(where);
  text += ": ";
  text += what;
  text += ' ';
  text += std::to_string(value);
  text += " is not a valid value";
  return UiError(text);
}

void CheckRange(std::string_view where, std::string_view what, long long value, long long low, long long high) {
  if (value < low || value > high) throw UiError::OutOfRange(where, what, value, low, high);
}

}  // namespace kovira::ui
