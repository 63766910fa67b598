#pragma once
// The word processor without Word: a document held in memory, with per-
// character formatting, ranges that follow edits, Find and Replace as Word
// does them (see word_find.h), an undo list, and a log of every Execute for
// tests. MemoryWord is the application around it and can stand in for the
// WordProcessor service.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/word/word.h"

namespace kovira::word {

struct CharFormat {
  std::u16string font;
  std::u16string fontBi;
  bool bold = false;
  bool boldBi = false;
  std::int32_t color = 0;
  std::int32_t languageId = 0;
  bool italic = false;
  bool operator==(const CharFormat&) const = default;
};

// One call of Execute: the Find's settings at that moment and the outcome.
struct ExecuteRecord {
  FindSettings settings;
  ReplaceMode replace = ReplaceMode::kNone;
  bool found = false;
};

class MemoryDocument : public Document {
 public:
  explicit MemoryDocument(std::u16string_view text = {}, const CharFormat& format = {});
  ~MemoryDocument() override;

  std::u16string Text() const;
  CharFormat FormatAt(std::int32_t position) const;
  // Appends text with the format (for building test documents).
  void Append(std::u16string_view text, const CharFormat& format);
  // A range over [start, end) of this document.
  std::unique_ptr<Range> MakeRange(std::int32_t start, std::int32_t end);

  std::size_t UndoCount() const;
  // Restores the text and formatting before the last edit; false when none.
  bool Undo();
  const std::vector<ExecuteRecord>& ExecuteLog() const;
  // The n-th Execute from now on (1 = the next) throws WordError.
  void FailOnExecute(std::int32_t n);

  std::unique_ptr<Range> WholeRange() override;
  std::unique_ptr<Range> Content() override;
  void UndoClear() override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

class MemoryWord : public Application, public WordProcessor {
 public:
  MemoryWord();
  ~MemoryWord() override;

  // Opens a document (it becomes the active one) and returns it.
  MemoryDocument& Open(std::u16string_view text = {}, const CharFormat& format = {});
  void CloseAll();
  // Selects [start, end) of the active document (start == end: nothing).
  void Select(std::int32_t start, std::int32_t end);
  // Every ScreenUpdating value set, in order.
  const std::vector<bool>& ScreenUpdatingLog() const { return screenLog_; }

  std::int32_t DocumentCount() override;
  Document& ActiveDocument() override;
  std::unique_ptr<Range> SelectionRange() override;
  bool ScreenUpdating() override { return screenUpdating_; }
  void SetScreenUpdating(bool on) override;

  Application& Running() override { return *this; }

 private:
  std::vector<std::unique_ptr<MemoryDocument>> documents_;
  std::unique_ptr<Range> selection_;
  bool screenUpdating_ = true;
  std::vector<bool> screenLog_;
};

}  // namespace kovira::word
