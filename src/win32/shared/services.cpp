/*
 * Implements the program's shared desktop services on Win32 calls: message boxes, shell launches
 * and folders, embedded resources, font matching and clipboard text. InstallSharedServices builds
 * them once, as objects that live until the program ends, and registers them together with the
 * file system, so it has to run before code that relies on them. Text is converted to wide strings
 * at each system call, and a failed call shows in the return value, as an empty result, false or a
 * number.
 */
#include <windows.h>

#include <algorithm>
#include <shellapi.h>
#include <shlobj.h>

#include "shared/data_folders.h"
#include "ui/desktop.h"
#include "win32/shared/always_on_top.h"
#include "win32/shared/services.h"

namespace kovira::win32 {

int Win32MessageBox::Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) {
  // The box is centred on the screen: above the program's always-on-top windows, or
  // the user might never see it.
  if (ShowsAlwaysOnTopWindow(nullptr, nullptr)) style |= MB_TOPMOST;
  return MessageBoxW(GetActiveWindow(), Wide(prompt).c_str(), Wide(title).c_str(), style);
}

std::int32_t Win32Shell::Execute(std::u16string_view target, std::u16string_view verb) {
  const HINSTANCE result =
      ShellExecuteW(nullptr, Wide(verb).c_str(), Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW packs a number into the handle: above 32 the launch went through, 32 or less is
  // an error code.
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

std::u16string Win32Shell::SpecialFolder(std::int32_t csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == L'\0') return {};
  std::u16string folder = FromWide(path);
  if (folder.back() != u'\\') folder += u'\\';
  return folder;
}

std::optional<std::vector<std::uint8_t>> Win32Resources::Load(std::int32_t id, std::u16string_view type) {
  const std::wstring type_name = Wide(type);
  HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type_name.c_str());
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(module_, found);
  const DWORD size = SizeofResource(module_, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The resource stays in the module's memory, so the caller gets a copy of its own.
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

std::u16string Win32Fonts::ResolvedFaceName(std::u16string_view requested) {
  LOGFONTW wanted{};
  if (requested.size() >= LF_FACESIZE) return {};  // no face has a longer name
  requested.copy(reinterpret_cast<char16_t*>(wanted.lfFaceName), requested.size());
  wanted.lfCharSet = DEFAULT_CHARSET;
  FontHandle font(CreateFontIndirectW(&wanted));
  ScreenDc dc;
  if (!font.get() || !dc.get()) return {};
  HGDIOBJ previous = SelectObject(dc.get(), font.get());
  wchar_t face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc.get(), LF_FACESIZE, face);
  // A font must not be deleted while a device context holds it, so the old one goes back before
  // the new font goes out of scope.
  SelectObject(dc.get(), previous);
  return length > 0 ? FromWide(face) : std::u16string();
}

std::u16string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result as long as the buffer means the path was cut off, so the buffer doubles, 260 to 520
    // and so on, until the path fits.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind(L'\\');
  // The folder comes back without a closing backslash: C:\App\a.exe gives C:\App.
  return FromWide(slash == std::wstring::npos ? std::wstring_view() : std::wstring_view(path).substr(0, slash));
}

namespace {

// Owns the open clipboard for one write.
class OpenedClipboard {
 public:
  OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// A movable global memory block, freed unless handed to the clipboard.
class GlobalBlock {
 public:
  explicit GlobalBlock(SIZE_T bytes) : handle_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~GlobalBlock() {
    if (handle_) GlobalFree(handle_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  HGLOBAL Get() const { return handle_; }
  HGLOBAL Release() {
    HGLOBAL h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  HGLOBAL handle_;
};

}  // namespace

bool Win32Clipboard::SetText(std::u16string_view text) {
  // One more unit for the null: "abc" takes 8 bytes, an empty text 2.
  GlobalBlock block((text.size() + 1) * sizeof(wchar_t));
  if (!block.Get()) return false;
  auto* target = static_cast<wchar_t*>(GlobalLock(block.Get()));
  if (!target) return false;
  std::copy(text.begin(), text.end(), target);
  target[text.size()] = L'\0';
  GlobalUnlock(block.Get());
  // The text is ready before the clipboard is opened, so other programs are shut out only briefly.
  // Declared after the block, the clipboard closes first, and on failure the block is then freed
  // by its own destructor.
  OpenedClipboard clipboard;
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.Get())) return false;
  block.Release();  // the clipboard owns it now
  return true;
}

void InstallSharedServices(HMODULE resource_module) {
  static Win32Clipboard clipboard;
  static Win32FileSystem files;
  static Win32MessageBox boxes;
  static Win32Shell shell;
  // The statics are built on the first call alone, so a module passed to a later call has no
  // effect.
  static Win32Resources resources(resource_module ? resource_module : GetModuleHandleW(nullptr));
  static Win32Fonts fonts;
  SetProgramFolder(ExecutableFolder());
  Service<FileSystem>::Install(&files);
  // A box waiting for its answer shows the normal pointer, whatever the program waits on.
  static ui::MessageBoxWithNormalPointer shownBoxes(boxes);
  Service<MessageBoxService>::Install(&shownBoxes);
  Service<ShellService>::Install(&shell);
  Service<ResourceSource>::Install(&resources);
  Service<FontService>::Install(&fonts);
  Service<ClipboardService>::Install(&clipboard);
}

}  // namespace kovira::win32
