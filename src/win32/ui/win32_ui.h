#pragma once
// The Win32 backend of the form runtime: installs the system's screen metrics, text
// measurement, window operations, font list and string order as the ui services,
// makes the forms' windows, and runs the message loop.
#include <functional>

namespace kovira::win32 {

// Installs the services and the window backend; call once before the first form loads.
void InstallWin32Ui();

// Runs the message loop until QuitMessageLoop (or PostQuitMessage); returns its exit code.
int RunMessageLoop();
void QuitMessageLoop(int exitCode = 0);

// Handles the messages waiting now (long operations call this between steps).
void PumpMessages();
// A line of its own in the stall log (KOVIRA_STALL_LOG); nothing when there is none. GUI thread.
void AppendToStallLog(const char* line);

}  // namespace kovira::win32
