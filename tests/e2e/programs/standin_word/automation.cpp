/*
 * Serves a Word-like object model to automation clients that bind by name, on top of an in-memory
 * document. A client's name becomes an id through the object's member table, Invoke lays the
 * arguments out in a Call, and the class's Run reads or changes the model; C++ exceptions become
 * HRESULTs on the way out. The wrappers keep almost no state: Find, Font and Characters objects
 * hold a counted reference to the Range they came from, and the rest ask the Server each time. The
 * Server holds the current document, the call counter and the planted fault, and it also offers
 * typing, backspace and selection directly, outside automation.
 */
#include "automation.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "shared/utf.h"
#include "shared/word/document_text.h"

namespace kovira::standin {
namespace {

using win32::BString;
using win32::FromBstr;
using win32::Variant;
using word::WordError;

// Word's wdUndefined: a font property that differs across the range.
constexpr LONG kUndefined = 9999999;
// The one unit that MoveStart and Previous accept, and the one they assume when Unit is omitted.
constexpr LONG kUnitCharacter = 1;

// An automation call the object cannot take: its HRESULT and, for an argument,
// the argument's position as IDispatch::Invoke reports it.
struct CallError {
  HRESULT hr;
  UINT argument = 0;
};

// Compares without regard to case, since automation names are case-insensitive. The sizes are
// compared first because std::equal is given no end for b and would otherwise read past it.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return std::towupper(x) == std::towupper(y);
         });
}

bool IsControlMember(std::u16string_view name) { return name.starts_with(u"StandIn"); }

// One row of an object's member table. The row's index plus one is the member's DISPID, and the
// index is what Run receives, so the rows must stay in the order of the class's enum.
struct Member {
  std::u16string_view name;
  // A parameter's index here is both its id as a named argument and its slot in Call.
  std::vector<std::u16string_view> params;
};

// One Invoke: the member's arguments by parameter position, named or not.
class Call {
 public:
  // DISPPARAMS puts the named arguments first in rgvarg and the positional ones after them in
  // reverse order; this sorts both into slots by parameter position. The slots point into the
  // caller's array, so a Call must not outlive the Invoke that made it.
  Call(WORD flags, const DISPPARAMS& params, const Member& member) : flags_(flags), args_(member.params.size()) {
    UINT named = params.cNamedArgs;
    // A property put carries the new value as a named argument with the id DISPID_PROPERTYPUT,
    // expected here in the first place. Refusing anything else is what lets PutString, PutInt and
    // PutBool use putValue_ without a null check.
    if (IsPut()) {
      if (params.cArgs == 0 || named == 0 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        throw CallError{DISP_E_PARAMNOTOPTIONAL};
      putValue_ = &params.rgvarg[0];
    }
    // On a put, entry 0 is the new value and not a parameter, so the loop starts after it.
    for (UINT i = IsPut() ? 1 : 0; i < named; ++i) {
      const DISPID id = params.rgdispidNamedArgs[i];
      // Named ids are indexes into the member's parameters. The sign is tested before the cast,
      // which would turn a negative id into a huge index.
      if (id < 0 || static_cast<std::size_t>(id) >= args_.size()) throw CallError{DISP_E_PARAMNOTFOUND, i};
      args_[static_cast<std::size_t>(id)] = Slot{&params.rgvarg[i], i};
    }
    // The value of a put counts among the named arguments, so it is not taken for a positional
    // one.
    const UINT positional = params.cArgs - named;
    if (positional > args_.size()) throw CallError{DISP_E_BADPARAMCOUNT};
    // With cArgs 3 and one named argument there are two positional ones: the first is rgvarg[2],
    // the second rgvarg[1], and rgvarg[0] is the named one.
    for (UINT i = 0; i < positional; ++i) args_[i] = Slot{&params.rgvarg[params.cArgs - 1 - i], params.cArgs - 1 - i};
  }

  // Puts by value and by reference are treated alike. Method calls and property reads are not told
  // apart either, so a client may use either flag to read.
  bool IsPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }

