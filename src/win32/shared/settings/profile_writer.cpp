/*
 * Writes one value of an INI file through the wide profile API and hands back the system's error
 * code when that fails; one static writer serves the whole run.
 */
#include "win32/shared/settings/profile_writer.h"

#include <windows.h>

#include "win32/shared/services.h"

namespace kovira::win32 {

bool Win32ProfileWriter::WriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                                     std::u16string_view value, std::int32_t& error) {
  const std::wstring file = Wide(path), sect = Wide(section), name = Wide(key), text = Wide(value);
  // Cleared first, so the code read after a failure cannot be one left by an earlier call.
  SetLastError(ERROR_SUCCESS);
  if (WritePrivateProfileStringW(sect.c_str(), name.c_str(), text.c_str(), file.c_str())) {
    error = 0;
    return true;
  }
  error = static_cast<std::int32_t>(GetLastError());
  return false;
}

void InstallSettingsServices() {
  static Win32ProfileWriter writer;
  Service<settings::ProfileWriter>::Install(&writer);
}

}  // namespace kovira::win32
