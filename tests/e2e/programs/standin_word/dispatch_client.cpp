/*
 * Makes late-bound calls in the two steps of IDispatch, looking names up as ids and then invoking,
 * and turns failures into CallFailure. Reads, puts and path walks all go through CallByName, which
 * keeps nothing between calls, so names are looked up each time. ObjectAt feeds each object it
 * gets into the next read and stops with an exception at a step that gives none.
 */
#include "dispatch_client.h"

#include <algorithm>

#include "shared/utf.h"

namespace kovira::standin {
namespace {

using win32::FromBstr;

std::string Hex(HRESULT hr) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

}  // namespace

Variant CallByName(IDispatch* object, const std::u16string& name, WORD flags, Arguments args) {
  // GetIDsOfNames wants the member first and its argument names after it, in one call, so ids[0]
  // is the member and ids[i + 1] the named argument i.
  std::vector<LPOLESTR> names{const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(name.c_str()))};
  for (auto& [argName, value] : args.named)
    names.push_back(const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(argName.c_str())));
  std::vector<DISPID> ids(names.size());
  HRESULT hr =
      object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), LOCALE_USER_DEFAULT, ids.data());
  if (FAILED(hr)) throw CallFailure("no member " + Utf16ToUtf8(name) + " or no such argument (" + Hex(hr) + ")", hr);
  // DISPPARAMS: named arguments first, then the positional ones last to first.
  std::vector<VARIANT> values;
  std::vector<DISPID> namedIds;
  for (std::size_t i = 0; i < args.named.size(); ++i) {
    // Copies the bare VARIANT without a new reference or string, so args must keep the values
    // alive until Invoke returns.
    values.push_back(args.named[i].second.Raw());
    namedIds.push_back(ids[i + 1]);
  }
  for (auto it = args.positional.rbegin(); it != args.positional.rend(); ++it) values.push_back(it->Raw());
  // A put passes its value as an argument named DISPID_PROPERTYPUT, so exactly one positional
  // argument and no named one may be given.
  DISPID put = DISPID_PROPERTYPUT;
  const bool isPut = (flags & DISPATCH_PROPERTYPUT) != 0;
  DISPPARAMS params{values.data(), isPut ? &put : namedIds.data(), static_cast<UINT>(values.size()),
                    isPut ? 1u : static_cast<UINT>(namedIds.size())};
  Variant result;
  EXCEPINFO exception{};
  UINT argError = 0;
  hr = object->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &params, isPut ? nullptr : result.Put(), &exception,
                      &argError);
  if (hr == DISP_E_EXCEPTION) {
    // The exception's strings belong to the caller: the description is copied before all three are
    // freed.
    const std::string description = exception.bstrDescription ? Utf16ToUtf8(FromBstr(exception.bstrDescription)) : "";
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw CallFailure(Utf16ToUtf8(name) + " failed: " + description + " (" + Hex(exception.scode) + ")", hr,
                      exception.scode);
  }
  if (FAILED(hr)) throw CallFailure(Utf16ToUtf8(name) + " failed (" + Hex(hr) + ")", hr);
  return result;
}

void Put(IDispatch* object, const std::u16string& name, Variant value) {
  Arguments args;
  args.positional.push_back(std::move(value));
  CallByName(object, name, DISPATCH_PROPERTYPUT, std::move(args));
}

ComRef<IDispatch> AsObject(const Variant& value, const std::u16string& what) {
  if (value.Raw().vt != VT_DISPATCH || !value.Raw().pdispVal)
    throw CallFailure(Utf16ToUtf8(what) + " is no object", DISP_E_TYPEMISMATCH);
  // The value keeps and later releases its own reference, so the result needs another.
  value.Raw().pdispVal->AddRef();
  return ComRef<IDispatch>(value.Raw().pdispVal);
}

std::u16string AsText(const Variant& value) {
  Variant text;
  // An object is converted through its default member, which is how a range reads as its text.
  if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value.Raw()), VARIANT_ALPHABOOL, VT_BSTR)))
    throw CallFailure("the value is no text", DISP_E_TYPEMISMATCH);
  return FromBstr(text.Raw().bstrVal);
}

ComRef<IDispatch> ObjectAt(IDispatch* root, const std::u16string& path) {
  root->AddRef();
  ComRef<IDispatch> object(root);
  std::size_t from = 0;
  while (from < path.size()) {
    // The last name has no dot after it, so the size stands in. For "ActiveWindow.Selection" dot
    // is 12, then 22, and from becomes 23, which ends the loop.
    const std::size_t dot = std::min(path.find(u'.', from), path.size());
    object = AsObject(Get(object.Get(), path.substr(from, dot - from)), path.substr(0, dot));
    from = dot + 1;
  }
  return object;
}

}  // namespace kovira::standin
