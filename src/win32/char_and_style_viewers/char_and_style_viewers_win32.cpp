#include "win32/char_and_style_viewers/char_and_style_viewers_win32.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fonttools/char_view_services.h"
#include "fonttools/font_character_viewer.h"
#include "fonttools/font_inventory.h"
#include "fonttools/fonts_and_styles_window.h"
#include "shared/file_system.h"
#include "shared/shell.h"
#include "win32/char_and_style_viewers/shell_font_folder.h"
#include "win32/shared/services.h"

namespace kovira::win32 {
namespace {

// A started program's process, its handles closed when it is dropped.
class Win32RunningProgram final : public fonttools::RunningProgram {
 public:
  explicit Win32RunningProgram(const PROCESS_INFORMATION& info) : info_(info) {}
  ~Win32RunningProgram() override {
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
  }
  Win32RunningProgram(const Win32RunningProgram&) = delete;
  Win32RunningProgram& operator=(const Win32RunningProgram&) = delete;

  bool Ended() override { return WaitForSingleObject(info_.hProcess, 0) != WAIT_TIMEOUT; }
  void End() override {
    if (Ended()) return;
    TerminateProcess(info_.hProcess, 1);
    // Ending is asynchronous; a short wait lets the program's files be closed
    // before its answer is read, and never holds the window up for long.
    constexpr DWORD kEndingMs = 40;
    WaitForSingleObject(info_.hProcess, kEndingMs);
  }

 private:
  PROCESS_INFORMATION info_;
};

// CreateProcessW with the program's own path in quotes (never searched for) and the
// parameters as given; the window hidden.
class Win32HiddenRunner final : public fonttools::HiddenProgramRunner {
 public:
  std::unique_ptr<fonttools::RunningProgram> Start(std::u16string_view exePath, std::u16string_view parameters,
                                                   std::u16string_view workingFolder) override {
    const std::wstring exe = Wide(exePath);
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    std::wstring commandLine = L"\"" + exe + L"\" " + Wide(parameters);
    const std::wstring folder = Wide(workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
      return nullptr;
    }
    return std::make_unique<Win32RunningProgram>(info);
  }
};

// The fonts installed for the current user alone.
std::u16string UserFontsFolder() {
  constexpr std::int32_t kCsidlLocalAppData = 0x1C;
  const std::u16string local = GetSpecialFolder(kCsidlLocalAppData);
  return local.empty() ? std::u16string{} : local + u"Microsoft\\Windows\\Fonts\\";
}

std::u16string SystemFontsFolder() {
  constexpr std::int32_t kCsidlFonts = 0x14;
  const std::u16string folder = GetSpecialFolder(kCsidlFonts);
  if (folder.empty()) throw std::runtime_error("The Fonts folder is not known to the system");
  return folder;
}

// The Fonts folder with the shell's display texts; where the property system is
// absent (as under Wine), the font files of the Fonts folder, only their names
// read, the files of one family making a family folder. Either way the user's own
// fonts are added when the folder does not show them. A step reads a few files or
// shell items; a font file unchanged since the last listing is not read again.
struct FontFolderCaches {
  fonttools::FontFactsCache user;
  fonttools::FontFactsCache system;
};

class FontsFolderListing final : public fonttools::FontFolderListing {
 public:
  explicit FontsFolderListing(FontFolderCaches& caches)
      : userFonts_(UserFontsFolder(), &caches.user), shell_(OpenShellFontFolder()) {
    if (!shell_) systemFonts_.emplace(SystemFontsFolder(), &caches.system);
  }

  bool Step() override {
    constexpr std::size_t kFilesPerStep = 2;
    if (!userFonts_.Done()) {
      userFonts_.Step(kFilesPerStep);
      return false;
    }
    if (!(shell_ ? shell_->Step(kFilesPerStep, shown_) : systemFonts_->Step(kFilesPerStep))) return false;
    std::vector<fonttools::FontFolderItem> listed =
        shell_ ? std::move(shown_) : fonttools::GroupFontFiles(systemFonts_->Facts());
    items_ = fonttools::WithUnlistedFontFiles(std::move(listed), userFonts_.Facts());
    return true;
  }

  std::vector<fonttools::FontFolderItem> TakeItems() override { return std::move(items_); }

 private:
  fonttools::FontFileWalk userFonts_;
  std::unique_ptr<ShellFontFolderWalk> shell_;
  std::vector<fonttools::FontFolderItem> shown_;
  std::optional<fonttools::FontFileWalk> systemFonts_;
  std::vector<fonttools::FontFolderItem> items_;
};

class FontsFolder final : public fonttools::FontFolderSource {
 public:
  std::unique_ptr<fonttools::FontFolderListing> StartListing() override {
    return std::make_unique<FontsFolderListing>(caches_);
  }
  std::vector<fonttools::FontFolderItem> Items() override {
    FontsFolderListing listing(caches_);
    while (!listing.Step()) {
    }
    return listing.TakeItems();
  }

 private:
  FontFolderCaches caches_;
};

}  // namespace

void InstallCharAndStyleViewers() {
  static Win32HiddenRunner runner;
  static FontsFolder fontsFolder;
  Service<fonttools::FontFolderSource>::Install(&fontsFolder);
  Service<fonttools::HiddenProgramRunner>::Install(&runner);
}

}  // namespace kovira::win32
