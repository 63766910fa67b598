// kvword.exe: the scenarios' hand on the running stand-in word processor. It
// finds it as any automation client finds the word processor (the class of the
// ProgID "Word.Application", then the running object) and calls it by name.
//
//   kvword wait-running MS            waits until the word processor runs
//   kvword load FILE                  opens the document FILE (shared/word/document_text.h)
//   kvword dump                       prints the open document in that form
//   kvword wait-dump FILE MS          waits until the dump equals FILE's text
//   kvword get NAME.NAME...           prints a property reached by names from Application
//   kvword select START END           selects characters (START = END: the caret)
//   kvword state                      prints documents, selection, undo count, screen updating, calls
//   kvword close-all                  closes the document
//   kvword fault MEMBER KIND COUNT    plants a fault (KIND throw, wrongtype, exit or none)
// Text is printed as UTF-8. Exit status 0 on success, 1 on failure (the reason
// on stderr), 2 for a wrong command line.
#include <windows.h>
#include <oleauto.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "com_value.h"
#include "shared/utf.h"
#include "standin_identity.h"

namespace kovira::standin {
namespace {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Hex(HRESULT hr) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

void WriteUtf8(HANDLE to, const std::u16string& text) {
  const std::string bytes = Utf16ToUtf8(text);
  DWORD written = 0;
  WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::u16string Wide(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

std::u16string ReadUtf8File(const wchar_t* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + Utf16ToUtf8(Wide(path)));
  return Utf8ToUtf16(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The running word processor, or nothing.
ComRef<IDispatch> FindRunning() {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(kProgId, &clsid))) throw Failure("the ProgID Word.Application is not registered");
  ComRef<IUnknown> unknown;
  if (FAILED(GetActiveObject(clsid, nullptr, unknown.Put()))) return {};
  ComRef<IDispatch> application;
  if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.Put()))))
    throw Failure("the running object has no IDispatch");
  return application;
}

ComRef<IDispatch> Running() {
  ComRef<IDispatch> application = FindRunning();
  if (!application) throw Failure("the word processor is not running");
  return application;
}

// Calls a member by name; args in the member's order.
Variant CallByName(IDispatch* object, const std::u16string& name, WORD flags, std::vector<Variant> args = {}) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(name.c_str()))};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) throw Failure("no member " + Utf16ToUtf8(name) + " (" + Hex(hr) + ")");
  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->value());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  Variant result;
  EXCEPINFO exception{};
  UINT argError = 0;
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.get(), &exception, &argError);
  if (hr == DISP_E_EXCEPTION) {
    const std::string description = exception.bstrDescription ? Utf16ToUtf8(FromBstr(exception.bstrDescription)) : "";
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw Failure(Utf16ToUtf8(name) + " failed: " + description + " (" + Hex(exception.scode) + ")");
  }
  if (FAILED(hr)) throw Failure(Utf16ToUtf8(name) + " failed (" + Hex(hr) + ")");
  return result;
}

constexpr WORD kGet = DISPATCH_PROPERTYGET | DISPATCH_METHOD;

std::u16string AsText(const Variant& value) {
  Variant text;
  if (FAILED(VariantChangeType(text.get(), const_cast<VARIANT*>(&value.value()), 0, VT_BSTR)))
    throw Failure("the value is no text");
  return FromBstr(text.value().bstrVal);
}

// Follows a path of property names from the application.
Variant GetPath(const std::u16string& path) {
  ComRef<IDispatch> object = Running();
  std::size_t from = 0;
  while (true) {
    const std::size_t dot = path.find(u'.', from);
    Variant value = CallByName(object.get(), path.substr(from, dot - from), kGet);
    if (dot == std::u16string::npos) return value;
    if (value.value().vt != VT_DISPATCH || !value.value().pdispVal)
      throw Failure(Utf16ToUtf8(path.substr(0, dot)) + " is no object");
    value.value().pdispVal->AddRef();
    object = ComRef<IDispatch>::Adopt(value.value().pdispVal);
    from = dot + 1;
  }
}

std::u16string Dump() { return AsText(CallByName(Running().get(), u"StandInDump", kGet)); }

bool WaitRunning(DWORD ms) {
  const DWORD start = GetTickCount();
  while (!FindRunning()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(50);
  }
  return true;
}

bool WaitDump(const wchar_t* file, DWORD ms) {
  const std::u16string expected = ReadUtf8File(file);
  const DWORD start = GetTickCount();
  std::u16string got;
  while ((got = Dump()) != expected) {
    if (GetTickCount() - start > ms) {
      WriteUtf8(GetStdHandle(STD_OUTPUT_HANDLE), got);
      return false;
    }
    Sleep(50);
  }
  return true;
}

LONG Number(const wchar_t* text) { return std::stol(Utf16ToUtf8(Wide(text))); }

int Command(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (command == L"wait-running" && argc == 3) return WaitRunning(static_cast<DWORD>(Number(argv[2]))) ? 0 : 1;
  if (command == L"wait-dump" && argc == 4) return WaitDump(argv[2], static_cast<DWORD>(Number(argv[3]))) ? 0 : 1;
  if (command == L"dump" && argc == 2) {
    WriteUtf8(out, Dump());
  } else if (command == L"load" && argc == 3) {
    std::vector<Variant> args;
    args.push_back(Variant::String(ReadUtf8File(argv[2])));
    CallByName(Running().get(), u"StandInLoad", DISPATCH_METHOD, std::move(args));
  } else if (command == L"get" && argc == 3) {
    WriteUtf8(out, AsText(GetPath(Wide(argv[2]))) + u"\n");
  } else if (command == L"select" && argc == 4) {
    std::vector<Variant> args;
    args.push_back(Variant::Int(Number(argv[2])));
    args.push_back(Variant::Int(Number(argv[3])));
    CallByName(Running().get(), u"StandInSelect", DISPATCH_METHOD, std::move(args));
  } else if (command == L"state" && argc == 2) {
    WriteUtf8(out, AsText(CallByName(Running().get(), u"StandInState", kGet)) + u"\n");
  } else if (command == L"close-all" && argc == 2) {
    CallByName(Running().get(), u"StandInCloseAll", DISPATCH_METHOD);
  } else if (command == L"fault" && argc == 5) {
    std::vector<Variant> args;
    args.push_back(Variant::String(Wide(argv[2])));
    args.push_back(Variant::String(Wide(argv[3])));
    args.push_back(Variant::Int(Number(argv[4])));
    CallByName(Running().get(), u"StandInFault", DISPATCH_METHOD, std::move(args));
  } else {
    WriteUtf8(GetStdHandle(STD_ERROR_HANDLE),
              u"usage: kvword wait-running MS | load FILE | dump | wait-dump FILE MS |"
              u" get PATH | select START END | state | close-all |"
              u" fault MEMBER KIND COUNT\n");
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace kovira::standin

int wmain(int argc, wchar_t** argv) {
  using namespace kovira::standin;
  ComApartment apartment;
  try {
    return Command(argc, argv);
  } catch (const std::exception& e) {
    WriteUtf8(GetStdHandle(STD_ERROR_HANDLE), u"kvword: " + kovira::Utf8ToUtf16(e.what()) + u"\n");
    return 1;
  }
}