  // The argument at that parameter position; null when omitted.
  const VARIANT* Arg(std::size_t i) const {
    // There is no range check: i must be below the number of parameters in the member's table row.
    const VARIANT* v = args_[i].value;
    // Automation clients mark a skipped optional argument with VT_ERROR and this code, so it
    // counts as omitted just like an empty slot.
    if (!v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND)) return nullptr;
    return v;
  }
  // Gives nullopt for an omitted argument, so that the caller picks the default. A given one goes
  // through VariantChangeType, so the string "12" is taken as 12, while text that is no number
  // raises a type mismatch at the argument's position.
  std::optional<LONG> IntArg(std::size_t i) const {
    const VARIANT* v = Arg(i);
    if (!v) return std::nullopt;
    return Converted(*v, VT_I4, ArgPosition(i)).Raw().lVal;
  }
  std::optional<bool> BoolArg(std::size_t i) const {
    const VARIANT* v = Arg(i);
    if (!v) return std::nullopt;
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and not against 1.
    return Converted(*v, VT_BOOL, ArgPosition(i)).Raw().boolVal != VARIANT_FALSE;
  }
  std::optional<std::u16string> StringArg(std::size_t i) const {
    const VARIANT* v = Arg(i);
    if (!v) return std::nullopt;
    // The converted BSTR belongs to a temporary Variant that dies at the end of this statement, so
    // the text is copied out here.
    return FromBstr(Converted(*v, VT_BSTR, ArgPosition(i)).Raw().bstrVal);
  }
  // Turns an omitted argument into an error for members that cannot do without it, such as the
  // Index of Characters.Item.
  template <class T>
  static T Required(std::optional<T> value) {
    if (!value) throw CallError{DISP_E_PARAMNOTOPTIONAL};
    return *std::move(value);
  }

  // The Put readers may be called only when IsPut() is true, because putValue_ is null otherwise.
  // Property keeps to this by running its setter for puts alone. They report position 0, where the
  // constructor found the value.
  std::u16string PutString() const { return FromBstr(Converted(*putValue_, VT_BSTR, 0).Raw().bstrVal); }
  LONG PutInt() const { return Converted(*putValue_, VT_I4, 0).Raw().lVal; }
  bool PutBool() const { return Converted(*putValue_, VT_BOOL, 0).Raw().boolVal != VARIANT_FALSE; }

 private:
  // Where the argument stands in DISPPARAMS, as Invoke reports a bad one.
  UINT ArgPosition(std::size_t i) const { return args_[i].position; }
  // The result goes into a separate Variant, so the caller's argument is only read, despite the
  // const_cast.
  static Variant Converted(const VARIANT& v, VARTYPE type, UINT position) {
    Variant out;
    if (FAILED(VariantChangeType(out.Put(), const_cast<VARIANT*>(&v), 0, type)))
      throw CallError{DISP_E_TYPEMISMATCH, position};
    return out;
  }

  // The position is kept beside the value because a parameter's index and its place in rgvarg
  // differ, and the client expects the latter in an error report.
  struct Slot {
    const VARIANT* value = nullptr;
    UINT position = 0;
  };
  WORD flags_;
  // One slot for each parameter of the member; a null value means that the argument was not
  // passed.
  std::vector<Slot> args_;
  // Null unless the call is a put.
  const VARIANT* putValue_ = nullptr;
};

// A member that is read only, called to be set.
[[noreturn]] void ReadOnly() { throw CallError{DISP_E_MEMBERNOTFOUND}; }

// Error 4248, for example, is 0x1098 and reaches the client as 0x800A1098. Negative numbers are
// HRESULTs already and pass unchanged.
void FillException(EXCEPINFO* info, const ErrorInfo& error) {
  // A client may pass no EXCEPINFO; it then learns only the DISP_E_EXCEPTION that Invoke returns.
  if (!info) return;
  *info = EXCEPINFO{};
  // Word's own errors reach a client as control-facility codes; an HRESULT stays as it is.
  info->scode = error.number < 0 ? error.number : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, error.number & 0xFFFF);
  // The strings are released from their wrappers because the client that receives an EXCEPINFO has
  // to free them.
  info->bstrSource = BString(error.source).Release();
  info->bstrDescription = BString(error.description).Release();
}

// IDispatch by name over a member table. Objects are made by Make below and
// delete themselves at their last Release, as COM objects do.
class DispatchObject : public IDispatch {
 public:
  // The Server is held by plain reference, so it must outlive every object a client still holds.
  explicit DispatchObject(Server& server) : server_(server) {}
  // Release deletes through this base class, so the destructor has to be virtual for the derived
  // members, such as a held Range, to be released.
  virtual ~DispatchObject() = default;

