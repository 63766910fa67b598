#pragma once
// The startup link's writer on Windows: WritePrivateProfileStringW, so link
// paths outside the ANSI code page (a Startup folder under a Tamil user
// name) work.
#include "shared/settings/startup_link.h"

namespace kovira::win32 {

class Win32ProfileWriter final : public settings::ProfileWriter {
 public:
  bool WriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                   std::u16string_view value, std::int32_t& error) override;
};

// Installs the writer above for the whole run (after InstallSharedServices).
void InstallSettingsServices();

}  // namespace kovira::win32
