#pragma once
// Asking the system about installed fonts.
#include <string>
#include <string_view>

#include "shared/service.h"

namespace kovira {

class FontService {
 public:
  virtual ~FontService() = default;
  // The face name that a font created with the requested name ends up with
  // (the system substitutes another face for a name it does not have).
  virtual std::u16string ResolvedFaceName(std::u16string_view requested) = 0;
};

// Without an installed service (native programs) no font is known.
template <>
struct ServiceDefault<FontService> {
  static FontService& Get();
};

// True when a font given this name keeps it (letter case ignored): the font is installed.
bool IsValidFontName(std::u16string_view name);

}  // namespace kovira
