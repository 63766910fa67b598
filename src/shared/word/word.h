#pragma once
// The word processor's automation, as the program's tools use it: the running
// application, its active document and selection, ranges with their text and
// character formatting, and the range's Find with Replace (font conditions,
// wildcards, Word's "^" escapes). The program installs its automation client
// (win32/word); without one the word processor is not there, and tests use
// the in-memory document (memory_document.h).
//
// Every call may throw WordError; callers handle it the way their own error
// handler does (the common error report with their tag).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shared/error_report.h"
#include "shared/service.h"

namespace kovira::word {

// A failing automation call: number, source and description for the report.
class WordError : public std::runtime_error {
 public:
  explicit WordError(ErrorInfo info);
  const ErrorInfo& Info() const { return info_; }

 private:
  ErrorInfo info_;
};

// Word's wdFindStop and wdFindContinue.
enum class FindWrap : int { kStop = 0, kContinue = 1 };
// Word's wdReplaceNone, wdReplaceOne and wdReplaceAll.
enum class ReplaceMode : int { kNone = 0, kOne = 1, kAll = 2 };
// Word's wdCollapseEnd (0) and wdCollapseStart (1).
enum class CollapseDirection : int { kEnd = 0, kStart = 1 };

inline constexpr std::int32_t kLanguageEnglishUs = 1033;

// The formatting a replacement gives to the text it writes; empty or zero
// members leave that property as the matched text had it.
struct ReplacementSettings {
  std::u16string text;  // Word's Replace text: "^^" a caret, "^92" a backslash
  std::u16string fontName;
  std::int32_t languageId = 0;
  void ClearFormatting() {
    fontName.clear();
    languageId = 0;
  }
};

// The state of a range's Find. It stays with the range: settings made for one
// search are still in force for the next Execute on the same range.
struct FindSettings {
  std::u16string text;  // Word's Find text: "^^" a caret, "^92" a backslash
  bool forward = true;
  FindWrap wrap = FindWrap::kStop;
  bool matchCase = false;
  bool matchWholeWord = false;
  bool matchWildcards = false;
  bool matchSoundsLike = false;
  bool matchAllWordForms = false;
  // False ignores the font conditions below.
  bool format = false;
  // Font conditions; an empty name sets no condition.
  std::u16string fontName;
  std::u16string fontNameBi;  // the complex-script font (Unicode Tamil text)
  ReplacementSettings replacement;

  void ClearFormatting() {
    fontName.clear();
    fontNameBi.clear();
    format = false;
  }
  // As in Word, naming a font to look for turns formatting on.
  void SetFontName(std::u16string_view name) {
    fontName = name;
    if (!name.empty()) format = true;
  }
  void SetFontNameBi(std::u16string_view name) {
    fontNameBi = name;
    if (!name.empty()) format = true;
  }
};

// A stretch of the document, positions counted in UTF-16 units from 0. A range
// follows the edits made to its document, as Word's do.
class Range {
 public:
  virtual ~Range() = default;

  virtual std::int32_t Start() const = 0;
  virtual std::int32_t End() const = 0;
  virtual void SetStart(std::int32_t position) = 0;
  virtual void SetEnd(std::int32_t position) = 0;

  virtual std::u16string Text() const = 0;
  // Replaces the range's characters; the range then covers the new text.
  virtual void SetText(std::u16string_view text) = 0;

  // An independent range over the same characters (with a fresh Find).
  virtual std::unique_ptr<Range> Duplicate() const = 0;
  virtual void Collapse(CollapseDirection direction) = 0;

  // Characters.Count and Characters(index), index from 1.
  virtual std::int32_t CharacterCount() const = 0;
  virtual std::unique_ptr<Range> Character(std::int32_t index) const = 0;

  // Font: the name of the first character (empty when they differ), and
  // setters for the whole range.
  virtual std::u16string FontName() const = 0;
  virtual std::u16string FontNameBi() const = 0;
  virtual void SetFontName(std::u16string_view name) = 0;
  virtual void SetFontNameBi(std::u16string_view name) = 0;
  virtual void SetBold(bool bold) = 0;
  virtual void SetBoldBi(bool bold) = 0;
  virtual void SetColor(std::int32_t bgr) = 0;

  // The range's Find, and its Execute. Without replacing, a match redefines the
  // range to the match. A range with text is searched inside; a collapsed one
  // from its point to the end of the document; FindWrap::kContinue searches the
  // whole document. Replace all replaces every match in the same span. Returns
  // True when something was found.
  virtual FindSettings& Find() = 0;
  virtual bool Execute(ReplaceMode replace = ReplaceMode::kNone) = 0;
};

class Document {
 public:
  virtual ~Document() = default;
  // Range() with both positions omitted: the whole main text.
  virtual std::unique_ptr<Range> WholeRange() = 0;
  // Content: the whole main text too.
  virtual std::unique_ptr<Range> Content() = 0;
  virtual void UndoClear() = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual std::int32_t DocumentCount() = 0;
  // Throws WordError when no document is open.
  virtual Document& ActiveDocument() = 0;
  // ActiveWindow.Selection.Range; its text is empty when nothing is selected.
  virtual std::unique_ptr<Range> SelectionRange() = 0;
  virtual bool ScreenUpdating() = 0;
  virtual void SetScreenUpdating(bool on) = 0;
};

// Reaching the running word processor (never starting it).
class WordProcessor {
 public:
  virtual ~WordProcessor() = default;
  // The running application, looked for afresh (by its class name); throws
  // WordError when there is none.
  virtual Application& Running() = 0;
  // The application through the processor's application-global object, made
  // on first use and kept; throws WordError when it cannot be reached.
  virtual Application& Global() { return Running(); }
};

// The error of a word processor that is not there.
ErrorInfo WordNotAvailableError();

}  // namespace kovira::word

namespace kovira {
// Without an installed processor there is no word processor: Running throws.
template <>
struct ServiceDefault<word::WordProcessor> {
  static word::WordProcessor& Get();
};
}  // namespace kovira
