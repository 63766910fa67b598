#pragma once
// Owners for the COM resources the program holds: interface pointers, the
// apartment of a thread, BSTRs and VARIANTs. Each frees what it owns once.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

namespace kovira::win32 {

// One COM interface pointer, released once.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  // Takes over a pointer that already carries a reference.
  explicit ComRef(T* owned) : p_(owned) {}
  ~ComRef() { Reset(); }
  ComRef(const ComRef& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComRef& operator=(const ComRef& other) {
    ComRef copy(other);
    std::swap(p_, copy.p_);
    return *this;
  }
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // Hands the reference to the caller, who releases it.
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// COM on the calling thread for the scope's life; undone only when this scope
// started it.
class ComScope {
 public:
  explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED) : hr_(CoInitializeEx(nullptr, model)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

// The text of a BSTR someone else owns (null is the empty string).
inline std::u16string FromBstr(BSTR s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s ? s : L""), SysStringLen(s));
}

// A BSTR, freed once.
class BString {
 public:
  BString() = default;
  explicit BString(std::u16string_view text)
      : s_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {}
  ~BString() { SysFreeString(s_); }
  BString(const BString&) = delete;
  BString& operator=(const BString&) = delete;
  BSTR Get() const { return s_; }
  // Hands the string to a VARIANT or a caller that frees it.
  BSTR Release() { return std::exchange(s_, nullptr); }
  std::u16string Text() const { return FromBstr(s_); }

 private:
  BSTR s_ = nullptr;
};

// A VARIANT, cleared once (an interface it holds is released, a string or an
// array it holds is freed).
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  ~Variant() { VariantClear(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& other) noexcept {
    v_ = other.v_;
    VariantInit(&other.v_);
  }
  Variant& operator=(Variant&& other) noexcept {
    std::swap(v_, other.v_);
    return *this;
  }

  static Variant Long(long value) {
    Variant v;
    v.v_.vt = VT_I4;
    v.v_.lVal = value;
    return v;
  }
  static Variant Bool(bool value) {
    Variant v;
    v.v_.vt = VT_BOOL;
    v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  static Variant String(std::u16string_view text) {
    Variant v;
    BString s(text);
    v.v_.vt = VT_BSTR;
    v.v_.bstrVal = s.Release();
    return v;
  }
  // Takes over one reference to the object (null: Basic's Nothing).
  static Variant Object(IDispatch* owned) {
    Variant v;
    v.v_.vt = VT_DISPATCH;
    v.v_.pdispVal = owned;
    return v;
  }

  VARIANT* Put() {
    VariantClear(&v_);
    return &v_;
  }
  VARIANT& Raw() { return v_; }
  const VARIANT& Raw() const { return v_; }
  VARTYPE Type() const { return v_.vt; }
  // Moves the value into a VARIANT the caller owns (an automation call's result).
  void MoveTo(VARIANT* out) {
    *out = v_;
    VariantInit(&v_);
  }

 private:
  VARIANT v_;
};

}  // namespace kovira::win32
