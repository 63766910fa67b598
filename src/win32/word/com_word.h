#pragma once
// The running word processor through its automation server, behind the
// program's word-processor interface. It is never started: the server must be
// running and registered as the active object of "Word.Application".
//
// Objects of this client belong to the thread (COM apartment) that made them.
#include <memory>

#include "shared/word/word.h"
#include "win32/word/dispatch_object.h"

namespace kovira::win32 {

class ComApplication;

class ComWordProcessor final : public word::WordProcessor {
 public:
  ComWordProcessor();
  ~ComWordProcessor() override;

  // A fresh look for the running instance at every call.
  word::Application& Running() override;
  // The application object made on first use and kept; made again after its
  // server went away (closed or restarted), so one restart of the word
  // processor does not leave the program unable to reach the next one.
  word::Application& Global() override;

  // The application object itself, for the callers that need more members
  // than the interface has (the caret context).
  DispatchObject RunningObject();
  DispatchObject GlobalObject();

 private:
  std::shared_ptr<DispIdCache> ids_;
  std::unique_ptr<ComApplication> running_;
  std::unique_ptr<ComApplication> global_;
};

}  // namespace kovira::win32
