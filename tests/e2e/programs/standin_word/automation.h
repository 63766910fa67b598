#pragma once
// The stand-in word processor's automation objects: late-bound IDispatch
// objects (Application, Documents, Document, Window, Selection, Range,
// Characters, Font, Find, Replacement) over the in-memory document, with the
// members the program's word-processor client calls, and a few "StandIn..."
// members on Application through which scenarios load, read and break it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shared/word/memory_document.h"
#include "win32/shared/com_support.h"

namespace kovira::standin {

using win32::ComRef;

// A fault a scenario plants: from the count-th call of the member on (any
// member when the name is "*"), every call throws, answers with a value of the
// wrong type, or ends the process.
enum class FaultKind { kNone, kThrow, kWrongType, kExit };

struct Fault {
  std::u16string member;
  FaultKind kind = FaultKind::kNone;
  std::int32_t countdown = 0;
};

// Parses "member:kind:count" (kind throw, wrongtype, exit or none); false when malformed.
bool ParseFault(std::u16string_view text, Fault& fault);

// The word processor's state behind every object.
class Server {
 public:
  Server();
  ~Server();

  word::MemoryWord& Word() { return word_; }
  // The open document; throws WordError when none is open, as Word does.
  word::MemoryDocument& Document();
  bool HasDocument() const { return document_ != nullptr; }

  // Opens a new document from its text form (shared/word/document_text.h),
  // closing the one before; throws DocumentTextError for malformed text.
  void Load(std::u16string_view documentText);
  void CloseAll();
  std::u16string Dump();
  // "documents=1 selection=0,0 undo=0 screenupdating=1 calls=12 clicks=0"
  std::u16string State();

  // The caret or selection in the open document (no document: 0, 0).
  std::int32_t SelectionStart();
  std::int32_t SelectionEnd();
  void Select(std::int32_t start, std::int32_t end);
  // Typing at the caret: replaces the selection by text.
  void Type(std::u16string_view text);
  // Backspace: deletes the selection, or the character before the caret.
  void Backspace();
  // A click in the document window was handled: a scenario waits for it before
  // it counts what came after the click.
  void Clicked() { ++clicks_; }

  Fault& PlantedFault() { return fault_; }
  // Counts a call of an automation member and answers which fault it meets.
  FaultKind CountCall(std::u16string_view member);

  // Called after every automation call and every edit, to show the document.
  void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
  void Changed() {
    if (changed_) changed_();
  }

 private:
  word::MemoryWord word_;
  word::MemoryDocument* document_ = nullptr;
  Fault fault_;
  std::int32_t calls_ = 0;
  std::int32_t clicks_ = 0;
  std::function<void()> changed_;
};

// The Application object, the root that the running object table holds.
ComRef<IDispatch> MakeApplication(Server& server);

}  // namespace kovira::standin
