#pragma once
// The file system as the program uses it: whole-file reads, new files written
// in one go and moved over the old one. Paths are Windows paths in UTF-16
// (backslashes); the portable default maps them onto the host's paths, the
// Win32 implementation (src/win32/shared) uses the wide-character API.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/service.h"

namespace kovira {

enum class IoOutcome { kOk, kMissing, kFailed };

struct IoResult {
  IoOutcome outcome = IoOutcome::kOk;
  std::int32_t system_error = 0;  // the operating system's error code, when known

  static IoResult Ok() { return {}; }
  static IoResult Missing(std::int32_t code = 0) { return {IoOutcome::kMissing, code}; }
  static IoResult Failed(std::int32_t code = 0) { return {IoOutcome::kFailed, code}; }
  bool ok() const { return outcome == IoOutcome::kOk; }
};

// A file being written. Destroying it without Finish closes it as it is.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual IoResult Write(const std::uint8_t* bytes, std::size_t count) = 0;
  // Flushes everything to the disk and closes the file.
  virtual IoResult Finish() = 0;
};

// A file of a folder listing, with the size and last write time the listing gives.
struct ListedFile {
  std::u16string name;
  std::uint64_t bytes = 0;
  std::uint64_t lastWrite = 0;  // in the file system's own units; 0 when not known
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file; kMissing when neither it nor its folder exists.
  virtual IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) = 0;
  // Creates the file, or empties an existing one, for writing.
  virtual IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) = 0;
  // Moves from over to (replacing it) in one step, durably.
  virtual IoResult Replace(std::u16string_view from, std::u16string_view to) = 0;
  virtual IoResult Remove(std::u16string_view path) = 0;
  virtual bool Exists(std::u16string_view path) = 0;
  // The last component's name as stored on disk (its long name and stored
  // letter case); nothing when the path does not exist.
  virtual std::optional<std::u16string> StoredName(std::u16string_view path) = 0;
  // The short (8.3) form of an existing path; empty when it does not exist.
  virtual std::u16string ShortPath(std::u16string_view path) = 0;
  // The files (not the folders) in folder, in the order the file system gives
  // them, with their sizes and last write times where the listing gives them
  // (0 otherwise); empty when the folder is missing or cannot be read. folder
  // may end with a backslash. A file system that cannot list folders lists nothing.
  virtual std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) { return {}; }
  // The names of those files.
  std::vector<std::u16string> ListFiles(std::u16string_view folder);
  // Up to count bytes from offset (fewer at the end of the file, none past it) and
  // the file's whole size, for a reader that needs only a part of a big file. The
  // default reads the whole file.
  virtual IoResult ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count,
                            std::vector<std::uint8_t>& bytes, std::uint64_t& fileSize);
};

// The default: the C++ library's files. On a non-Windows host backslashes in
// paths are taken as folder separators, so the program's paths work in tests.
template <>
struct ServiceDefault<FileSystem> {
  static FileSystem& Get();
};

inline FileSystem& Files() { return Service<FileSystem>::Get(); }

// The Unicode folder listing: the file names in folder (see ListFiles).
inline std::vector<std::u16string> UniDir(std::u16string_view folder) { return Files().ListFiles(folder); }

// Writes bytes as the new content of path without ever leaving it half
// written: the bytes go to a temporary file beside it, which then replaces
// the original. On failure the original stays as it was and the temporary
// file is removed.
IoResult WriteFileReplacing(std::u16string_view path, const std::vector<std::uint8_t>& bytes);

// The temporary file that WriteFileReplacing writes beside path.
std::u16string TemporaryPathFor(std::u16string_view path);

}  // namespace kovira
