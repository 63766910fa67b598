#pragma once
// An automation object called by member name (late binding): the member ids
// come from GetIDsOfNames once per kind of object and are kept; every failing
// call throws word::WordError with the number, source and text the caller's
// error handler reports. Nothing here lets a C++ exception into COM.
#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/shared/com_support.h"

namespace kovira::win32 {

// Member ids by kind of object ("Range", "Find", ...) and name, for one
// connection's thread. A call whose id has gone stale (another server behind
// the same class) asks for the name again once.
class DispIdCache {
 public:
  bool Find(const std::u16string& key, DISPID& id) const;
  void Keep(const std::u16string& key, DISPID id) { ids_[key] = id; }
  void Forget(const std::u16string& key) { ids_.erase(key); }
  // Set when a call found the server gone; the caller's kept objects are dead.
  bool disconnected = false;

 private:
  std::map<std::u16string, DISPID> ids_;
};

// One argument passed by name.
struct NamedArg {
  std::u16string_view name;
  long value;
};

class DispatchObject {
 public:
  DispatchObject() = default;
  DispatchObject(ComRef<IDispatch> object, std::u16string_view kind, std::shared_ptr<DispIdCache> ids)
      : object_(std::move(object)), kind_(kind), ids_(std::move(ids)) {}

  explicit operator bool() const { return static_cast<bool>(object_); }

  // Property get (or a method with a result) with positional arguments.
  Variant Get(std::u16string_view member, std::initializer_list<long> args = {}) const;
  // A method call with positional arguments.
  Variant Call(std::u16string_view member, std::initializer_list<long> args = {}) const { return Get(member, args); }
  // A method call with arguments of any type, in their natural order.
  Variant CallWith(std::u16string_view member, std::vector<Variant>& args) const;
  // The object's default value (DISPID_VALUE).
  Variant DefaultValue() const;
  // A method call with arguments given by name, as "Execute Replace:=2".
  Variant CallNamed(std::u16string_view member, std::initializer_list<NamedArg> args) const;
  void Put(std::u16string_view member, Variant value) const;

  // Typed reads: a value the server gives in another type is converted as
  // Basic would; one that cannot be is "Type mismatch".
  std::u16string GetText(std::u16string_view member) const;
  long GetLong(std::u16string_view member) const;
  bool GetBool(std::u16string_view member) const;
  // A member that yields an object of the given kind ("Object required" otherwise).
  DispatchObject GetObject(std::u16string_view member, std::u16string_view kind,
                           std::initializer_list<long> args = {}) const;
  DispatchObject AsObject(Variant value, std::u16string_view kind) const;

 private:
  DISPID IdOf(std::u16string_view member, std::u16string_view argName = {}, DISPID* argId = nullptr) const;
  Variant Invoke(std::u16string_view member, DISPID id, WORD flags, VARIANTARG* args, UINT count, DISPID* named,
                 UINT namedCount) const;

  ComRef<IDispatch> object_;
  std::u16string kind_;
  std::shared_ptr<DispIdCache> ids_;
};

// Conversions of a result, as Basic converts them.
std::u16string TextOf(const Variant& value);
long LongOf(const Variant& value);
bool BoolOf(const Variant& value);

// The error a failing automation call raises, for the caller's report.
[[noreturn]] void ThrowAutomationError(HRESULT hr, std::u16string_view member, EXCEPINFO* info = nullptr);
// True for the results of a server that has gone (closed, crashed, restarted).
bool IsDisconnection(HRESULT hr);

}  // namespace kovira::win32
