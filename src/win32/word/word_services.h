#pragma once
// The word processor for the whole run: its automation client on the GUI
// thread, and the caret context for the main window's timer.
namespace kovira::win32 {

// Call on the GUI thread: it joins that thread to a single-threaded COM apartment.
void InstallWordServices();

}  // namespace kovira::win32