  // Only the two basic interfaces are offered, and both give the same pointer, so identity
  // comparisons through IUnknown work.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      AddRef();
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because no member may be touched once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Reporting no type information leaves clients with binding by name through GetIDsOfNames.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  // The first name is the member and the others are its parameters. On a Range, "Collapse" with
  // "Direction" gives ids 7 and 0: Collapse is row 6 of the table, plus one, and Direction is its
  // first parameter.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count == 0 || !names || !ids) return E_INVALIDARG;
    const auto& members = Members();
    const auto name = [&](UINT i) { return std::u16string_view(reinterpret_cast<const char16_t*>(names[i])); };
    // Filled in advance, so that names which are not found keep DISPID_UNKNOWN.
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    const auto member =
        std::find_if(members.begin(), members.end(), [&](const Member& m) { return SameName(m.name, name(0)); });
    if (member == members.end()) return DISP_E_UNKNOWNNAME;
    // Ids start at 1 because 0 is DISPID_VALUE, which stands for the default member.
    ids[0] = static_cast<DISPID>(member - members.begin()) + 1;
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
      const auto& params = member->params;
      const auto param =
          std::find_if(params.begin(), params.end(), [&](std::u16string_view p) { return SameName(p, name(i)); });
      if (param == params.end()) {
        // The search goes on after an unknown parameter, so the client still gets the ids of those
        // that do exist.
        hr = DISP_E_UNKNOWNNAME;
      } else {
        ids[i] = static_cast<DISPID>(param - params.begin());
      }
    }
    return hr;
  }

  // The order matters: the call is counted first, then a planted exit or throw strikes, then the
  // arguments are read and the member runs. A call with bad arguments is therefore counted too,
  // and a planted throw leaves the document as it was.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    const auto& members = Members();
    // An object without a default member gives -1 + 1 = 0 here, which the next check refuses.
    if (id == DISPID_VALUE) id = DefaultMember() + 1;
    if (id < 1 || static_cast<std::size_t>(id) > members.size()) return DISP_E_MEMBERNOTFOUND;
    const std::size_t index = static_cast<std::size_t>(id) - 1;
    // Stands in for a null params pointer, so that Call can treat it as a call without arguments.
    const DISPPARAMS none{};
    HRESULT hr = S_OK;
    try {
      const FaultKind fault = server_.CountCall(members[index].name);
      // Ends the process at once with exit code 3, without destructors or an answer, so the client
      // sees its server vanish in the middle of a call.
      if (fault == FaultKind::kExit) TerminateProcess(GetCurrentProcess(), 3);
      if (fault == FaultKind::kThrow) {
        throw WordError(ErrorInfo{5000, u"Kovira stand-in word processor",
                                  u"A planted fault in " + std::u16string(members[index].name) + u"."});
      }
      Call call(flags, params ? *params : none, members[index]);
      Variant value = Run(index, call);
      // The member has already run here, so its effect on the document stays; only the answer is
      // spoilt.
      if (fault == FaultKind::kWrongType) value = WrongType(value);
      // Clients pass a null result when they do not want the value.
      if (result) value.MoveTo(result);
    } catch (const CallError& e) {
      // Written for each CallError, even one that concerns no single argument, in which case it is
      // 0.
      if (argError) *argError = e.argument;
      hr = e.hr;
    } catch (const WordError& e) {
      FillException(exception, e.Info());
      hr = DISP_E_EXCEPTION;
    } catch (const std::exception& e) {
      FillException(exception, ErrorInfo{5001, u"Kovira stand-in word processor", Utf8ToUtf16(e.what())});
      hr = DISP_E_EXCEPTION;
    } catch (...) {
      // The last catch is needed because no C++ exception may cross a COM call into the client.
      hr = E_UNEXPECTED;
    }
    // Reached after success and failure alike, since a failed call may already have changed
    // settings and still counts as a call. Only an unknown id returns before this.
    server_.Changed();
    return hr;
  }

 protected:
  // The table must stay the same for the life of the object, because clients may keep the ids they
  // were given.
  virtual const std::vector<Member>& Members() const = 0;
  // Receives the zero-based row of the member. An empty Variant is the answer of a member that
  // returns nothing.
  virtual Variant Run(std::size_t member, const Call& call) = 0;
  // The member DISPID_VALUE stands for (-1: none).
  virtual int DefaultMember() const { return -1; }
  Server& server() const { return server_; }

 private:
  // A value no reader of the honest answer can take: a string for an object,
  // an object for anything else.
  Variant WrongType(const Variant& honest) {
    if (honest.Raw().vt == VT_DISPATCH) return Variant::String(u"not an object");
    // Variant::Object takes over a reference, so one is added for it; otherwise the client's
    // Release would use up the reference of another holder.
    AddRef();
    return Variant::Object(this);
  }

  Server& server_;
  // Starts at 1 for the creator, and Make hands that first reference to a ComRef without adding
  // another.
  std::atomic<ULONG> refs_ = 1;
};

// Objects must be made on the heap, as here, because Release ends them with delete.
template <class T, class... Args>
ComRef<T> Make(Args&&... args) {
  return ComRef<T>(new T(std::forward<Args>(args)...));
}

// Detach hands the reference over to the Variant, so the count stays the same and the client
// becomes the holder.
template <class T>
Variant AsVariant(ComRef<T> object) {
  return Variant::Object(static_cast<IDispatch*>(object.Detach()));
}

// A model property: set when called to set, else read.
template <class Get, class Set>
Variant Property(const Call& call, Get get, Set set) {
  // Anything that is not a put reads the property, including a call with the method flag. A put
  // answers with an empty Variant.
  if (!call.IsPut()) return get();
  set(call);
  return {};
}

// Declared ahead because the classes below answer Application with an object whose class comes
// last.
Variant ApplicationOf(Server& server);

// Range, and the objects that hang from it.
class RangeObject : public DispatchObject {
 public:
  RangeObject(Server& server, std::unique_ptr<word::Range> range) : DispatchObject(server), range_(std::move(range)) {}
  // The objects made from this Range reach the model through here, so what one of them changes is
  // seen by the others.
  word::Range& range() { return *range_; }

 protected:
  // Must match the order of the table below, which gives Run its numbers. The same holds for the
  // enum and table in each class that follows.
  enum { kText, kStart, kEnd, kDuplicate, kFind, kFont, kCollapse, kCharacters, kMoveStart, kApplication };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{{u"Text", {}},
                                             {u"Start", {}},
                                             {u"End", {}},
                                             {u"Duplicate", {}},
                                             {u"Find", {}},
                                             {u"Font", {}},
                                             {u"Collapse", {u"Direction"}},
                                             {u"Characters", {u"Index"}},
                                             {u"MoveStart", {u"Unit", u"Count"}},
                                             {u"Application", {}}};
    return members;
  }
  // A client that uses a Range as a plain value gets its text.
  int DefaultMember() const override { return kText; }
  // Defined further down, because it makes objects whose classes need RangeObject to be complete
  // first.
  Variant Run(std::size_t member, const Call& call) override;

 private:
  std::unique_ptr<word::Range> range_;
};

// Takes ownership of the range and wraps it in a new object, so asking twice gives a client two
// separate Range objects.
Variant RangeOf(Server& server, std::unique_ptr<word::Range> range) {
  return AsVariant(Make<RangeObject>(server, std::move(range)));
}

// Characters of a range: Count and Item (the default member).
class CharactersObject : public DispatchObject {
 public:
  // The counted reference keeps the Range alive even when the client has released its own, as
  // happens in a chained call such as Range.Characters.Count.
  CharactersObject(Server& server, ComRef<RangeObject> range) : DispatchObject(server), range_(std::move(range)) {}

