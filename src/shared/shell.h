#pragma once
// Opening web pages and files with the shell, and the shell's special folders.
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/service.h"

namespace kovira {

class ShellService {
 public:
  virtual ~ShellService() = default;
  // ShellExecuteW with the verb, no owner, parameters or working folder, shown
  // normally; returns the shell's result (above 32 on success).
  virtual std::int32_t Execute(std::u16string_view target, std::u16string_view verb) = 0;
  // The path of a shell special folder (CSIDL) with a trailing backslash, or
  // empty when the shell has none.
  virtual std::u16string SpecialFolder(std::int32_t csidl) = 0;
};

// Without an installed shell (native programs) nothing is opened (result 0).
template <>
struct ServiceDefault<ShellService> {
  static ShellService& Get();
};

inline constexpr std::int32_t kCsidlStartup = 7;

// True for an address that starts with "http://" or "https://" (any letter
// case) followed by at least one character.
bool IsWebAddress(std::u16string_view text);

// Opens a web page or a document file with the verb "Open". Only a web
// address or an existing file given by its full path is opened, and never a
// program or script; anything else is left alone and gives 0.
std::int32_t ShellOpen(std::u16string_view target);

// Opens an existing document file with the verb "open" (the licence text).
// The same checks as ShellOpen; the path keeps its Unicode characters.
std::int32_t ShellOpenAnsi(std::u16string_view path);

// Opens target only when it is a web address (a link taken from text); 0 otherwise.
std::int32_t OpenWebAddress(std::u16string_view target);

// The special folder's path with a trailing backslash, or empty.
std::u16string GetSpecialFolder(std::int32_t csidl);

}  // namespace kovira
