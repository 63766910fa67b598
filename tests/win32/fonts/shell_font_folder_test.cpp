// The Fonts folder as the shell's property system lists it, walked over stand-ins of
// the shell items, their property stores and the property system's entry points (the
// property system of Wine is only stubs): the texts of each property, the families with
// their styles, and every way the walk gives up or leaves a text empty.
#include <windows.h>
#include <objbase.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <shlguid.h>
#include <knownfolders.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonttools/font_inventory.h"
#include "win32/char_and_style_viewers/shell_font_folder.h"

namespace kovira::win32 {
namespace {

// The property names the stand-in property system knows, by their place in this list.
const std::vector<std::wstring> kKnownNames = {
    L"System.Fonts.FamilyName", L"System.Fonts.Styles", L"System.Fonts.Type",
    L"System.Fonts.FileNames",  L"System.Size",         L"System.Undescribed"};
// {b1e0a8d2-5c3f-4f6e-9a41-3f0c2d7e8b19}: the stand-in's property set.
constexpr GUID kFakeFormat = {0xb1e0a8d2, 0x5c3f, 0x4f6e, {0x9a, 0x41, 0x3f, 0x0c, 0x2d, 0x7e, 0x8b, 0x19}};

// The inverse of FakeKeyFromName: property ids count from 1, so id 2 gives kKnownNames[1],
// "System.Fonts.Styles". A key of another property set, id 0 or an id past the list gives an empty
// name, which FakeDescriptionOf turns into a failure.
std::wstring NameOfKey(const PROPERTYKEY& key) {
  if (!IsEqualGUID(key.fmtid, kFakeFormat) || key.pid < 1 || key.pid > kKnownNames.size()) return {};
  return kKnownNames[key.pid - 1];
}

// What the stand-ins were asked, for the checks.
struct Calls {
  // One entry for each GetPropertyStore call on an item, the failing ones included.
  std::vector<GETPROPERTYSTOREFLAGS> storeFlags;
  std::vector<PROPDESC_FORMAT_FLAGS> formatFlags;
  // Raised by the constructor of Counted and lowered by its destructor, so a reference that is
  // never released leaves it above zero.
  int liveObjects = 0;
};
Calls g_calls;

// IUnknown for one interface chain, counted so that the test sees every object released.
template <typename Interface>
class Counted : public Interface {
 public:
  Counted() { ++g_calls.liveObjects; }
  virtual ~Counted() { --g_calls.liveObjects; }
  // Hands out the same pointer for each interface that Answers accepts. That works because the COM
  // interfaces derive from one another in a single line, so an IShellItem2 pointer also serves as
  // an IShellItem or IUnknown. Success adds a reference that the caller has to release; a refusal
  // sets the result to null.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || Answers(riid)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because refs_ no longer exists once the object has deleted itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Whether the object is the interface riid (besides IUnknown).
  virtual bool Answers(REFIID riid) const = 0;

