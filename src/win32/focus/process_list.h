#pragma once
// The running processes by executable name.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kovira::win32 {

inline constexpr std::u16string_view kWordProcessName = u"winword.exe";

// The ids of the running processes whose executable name equals exe_name
// (without regard to case), in the order of the system's process list.
// Nothing when none runs or the list cannot be read.
std::vector<std::int32_t> FindProcessIds(std::u16string_view exe_name);

// The ids of the running word processors as the detection reads them: a single
// -1 when none runs.
std::vector<std::int32_t> WordProcessIds();

}  // namespace kovira::win32
