/*
 * Checks a target before handing it to the installed shell service: a web address by its scheme, a
 * file by its path, type, characters and existence. Accepted targets go through one local Execute,
 * which turns an exception into an error report and the result 0. Callers therefore see 0 both for
 * a refused target and for a failed call.
 */
#include "shared/shell.h"

#include <array>

#include "shared/error_report.h"
#include "shared/file_system.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

// Its 0 and empty path are the same answers that callers get for a refused target and a missing
// folder, so they need no special case.
class NoShell final : public ShellService {
 public:
  std::int32_t Execute(std::u16string_view, std::u16string_view) override { return 0; }
  std::u16string SpecialFolder(std::int32_t) override { return {}; }
};

// Accepts "C:\a.txt" and "\\server\a.txt", but not "a.txt" or "C:a.txt", which depend on the
// current folder. The size tests come first because they guard the indexing.
bool IsFullPath(std::u16string_view path) {
  const bool drive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\' && AsciiLower(path[0]) >= u'a' &&
                     AsciiLower(path[0]) <= u'z';
  const bool unc = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\';
  const bool host_absolute = !path.empty() && path[0] == u'/';  // native hosts
  return drive || unc || host_absolute;
}

// File types that the shell would run rather than show.
bool IsProgramType(std::u16string_view path) {
  // Keep the array size equal to the number of entries: a larger one would leave empty suffixes,
  // and any text ends with an empty suffix.
  static constexpr std::array<std::u16string_view, 24> kProgramTypes = {
      u".exe", u".com", u".bat", u".cmd", u".scr", u".pif", u".lnk", u".url", u".vbs", u".vbe", u".js",  u".jse",
      u".wsf", u".wsh", u".msi", u".msp", u".ps1", u".hta", u".cpl", u".jar", u".reg", u".inf", u".scf", u".dll"};
  for (std::u16string_view type : kProgramTypes) {
    if (EndsWithIgnoringAsciiCase(path, type)) return true;
  }
  return false;
}

// Existence is tested last, so the file system is asked only about paths that passed the text
// checks.
bool IsDocumentFile(std::u16string_view path) {
  return IsFullPath(path) && !IsProgramType(path) && path.find_first_of(u"\"*?<>|") == std::u16string_view::npos &&
         Files().Exists(path);
}

std::int32_t Execute(std::u16string_view target, std::u16string_view verb, std::u16string_view tag) {
  try {
    return Service<ShellService>::Get().Execute(target, verb);
  } catch (...) {
    ShowErrorReport(tag, {5, u"Kovira++", u"The shell could not open " + std::u16string(target)});
    return 0;
  }
}

}  // namespace

ShellService& ServiceDefault<ShellService>::Get() {
  static NoShell none;
  return none;
}

bool IsWebAddress(std::u16string_view text) {
  for (std::u16string_view scheme : {std::u16string_view(u"https://"), std::u16string_view(u"http://")}) {
    if (StartsWithIgnoringAsciiCase(text, scheme)) return text.size() > scheme.size();
  }
  return false;
}

std::int32_t ShellOpen(std::u16string_view target) {
  if (!IsWebAddress(target) && !IsDocumentFile(target)) return 0;
  return Execute(target, u"Open", u"b-Hj");
}

std::int32_t ShellOpenAnsi(std::u16string_view path) {
  if (!IsDocumentFile(path)) return 0;
  return Execute(path, u"open", u"DD1");
}

// Unlike ShellOpen it has no file branch, so a link text that names a local document gives 0.
std::int32_t OpenWebAddress(std::u16string_view target) {
  if (!IsWebAddress(target)) return 0;
  return Execute(target, u"Open", u"b-Hj");
}

// An exception reads as "no such folder", which StartupLinkPath passes on as an empty path.
std::u16string GetSpecialFolder(std::int32_t csidl) {
  try {
    return Service<ShellService>::Get().SpecialFolder(csidl);
  } catch (...) {
    return {};
  }
}

}  // namespace kovira