 protected:
  enum { kCount, kItem };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{{u"Count", {}}, {u"Item", {u"Index"}}};
    return members;
  }
  int DefaultMember() const override { return kItem; }
  Variant Run(std::size_t member, const Call& call) override {
    if (call.IsPut()) ReadOnly();
    if (member == kCount) return Variant::Long(range_->range().CharacterCount());
    return RangeOf(server(), range_->range().Character(Call::Required(call.IntArg(0))));
  }

 private:
  ComRef<RangeObject> range_;
};

// A range's character formatting.
class FontObject : public DispatchObject {
 public:
  FontObject(Server& server, ComRef<RangeObject> range) : DispatchObject(server), range_(std::move(range)) {}

 protected:
  enum { kName, kNameBi, kBold, kBoldBi, kColor };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{
        {u"Name", {}}, {u"NameBi", {}}, {u"Bold", {}}, {u"BoldBi", {}}, {u"Color", {}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    // Looked up on each call and not cached, so a Font object always describes the Range where it
    // stands now.
    word::Range& r = range_->range();
    switch (member) {
      case kName:
        return Property(
            call, [&] { return Variant::String(r.FontName()); }, [&](const Call& c) { r.SetFontName(c.PutString()); });
      case kNameBi:
        return Property(
            call, [&] { return Variant::String(r.FontNameBi()); },
            [&](const Call& c) { r.SetFontNameBi(c.PutString()); });
      case kBold:
        return Property(
            call, [&] { return Flag(&word::CharFormat::bold); }, [&](const Call& c) { r.SetBold(c.PutBool()); });
      case kBoldBi:
        return Property(
            call, [&] { return Flag(&word::CharFormat::boldBi); }, [&](const Call& c) { r.SetBoldBi(c.PutBool()); });
      // Color is the one member left for the default label.
      default:
        return Property(
            call, [&] { return Common([](const word::CharFormat& f) { return LONG{f.color}; }); },
            [&](const Call& c) { r.SetColor(c.PutInt()); });
    }
  }

 private:
  // The value every character of the range shares, or wdUndefined.
  template <class Read>
  Variant Common(Read read) {
    word::Range& r = range_->range();
    word::MemoryDocument& doc = server().Document();
    const auto length = static_cast<std::int32_t>(doc.Text().size());
    // An empty range looks at the character after it: 5 to 5 in a text of 10 gives end 6, so
    // position 5 is read. The limit to the text's length keeps FormatAt within the text.
    const std::int32_t end = std::min(std::max(r.End(), r.Start() + 1), length);
    std::optional<LONG> value;
    for (std::int32_t i = r.Start(); i < end; ++i) {
      const LONG v = read(doc.FormatAt(i));
      // One difference settles it: for bold, bold, plain the third character ends the loop.
      if (value && *value != v) return Variant::Long(kUndefined);
      value = v;
    }
    // No character was read when the range starts at the end of the text; the answer is then 0.
    return Variant::Long(value.value_or(0));
  }
  Variant Flag(bool word::CharFormat::*flag) {
    Variant v = Common([flag](const word::CharFormat& f) { return f.*flag ? LONG{-1} : LONG{0}; });
    // A mixed range keeps the Long value 9999999, because a Boolean could not tell mixed from
    // false.
    return v.Raw().lVal == kUndefined ? std::move(v) : Variant::Bool(v.Raw().lVal != 0);
  }

  ComRef<RangeObject> range_;
};

// The font of a Find (a condition) or of its Replacement (what replaced text gets).
class FindFontObject : public DispatchObject {
 public:
  // The flag picks both the member table and the settings that are changed; it is fixed at
  // creation, so ids stay valid.
  FindFontObject(Server& server, ComRef<RangeObject> range, bool replacement)
      : DispatchObject(server), range_(std::move(range)), replacement_(replacement) {}

 protected:
  // Name comes first in both tables, so kName holds for either kind. NameBi exists only for the
  // Find, and asking a Replacement's font for it gives an unknown name.
  enum { kName, kNameBi };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> find{{u"Name", {}}, {u"NameBi", {}}};
    static const std::vector<Member> replacement{{u"Name", {}}};
    return replacement_ ? replacement : find;
  }
  Variant Run(std::size_t member, const Call& call) override {
    word::FindSettings& f = range_->range().Find();
    // The member is not examined here because the replacement table has the single entry Name.
    if (replacement_) {
      return Property(
          call, [&] { return Variant::String(f.replacement.fontName); },
          [&](const Call& c) { f.replacement.fontName = c.PutString(); });
    }
    // Conditions of the Find go through its setters, whereas the replacement's font name above is
    // assigned directly.
    if (member == kName) {
      return Property(
          call, [&] { return Variant::String(f.fontName); }, [&](const Call& c) { f.SetFontName(c.PutString()); });
    }
    return Property(
        call, [&] { return Variant::String(f.fontNameBi); }, [&](const Call& c) { f.SetFontNameBi(c.PutString()); });
  }

 private:
  ComRef<RangeObject> range_;
  bool replacement_;
};

// What a match is replaced with. Nothing is stored here: each property writes into the Find
// settings of the shared Range, where a later Execute on that Range finds it.
class ReplacementObject : public DispatchObject {
 public:
  ReplacementObject(Server& server, ComRef<RangeObject> range) : DispatchObject(server), range_(std::move(range)) {}

