/*
 * Gives a test its own folder in the host's temporary directory and removes it with everything
 * inside when the object goes. Paths come in two forms: File for the program's own functions, and
 * HostFile for direct access by the standard library. The byte helpers go round the program's file
 * code, so a test can check that code against what is really on the disk.
 */
#pragma once
// A fresh folder on the host for one test, removed afterwards.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shared/utf.h"

namespace kovira::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kovira-shared-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code the removal reports failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path inside the folder as the program writes it (UTF-16, backslash inside).
  std::u16string File(const std::string& name) const { return Utf8ToUtf16(path_.string()) + u"\\" + Utf8ToUtf16(name); }
  std::filesystem::path HostFile(const std::string& name) const { return path_ / name; }

  void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(HostFile(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file reads as empty, so a test that needs the file to exist must check that
  // separately.
  std::vector<unsigned char> ReadBytes(const std::string& name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The order is whatever the directory gives; sort the names before comparing more than one.
  // Folders inside are named but not entered.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kovira::testing
