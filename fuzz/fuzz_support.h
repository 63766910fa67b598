#pragma once
// Shared helpers of the fuzz targets: a check that stops the run with a
// message, an input that holds several files, and the bytes of an input as a
// file in an in-memory file system.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shared/service.h"
#include "shared/testing/fake_files.h"

// A property of the code under test; a failure is a finding like a crash.
#define KV_FUZZ_CHECK(condition)                                                         \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      __builtin_trap();                                                                  \
    }                                                                                    \
  } while (false)

namespace kovira::fuzz {

// The files of an input that holds several, separated by the bytes 00 FF 00:
// at most `most` of them, the last one taking the rest of the input.
inline std::vector<std::vector<std::uint8_t>> SplitFiles(const std::uint8_t* data, std::size_t size, std::size_t most) {
  static constexpr std::array<std::uint8_t, 3> kSeparator = {0x00, 0xFF, 0x00};
  std::vector<std::vector<std::uint8_t>> files;
  const std::uint8_t* begin = data;
  const std::uint8_t* end = data + size;
  while (files.size() + 1 < most) {
    const std::uint8_t* at = std::search(begin, end, kSeparator.begin(), kSeparator.end());
    if (at == end) break;
    files.emplace_back(begin, at);
    begin = at + kSeparator.size();
  }
  files.emplace_back(begin, end);
  return files;
}

// A memory file system holding one file, installed for the scope.
class OneFile {
 public:
  OneFile(std::u16string path, const std::uint8_t* data, std::size_t size) : path_(std::move(path)), use_(files_) {
    files_.Put(path_, std::vector<std::uint8_t>(data, data + size));
  }
  const std::u16string& path() const { return path_; }
  testing::MemoryFileSystem& files() { return files_; }

 private:
  std::u16string path_;
  testing::MemoryFileSystem files_;
  ScopedService<FileSystem> use_;
};

}  // namespace kovira::fuzz