 protected:
  enum { kClearFormatting, kText, kFont, kLanguageId };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{
        {u"ClearFormatting", {}}, {u"Text", {}}, {u"Font", {}}, {u"LanguageID", {}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    word::ReplacementSettings& r = range_->range().Find().replacement;
    switch (member) {
      case kClearFormatting:
        r.ClearFormatting();
        return {};
      case kText:
        return Property(
            call, [&] { return Variant::String(r.text); }, [&](const Call& c) { r.text = c.PutString(); });
      case kFont:
        if (call.IsPut()) ReadOnly();
        return AsVariant(Make<FindFontObject>(server(), range_, true));
      // The default label is LanguageID.
      default:
        return Property(
            call, [&] { return Variant::Long(r.languageId); }, [&](const Call& c) { r.languageId = c.PutInt(); });
    }
  }

 private:
  ComRef<RangeObject> range_;
};

// A view of the Find settings that live in the Range. Two Find objects taken from the same Range
// therefore share their settings, and these last after the objects are released.
class FindObject : public DispatchObject {
 public:
  FindObject(Server& server, ComRef<RangeObject> range) : DispatchObject(server), range_(std::move(range)) {}

 protected:
  enum {
    kClearFormatting,
    kForward,
    kWrap,
    kMatchCase,
    kMatchWholeWord,
    kMatchWildcards,
    kMatchSoundsLike,
    kMatchAllWordForms,
    kFormat,
    kText,
    kFont,
    kReplacement,
    kExecute
  };
  // Execute's parameters, in Word's order.
  enum {
    // These values index the parameter list of Execute in the table below, so the two must be
    // changed together.
    kFindText,
    kArgMatchCase,
    kArgMatchWholeWord,
    kArgMatchWildcards,
    kArgMatchSoundsLike,
    kArgMatchAllWordForms,
    kArgForward,
    kArgWrap,
    kArgFormat,
    kReplaceWith,
    kReplace
  };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{
        {u"ClearFormatting", {}},
        {u"Forward", {}},
        {u"Wrap", {}},
        {u"MatchCase", {}},
        {u"MatchWholeWord", {}},
        {u"MatchWildcards", {}},
        {u"MatchSoundsLike", {}},
        {u"MatchAllWordForms", {}},
        {u"Format", {}},
        {u"Text", {}},
        {u"Font", {}},
        {u"Replacement", {}},
        {u"Execute",
         {u"FindText", u"MatchCase", u"MatchWholeWord", u"MatchWildcards", u"MatchSoundsLike", u"MatchAllWordForms",
          u"Forward", u"Wrap", u"Format", u"ReplaceWith", u"Replace"}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    word::FindSettings& f = range_->range().Find();
    switch (member) {
      case kClearFormatting:
        f.ClearFormatting();
        return {};
      case kForward:
        return Switch(call, f.forward);
      case kWrap:
        return Property(
            call, [&] { return Variant::Long(static_cast<LONG>(f.wrap)); },
            [&](const Call& c) { f.wrap = ToWrap(c.PutInt()); });
      case kMatchCase:
        return Switch(call, f.matchCase);
      case kMatchWholeWord:
        return Switch(call, f.matchWholeWord);
      case kMatchWildcards:
        return Switch(call, f.matchWildcards);
      case kMatchSoundsLike:
        return Switch(call, f.matchSoundsLike);
      case kMatchAllWordForms:
        return Switch(call, f.matchAllWordForms);
      case kFormat:
        return Switch(call, f.format);
      case kText:
        return Property(
            call, [&] { return Variant::String(f.text); }, [&](const Call& c) { f.text = c.PutString(); });
      case kFont:
        if (call.IsPut()) ReadOnly();
        return AsVariant(Make<FindFontObject>(server(), range_, false));
      case kReplacement:
        if (call.IsPut()) ReadOnly();
        return AsVariant(Make<ReplacementObject>(server(), range_));
      default:
        return Execute(call, f);
    }
  }

 private:
  // Works on a reference into the Range's settings, so a put takes effect there directly.
  static Variant Switch(const Call& call, bool& setting) {
    return Property(
        call, [&] { return Variant::Bool(setting); }, [&](const Call& c) { setting = c.PutBool(); });
  }
  // Checked before the cast so that only 0 and 1 become a FindWrap; any other number raises an
  // error, as a property and as an argument of Execute alike.
  static word::FindWrap ToWrap(LONG value) {
    if (value != 0 && value != 1) throw WordError(ErrorInfo{5843, u"Find", u"Value out of range"});
    return static_cast<word::FindWrap>(value);
  }
  // Arguments given to Execute set the Find as its properties would, then it runs.
  Variant Execute(const Call& call, word::FindSettings& f) {
    // An omitted argument leaves the setting as earlier properties or an earlier Execute left it.
    // The values are stored one by one, so when a later argument is refused, those before it stay
    // set.
    if (auto v = call.StringArg(kFindText)) f.text = *v;
    if (auto v = call.BoolArg(kArgMatchCase)) f.matchCase = *v;
    if (auto v = call.BoolArg(kArgMatchWholeWord)) f.matchWholeWord = *v;
    if (auto v = call.BoolArg(kArgMatchWildcards)) f.matchWildcards = *v;
    if (auto v = call.BoolArg(kArgMatchSoundsLike)) f.matchSoundsLike = *v;
    if (auto v = call.BoolArg(kArgMatchAllWordForms)) f.matchAllWordForms = *v;
    if (auto v = call.BoolArg(kArgForward)) f.forward = *v;
    if (auto v = call.IntArg(kArgWrap)) f.wrap = ToWrap(*v);
    if (auto v = call.BoolArg(kArgFormat)) f.format = *v;
    if (auto v = call.StringArg(kReplaceWith)) f.replacement.text = *v;
    const LONG replace = call.IntArg(kReplace).value_or(0);
    // Tested before the cast to ReplaceMode; an omitted Replace counts as 0. By this point the
    // other settings have been stored.
    if (replace < 0 || replace > 2) throw WordError(ErrorInfo{5843, u"Find", u"Value out of range"});
    // The client gets back whether the search succeeded, as reported by the model's Execute.
    return Variant::Bool(range_->range().Execute(static_cast<word::ReplaceMode>(replace)));
  }

  ComRef<RangeObject> range_;
};

Variant RangeObject::Run(std::size_t member, const Call& call) {
  word::Range& r = *range_;
  // Gives a child its own counted reference to this Range. AddRef comes first because ComRef takes
  // over a reference and does not add one.
  const auto self = [this] {
    AddRef();
    return ComRef<RangeObject>(this);
  };
  // The members that can be set are handled first, so that one read-only check can cover all those
  // in the second switch.
  switch (member) {
    case kText:
      return Property(
          call, [&] { return Variant::String(r.Text()); }, [&](const Call& c) { r.SetText(c.PutString()); });
    case kStart:
      return Property(
          call, [&] { return Variant::Long(r.Start()); }, [&](const Call& c) { r.SetStart(c.PutInt()); });
    case kEnd:
      return Property(
          call, [&] { return Variant::Long(r.End()); }, [&](const Call& c) { r.SetEnd(c.PutInt()); });
    case kApplication:
      if (call.IsPut()) ReadOnly();
      return ApplicationOf(server());
    default:
      break;
  }
  if (call.IsPut()) ReadOnly();
  switch (member) {
    case kDuplicate:
      return RangeOf(server(), r.Duplicate());
    case kFind:
      return AsVariant(Make<FindObject>(server(), self()));
    case kFont:
      return AsVariant(Make<FontObject>(server(), self()));
    case kCollapse: {
      // Only 0 collapses to the end. An omitted direction, or any other number, collapses to the
      // start.
      const LONG direction = call.IntArg(0).value_or(static_cast<LONG>(word::CollapseDirection::kStart));
      r.Collapse(direction == 0 ? word::CollapseDirection::kEnd : word::CollapseDirection::kStart);
      return {};
    }
    case kCharacters:
      // Characters(i) reaches the i-th character at once, as the collection's default member would.
      if (auto index = call.IntArg(0)) return RangeOf(server(), r.Character(*index));
      return AsVariant(Make<CharactersObject>(server(), self()));
    // Moves the start by Count, one by default, kept within the text, and answers how far it
    // really went. In a text of 10, the range 2 to 4 with Count 5 becomes 7 to 7 and answers 5;
    // with Count -5 it becomes 0 to 4 and answers -2.
    default: {  // MoveStart
      if (call.IntArg(0).value_or(kUnitCharacter) != kUnitCharacter)
        throw WordError(ErrorInfo{5001, u"Range", u"The stand-in moves by characters only."});
      const std::int32_t length = static_cast<std::int32_t>(server().Document().Text().size());
      const std::int32_t target = std::clamp<std::int32_t>(r.Start() + call.IntArg(1).value_or(1), 0, length);
      const std::int32_t moved = target - r.Start();
      // The end is pushed along before the start is set, so that the start never passes it.
      if (target > r.End()) r.SetEnd(target);
      r.SetStart(target);
      return Variant::Long(moved);
    }
  }
}

// Offers the count alone. It does not ask for an open document, so clients can use it to find out
// whether there is one.
class DocumentsObject : public DispatchObject {
 public:
  using DispatchObject::DispatchObject;

