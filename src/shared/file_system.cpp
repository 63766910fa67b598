#include "shared/file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "shared/utf.h"

namespace kovira {
namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

std::filesystem::path HostPath(std::u16string_view path) {
#ifdef _WIN32
  return std::filesystem::path(std::u16string(path));
#else
  std::string utf8 = Utf16ToUtf8(path);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return std::filesystem::path(utf8);
#endif
}

class StdFileWriter final : public FileWriter {
 public:
  explicit StdFileWriter(std::ofstream stream) : stream_(std::move(stream)) {}

  IoResult Write(const std::uint8_t* bytes, std::size_t count) override {
    stream_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    return stream_ ? IoResult::Ok() : IoResult::Failed();
  }

  IoResult Finish() override {
    stream_.flush();
    const bool flushed = static_cast<bool>(stream_);
    stream_.close();
    return flushed && !stream_.fail() ? IoResult::Ok() : IoResult::Failed();
  }

 private:
  std::ofstream stream_;
};

class StdFileSystem final : public FileSystem {
 public:
  IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    const auto host = HostPath(path);
    std::error_code ec;
    if (!std::filesystem::exists(host, ec)) return IoResult::Missing();
    std::ifstream in(host, std::ios::binary);
    if (!in) return IoResult::Failed();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? IoResult::Failed() : IoResult::Ok();
  }

  IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) override {
    std::ofstream out(HostPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return IoResult::Failed();
    writer = std::make_unique<StdFileWriter>(std::move(out));
    return IoResult::Ok();
  }

  IoResult Replace(std::u16string_view from, std::u16string_view to) override {
    std::error_code ec;
    std::filesystem::rename(HostPath(from), HostPath(to), ec);
    return ec ? IoResult::Failed(ec.value()) : IoResult::Ok();
  }

  IoResult Remove(std::u16string_view path) override {
    std::error_code ec;
    return std::filesystem::remove(HostPath(path), ec) ? IoResult::Ok() : IoResult::Failed(ec.value());
  }

  bool Exists(std::u16string_view path) override {
    std::error_code ec;
    return std::filesystem::exists(HostPath(path), ec);
  }

  std::optional<std::u16string> StoredName(std::u16string_view path) override {
    const auto host = HostPath(path);
    if (!Exists(path)) return std::nullopt;
    return Utf8ToUtf16(host.filename().string());
  }

  std::u16string ShortPath(std::u16string_view path) override {
    return Exists(path) ? std::u16string(path) : std::u16string();
  }

  // The names alone: nothing reads this listing's sizes or times.
  std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) override {
    std::vector<ListedFile> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(HostPath(folder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      std::error_code type_ec;
      if (it->is_directory(type_ec)) continue;
#ifdef _WIN32
      files.push_back({it->path().filename().u16string(), 0, 0});
#else
      files.push_back({Utf8ToUtf16(it->path().filename().string()), 0, 0});
#endif
    }
    return files;
  }

  IoResult ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& bytes,
                    std::uint64_t& fileSize) override {
    const auto host = HostPath(path);
    std::error_code ec;
    if (!std::filesystem::exists(host, ec)) return IoResult::Missing();
    fileSize = std::filesystem::file_size(host, ec);
    if (ec) return IoResult::Failed(ec.value());
    bytes.clear();
    if (offset >= fileSize) return IoResult::Ok();
    std::ifstream in(host, std::ios::binary);
    if (!in) return IoResult::Failed();
    in.seekg(static_cast<std::streamoff>(offset));
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, fileSize - offset)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return in.bad() ? IoResult::Failed() : IoResult::Ok();
  }
};

}  // namespace

std::vector<std::u16string> FileSystem::ListFiles(std::u16string_view folder) {
  std::vector<std::u16string> names;
  for (ListedFile& file : ListFilesWithTimes(folder)) names.push_back(std::move(file.name));
  return names;
}

IoResult FileSystem::ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count,
                              std::vector<std::uint8_t>& bytes, std::uint64_t& fileSize) {
  std::vector<std::uint8_t> all;
  const IoResult read = ReadAll(path, all);
  if (!read.ok()) return read;
  fileSize = all.size();
  bytes.clear();
  if (offset < all.size()) {
    const std::size_t from = static_cast<std::size_t>(offset);
    const std::size_t n = std::min(count, all.size() - from);
    bytes.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(from + n));
  }
  return IoResult::Ok();
}

FileSystem& ServiceDefault<FileSystem>::Get() {
  static StdFileSystem files;
  return files;
}

std::u16string TemporaryPathFor(std::u16string_view path) { return std::u16string(path) + u".kvtmp"; }

IoResult WriteFileReplacing(std::u16string_view path, const std::vector<std::uint8_t>& bytes) {
  FileSystem& files = Files();
  const std::u16string temp = TemporaryPathFor(path);
  std::unique_ptr<FileWriter> writer;
  IoResult result = files.Create(temp, writer);
  if (!result.ok()) return result;
  for (std::size_t done = 0; done < bytes.size() && result.ok(); done += kWriteChunk) {
    result = writer->Write(bytes.data() + done, std::min(kWriteChunk, bytes.size() - done));
  }
  if (result.ok()) result = writer->Finish();
  writer.reset();
  if (result.ok()) result = files.Replace(temp, path);
  if (!result.ok()) files.Remove(temp);
  return result;
}

}  // namespace kovira
