/*
 * Calls a member of an automation object in two steps: IdOf turns its name into a dispatch id,
 * from the shared cache or from the server, and Invoke makes the call with that id. DefaultValue
 * skips the first step because its id is fixed. A failure in either step ends in a thrown
 * word::WordError, and one that shows the server gone first sets the cache's disconnected flag.
 * Objects obtained through AsObject share their parent's cache, so ids learned and a lost
 * connection noticed through one are seen by the others.
 */
#include "win32/word/dispatch_object.h"

#include <vector>

#include "shared/word/word.h"

namespace kovira::win32 {
namespace {

constexpr std::u16string_view kSource = u"Kovira++";

// The system allocates the message buffer, so it must go back through LocalFree. Inserts are
// ignored because no arguments are passed for them. The line end is trimmed so that more text can
// follow, and a code without a message gives an empty text.
std::u16string SystemText(HRESULT hr) {
  wchar_t* buffer = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (n != 0 && buffer) text.assign(reinterpret_cast<const char16_t*>(buffer), n);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

// Basic's error number for an HRESULT: the code of a control error, the
// HRESULT itself otherwise.
std::int32_t BasicNumber(HRESULT hr) {
  // For example 0x800A01A8 has the control facility and the code 0x1A8, so it gives 424;
  // 0x80020005 has another facility and stays whole, as a negative number.
  if (HRESULT_FACILITY(hr) == FACILITY_CONTROL) return static_cast<std::int32_t>(HRESULT_CODE(hr));
  return static_cast<std::int32_t>(hr);
}

[[noreturn]] void ThrowBasic(std::int32_t number, std::u16string_view text) {
  throw word::WordError(ErrorInfo{number, std::u16string(kSource), std::u16string(text)});
}

// A value converted to a plain type: an object or an array where a number, a
// flag or a text was due is a type mismatch (no call of the object's default
// member behind the caller's back).
void ChangeType(Variant& into, const Variant& value, VARTYPE type) {
  const VARTYPE vt = value.Type();
  if ((vt & VT_ARRAY) || (vt & VT_BYREF) || vt == VT_DISPATCH || vt == VT_UNKNOWN ||
      FAILED(VariantChangeType(into.Put(), const_cast<VARIANT*>(&value.Raw()), 0, type)))
    ThrowBasic(13, u"Type mismatch");
}

// The kind "Range" with the member "MoveStart" gives "Range.MoveStart", and with the argument
// "Count" "Range.MoveStart:Count". Argument ids are kept per member because the same argument name
// may have another id elsewhere.
std::u16string Key(std::u16string_view kind, std::u16string_view member, std::u16string_view arg = {}) {
  std::u16string key(kind);
  key += u'.';
  key += member;
  if (!arg.empty()) {
    key += u':';
    key += arg;
  }
  return key;
}

}  // namespace

bool DispIdCache::Find(const std::u16string& key, DISPID& id) const {
  const auto it = ids_.find(key);
  if (it == ids_.end()) return false;
  id = it->second;
  return true;
}

bool IsDisconnection(HRESULT hr) {
  return hr == RPC_E_DISCONNECTED || hr == RPC_E_SERVER_DIED || hr == RPC_E_SERVER_DIED_DNE ||
         hr == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) || hr == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) ||
         hr == CO_E_OBJNOTCONNECTED;
}

void ThrowAutomationError(HRESULT hr, std::u16string_view member, EXCEPINFO* info) {
  ErrorInfo error;
  error.source = std::u16string(kSource);
  if (hr == DISP_E_EXCEPTION && info) {
    // A server may put off filling in the texts until they are wanted, so this must run before any
    // field is read.
    if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
    // A server fills in either scode or wCode. The latter is already a plain error number and must
    // not go through BasicNumber.
    const HRESULT code = info->scode != 0 ? info->scode : static_cast<HRESULT>(info->wCode);
    error.number = info->scode != 0 ? BasicNumber(code) : static_cast<std::int32_t>(info->wCode);
    if (info->bstrSource && SysStringLen(info->bstrSource) > 0) error.source = FromBstr(info->bstrSource);
    error.description = FromBstr(info->bstrDescription);
    // The caller of Invoke owns these three strings. They are freed only after their texts are
    // copied, and info must not be read again afterwards.
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    if (error.description.empty()) error.description = u"Automation error";
  } else {
    error.number = BasicNumber(hr);
    error.description = u"Automation error";
    const std::u16string system = SystemText(hr);
    if (!system.empty()) error.description += u": " + system;
  }
  if (!member.empty()) error.description += u" (" + std::u16string(member) + u")";
  throw word::WordError(std::move(error));
}