 protected:
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{{u"Count", {}}};
    return members;
  }
  Variant Run(std::size_t, const Call& call) override {
    if (call.IsPut()) ReadOnly();
    return Variant::Long(server().Word().DocumentCount());
  }
};

// Holds no document of its own. Each call uses the Server's current one, so an object kept across
// a Load speaks for the new document.
class DocumentObject : public DispatchObject {
 public:
  using DispatchObject::DispatchObject;

 protected:
  enum { kRange, kContent, kUndoClear, kApplication };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{
        {u"Range", {u"Start", u"End"}}, {u"Content", {}}, {u"UndoClear", {}}, {u"Application", {}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    if (call.IsPut()) ReadOnly();
    // Raises the error for a missing document before any member runs, even Application.
    word::MemoryDocument& doc = server().Document();
    switch (member) {
      case kRange: {
        const auto start = call.IntArg(0);
        const auto end = call.IntArg(1);
        // Without arguments the whole range is given. With one, the other takes its default:
        // Range(Start:=3) in a text of 10 gives 3 to 10.
        if (!start && !end) return RangeOf(server(), doc.WholeRange());
        return RangeOf(server(),
                       doc.MakeRange(start.value_or(0), end.value_or(static_cast<std::int32_t>(doc.Text().size()))));
      }
      case kContent:
        return RangeOf(server(), doc.Content());
      case kUndoClear:
        doc.UndoClear();
        return {};
      default:
        return ApplicationOf(server());
    }
  }
};

// Follows the live selection: Range and Previous read its place at the moment of the call, not
// when this object was made.
class SelectionObject : public DispatchObject {
 public:
  using DispatchObject::DispatchObject;

