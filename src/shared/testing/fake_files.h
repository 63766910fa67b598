/*
 * Keeps files in maps keyed by path, and offers a second file system that stands in front of
 * another one and returns failures on demand. In the first, Put, Create, Replace and Remove update
 * the contents and the write times together, so the two maps stay in step. Create hands out
 * writers that work on state owned by their file system, a map entry in one case and the failure
 * settings in the other. A file system must therefore outlive its writers.
 */
#pragma once
// Test file systems: an in-memory one for tests that should not touch the
// disk, and a wrapper that injects failures into another file system.
//
//   MemoryFileSystem files;
//   files.Put(u"C:\\Kuvo\\Settings.txt", bytes);
//   ScopedService<FileSystem> use(files);
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/file_system.h"

namespace kovira::testing {

// Paths are compared exactly, so letter case matters here, and folders exist only as parts of file
// paths. A file put straight into the map, without Put, has no write time yet and is listed with
// 0.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::u16string, std::vector<std::uint8_t>> files;
  std::set<std::u16string> unreadable;  // reads of these fail (a locked file)
  // Each file's last write time: a count of the writes, moved on by every write.
  std::map<std::u16string, std::uint64_t> writeTimes;

  void Put(const std::u16string& path, std::vector<std::uint8_t> bytes) {
    files[path] = std::move(bytes);
    Written(path);
  }
  std::optional<std::vector<std::uint8_t>> Get(const std::u16string& path) const {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }

  IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    const std::u16string key(path);
    // Comes before the lookup, so a path in this set fails even when no such file is stored. On
    // Windows 32 is a sharing violation and 2 is file not found. Either way bytes is left as it
    // was.
    if (unreadable.count(key)) return IoResult::Failed(32);
    const auto it = files.find(key);
    if (it == files.end()) return IoResult::Missing(2);
    bytes = it->second;
    return IoResult::Ok();
  }

  IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) override {
    // Makes a new entry or finds the old one, which is then emptied. The writer keeps a reference
    // to this entry. Map entries do not move when others are added or erased, but this file must
    // not be removed or renamed while its writer is in use.
    auto& content = files[std::u16string(path)];
    content.clear();
    Written(std::u16string(path));
    writer = std::make_unique<Writer>(content);
    return IoResult::Ok();
  }

  IoResult Replace(std::u16string_view from, std::u16string_view to) override {
    const auto it = files.find(std::u16string(from));
    if (it == files.end()) return IoResult::Missing(2);
    auto bytes = std::move(it->second);
    files.erase(it);
    files[std::u16string(to)] = std::move(bytes);
    // The moved file keeps its write time, as with a rename, and the write count does not move on.
    writeTimes[std::u16string(to)] = writeTimes[std::u16string(from)];
    writeTimes.erase(std::u16string(from));
    return IoResult::Ok();
  }

  IoResult Remove(std::u16string_view path) override {
    // Erasing an absent key does nothing, so a missing file needs no check of its own.
    writeTimes.erase(std::u16string(path));
    return files.erase(std::u16string(path)) ? IoResult::Ok() : IoResult::Missing(2);
  }

  bool Exists(std::u16string_view path) override { return files.count(std::u16string(path)) > 0; }

  // Because keys match exactly, the last component as asked for is also the stored spelling. A
  // folder's path gives nothing, since only files are stored.
  std::optional<std::u16string> StoredName(std::u16string_view path) override {
    if (!Exists(path)) return std::nullopt;
    const auto slash = path.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  }

  std::u16string ShortPath(std::u16string_view path) override {
    return Exists(path) ? std::u16string(path) : std::u16string();
  }

  // The files directly in folder, in the order of their paths.
  std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) override {
    std::u16string prefix(folder);
    if (prefix.empty() || prefix.back() != u'\\') prefix += u'\\';
    std::vector<ListedFile> listed;
    for (const auto& [path, bytes] : files) {
      if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
      const std::u16string rest = path.substr(prefix.size());
      if (rest.find(u'\\') == std::u16string::npos) listed.push_back({rest, bytes.size(), writeTimes[path]});
    }
    return listed;
  }

 private:
  // One count serves all files, so a larger time means a later write, whichever file it was.
  void Written(const std::u16string& path) { writeTimes[path] = ++writes_; }
  std::uint64_t writes_ = 0;

  class Writer final : public FileWriter {
   public:
    explicit Writer(std::vector<std::uint8_t>& content) : content_(content) {}
    IoResult Write(const std::uint8_t* bytes, std::size_t count) override {
      // Goes straight into the stored file, so a partly written file can be read before Finish.
      content_.insert(content_.end(), bytes, bytes + count);
      return IoResult::Ok();
    }
    IoResult Finish() override { return IoResult::Ok(); }

   private:
    std::vector<std::uint8_t>& content_;
  };
};

// Passes everything to inner, except the failures it is told to inject.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // A writer stops with a failure (a full disk) once it has written this many bytes.
  std::optional<std::size_t> fail_writes_after;
  // The settings are read at the moment of each call, so a change also affects writers that are
  // already open.
  bool fail_finish = false;
  bool fail_replace = false;
  bool fail_reads = false;

  IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    if (fail_reads) return IoResult::Failed(5);
    return inner_.ReadAll(path, bytes);
  }

  IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) override {
    std::unique_ptr<FileWriter> real;
    const IoResult result = inner_.Create(path, real);
    // Only a successful Create is wrapped; otherwise writer stays untouched and the inner result
    // is passed on.
    if (result.ok()) writer = std::make_unique<Writer>(std::move(real), *this);
    return result;
  }

  IoResult Replace(std::u16string_view from, std::u16string_view to) override {
    if (fail_replace) return IoResult::Failed(5);
    return inner_.Replace(from, to);
  }

  IoResult Remove(std::u16string_view path) override { return inner_.Remove(path); }
  bool Exists(std::u16string_view path) override { return inner_.Exists(path); }
  std::optional<std::u16string> StoredName(std::u16string_view path) override { return inner_.StoredName(path); }
  std::u16string ShortPath(std::u16string_view path) override { return inner_.ShortPath(path); }
  std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) override {
    return inner_.ListFilesWithTimes(folder);
  }

 private:
  class Writer final : public FileWriter {
   public:
    Writer(std::unique_ptr<FileWriter> inner, FaultyFileSystem& owner) : inner_(std::move(inner)), owner_(owner) {}

    IoResult Write(const std::uint8_t* bytes, std::size_t count) override {
      if (owner_.fail_writes_after) {
        // With a limit of 10 and 8 bytes written, room is 2: a write of 5 passes on 2 bytes and
        // fails. The comparison keeps the unsigned subtraction from wrapping when the limit is set
        // below what is already written.
        const std::size_t room = *owner_.fail_writes_after > written_ ? *owner_.fail_writes_after - written_ : 0;
        if (count > room) {
          inner_->Write(bytes, room);  // the part that fitted reaches the disk
          written_ += room;
          return IoResult::Failed(112);  // ERROR_DISK_FULL
        }
      }
      written_ += count;
      return inner_->Write(bytes, count);
    }

    IoResult Finish() override {
      // The inner writer's Finish is not called in this case.
      if (owner_.fail_finish) return IoResult::Failed(112);
      return inner_->Finish();
    }

   private:
    std::unique_ptr<FileWriter> inner_;
    FaultyFileSystem& owner_;
    // Counted for each writer, so every file created gets the full limit.
    std::size_t written_ = 0;
  };

  FileSystem& inner_;
};

}  // namespace kovira::testing