std::u16string TextOf(const Variant& value) {
  if (value.Type() == VT_BSTR) return FromBstr(value.Raw().bstrVal);
  if (value.Type() == VT_EMPTY) return {};
  Variant text;
  ChangeType(text, value, VT_BSTR);
  return FromBstr(text.Raw().bstrVal);
}

// A flag converts too: VARIANT_TRUE gives -1, not 1.
long LongOf(const Variant& value) {
  if (value.Type() == VT_I4) return value.Raw().lVal;
  Variant number;
  ChangeType(number, value, VT_I4);
  return number.Raw().lVal;
}

bool BoolOf(const Variant& value) {
  if (value.Type() == VT_BOOL) return value.Raw().boolVal != VARIANT_FALSE;
  Variant flag;
  ChangeType(flag, value, VT_BOOL);
  return flag.Raw().boolVal != VARIANT_FALSE;
}

// With an argName, argId must point to a variable: it receives the argument's id, while the
// member's own id is returned.
DISPID DispatchObject::IdOf(std::u16string_view member, std::u16string_view argName, DISPID* argId) const {
  if (!object_) ThrowBasic(91, u"Object variable or With block variable not set");
  const std::u16string key = Key(kind_, member, argName);
  DISPID ids[2] = {DISPID_UNKNOWN, DISPID_UNKNOWN};
  if (argName.empty() && ids_->Find(key, ids[0])) return ids[0];
  // Both ids must be known. If either is missing, the two names are asked for together below,
  // since a server resolves an argument name only along with its member.
  if (!argName.empty() && ids_->Find(key, ids[1]) && ids_->Find(Key(kind_, member), ids[0])) {
    *argId = ids[1];
    return ids[0];
  }
  // Copies, because the call wants writable, null-terminated strings and a view promises neither.
  std::wstring names[2] = {std::wstring(member.begin(), member.end()), std::wstring(argName.begin(), argName.end())};
  LPOLESTR raw[2] = {names[0].data(), names[1].data()};
  const UINT count = argName.empty() ? 1 : 2;
  const HRESULT hr = object_->GetIDsOfNames(IID_NULL, raw, count, LOCALE_USER_DEFAULT, ids);
  if (FAILED(hr)) {
    if (IsDisconnection(hr)) ids_->disconnected = true;
    if (hr == DISP_E_UNKNOWNNAME)
      ThrowBasic(438, u"Object doesn't support this property or method (" + std::u16string(member) + u")");
    ThrowAutomationError(hr, member);
  }
  ids_->Keep(Key(kind_, member), ids[0]);
  if (!argName.empty()) {
    ids_->Keep(key, ids[1]);
    *argId = ids[1];
  }
  return ids[0];
}

Variant DispatchObject::Invoke(std::u16string_view member, DISPID id, WORD flags, VARIANTARG* args, UINT count,
                               DISPID* named, UINT namedCount) const {
  DISPPARAMS params{args, named, count, namedCount};
  Variant result;
  EXCEPINFO info{};
  UINT badArg = 0;
  // A property put has no result, so none is asked for.
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                     (flags & DISPATCH_PROPERTYPUT) ? nullptr : result.Put(), &info, &badArg);
  if (FAILED(hr)) {
    if (IsDisconnection(hr)) ids_->disconnected = true;
    // The call still fails, but the next one no longer finds the member's id and asks the server
    // again. That holds for named arguments too, as IdOf needs the member's entry for them.
    if (hr == DISP_E_MEMBERNOTFOUND && !member.empty()) ids_->Forget(Key(kind_, member));
    ThrowAutomationError(hr, member, &info);
  }
  return result;
}

