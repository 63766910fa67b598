/*
 * Gives the font tools their system side: a font's character ranges, a hidden program run,
 * clipboard and pointer access, and a listing of the Fonts folder. InstallFontToolsB makes one
 * static object for each of these, installs it as a service and then registers two tools. Device
 * contexts, fonts, process handles and the open clipboard sit in scope classes, so early returns
 * release them too. Most failures come back as an empty result or false, but an unknown Fonts
 * folder throws.
 */
#include "win32/fonttools_b/fonttools_b_win32.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "fonttools/char_view_services.h"
#include "fonttools/font_file_names.h"
#include "fonttools/font_inventory.h"
#include "fonttools/kvstylish.h"
#include "fonttools/kvtv.h"
#include "shared/file_system.h"
#include "shared/shell.h"
#include "ui/text_compare.h"
#include "shell/tool_registry.h"
#include "win32/shared/services.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

// A screen device context for the scope.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// A GDI font selected into a device context for the scope.
class SelectedFont {
 public:
  SelectedFont(HDC dc, const LOGFONTW& request) : dc_(dc), font_(CreateFontIndirectW(&request)) {
    // When the font could not be made, old_ stays null and the destructor has nothing to undo.
    if (font_) old_ = SelectObject(dc_, font_);
  }
  ~SelectedFont() {
    // The old font goes back first, because GDI does not delete one that is still selected.
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  bool ok() const { return font_ && old_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_ = nullptr;
};

class Win32FontRanges final : public fonttools::FontRangeSource {
 public:
  std::optional<std::vector<fonttools::GlyphRange>> UnicodeRanges(std::u16string_view faceName) override {
    ScreenDc dc;
    if (!dc.get()) return std::nullopt;
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Wide(faceName.substr(0, LF_FACESIZE - 1));
    wcsncpy(request.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // Declared after dc and so destroyed before it: the font is out of the context by the time
    // ReleaseDC runs.
    SelectedFont font(dc.get(), request);
    if (!font.ok()) return std::nullopt;
    const DWORD size = GetFontUnicodeRanges(dc.get(), nullptr);
    // Zero is the call's failure value, and any other size this small could not hold a whole
    // record.
    if (size < sizeof(GLYPHSET)) return std::nullopt;
    std::vector<std::uint8_t> buffer(size);
    auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
    if (GetFontUnicodeRanges(dc.get(), set) == 0) return std::nullopt;
    // The loop stops at the smaller of the record's own count and what the buffer can hold. A size
    // of 24 leaves 8 bytes after the 16 before ranges, room for 2 entries of 4 bytes.
    const std::size_t fit = (size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE);
    std::vector<fonttools::GlyphRange> ranges;
    for (std::size_t i = 0; i < set->cRanges && i < fit; ++i) {
      ranges.push_back({static_cast<std::uint16_t>(set->ranges[i].wcLow), set->ranges[i].cGlyphs});
    }
    return ranges;
  }
};

// A process handle closed however the wait ends.
class ProcessHandles {
 public:
  // Takes over both handles, so it is built only after CreateProcessW has succeeded; the caller
  // must not close them as well.
  explicit ProcessHandles(const PROCESS_INFORMATION& info) : info_(info) {}
  ~ProcessHandles() {
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
  }
  ProcessHandles(const ProcessHandles&) = delete;
  ProcessHandles& operator=(const ProcessHandles&) = delete;
  HANDLE process() const { return info_.hProcess; }

 private:
  PROCESS_INFORMATION info_;
};

// CreateProcessW with the program's own path in quotes (never searched for) and the
// parameters as given; the window hidden.
class Win32HiddenRunner final : public fonttools::HiddenProgramRunner {
 public:
  bool RunAndWait(std::u16string_view exePath, std::u16string_view parameters, std::u16string_view workingFolder,
                  int timeoutMs) override {
    const std::wstring exe = Wide(exePath);
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // Kept in a string of its own because CreateProcessW may write into the command line. The
    // quotes keep a path with spaces together as the first argument.
    std::wstring commandLine = L"\"" + exe + L"\" " + Wide(parameters);
    const std::wstring folder = Wide(workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
      return false;
    }
    ProcessHandles handles(info);
    // The result is not looked at: true means the program was started, not that it ended in time
    // or succeeded. After a timeout it runs on, since closing its handles does not end it. A
    // timeout of -1 becomes INFINITE in the cast.
    WaitForSingleObject(handles.process(), static_cast<DWORD>(timeoutMs));
    return true;
  }
};

class ClipboardOpen {
 public:
  ClipboardOpen() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~ClipboardOpen() {
    // Closes only what this object opened; when OpenClipboard failed there is nothing to give
    // back.
    if (open_) CloseClipboard();
  }
  ClipboardOpen(const ClipboardOpen&) = delete;
  ClipboardOpen& operator=(const ClipboardOpen&) = delete;
  bool ok() const { return open_; }

 private:
  bool open_;
};

class Win32ToolDesk final : public fonttools::ToolDesk {
 public:
  // The win32:: is needed: the plain name would find this member first and call itself without
  // end.
  void PumpMessages() override { win32::PumpMessages(); }
  // These are shared system cursors, so nothing has to destroy them.
  void SetBusyPointer(bool busy) override { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }
  void SetClipboardText(std::u16string_view text) override {
    ClipboardOpen clipboard;
    if (!clipboard.ok()) return;
    EmptyClipboard();
    // Room for the text and its terminator: 2 characters need 3 units, which is 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return;
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    if (!target) {
      // The clipboard has not taken the block yet, so it is still ours to free.
      GlobalFree(memory);
      return;
    }
    std::copy(text.begin(), text.end(), target);
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    // The clipboard owns the memory once it takes it.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
};

// The Fonts folder read file by file: each font file names its own family and style
// (its "name" table), and the files of one family make a family folder. The shell's
// property store is not used: under Wine its calls are stubs and formatting a
// property value ends the process.
class FontFilesFolder final : public fonttools::FontFolderSource {
 public:
  std::vector<fonttools::FontFolderItem> Items() override {
    constexpr std::int32_t kCsidlFonts = 0x14;
    const std::u16string folder = GetSpecialFolder(kCsidlFonts);
    // Thrown so that a folder that cannot be found is not mistaken for one without fonts.
    if (folder.empty()) throw std::runtime_error("The Fonts folder is not known to the system");
    std::vector<fonttools::FontFileFacts> facts;
    for (const std::u16string& name : UniDir(folder)) {
      const std::size_t dot = name.rfind(u'.');
      // The dot stays in the extension, so "Arial.TTF" is compared as ".ttf". A name without a dot
      // gets an empty extension and is skipped below, which also means dot is a real position when
      // the name is cut there.
      const std::u16string extension = dot == std::u16string::npos ? u"" : ui::FoldCase(name.substr(dot));
      if (extension != u".ttf" && extension != u".otf" && extension != u".ttc" && extension != u".fon") continue;
      const std::u16string path = folder + name;
      std::vector<std::uint8_t> bytes;
      // One unreadable file is left out without ending the listing.
      if (!Files().ReadAll(path, bytes).ok()) continue;
      // These values stand when the file's own names cannot be read: its name without the
      // extension, and the plain type "Font file".
      fonttools::FontFileFacts fact{path, name.substr(0, dot), u"", u"Font file", bytes.size()};
      if (const auto names = fonttools::ReadFontFileNames(bytes)) {
        fact.family = names->family;
        fact.style = names->style;
        // Either sign is enough: a .ttf with PostScript outlines counts as OpenType, and so does
        // an .otf without them.
        fact.type = names->postScriptOutlines || extension == u".otf" ? u"OpenType" : u"TrueType";
      } else if (extension == u".fon") {
        fact.type = u"Raster";
      }
      facts.push_back(std::move(fact));
    }
    return fonttools::GroupFontFiles(facts);
  }
};

}  // namespace

void InstallFontToolsB() {
  // Static, so the addresses handed to Install stay valid after this function returns.
  static Win32FontRanges ranges;
  static Win32HiddenRunner runner;
  static Win32ToolDesk desk;
  static FontFilesFolder fontsFolder;
  Service<fonttools::FontFolderSource>::Install(&fontsFolder);
  Service<fonttools::FontRangeSource>::Install(&ranges);
  Service<fonttools::HiddenProgramRunner>::Install(&runner);
  Service<fonttools::ToolDesk>::Install(&desk);
  shell::Tools().Register(10, fonttools::OpenRavidOrediDeruvi);
  shell::Tools().Register(11, fonttools::OpenFontsAndStyles);
}

}  // namespace kovira::win32
