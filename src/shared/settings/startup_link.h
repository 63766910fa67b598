#pragma once
// The startup link: an internet-shortcut file "KoviraPP.url" in the user's
// Startup folder that starts the program when the user logs on. It is written
// key by key with the system's profile-string writer, which creates the file
// and its section when they are missing and replaces a key that is there.
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/service.h"

namespace kovira::settings {

inline constexpr std::u16string_view kStartupLinkName = u"KoviraPP.url";
inline constexpr std::u16string_view kStartupLinkSection = u"InternetShortcut";
// The executable the link starts, whatever the running file is called.
inline constexpr std::u16string_view kLinkedProgramName = u"Kovira++.exe";

// The operating system's profile-string writer.
class ProfileWriter {
 public:
  virtual ~ProfileWriter() = default;
  // Sets key to value in section of the file at path. On failure returns false
  // with the system's error code in error (0 when it gave none).
  virtual bool WriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                           std::u16string_view value, std::int32_t& error) = 0;
};

}  // namespace kovira::settings

namespace kovira {

// Without an installed writer (native programs) every write fails.
template <>
struct ServiceDefault<settings::ProfileWriter> {
  static settings::ProfileWriter& Get();
};

}  // namespace kovira

namespace kovira::settings {

// The link's path in the Startup folder; empty when the shell gives no folder.
std::u16string StartupLinkPath();

// Writes the keys "URL", "IconIndex" and "IconFile" (in this order), also when
// the link exists. Without a Startup folder it tells the user to make the
// link by hand; a write that fails is reported. True when all three were written.
bool CreateStartupLink();
// Deletes the link when it is there; a delete that fails is reported.
void RemoveStartupLink();
// Creates the link when it is missing.
void EnsureStartupLink();

// The message shown when there is no Startup folder.
inline constexpr std::u16string_view kNoStartupFolderMessage =
    u"Unable to create a startup link to Kovira++. Create a shortcut to Kovira++ manually in "
    u"'Start->All Programs->StartUp' directory.";

}  // namespace kovira::settings