 protected:
  enum { kRange, kPrevious, kApplication };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{{u"Range", {}}, {u"Previous", {u"Unit", u"Count"}}, {u"Application", {}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    if (call.IsPut()) ReadOnly();
    switch (member) {
      case kRange:
        return RangeOf(server(), server().Word().SelectionRange());
      // Gives the text just before the selection. With the selection starting at 5, Count 2 gives
      // 3 to 5 and Count 9 is cut to 0 to 5.
      case kPrevious: {
        if (call.IntArg(0).value_or(kUnitCharacter) != kUnitCharacter)
          throw WordError(ErrorInfo{5001, u"Selection", u"The stand-in moves by characters only."});
        const std::int32_t count = call.IntArg(1).value_or(1);
        const std::int32_t start = server().SelectionStart();
        // Nothing lies before the start of the text, and that is an answer, not an error.
        // SelectionStart is also 0 when no document is open, so that case ends here too.
        if (count < 1 || start == 0) return Variant::Object(nullptr);  // Word's Nothing
        return RangeOf(server(), server().Document().MakeRange(std::max(0, start - count), start));
      }
      default:
        return ApplicationOf(server());
    }
  }
};

class WindowObject : public DispatchObject {
 public:
  using DispatchObject::DispatchObject;

 protected:
  enum { kSelection, kApplication };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{{u"Selection", {}}, {u"Application", {}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    if (call.IsPut()) ReadOnly();
    server().Document();  // no window without a document
    if (member == kSelection) return AsVariant(Make<SelectionObject>(server()));
    return ApplicationOf(server());
  }
};

// The root from which clients reach everything else. Besides Word's members it carries the StandIn
// ones, with which a test loads text, reads the state and plants faults.
class ApplicationObject : public DispatchObject {
 public:
  using DispatchObject::DispatchObject;

