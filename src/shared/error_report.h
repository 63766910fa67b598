#pragma once
// The common error report: every error handler of the program shows it with a
// short location tag. It is an information message box under the program's
// title (see BuildErrorReportText for its text).
//
// Inside a keyboard or mouse hook nothing may wait on a message box, so the
// hook code marks its scope and reports made meanwhile are queued:
//
//   LRESULT CALLBACK KeyboardHookProc(...) {
//     ErrorReportHookScope in_hook;        // reports are queued from here on
//     ...
//   }
//
// The main window registers a handler that posts itself a message when the
// first report is queued, and shows the queue when that message arrives:
//
//   SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, WM_APP_REPORTS, 0, 0); });
//   case WM_APP_REPORTS: ShowQueuedErrorReports(); break;
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kovira {

// The error being reported: number, source and description.
struct ErrorInfo {
  std::int32_t number = 0;
  std::u16string source;
  std::u16string description;
};

// Shows (or, inside a hook scope, queues) the common error report for err.
// Never throws; an error while reporting is dropped.
void ShowErrorReport(std::u16string_view tag, const ErrorInfo& err = {});

// The report's text, lines separated by CR (the problem line by CR CR LF).
std::u16string BuildErrorReportText(std::u16string_view tag, const ErrorInfo& err);

// Marks code that runs inside a low-level hook; scopes may nest.
class ErrorReportHookScope {
 public:
  ErrorReportHookScope();
  ~ErrorReportHookScope();
  ErrorReportHookScope(const ErrorReportHookScope&) = delete;
  ErrorReportHookScope& operator=(const ErrorReportHookScope&) = delete;
};

bool InErrorReportHookScope();

// Called (inside the hook) when a report is queued into an empty queue. It must
// not block: post a message and return. An empty function removes it.
void SetErrorReportQueuedHandler(std::function<void()> handler);

// Shows the queued reports one after another, oldest first; does nothing inside
// a hook scope or while it is already showing them.
void ShowQueuedErrorReports();

std::size_t QueuedErrorReportCount();

// At most this many reports wait; an identical report (same tag and error) is
// queued once. A hook that fails on every key thus shows a few boxes, not one
// per key.
inline constexpr std::size_t kMaxQueuedErrorReports = 8;

}  // namespace kovira
