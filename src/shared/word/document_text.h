#pragma once
// A formatted document written as text, one run per line, so that tests can
// give the word processor's stand-in a document and read it back exactly:
//
//   run<TAB>font=TSC_Paranar<TAB>bold=1<TAB>text=abc\r
//
// A run line is "run" followed by TAB-separated key=value fields in any order:
// font, fontbi (the complex-script font), bold, boldbi, italic (0 or 1),
// color (BGR, decimal), language (a language id) and text. Omitted fields keep
// their defaults (empty, 0). In values "\\" is a backslash, "\t" a tab, "\r" a
// carriage return (Word's paragraph mark) and "\n" a line feed. Empty lines
// and lines starting with "#" are ignored.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/word/memory_document.h"

namespace kovira::word {

struct TextRun {
  std::u16string text;
  CharFormat format;
  bool operator==(const TextRun&) const = default;
};

// A malformed document text; what() names the line and the fault.
class DocumentTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<TextRun> ParseDocumentText(std::u16string_view source);

// The runs of a document: neighbouring characters with equal formats form one run.
std::vector<TextRun> RunsOf(const MemoryDocument& document);

// Every field of every run, in the order font, fontbi, bold, boldbi, italic,
// color, language, text; a line feed after each run.
std::u16string FormatDocumentText(const std::vector<TextRun>& runs);

}  // namespace kovira::word
