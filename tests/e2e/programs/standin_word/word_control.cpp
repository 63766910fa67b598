// kvword.exe: the scenarios' hand on the running stand-in word processor. It
// finds it as any automation client finds the word processor (the class of the
// ProgID "Word.Application", then the running object) and calls it by name.
//
//   kvword wait-running MS            waits until the word processor runs
//   kvword load FILE                  opens the document FILE (shared/word/document_text.h)
//   kvword dump                       prints the open document in that form
//   kvword wait-dump FILE MS          waits until the dump equals FILE's text
//                                     (every MS scaled by KV_SLOW: kvslow.h)
//   kvword get NAME.NAME...           prints a property reached by names from Application
//                                     (a method without arguments too: ActiveDocument.UndoClear)
//   kvword put NAME.NAME... VALUE     sets that property (the value given as text)
//   kvword replace-all SCOPE FIND REPLACE [OPTION=VALUE...]
//                                     Find with Replace All on "content" or "selection", as the
//                                     converter runs it; prints True when something was replaced.
//                                     Options: font, fontbi, replacementfont, language, wildcards,
//                                     matchcase, format, wrap, forward
//   kvword select START END           selects characters (START = END: the caret)
//   kvword state                      prints documents, selection, undo count, screen updating, calls, clicks
//   kvword close-all                  closes the document
//   kvword fault MEMBER KIND COUNT    plants a fault (KIND throw, wrongtype, exit or none)
// Text is printed as UTF-8. Exit status 0 on success, 1 on failure (the reason
// on stderr), 2 for a wrong command line; the answer marked as kvanswer.h says.
#include <windows.h>
#include <oleauto.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "../kvanswer.h"
#include "../kvslow.h"
#include "dispatch_client.h"
#include "shared/utf.h"
#include "standin_identity.h"
#include "win32/shared/com_support.h"

