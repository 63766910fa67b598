#pragma once
// The one error that the control models raise for bad input: an index, a row or a
// column out of range, or a value a property does not take. The model is left as it
// was before the call.
#include <stdexcept>
#include <string>
#include <string_view>

namespace kovira::ui {

class UiError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;

  // "<where>: <what> <value> is out of range (valid: <low>..<high>)"; an empty
  // range reads "(there are none)".
  static UiError OutOfRange(std::string_view where, std::string_view what, long long value, long long low,
                            long long high);
  // "<where>: <what> <value> is not a valid value"
  static UiError BadValue(std::string_view where, std::string_view what, long long value);
};

// Throws UiError::OutOfRange unless low <= value <= high.
void CheckRange(std::string_view where, std::string_view what, long long value, long long low, long long high);

}  // namespace kovira::ui
