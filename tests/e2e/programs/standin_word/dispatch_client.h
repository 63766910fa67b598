#pragma once
// Calling automation objects by name, as a late-bound client does: the
// stand-in's control client and its tests use it.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "win32/shared/com_support.h"

namespace kovira::standin {

using win32::ComRef;
using win32::Variant;

// A failed call: what Invoke answered, and for an exception its code.
class CallFailure : public std::runtime_error {
 public:
  CallFailure(const std::string& what, HRESULT result, HRESULT exceptionCode = S_OK)
      : std::runtime_error(what), result_(result), exceptionCode_(exceptionCode) {}
  HRESULT Result() const { return result_; }
  HRESULT ExceptionCode() const { return exceptionCode_; }

 private:
  HRESULT result_;
  HRESULT exceptionCode_;
};

// A call's arguments: positional ones in the member's order, then named ones.
struct Arguments {
  std::vector<Variant> positional;
  std::vector<std::pair<std::u16string, Variant>> named;
};

// Calls a member by name (a property put when flags say so: the value is the
// one positional argument). Throws CallFailure.
Variant CallByName(IDispatch* object, const std::u16string& name, WORD flags, Arguments args = {});

inline constexpr WORD kGet = DISPATCH_PROPERTYGET | DISPATCH_METHOD;

inline Variant Get(IDispatch* object, const std::u16string& name) { return CallByName(object, name, kGet); }
void Put(IDispatch* object, const std::u16string& name, Variant value);

// The object a value holds; throws CallFailure naming what when it holds none.
ComRef<IDispatch> AsObject(const Variant& value, const std::u16string& what);
// The value as text; Booleans as "True" and "False".
std::u16string AsText(const Variant& value);

// The object a path of property names ("ActiveWindow.Selection") reaches from root ("": root itself).
ComRef<IDispatch> ObjectAt(IDispatch* root, const std::u16string& path);

}  // namespace kovira::standin
