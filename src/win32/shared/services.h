#pragma once
// The Win32 implementations of the shared services, and their installation.
//
// Kovira++.exe calls InstallSharedServices() first thing in wWinMain: it sets the
// program folder from the executable's path and installs the file system,
// message box, shell, resource and font services below.
#include <windows.h>

#include <string>

#include "shared/clipboard.h"
#include "shared/file_system.h"
#include "shared/fonts.h"
#include "shared/msgbox.h"
#include "shared/resource_text.h"
#include "shared/shell.h"

namespace kovira::win32 {

// The device context of a window (of the screen without one), released when it
// goes out of scope.
class ScreenDc {
 public:
  explicit ScreenDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~ScreenDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A GDI font deleted when it goes out of scope.
class FontHandle {
 public:
  explicit FontHandle(HFONT font) : font_(font) {}
  ~FontHandle() {
    if (font_) DeleteObject(font_);
  }
  FontHandle(const FontHandle&) = delete;
  FontHandle& operator=(const FontHandle&) = delete;
  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// Wide-character files: CreateFileW, FlushFileBuffers and MoveFileExW
// (replace, write through), so Tamil file and folder names work.
class Win32FileSystem final : public FileSystem {
 public:
  IoResult ReadAll(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
  IoResult Create(std::u16string_view path, std::unique_ptr<FileWriter>& writer) override;
  IoResult Replace(std::u16string_view from, std::u16string_view to) override;
  IoResult Remove(std::u16string_view path) override;
  bool Exists(std::u16string_view path) override;
  std::optional<std::u16string> StoredName(std::u16string_view path) override;
  std::u16string ShortPath(std::u16string_view path) override;
  // FindFirstFileW over folder\*: files only, in the order Windows gives them,
  // each with its size and last write time (FILETIME units).
  std::vector<ListedFile> ListFilesWithTimes(std::u16string_view folder) override;
  IoResult ReadPart(std::u16string_view path, std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& bytes,
                    std::uint64_t& fileSize) override;
};

// MessageBoxW owned by the active window of the thread, above the program's
// always-on-top windows when it shows any.
class Win32MessageBox final : public MessageBoxService {
 public:
  int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) override;
};

// ShellExecuteW and SHGetFolderPathW.
class Win32Shell final : public ShellService {
 public:
  std::int32_t Execute(std::u16string_view target, std::u16string_view verb) override;
  std::u16string SpecialFolder(std::int32_t csidl) override;
};

// Custom resources of a module (FindResourceW, LoadResource).
class Win32Resources final : public ResourceSource {
 public:
  explicit Win32Resources(HMODULE module) : module_(module) {}
  std::optional<std::vector<std::uint8_t>> Load(std::int32_t id, std::u16string_view type) override;

 private:
  HMODULE module_;
};

// CF_UNICODETEXT through OpenClipboard/SetClipboardData.
class Win32Clipboard final : public ClipboardService {
 public:
  bool SetText(std::u16string_view text) override;
};

// The face a font created with a name ends up with (GetTextFaceW).
class Win32Fonts final : public FontService {
 public:
  std::u16string ResolvedFaceName(std::u16string_view requested) override;
};

// The folder of the running executable, without a trailing backslash.
std::u16string ExecutableFolder();

// Sets the program folder and installs the services above for the whole run.
void InstallSharedServices(HMODULE resource_module = nullptr);

// UTF-16 text as the NUL-terminated wide string that Win32 calls take.
inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace kovira::win32