namespace kovira::standin {
namespace {

using win32::ComScope;

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// PATH split at its last dot: the object's path and the member's name.
std::pair<std::u16string, std::u16string> SplitLast(const std::u16string& path) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos) return {u"", path};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// One Replace All as the program's converter runs it, on the document's
// content or the selection's range. Options: font, fontbi (conditions),
// replacementfont, language, wildcards, matchcase, format, wrap, forward.
bool ReplaceAll(const std::u16string& scope, const std::u16string& findText, const std::u16string& replaceText,
                const std::vector<std::u16string>& options) {
  const ComRef<IDispatch> range =
      ObjectAt(Running().Get(), scope == u"selection" ? u"ActiveWindow.Selection.Range" : u"ActiveDocument.Content");
  const ComRef<IDispatch> find = AsObject(Get(range.Get(), u"Find"), u"Find");
  const ComRef<IDispatch> replacement = AsObject(Get(find.Get(), u"Replacement"), u"Replacement");
  Get(find.Get(), u"ClearFormatting");
  Get(replacement.Get(), u"ClearFormatting");
  Put(find.Get(), u"Text", Variant::String(findText));
  Put(replacement.Get(), u"Text", Variant::String(replaceText));
  for (const std::u16string& option : options) {
    const std::size_t equals = option.find(u'=');
    if (equals == std::u16string::npos) throw Failure("an option without \"=\": " + Utf16ToUtf8(option));
    const std::u16string key = option.substr(0, equals);
    Variant value = Variant::String(option.substr(equals + 1));
    if (key == u"font" || key == u"fontbi") {
      Put(AsObject(Get(find.Get(), u"Font"), u"Find.Font").Get(), key == u"font" ? u"Name" : u"NameBi",
          std::move(value));
    } else if (key == u"replacementfont") {
      Put(AsObject(Get(replacement.Get(), u"Font"), u"Replacement.Font").Get(), u"Name", std::move(value));
    } else if (key == u"language") {
      Put(replacement.Get(), u"LanguageID", std::move(value));
    } else if (key == u"wildcards" || key == u"matchcase" || key == u"format" || key == u"wrap" || key == u"forward") {
      const std::u16string member = key == u"wildcards"   ? u"MatchWildcards"
                                    : key == u"matchcase" ? u"MatchCase"
                                    : key == u"format"    ? u"Format"
                                    : key == u"wrap"      ? u"Wrap"
                                                          : u"Forward";
      Put(find.Get(), member, std::move(value));
    } else {
      throw Failure("unknown option " + Utf16ToUtf8(key));
    }
  }
  Arguments args;
  args.named.emplace_back(u"Replace", Variant::Long(2));  // wdReplaceAll
  Variant found = CallByName(find.Get(), u"Execute", DISPATCH_METHOD, std::move(args));
  Variant flag;
  if (FAILED(VariantChangeType(flag.Put(), &found.Raw(), 0, VT_BOOL))) throw Failure("Execute gave no Boolean");
  return flag.Raw().boolVal != VARIANT_FALSE;
}

std::u16string Dump() { return AsText(CallByName(Running().Get(), u"StandInDump", kGet)); }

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

LONG Number(const wchar_t* text) {
  wchar_t* end = nullptr;
  const long value = wcstol(text, &end, 10);
  if (!*text || *end) throw Failure("not a whole number: " + Utf16ToUtf8(Wide(text)));
  return value;
}

// A wait's milliseconds, given for a quiet machine, scaled by KV_SLOW.
DWORD WaitMs(const wchar_t* text) { return kvslow::Scaled(static_cast<DWORD>(Number(text))); }

int Command(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (command == L"wait-running" && argc == 3) return WaitRunning(WaitMs(argv[2])) ? 0 : 1;
  if (command == L"wait-dump" && argc == 4) return WaitDump(argv[2], WaitMs(argv[3])) ? 0 : 1;
  if (command == L"dump" && argc == 2) {
    WriteUtf8(out, Dump());
  } else if (command == L"load" && argc == 3) {
    Arguments args;
    args.positional.push_back(Variant::String(ReadUtf8File(argv[2])));
    CallByName(Running().Get(), u"StandInLoad", DISPATCH_METHOD, std::move(args));
  } else if (command == L"get" && argc == 3) {
    const auto [object, member] = SplitLast(Wide(argv[2]));
    WriteUtf8(out, AsText(Get(ObjectAt(Running().Get(), object).Get(), member)) + u"\n");
  } else if (command == L"put" && argc == 4) {
    const auto [object, member] = SplitLast(Wide(argv[2]));
    Put(ObjectAt(Running().Get(), object).Get(), member, Variant::String(Wide(argv[3])));
  } else if (command == L"replace-all" && argc >= 5) {
    std::vector<std::u16string> options;
    for (int i = 5; i < argc; ++i) options.push_back(Wide(argv[i]));
    WriteUtf8(out, ReplaceAll(Wide(argv[2]), Wide(argv[3]), Wide(argv[4]), options) ? u"True\n" : u"False\n");
  } else if (command == L"select" && argc == 4) {
    Arguments args;
    args.positional.push_back(Variant::Long(Number(argv[2])));
    args.positional.push_back(Variant::Long(Number(argv[3])));
    CallByName(Running().Get(), u"StandInSelect", DISPATCH_METHOD, std::move(args));
  } else if (command == L"state" && argc == 2) {
    WriteUtf8(out, AsText(CallByName(Running().Get(), u"StandInState", kGet)) + u"\n");
  } else if (command == L"close-all" && argc == 2) {
    CallByName(Running().Get(), u"StandInCloseAll", DISPATCH_METHOD);
  } else if (command == L"fault" && argc == 5) {
    Arguments args;
    args.positional.push_back(Variant::String(Wide(argv[2])));
    args.positional.push_back(Variant::String(Wide(argv[3])));
    args.positional.push_back(Variant::Long(Number(argv[4])));
    CallByName(Running().Get(), u"StandInFault", DISPATCH_METHOD, std::move(args));
  } else {
    WriteUtf8(GetStdHandle(STD_ERROR_HANDLE),
              u"usage: kvword wait-running MS | load FILE | dump | wait-dump FILE MS |"
              u" get PATH | put PATH VALUE | replace-all content|selection FIND REPLACE [OPTION=VALUE...] |"
              u" select START END | state | close-all |"
              u" fault MEMBER KIND COUNT\n");
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace kovira::standin

int wmain(int argc, wchar_t** argv) {
  using namespace kovira::standin;
  kvanswer::Started();
  ComScope apartment;
  try {
    return kvanswer::Answered(Command(argc, argv));
  } catch (const std::exception& e) {
    WriteUtf8(GetStdHandle(STD_ERROR_HANDLE), u"kvword: " + kovira::Utf8ToUtf16(e.what()) + u"\n");
    return kvanswer::Answered(1);
  }
}
