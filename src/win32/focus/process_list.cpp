/*
 * Walks a system snapshot of the processes and collects the ids whose executable name matches.
 */
#include "win32/focus/process_list.h"

#include <windows.h>
#include <tlhelp32.h>

#include <memory>
#include <string>
#include <type_traits>

#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

struct HandleCloser {
  void operator()(HANDLE h) const {
    // A failed snapshot is INVALID_HANDLE_VALUE, not null, so unique_ptr still calls this, and the
    // value must be kept from CloseHandle.
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

bool SameNameIgnoringCase(const wchar_t* a, const std::wstring& b) {
  // -1 lets the call find the terminator of a itself; the ordinal compare ignores case without
  // regard to the user's locale.
  return CompareStringOrdinal(a, -1, b.c_str(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::vector<std::int32_t> FindProcessIds(std::u16string_view exe_name) {
  std::vector<std::int32_t> ids;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return ids;
  const std::wstring wanted = Wide(exe_name);
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set first.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (SameNameIgnoringCase(entry.szExeFile, wanted)) ids.push_back(static_cast<std::int32_t>(entry.th32ProcessID));
  }
  return ids;
}

std::vector<std::int32_t> WordProcessIds() {
  auto ids = FindProcessIds(kWordProcessName);
  if (ids.empty()) ids.push_back(-1);
  return ids;
}

}  // namespace kovira::win32
