/*
 * Finds the link's path in the Startup folder, then writes or deletes the file there, using the
 * installed ProfileWriter for writing and the file service for the rest. Every operation asks for
 * the path afresh, and an empty path stands for "no Startup folder". Failed writes and deletes go
 * through one report function.
 */
#include "shared/settings/startup_link.h"

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/file_system.h"
#include "shared/msgbox.h"
#include "shared/shell.h"

namespace kovira {

namespace {

// Fails with error 0, so CreateStartupLink reports the failure instead of taking the link as
// written.
class NoProfileWriter final : public settings::ProfileWriter {
 public:
  bool WriteString(std::u16string_view, std::u16string_view, std::u16string_view, std::u16string_view,
                   std::int32_t& error) override {
    error = 0;
    return false;
  }
};

}  // namespace

settings::ProfileWriter& ServiceDefault<settings::ProfileWriter>::Get() {
  static NoProfileWriter none;
  return none;
}

}  // namespace kovira

namespace kovira::settings {

namespace {

std::u16string LinkedProgramPath() { return ProgramFolder() + u"\\" + std::u16string(kLinkedProgramName); }

// The report of a link that could not be written or deleted: what failed,
// the link's path and the system's error code.
void ReportLinkFailure(std::u16string_view tag, std::u16string_view what, std::u16string_view path,
                       std::int32_t error) {
  ShowErrorReport(tag, ErrorInfo{error, u"Startup link", std::u16string(what) + u" " + std::u16string(path)});
}

}  // namespace

std::u16string StartupLinkPath() {
  const std::u16string folder = GetSpecialFolder(kCsidlStartup);
  if (folder.empty()) return {};
  // No separator is added, because the shell service returns the folder with its trailing
  // backslash.
  return folder + std::u16string(kStartupLinkName);
}

// The first key that fails ends the work, so the user gets one report at most; keys written before
// it are not taken back.
bool CreateStartupLink() {
  const std::u16string path = StartupLinkPath();
  if (path.empty()) {
    UniMsgBox(kNoStartupFolderMessage, kMsgOk, kAppTitle);
    return false;
  }
  const std::u16string program = LinkedProgramPath();
  const std::pair<std::u16string_view, std::u16string> keys[] = {
      {u"URL", u"file:///" + program},
      {u"IconIndex", u"0"},
      {u"IconFile", program},
  };
  ProfileWriter& writer = Service<ProfileWriter>::Get();
  for (const auto& [key, value] : keys) {
    std::int32_t error = 0;
    if (!writer.WriteString(path, kStartupLinkSection, key, value, error)) {
      ReportLinkFailure(u"GENL - CrL", u"The startup link could not be written:", path, error);
      return false;
    }
  }
  return true;
}

// A link that is already gone, or a system without a Startup folder, counts as nothing to do and
// stays silent.
void RemoveStartupLink() {
  const std::u16string path = StartupLinkPath();
  if (path.empty() || !Files().Exists(path)) return;
  const IoResult result = Files().Remove(path);
  if (!result.ok())
    ReportLinkFailure(u"GENL - RmL", u"The startup link could not be deleted:", path, result.system_error);
}

// An existing link is left as it is, whatever it holds. An empty path goes on to CreateStartupLink
// on purpose of its message; the result can be dropped because that function has already told the
// user.
void EnsureStartupLink() {
  const std::u16string path = StartupLinkPath();
  if (!path.empty() && Files().Exists(path)) return;
  CreateStartupLink();
}

}  // namespace kovira::settings
