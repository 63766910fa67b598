#pragma once
// The stand-in word processor (winword.exe beside the test programs) as a
// process of its own for a test: registered, started, found in the running
// object table, loaded and read back through its "StandIn..." members, and
// ended with the test.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "converter/conversion_cases.h"
#include "shared/word/document_text.h"
#include "win32/word/com_word.h"

namespace kovira::win32 {

inline std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

// Runs a program of the test's folder and waits for its end.
inline DWORD RunAndWait(const std::wstring& commandLine) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return ~0u;
  WaitForSingleObject(pi.hProcess, 20000);
  DWORD code = ~0u;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// The stand-in word processor, running as a process of its own for a test.
class StandIn {
 public:
  explicit StandIn(const std::wstring& arguments = {}) {
    const std::wstring exe = L"\"" + TestProgramFolder() + L"\\winword.exe\"";
    registered_ = RunAndWait(exe + L" /regserver") == 0;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    std::wstring line = exe + L" " + arguments;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      try {
        word_.RunningObject();
        return;
      } catch (const word::WordError&) {
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return;
      }
    }
  }
  ~StandIn() {
    if (process_.hProcess) {
      TerminateProcess(process_.hProcess, 0);
      WaitForSingleObject(process_.hProcess, 5000);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool Registered() const { return registered_; }
  bool Running() const { return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  bool WaitExit(DWORD ms) const { return WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0; }

  // The scenarios' members of the stand-in's application object.
  DispatchObject Control() { return control_.RunningObject(); }
  void Load(const std::vector<converter::cases::Run>& runs, std::int32_t selectStart, std::int32_t selectEnd) {
    std::vector<word::TextRun> textRuns;
    for (const auto& r : runs) textRuns.push_back({r.text, r.format});
    std::vector<Variant> text;
    text.push_back(Variant::String(word::FormatDocumentText(textRuns)));
    Control().CallWith(u"StandInLoad", text);
    Control().Call(u"StandInSelect", {selectStart, selectEnd});
  }
  std::vector<word::TextRun> Dump() { return word::ParseDocumentText(TextOf(Control().Get(u"StandInDump"))); }
  std::u16string State() { return TextOf(Control().Get(u"StandInState")); }
  void Fault(std::u16string_view member, std::u16string_view kind, long count) {
    std::vector<Variant> args;
    args.push_back(Variant::String(member));
    args.push_back(Variant::String(kind));
    args.push_back(Variant::Long(count));
    Control().CallWith(u"StandInFault", args);
  }

 private:
  bool registered_ = false;
  PROCESS_INFORMATION process_{};
  ComWordProcessor word_;
  ComWordProcessor control_;
};

}  // namespace kovira::win32