 private:
  // A new object already belongs to whoever created it, so the functions that hand one out do not
  // call AddRef. Starting at 0 would let the first Release wrap the unsigned count and the object
  // would never be deleted.
  ULONG refs_ = 1;
};

// Holds its own copy of an item's texts, keyed by property name. GetValue is not implemented, so a
// text can reach the walk only through FakeFormatValue, which reads it with Text.
class FakeStore final : public Counted<IPropertyStore> {
 public:
  explicit FakeStore(std::map<std::wstring, std::wstring> texts) : texts_(std::move(texts)) {}
  bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IPropertyStore); }
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(texts_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Commit() override { return E_NOTIMPL; }
  // The text of a property, or nothing when the store has no value for it.
  const std::wstring* Text(const std::wstring& name) const {
    // A null pointer means that the value is absent, which differs from a present but empty text.
    // The pointer leads into the map and is good only while the store lives.
    const auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::wstring, std::wstring> texts_;
};

// Carries nothing but its key. FakeFormatValue asks for that key to learn which text of the store
// is meant; the formatting methods of the interface itself are not implemented.
class FakeDescription final : public Counted<IPropertyDescription> {
 public:
  explicit FakeDescription(const PROPERTYKEY& key) : key_(key) {}
  bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IPropertyDescription); }
  HRESULT STDMETHODCALLTYPE GetPropertyKey(PROPERTYKEY* key) override {
    *key = key_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalName(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyType(VARTYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEditInvitation(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeFlags(PROPDESC_TYPE_FLAGS, PROPDESC_TYPE_FLAGS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetViewFlags(PROPDESC_VIEW_FLAGS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDefaultColumnWidth(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDisplayType(PROPDESC_DISPLAYTYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetColumnState(SHCOLSTATEF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGroupingRange(PROPDESC_GROUPING_RANGE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRelativeDescriptionType(PROPDESC_RELATIVEDESCRIPTION_TYPE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetRelativeDescription(REFPROPVARIANT, REFPROPVARIANT, LPWSTR*, LPWSTR*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetSortDescription(PROPDESC_SORTDESCRIPTION*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSortDescriptionLabel(WINBOOL, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAggregationType(PROPDESC_AGGREGATION_TYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConditionType(PROPDESC_CONDITION_TYPE*, CONDITION_OPERATION*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetEnumTypeList(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CoerceToCanonicalValue(PROPVARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FormatForDisplay(REFPROPVARIANT, PROPDESC_FORMAT_FLAGS, LPWSTR*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE IsValueCanonical(REFPROPVARIANT) override { return E_NOTIMPL; }

 private:
  PROPERTYKEY key_;
};

// One item of the Fonts folder: a font file, or a family folder with its styles.
struct ItemSpec {
  bool folder = false;
  std::map<std::wstring, std::wstring> texts;  // the store's values
  std::vector<ItemSpec> children;              // a folder's styles
  bool noStore = false;                        // the store cannot be had
  bool notItem2 = false;                       // an item of the older interface only
  bool noEnumerator = false;                   // a folder whose items cannot be listed
};

// A family folder with these styles.
ItemSpec Folder(std::vector<ItemSpec> styles = {}) {
  // The flag is set even when there are no styles, so an empty family can still be enumerated and
  // simply ends at once, unlike one with noEnumerator.
  ItemSpec folder;
  folder.folder = true;
  folder.children = std::move(styles);
  return folder;
}

// Items and enumerators create each other, so FakeEnum::Next is only declared in its class and
// defined after FakeItem is complete.
class FakeItem;

// Walks a list of specs by reference, without a copy, so the list must outlive the enumerator and
// must not be changed meanwhile.
class FakeEnum final : public Counted<IEnumShellItems> {
 public:
  explicit FakeEnum(const std::vector<ItemSpec>& items) : items_(items) {}
  bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IEnumShellItems); }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, IShellItem** out, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumShellItems**) override { return E_NOTIMPL; }

 private:
  const std::vector<ItemSpec>& items_;
  // The index of the next item to hand out. Each enumerator has its own, so binding to a folder
  // again starts from its first item.
  std::size_t next_ = 0;
};

// Presents one ItemSpec, held by reference, as a shell item. BindToHandler leads on to the
// children of a folder, and GetPropertyStore to a store with a copy of the texts; these two and
// GetAttributes are all the item implements beyond IUnknown.
class FakeItem final : public Counted<IShellItem2> {
 public:
  explicit FakeItem(const ItemSpec& spec) : spec_(spec) {}
  bool Answers(REFIID riid) const override {
    // With notItem2 set, a request for IShellItem2 is refused while IShellItem still works,
    // although the C++ object is the same.
    return IsEqualIID(riid, IID_IShellItem) || (IsEqualIID(riid, IID_IShellItem2) && !spec_.notItem2);
  }
  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID handler, REFIID riid, void** out) override {
    *out = nullptr;
    if (!IsEqualGUID(handler, BHID_EnumItems) || !IsEqualIID(riid, IID_IEnumShellItems)) return E_INVALIDARG;
    // A font file has no items to list, so it fails here just as a folder with noEnumerator does.
    if (!spec_.folder || spec_.noEnumerator) return E_FAIL;
    *out = static_cast<IEnumShellItems*>(new FakeEnum(spec_.children));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN, LPWSTR*) override { return E_NOTIMPL; }
  // Reports the folder bit only when the mask asks for it. A font file has no attributes at all,
  // and the call succeeds in both cases.
  HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF mask, SFGAOF* attributes) override {
    *attributes = spec_.folder ? (mask & SFGAO_FOLDER) : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS flags, REFIID riid, void** out) override {
    // Recorded before the failure check, so that the flags of a refused request can be checked
    // too.
    g_calls.storeFlags.push_back(flags);
    *out = nullptr;
    if (spec_.noStore || !IsEqualIID(riid, IID_IPropertyStore)) return E_FAIL;
    *out = static_cast<IPropertyStore*>(new FakeStore(spec_.texts));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyStoreWithCreateObject(GETPROPERTYSTOREFLAGS, IUnknown*, REFIID,
                                                             void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyStoreForKeys(const PROPERTYKEY*, UINT, GETPROPERTYSTOREFLAGS, REFIID,
                                                    void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Update(IBindCtx*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetProperty(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCLSID(REFPROPERTYKEY, CLSID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFileTime(REFPROPERTYKEY, FILETIME*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt32(REFPROPERTYKEY, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetString(REFPROPERTYKEY, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt32(REFPROPERTYKEY, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt64(REFPROPERTYKEY, ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBool(REFPROPERTYKEY, WINBOOL*) override { return E_NOTIMPL; }

 private:
  const ItemSpec& spec_;
};

// Hands out one item per call, with a reference that the caller owns. Past the end it gives null
// and S_FALSE, which counts as success under SUCCEEDED, so a caller has to tell it from S_OK to
// stop.
HRESULT STDMETHODCALLTYPE FakeEnum::Next(ULONG count, IShellItem** out, ULONG* fetched) {
  // The COM contract lets fetched be null when a single item is asked for, hence the check here
  // and after the item is made.
  if (fetched) *fetched = 0;
  if (count != 1) return E_INVALIDARG;
  if (next_ >= items_.size()) {
    *out = nullptr;
    return S_FALSE;
  }
  *out = static_cast<IShellItem2*>(new FakeItem(items_[next_++]));
  if (fetched) *fetched = 1;
  return S_OK;
}

// ---- the stand-in entry points, over the folder and the failures a test sets

struct System {
  // Made by Folder() so that the root carries the folder flag; a plain ItemSpec would refuse to be
  // enumerated.
  ItemSpec fontsFolder = Folder();
  bool noFontsFolder = false;
  // Makes FakeKeyFromName fail for the family name alone; the other names are still found.
  bool familyNameUnknown = false;
};
// Items and enumerators refer into this object, so a walk has to be gone before a test assigns a
// new System or changes the children.
System g_system;

// Gives the root item for the Fonts folder and for the IShellItem interface only; another folder
// or interface fails. A walk starts here and goes on through BindToHandler.
HRESULT WINAPI FakeKnownFolderItem(REFKNOWNFOLDERID folder, KNOWN_FOLDER_FLAG, HANDLE, REFIID riid, void** out) {
  *out = nullptr;
  if (g_system.noFontsFolder || !IsEqualGUID(folder, FOLDERID_Fonts) || !IsEqualIID(riid, IID_IShellItem)) {
    return E_FAIL;
  }
  *out = static_cast<IShellItem*>(static_cast<IShellItem2*>(new FakeItem(g_system.fontsFolder)));
  return S_OK;
}

// Turns a name into a key whose id is its place plus one: "System.Size" at index 4 gets id 5. The
// comparison is by content, since the left side is a wstring.
HRESULT WINAPI FakeKeyFromName(LPCWSTR name, PROPERTYKEY* key) {
  for (std::size_t i = 0; i < kKnownNames.size(); ++i) {
    if (kKnownNames[i] != name) continue;
    // Leaves the loop for the not-found result below, as if the name were not in the list.
    if (g_system.familyNameUnknown && i == 0) break;
    *key = PROPERTYKEY{kFakeFormat, static_cast<DWORD>(i + 1)};
    return S_OK;
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

// "System.Undescribed" gets a key from FakeKeyFromName but is refused here, which separates a
// property without a description from an unknown name.
HRESULT WINAPI FakeDescriptionOf(REFPROPERTYKEY key, REFIID riid, void** out) {
  *out = nullptr;
  const std::wstring name = NameOfKey(key);
  if (name.empty() || name == L"System.Undescribed" || !IsEqualIID(riid, IID_IPropertyDescription)) return E_FAIL;
  *out = static_cast<IPropertyDescription*>(new FakeDescription(key));
  return S_OK;
}

HRESULT WINAPI FakeFormatValue(IPropertyStore* store, IPropertyDescription* description, PROPDESC_FORMAT_FLAGS flags,
                               LPWSTR* text) {
  g_calls.formatFlags.push_back(flags);
  *text = nullptr;
  PROPERTYKEY key{};
  description->GetPropertyKey(&key);
  // The cast relies on the store having come from FakeItem::GetPropertyStore, which makes nothing
  // but FakeStore objects.
  const std::wstring* value = static_cast<FakeStore*>(store)->Text(NameOfKey(key));
  if (!value) return E_FAIL;  // no value to format
  // The extra character is the terminating null: "Bold" needs 5 characters, 10 bytes with the
  // 2-byte wchar_t of Windows. The buffer comes from CoTaskMemAlloc, so the receiver has to free
  // it with CoTaskMemFree.
  const std::size_t bytes = (value->size() + 1) * sizeof(wchar_t);
  *text = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  CopyMemory(*text, value->c_str(), bytes);
  return S_OK;
}

// A complete set of entry points. EachMissingPieceGivesNoWalk takes single ones out of copies of
// it.
FontPropertyCalls FakeCalls() {
  FontPropertyCalls calls;
  calls.knownFolderItem = FakeKnownFolderItem;
  calls.keyFromName = FakeKeyFromName;
  calls.description = FakeDescriptionOf;
  calls.formatValue = FakeFormatValue;
  return calls;
}

ItemSpec FontFile(const std::wstring& family, const std::wstring& style, const std::wstring& path,
                  const std::wstring& size) {
  ItemSpec item;
  item.texts = {{L"System.Fonts.FamilyName", family},
                {L"System.Fonts.Styles", style},
                {L"System.Fonts.Type", L"OpenType"},
                {L"System.Fonts.FileNames", path},
                {L"System.Size", size}};
  return item;
}

class ShellFontFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting from a fresh count also keeps an object leaked by one test from failing the next.
    g_calls = Calls{};
    g_system = System{};
  }
  // Runs after the test body, when its local walks are already destroyed, so an object still
  // counted here has a reference nobody released.
  void TearDown() override { EXPECT_EQ(g_calls.liveObjects, 0) << "every shell object is released"; }

  // Steps a walk to its end and reports in steps how many calls that took. When no walk opens, the
  // list is empty and steps keeps the caller's value.
  std::vector<fonttools::FontFolderItem> WalkAll(std::size_t perStep, int& steps) {
    std::vector<fonttools::FontFolderItem> items;
    auto walk = OpenShellFontFolder(FakeCalls());
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the next line leaves by hand.
    EXPECT_NE(walk, nullptr);
    if (!walk) return items;
    // Step returns true on the call that finishes the walk, and the loop body does not run for
    // that call, so the count starts at 1. Two items at one a step return false, false, true: 3
    // steps.
    steps = 1;
    while (!walk->Step(perStep, items)) ++steps;
    return items;
  }
};

TEST_F(ShellFontFolderTest, FilesAndFamiliesAreListedWithTheirDisplayTexts) {
  const ItemSpec family =
      Folder({FontFile(L"Noto Sans", L"Regular", L"C:\\NoSuchFolder\\NotoSans-Regular.ttf", L"120 KB"),
              FontFile(L"Noto Sans", L"Bold", L"C:\\NoSuchFolder\\NotoSans-Bold.ttf", L"124 KB"),
              FontFile(L"Noto Sans", L"Italic", L"C:\\NoSuchFolder\\NotoSans-Italic.ttf", L"1.2 MB")});
  // The property system's display texts may carry direction marks; the listing drops
  // U+200E, U+200F, U+202A and U+202C and keeps other controls.
  g_system.fontsFolder.children = {
      FontFile(L"\u202ATahoma\u202C", L"\u200ERegular\u200F", L"C:\\NoSuchFolder\\tahoma.ttf", L"\u200E680 KB\u202B"),
      family};
  int steps = 0;
  const auto items = WalkAll(1, steps);
  EXPECT_EQ(steps, 3) << "one item a step, and a last step that finds the end";
  ASSERT_EQ(items.size(), 2u);
  ASSERT_FALSE(items[0].isFolder);
  EXPECT_EQ(items[0].file.family, u"Tahoma");
  EXPECT_EQ(items[0].file.styles, u"Regular");
  EXPECT_EQ(items[0].file.type, u"OpenType");
  EXPECT_EQ(items[0].file.path, u"C:\\NoSuchFolder\\tahoma.ttf");
  EXPECT_EQ(items[0].file.size, u"680 KB\u202B");
  ASSERT_TRUE(items[1].isFolder);
  ASSERT_EQ(items[1].styles.size(), 3u);
  EXPECT_EQ(items[1].styles[0].styles, u"Regular");
  EXPECT_EQ(items[1].styles[1].styles, u"Bold");
  EXPECT_EQ(items[1].styles[2].styles, u"Italic");
  EXPECT_EQ(items[1].styles[2].size, u"1.2 MB");
  EXPECT_EQ(items[1].styles[2].path, u"C:\\NoSuchFolder\\NotoSans-Italic.ttf");
  // Every store is asked for at its best effort, slow items opened; every text formatted
  // in the default way.
  ASSERT_EQ(g_calls.storeFlags.size(), 4u);
  // The four requests come from Tahoma and the three Noto Sans styles; the family folder itself is
  // not asked for a store.
  for (const auto flags : g_calls.storeFlags) EXPECT_EQ(flags, GPS_BESTEFFORT | GPS_OPENSLOWITEM);
  // Without this check the loop below would pass when nothing had been formatted.
  ASSERT_FALSE(g_calls.formatFlags.empty());
  for (const auto flags : g_calls.formatFlags) EXPECT_EQ(flags, PDFF_DEFAULT);
}

TEST_F(ShellFontFolderTest, WhatCannotBeHadLeavesEmptyTexts) {
  ItemSpec noStore = FontFile(L"A", L"Regular", L"C:\\NoSuchFolder\\a.ttf", L"1 KB");
  noStore.noStore = true;
  ItemSpec oldItem = FontFile(L"B", L"Regular", L"C:\\NoSuchFolder\\b.ttf", L"1 KB");
  oldItem.notItem2 = true;
  ItemSpec partial = FontFile(L"C", L"Regular", L"C:\\NoSuchFolder\\c.ttf", L"1 KB");
  partial.texts.erase(L"System.Size");  // a value the store lacks cannot be formatted
  ItemSpec unlisted = Folder();
  unlisted.noEnumerator = true;     // a family whose styles cannot be listed
  const ItemSpec empty = Folder();  // a family without styles
  g_system.fontsFolder.children = {noStore, oldItem, partial, unlisted, empty};
  int steps = 0;
  const auto items = WalkAll(10, steps);
  // A limit of ten exceeds the five items, so the first step already meets the end.
  EXPECT_EQ(steps, 1);
  ASSERT_EQ(items.size(), 5u);
  // The specs of these two do have texts, so empty results show that the walk kept the items
  // although it could not get at their stores.
  for (int i : {0, 1}) {
    EXPECT_FALSE(items[i].isFolder);
    EXPECT_EQ(items[i].file.family, u"") << i;
    EXPECT_EQ(items[i].file.path, u"") << i;
    EXPECT_EQ(items[i].file.size, u"") << i;
  }
  // The missing size leaves the item's other texts untouched.
  EXPECT_EQ(items[2].file.family, u"C");
  EXPECT_EQ(items[2].file.path, u"C:\\NoSuchFolder\\c.ttf");
  EXPECT_EQ(items[2].file.size, u"");
  // A family that cannot be enumerated comes out the same as one that has no styles.
  EXPECT_TRUE(items[3].isFolder);
  EXPECT_TRUE(items[3].styles.empty());
  EXPECT_TRUE(items[4].isFolder);
  EXPECT_TRUE(items[4].styles.empty());
}

// Each way the property system can fail the folder gives no walk: the caller then
// reads the font files of the Fonts folder itself.
TEST_F(ShellFontFolderTest, EachMissingPieceGivesNoWalk) {
  const FontPropertyCalls whole = FakeCalls();
  for (int missing = 0; missing < 4; ++missing) {
    // A new copy each round, so that exactly one entry point is missing at a time.
    FontPropertyCalls calls = whole;
    if (missing == 0) calls.knownFolderItem = nullptr;
    if (missing == 1) calls.keyFromName = nullptr;
    if (missing == 2) calls.description = nullptr;
    if (missing == 3) calls.formatValue = nullptr;
    EXPECT_EQ(OpenShellFontFolder(calls), nullptr) << "entry point " << missing << " missing";
  }
  g_system.familyNameUnknown = true;  // a property system that does not know the font properties
  EXPECT_EQ(OpenShellFontFolder(whole), nullptr);
  // Clears the previous failure, so that each check meets only its own.
  g_system = System{};
  g_system.noFontsFolder = true;
  EXPECT_EQ(OpenShellFontFolder(whole), nullptr);
  g_system = System{};
  g_system.fontsFolder.noEnumerator = true;
  EXPECT_EQ(OpenShellFontFolder(whole), nullptr);
  g_system = System{};
  // The control case: with the same entry points and no failure set a walk does open, so the null
  // results above come from the failures.
  EXPECT_NE(OpenShellFontFolder(whole), nullptr);
}

}  // namespace
}  // namespace kovira::win32