Variant DispatchObject::Get(std::u16string_view member, std::initializer_list<long> args) const {
  std::vector<Variant> values;
  values.reserve(args.size());
  for (long a : args) values.push_back(Variant::Long(a));
  return CallWith(member, values);
}

Variant DispatchObject::CallWith(std::u16string_view member, std::vector<Variant>& args) const {
  const DISPID id = IdOf(member);
  // Arguments go in reverse order; the values stay owned by args.
  std::vector<VARIANTARG> raw;
  raw.reserve(args.size());
  // These are shallow copies: args must outlive the call, and raw must not be cleared or the
  // strings and objects would be released twice. Arguments 1, -6 are sent as -6, 1.
  for (auto it = args.rbegin(); it != args.rend(); ++it) raw.push_back(it->Raw());
  // Late binding cannot tell a method from a property read, so both flags are given and the server
  // picks.
  return Invoke(member, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, raw.empty() ? nullptr : raw.data(),
                static_cast<UINT>(raw.size()), nullptr, 0);
}

Variant DispatchObject::DefaultValue() const {
  if (!object_) ThrowBasic(91, u"Object variable or With block variable not set");
  // The empty member name keeps the cache untouched and leaves the error text without a name.
  return Invoke({}, DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0, nullptr, 0);
}

Variant DispatchObject::CallNamed(std::u16string_view member, std::initializer_list<NamedArg> args) const {
  std::vector<DISPID> namedIds;
  DISPID id = DISPID_UNKNOWN;
  for (const NamedArg& a : args) {
    DISPID argId = DISPID_UNKNOWN;
    // Each round yields the same member id and one more argument id.
    id = IdOf(member, a.name, &argId);
    namedIds.push_back(argId);
  }
  if (args.size() == 0) id = IdOf(member);
  std::vector<VARIANTARG> raw;
  // Values stand in the order of namedIds, which pairs them by position, so nothing is reversed
  // here.
  for (const NamedArg& a : args) raw.push_back(Variant::Long(a.value).Raw());  // plain longs: nothing to free
  return Invoke(member, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, raw.empty() ? nullptr : raw.data(),
                static_cast<UINT>(raw.size()), namedIds.empty() ? nullptr : namedIds.data(),
                static_cast<UINT>(namedIds.size()));
}

void DispatchObject::Put(std::u16string_view member, Variant value) const {
  const DISPID id = IdOf(member);
  // Automation requires the new value of a property put to be passed as an argument named by this
  // special id.
  DISPID putId = DISPID_PROPERTYPUT;
  Invoke(member, id, DISPATCH_PROPERTYPUT, &value.Raw(), 1, &putId, 1);
}

std::u16string DispatchObject::GetText(std::u16string_view member) const { return TextOf(Get(member)); }
long DispatchObject::GetLong(std::u16string_view member) const { return LongOf(Get(member)); }
bool DispatchObject::GetBool(std::u16string_view member) const { return BoolOf(Get(member)); }

DispatchObject DispatchObject::GetObject(std::u16string_view member, std::u16string_view kind,
                                         std::initializer_list<long> args) const {
  return AsObject(Get(member, args), kind);
}

DispatchObject DispatchObject::AsObject(Variant value, std::u16string_view kind) const {
  ComRef<IDispatch> object;
  const VARIANT& v = value.Raw();
  if (v.vt == VT_DISPATCH && v.pdispVal) {
    // The variant keeps its own reference, so the returned object needs another to outlive it.
    v.pdispVal->AddRef();
    object = ComRef<IDispatch>(v.pdispVal);
  } else if (v.vt == VT_UNKNOWN && v.punkVal) {
    // The result needs no check: a failure leaves object null, which raises error 424 below, as
    // does a value that holds no object.
    v.punkVal->QueryInterface(IID_IDispatch, object.PutVoid());
  }
  if (!object) ThrowBasic(424, u"Object required");
  return DispatchObject(std::move(object), kind, ids_);
}

}  // namespace kovira::win32
