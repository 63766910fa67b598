/*
 * Wraps Win32 file calls as the program's file service, turning failures to read, write, replace
 * or delete into an IoResult that keeps the system's error code. Both reads open the file through
 * one helper, size the buffer from the length it reports and fill it in a loop, so the buffer ends
 * up holding just the bytes that arrived. Writing goes through an object that owns its handle:
 * create it, write as often as needed, then call Finish, the step that flushes and reports a
 * failed close.
 */
#include <windows.h>

#include <algorithm>

#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

// A handle closed when it goes out of scope.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  // The handle is forgotten even when CloseHandle fails, so it is never closed twice; with nothing
  // open this counts as success.
  bool Close() {
    if (!valid()) return true;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Call it straight after the failing call, before another API call can overwrite the thread's
// error code. A missing file or folder is told apart from other failures.
IoResult LastFailure() {
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return IoResult::Missing(static_cast<std::int32_t>(error));
  }
  return IoResult::Failed(static_cast<std::int32_t>(error));
}

// Opens a file to read (others may read and write it meanwhile) and gives its size.
IoResult OpenToRead(std::u16string_view path, FileHandle& file, std::uint64_t& size) {
  file.Reset(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastFailure();
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file.get(), &length)) return LastFailure();
  size = static_cast<std::uint64_t>(length.QuadPart);
  return IoResult::Ok();
}

// Fills `bytes` from where the file stands; fewer bytes where the file shrank meanwhile.
IoResult ReadInto(const FileHandle& file, std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return LastFailure();
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return IoResult::Ok();
}

class Win32FileWriter final : public FileWriter {
 public:
  explicit Win32FileWriter(HANDLE handle) : file_(handle) {}

  IoResult Write(const std::uint8_t* bytes, std::size_t count) override {
    while (count > 0) {
      // A chunk is at most 1,048,576 bytes, which fits the DWORD count: 2,500,000 bytes go out as
      // two full chunks and one of 402,848.
      const DWORD chunk = static_cast<DWORD>(count > 0x100000 ? 0x100000 : count);
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes, chunk, &written, nullptr)) return LastFailure();
      // Success with nothing written would otherwise repeat this loop forever.
      if (written == 0) return IoResult::Failed(ERROR_DISK_FULL);
      bytes += written;
      count -= written;
    }
    return IoResult::Ok();
  }

  IoResult Finish() override {
    if (!FlushFileBuffers(file_.get())) return LastFailure();
    if (!file_.Close()) return LastFailure();
    return IoResult::Ok();
  }

 private:
  FileHandle file_;
};

}  // namespace

IoResult Win32FileSystem::ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  FileHandle file;
  std::uint64_t size = 0;
  if (const IoResult opened = OpenToRead(path, file, size); !opened.ok()) return opened;
  // The limit keeps the byte count within the DWORD that ReadInto passes to ReadFile.
  if (size > 0x7FFFFFFF) return IoResult::Failed(ERROR_FILE_TOO_LARGE);
  bytes.resize(static_cast<std::size_t>(size));
  return ReadInto(file, bytes);
}

IoResult Win32FileSystem::ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count,
                                   std::vector<std::uint8_t>& bytes, std::uint64_t& fileSize) {
  FileHandle file;
  if (const IoResult opened = OpenToRead(path, file, fileSize); !opened.ok()) return opened;
  bytes.clear();
  // Starting at or past the end is no error: the caller gets no bytes but still learns the file's
  // size. The check also keeps the subtraction below from wrapping.
  if (offset >= fileSize) return IoResult::Ok();
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return LastFailure();
  // With 100 bytes in the file, offset 90 and count 50, this asks for 10.
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>({count, fileSize - offset, 0x7FFFFFFF})));
  return ReadInto(file, bytes);
}

IoResult Win32FileSystem::Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) {
  // An existing file is emptied at once, and share mode 0 keeps others from opening it until the
  // writer closes its handle.
  HANDLE handle =
      CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastFailure();
  writer = std::make_unique<Win32FileWriter>(handle);
  return IoResult::Ok();
}

IoResult Win32FileSystem::Replace(std::u16string_view from, std::u16string_view to) {
  const std::wstring target = Wide(to);
  // A read-only file stays as it is, as Windows itself refuses to replace it.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return IoResult::Failed(ERROR_ACCESS_DENIED);
  }
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails; write-through makes the call
  // wait until the move is on disk.
  if (!MoveFileExW(Wide(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastFailure();
  }
  return IoResult::Ok();
}

IoResult Win32FileSystem::Remove(std::u16string_view path) {
  if (!DeleteFileW(Wide(path).c_str())) return LastFailure();
  return IoResult::Ok();
}

bool Win32FileSystem::Exists(std::u16string_view path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Searching for the path itself yields its last part in the spelling the directory holds, whatever
// case the caller used.
std::optional<std::u16string> Win32FileSystem::StoredName(std::u16string_view path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return FromWide(found.cFileName);
}

std::u16string Win32FileSystem::ShortPath(std::u16string_view path) {
  const std::wstring wide = Wide(path);
  const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), needed);
  // The first call's size includes the terminating null and the second's length does not, so a
  // length that is not smaller means the path grew between the calls.
  if (length == 0 || length >= needed) return {};
  buffer.resize(length);
  return FromWide(buffer);
}

std::vector<ListedFile> Win32FileSystem::ListFilesWithTimes(std::u16string_view folder) {
  std::u16string pattern(folder);
  if (pattern.empty() || pattern.back() != u'\\') pattern += u'\\';
  pattern += u'*';
  std::vector<ListedFile> files;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  do {
    // In a do-while, continue still runs the condition, so the search moves on to the next entry.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;  // ".", ".." and subfolders
    files.push_back({FromWide(found.cFileName), join(found.nFileSizeHigh, found.nFileSizeLow),
                     join(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime)});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

}  // namespace kovira::win32
