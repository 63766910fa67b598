#pragma once
// The Fonts folder as the Windows shell shows it: its items and, for each, the
// display texts of the property system (family, styles, type, file, size).
#include <windows.h>
#include <propsys.h>
#include <shlobj.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "fonttools/font_inventory.h"

namespace kovira::win32 {

// Whether the shell's property system can be asked for the Fonts folder's texts.
// Under Wine it cannot: the property-store calls are stubs there, and formatting a
// value ends the process, so Wine is recognised before anything is called.
bool FontPropertySystemPresent();

// The items of the Fonts folder with the property system's display texts, a few
// at a time.
class ShellFontFolderWalk {
 public:
  virtual ~ShellFontFolderWalk() = default;
  // Adds up to count more top-level items (a family folder with all its styles)
  // to items; true once the folder is done.
  virtual bool Step(std::size_t count, std::vector<fonttools::FontFolderItem>& items) = 0;
};

// The entry points of the shell and the property system that the walk calls: the
// system's, or a test's stand-ins.
struct FontPropertyCalls {
  using KnownFolderItemFn = HRESULT(WINAPI*)(REFKNOWNFOLDERID, KNOWN_FOLDER_FLAG, HANDLE, REFIID, void**);
  using KeyFromNameFn = HRESULT(WINAPI*)(LPCWSTR, PROPERTYKEY*);
  using DescriptionFn = HRESULT(WINAPI*)(REFPROPERTYKEY, REFIID, void**);
  using FormatValueFn = HRESULT(WINAPI*)(IPropertyStore*, IPropertyDescription*, PROPDESC_FORMAT_FLAGS, LPWSTR*);
  KnownFolderItemFn knownFolderItem = nullptr;
  KeyFromNameFn keyFromName = nullptr;
  DescriptionFn description = nullptr;
  FormatValueFn formatValue = nullptr;
  bool Complete() const { return knownFolderItem && keyFromName && description && formatValue; }
};

// A walk of the Fonts folder, or nothing when the property system is absent or
// refuses the folder (the caller then reads the font files itself).
std::unique_ptr<ShellFontFolderWalk> OpenShellFontFolder();
// The same over the given entry points: nothing when one of them is missing, when the
// property system cannot name the font properties, or when the Fonts folder or its
// items cannot be had.
std::unique_ptr<ShellFontFolderWalk> OpenShellFontFolder(const FontPropertyCalls& calls);

}  // namespace kovira::win32
