/*
 * Walks the Windows Fonts folder through the shell and turns its items into the display texts of
 * the property system. Opening a walk looks up the system's entry points, starts COM, checks that
 * a font property can be named and gets an enumerator of the folder. The walk then pulls items
 * from that enumerator a few per step; a plain item becomes one record, a family folder a record
 * for each style in it. An opening that fails at some stage gives null, while a text that cannot
 * be read is left empty and the walk goes on.
 */
#include "win32/char_and_style_viewers/shell_font_folder.h"

#include <windows.h>
#include <objbase.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <knownfolders.h>
#include <shlguid.h>

#include <memory>
#include <string>
#include <utility>

#include "fonttools/font_inventory.h"
#include "win32/shared/com_support.h"

namespace kovira::win32 {
namespace {

// A module loaded for the program's life (shell32 and propsys stay loaded anyway).
HMODULE SystemModule(const wchar_t* name) {
  if (HMODULE loaded = GetModuleHandleW(name)) return loaded;
  // The search is limited to System32, so a DLL of the same name beside the program is not picked
  // up.
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename Fn>
Fn ExportOf(const wchar_t* module, const char* name) {
  HMODULE m = SystemModule(module);
  // A missing module or export gives null, which Complete() later turns into a refusal of the
  // whole set.
  return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

using PropertySystem = FontPropertyCalls;

// The system's entry points, those it has.
PropertySystem SystemEntryPoints() {
  PropertySystem calls;
  calls.knownFolderItem = ExportOf<PropertySystem::KnownFolderItemFn>(L"shell32.dll", "SHGetKnownFolderItem");
  calls.keyFromName = ExportOf<PropertySystem::KeyFromNameFn>(L"propsys.dll", "PSGetPropertyKeyFromName");
  calls.description = ExportOf<PropertySystem::DescriptionFn>(L"propsys.dll", "PSGetPropertyDescription");
  calls.formatValue = ExportOf<PropertySystem::FormatValueFn>(L"propsys.dll", "PSFormatPropertyValue");
  return calls;
}

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

const PropertySystem* ThePropertySystem() {
  // Looked up once, on the first call; the static keeps the returned pointer valid until the
  // program ends.
  static const PropertySystem system = SystemEntryPoints();
  return system.Complete() ? &system : nullptr;
}

// The display text of a property by its canonical name; empty when the property is
// missing, unknown or cannot be formatted.
std::u16string DisplayText(const PropertySystem& ps, IPropertyStore* store, const wchar_t* canonicalName) {
  if (!store) return {};
  PROPERTYKEY key{};
  if (FAILED(ps.keyFromName(canonicalName, &key))) return {};
  ComRef<IPropertyDescription> description;
  if (FAILED(ps.description(key, IID_IPropertyDescription, description.PutVoid())) || !description) return {};
  LPWSTR text = nullptr;
  if (FAILED(ps.formatValue(store, description.Get(), PDFF_DEFAULT, &text)) || !text) return {};
  // The text is copied first because the buffer belongs to the COM allocator and is freed on the
  // next line.
  std::u16string result(reinterpret_cast<const char16_t*>(text));
  CoTaskMemFree(text);
  return fonttools::RemoveDirectionMarks(result);
}

// The item's long path, without the property system's decoration.
std::u16string LongPath(const std::u16string& path) {
  if (path.empty()) return path;
  const auto* wide = reinterpret_cast<const wchar_t*>(path.c_str());
  // With no buffer the call returns the size including the final null; the second call returns the
  // length without it. For C:\a.ttf, needed is 9 and written is 8, so the buffer is cut to 8. A
  // written value of 9 or more means the path grew in between, and the path is returned as it
  // came.
  const DWORD needed = GetLongPathNameW(wide, nullptr, 0);
  if (needed == 0) return path;
  std::wstring buffer(needed, L'\0');
  const DWORD written = GetLongPathNameW(wide, buffer.data(), needed);
  if (written == 0 || written >= needed) return path;
  buffer.resize(written);
  return std::u16string(buffer.begin(), buffer.end());
}

fonttools::FontFileInfo InfoOf(const PropertySystem& ps, IShellItem* item) {
  ComRef<IShellItem2> item2;
  ComRef<IPropertyStore> store;
  if (SUCCEEDED(item->QueryInterface(IID_IShellItem2, item2.PutVoid())) && item2) {
    // The result is not tested: on failure the store stays null and DisplayText gives an empty
    // string for each field.
    item2->GetPropertyStore(static_cast<GETPROPERTYSTOREFLAGS>(GPS_BESTEFFORT | GPS_OPENSLOWITEM), IID_IPropertyStore,
                            store.PutVoid());
  }
  fonttools::FontFileInfo info;
  info.family = DisplayText(ps, store.Get(), L"System.Fonts.FamilyName");
  info.styles = DisplayText(ps, store.Get(), L"System.Fonts.Styles");
  info.type = DisplayText(ps, store.Get(), L"System.Fonts.Type");
  info.path = LongPath(DisplayText(ps, store.Get(), L"System.Fonts.FileNames"));
  info.size = DisplayText(ps, store.Get(), L"System.Size");
  return info;
}

bool OpenItems(IShellItem* folder, ComRef<IEnumShellItems>& items) {
  return SUCCEEDED(folder->BindToHandler(nullptr, BHID_EnumItems, IID_IEnumShellItems, items.PutVoid())) && items;
}

// Every item of an enumerator, one at a time.
template <typename Fn>
void ForEachItem(IEnumShellItems* items, Fn fn) {
  for (;;) {
    ComRef<IShellItem> item;
    if (items->Next(1, item.Put(), nullptr) != S_OK || !item) return;
    fn(item.Get());
  }
}

}  // namespace

// Wine is tested first, so there the short circuit skips the lookup of the entry points.
bool FontPropertySystemPresent() { return !RunningUnderWine() && ThePropertySystem() != nullptr; }

namespace {

fonttools::FontFolderItem ItemOf(const PropertySystem& ps, IShellItem* item) {
  // Starts at 0, so an item whose attributes are not delivered is handled as a file.
  SFGAOF attributes = 0;
  item->GetAttributes(SFGAO_FOLDER, &attributes);
  fonttools::FontFolderItem entry;
  entry.isFolder = (attributes & SFGAO_FOLDER) != 0;
  if (!entry.isFolder) {
    entry.file = InfoOf(ps, item);
  } else {
    ComRef<IEnumShellItems> styles;
    // A family folder that cannot be opened is still listed, with no styles.
    if (OpenItems(item, styles)) {
      ForEachItem(styles.Get(), [&](IShellItem* style) { entry.styles.push_back(InfoOf(ps, style)); });
    }
  }
  return entry;
}

class Walk final : public ShellFontFolderWalk {
 public:
  Walk(PropertySystem ps, std::unique_ptr<ComScope> com, ComRef<IEnumShellItems> items)
      : ps_(ps), com_(std::move(com)), items_(std::move(items)) {}

  bool Step(std::size_t count, std::vector<fonttools::FontFolderItem>& items) override {
    // Counts top-level items, so a family folder is one however many styles it holds. With count 2
    // and three items, the first call adds two and returns false; the second adds one, meets the
    // end and returns true.
    for (std::size_t n = 0; n < count && !done_; ++n) {
      ComRef<IShellItem> item;
      if (items_->Next(1, item.Put(), nullptr) != S_OK || !item) {
        done_ = true;
        break;
      }
      items.push_back(ItemOf(ps_, item.Get()));
    }
    return done_;
  }

 private:
  PropertySystem ps_;
  std::unique_ptr<ComScope> com_;  // released after the enumerator
  // Must stay declared below com_: members are destroyed in reverse order, and the enumerator has
  // to be released while COM is still up.
  ComRef<IEnumShellItems> items_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<ShellFontFolderWalk> OpenShellFontFolder() {
  if (!FontPropertySystemPresent()) return nullptr;
  return OpenShellFontFolder(*ThePropertySystem());
}

std::unique_ptr<ShellFontFolderWalk> OpenShellFontFolder(const FontPropertyCalls& ps) {
  if (!ps.Complete()) return nullptr;
  // Created before the COM references below, so that on an early return they are released first.
  auto com = std::make_unique<ComScope>();
  if (!com->Usable()) return nullptr;
  // A property system that cannot name the font properties is not the one to ask.
  PROPERTYKEY familyKey{};
  if (FAILED(ps.keyFromName(L"System.Fonts.FamilyName", &familyKey))) return nullptr;
  ComRef<IShellItem> fontsFolder;
  if (FAILED(ps.knownFolderItem(FOLDERID_Fonts, KF_FLAG_DEFAULT, nullptr, IID_IShellItem, fontsFolder.PutVoid())) ||
      !fontsFolder) {
    return nullptr;
  }
  ComRef<IEnumShellItems> topItems;
  if (!OpenItems(fontsFolder.Get(), topItems)) return nullptr;
  return std::make_unique<Walk>(ps, std::move(com), std::move(topItems));
}

}  // namespace kovira::win32