 protected:
  enum {
    kApplication,
    kDocuments,
    kActiveDocument,
    kActiveWindow,
    kSelection,
    kScreenUpdating,
    kStandInLoad,
    kStandInDump,
    kStandInSelect,
    kStandInState,
    kStandInCloseAll,
    kStandInFault
  };
  const std::vector<Member>& Members() const override {
    static const std::vector<Member> members{
        {u"Application", {}},        {u"Documents", {}},       {u"ActiveDocument", {}},
        {u"ActiveWindow", {}},       {u"Selection", {}},       {u"ScreenUpdating", {}},
        {u"StandInLoad", {u"Text"}}, {u"StandInDump", {}},     {u"StandInSelect", {u"Start", u"End"}},
        {u"StandInState", {}},       {u"StandInCloseAll", {}}, {u"StandInFault", {u"Member", u"Kind", u"Count"}}};
    return members;
  }
  Variant Run(std::size_t member, const Call& call) override {
    Server& s = server();
    // Handled before the read-only check because it is the only member here that can be set.
    if (member == kScreenUpdating) {
      return Property(
          call, [&] { return Variant::Bool(s.Word().ScreenUpdating()); },
          [&](const Call& c) { s.Word().SetScreenUpdating(c.PutBool()); });
    }
    if (call.IsPut()) ReadOnly();
    switch (member) {
      case kApplication:
        return ApplicationOf(s);
      case kDocuments:
        return AsVariant(Make<DocumentsObject>(s));
      case kActiveDocument:
        // Called for its exception alone: without an open document the client gets the error here
        // and not an object that fails later.
        s.Document();
        return AsVariant(Make<DocumentObject>(s));
      case kActiveWindow:
        s.Document();
        return AsVariant(Make<WindowObject>(s));
      case kSelection:
        s.Document();
        return AsVariant(Make<SelectionObject>(s));
      case kStandInLoad:
        // The text is in the format that Dump writes, not plain text.
        s.Load(Call::Required(call.StringArg(0)));
        return {};
      case kStandInDump:
        return Variant::String(s.Dump());
      case kStandInSelect:
        s.Select(Call::Required(call.IntArg(0)), Call::Required(call.IntArg(1)));
        return {};
      case kStandInState:
        return Variant::String(s.State());
      case kStandInCloseAll:
        s.CloseAll();
        return {};
      default: {
        Fault fault;
        // Builds the same text form that ParseFault reads, so both ways of planting a fault follow
        // one set of rules. A negative Count is refused there because of its minus sign.
        const std::u16string text = Call::Required(call.StringArg(0)) + u":" + Call::Required(call.StringArg(1)) +
                                    u":" + AsciiToUtf16(std::to_string(call.IntArg(2).value_or(1)));
        if (!ParseFault(text, fault)) throw CallError{DISP_E_TYPEMISMATCH, 1};
        // Replaces any earlier fault, countdown included; the kind "none" thus clears it.
        s.PlantedFault() = fault;
        return {};
      }
    }
  }
};

// Makes a new object each time. All of them share the Server, so they behave alike, but a client
// cannot compare their pointers.
Variant ApplicationOf(Server& server) { return AsVariant(Make<ApplicationObject>(server)); }

}  // namespace

// Reads "member:kind:count". In "Text:throw:3" the colons are at 4 and 10, which gives the member
// Text, the kind throw and the count 3. The result is written to fault only when all of it is
// valid, so a refused text leaves the caller's fault alone.
bool ParseFault(std::u16string_view text, Fault& fault) {
  const std::size_t first = text.find(u':');
  // The second search is skipped when there is no first colon, since npos + 1 would wrap to 0 and
  // start again from the beginning.
  const std::size_t second = first == std::u16string_view::npos ? first : text.find(u':', first + 1);
  if (second == std::u16string_view::npos) return false;
  const std::u16string_view kind = text.substr(first + 1, second - first - 1);
  const std::string count = Utf16ToUtf8(text.substr(second + 1));
  Fault parsed{std::u16string(text.substr(0, first))};
  if (kind == u"throw") {
    parsed.kind = FaultKind::kThrow;
  } else if (kind == u"wrongtype") {
    parsed.kind = FaultKind::kWrongType;
  } else if (kind == u"exit") {
    parsed.kind = FaultKind::kExit;
  } else if (kind != u"none") {
    return false;
  }
  // Digits only and at most nine of them: the largest, 999999999, fits an int, so stoi below
  // cannot throw.
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 9) return false;
  parsed.countdown = std::stoi(count);
  fault = parsed;
  return true;
}

Server::Server() = default;
Server::~Server() = default;

// The common gate for whatever needs a document. Invoke passes the error on to an automation
// client; a direct caller gets the C++ exception.
word::MemoryDocument& Server::Document() {
  if (!document_)
    throw WordError(ErrorInfo{4248, u"Microsoft Word", u"This command is not available because no document is open."});
  return *document_;
}

void Server::Load(std::u16string_view documentText) {
  // Parsed before anything is closed, so that a text the parser throws on leaves the open document
  // in place.
  const auto runs = word::ParseDocumentText(documentText);
  CloseAll();
  // A pointer to a document that word_ keeps; it is valid only until the next CloseAll.
  document_ = &word_.Open();
  for (const auto& run : runs) document_->Append(run.text, run.format);
  word_.Select(0, 0);
  Changed();
}

// Clears the pointer along with the documents, so that later calls find no document instead of
// using one that is gone.
void Server::CloseAll() {
  word_.CloseAll();
  document_ = nullptr;
  Changed();
}

// Needs an open document and raises the usual error without one, unlike State.
std::u16string Server::Dump() { return word::FormatDocumentText(word::RunsOf(Document())); }

// One line of key=value pairs that can be read at any time; without a document the selection and
// undo figures are 0. Reading it through StandInState does not raise the calls figure.
std::u16string Server::State() {
  const auto number = [](auto n) { return AsciiToUtf16(std::to_string(n)); };
  return u"documents=" + number(word_.DocumentCount()) + u" selection=" + number(SelectionStart()) + u"," +
         number(SelectionEnd()) + u" undo=" + number(document_ ? document_->UndoCount() : 0) + u" screenupdating=" +
         number(word_.ScreenUpdating() ? 1 : 0) + u" calls=" + number(calls_) + u" clicks=" + number(clicks_);
}

std::int32_t Server::SelectionStart() { return document_ ? word_.SelectionRange()->Start() : 0; }
std::int32_t Server::SelectionEnd() { return document_ ? word_.SelectionRange()->End() : 0; }

void Server::Select(std::int32_t start, std::int32_t end) {
  // Called only for the error it raises when no document is open.
  Document();
  word_.Select(start, end);
  Changed();
}

// Replaces the selection, as typing does, and leaves an empty selection after the new text.
// Without a document the text is dropped silently, where Select would raise an error.
void Server::Type(std::u16string_view text) {
  if (!document_) return;
  auto range = word_.SelectionRange();
  range->SetText(text);
  word_.Select(range->End(), range->End());
  Changed();
}

// Deletes the selection, or the character before it when it is empty. At the start of the text, or
// without a document, it does nothing and reports no change.
void Server::Backspace() {
  if (!document_) return;
  std::int32_t start = SelectionStart();
  const std::int32_t end = SelectionEnd();
  if (start == end) {
    if (start == 0) return;
    const std::u16string text = document_->Text();
    --start;
    // Takes both halves of a surrogate pair. With a letter at 0, a pair at 1 and 2 and the caret
    // at 3, start goes to 2 and then to 1, so 1 to 3 is deleted and no lone half remains.
    if (start > 0 && IS_LOW_SURROGATE(text[start]) && IS_HIGH_SURROGATE(text[start - 1])) --start;
  }
  document_->MakeRange(start, end)->SetText(u"");
  word_.Select(start, start);
  Changed();
}

// Counts a call and says which fault, if any, strikes it. A countdown of 3 lets two matching calls
// pass, going 3, 2, 1, and strikes the third. It then stays at 1, so later matching calls fail as
// well until another fault is planted. A count of 0 acts like 1.
FaultKind Server::CountCall(std::u16string_view member) {
  if (IsControlMember(member)) return FaultKind::kNone;
  ++calls_;
  // The member "*" matches any counted call. Calls that do not match leave the countdown alone.
  if (fault_.kind == FaultKind::kNone || !(fault_.member == u"*" || SameName(fault_.member, member)))
    return FaultKind::kNone;
  if (fault_.countdown > 1) {
    --fault_.countdown;
    return FaultKind::kNone;
  }
  return fault_.kind;
}

// The way in for code outside this unit, which sees only IDispatch. The reference made by Make
// passes to the caller, and the Server must outlive it.
ComRef<IDispatch> MakeApplication(Server& server) {
  return ComRef<IDispatch>(static_cast<IDispatch*>(Make<ApplicationObject>(server).Detach()));
}

}  // namespace kovira::standin
