#include "shared/word/word.h"

namespace kovira::word {

WordError::WordError(ErrorInfo info) : std::runtime_error("word processor error"), info_(std::move(info)) {}

ErrorInfo WordNotAvailableError() {
  // The number and text GetObject gives when no instance of the class runs.
  return ErrorInfo{429, u"Kovira++", u"ActiveX component can't create object"};
}

namespace {

class NoWordProcessor : public WordProcessor {
 public:
  Application& Running() override { throw WordError(WordNotAvailableError()); }
};

}  // namespace

}  // namespace kovira::word

namespace kovira {
word::WordProcessor& ServiceDefault<word::WordProcessor>::Get() {
  static word::NoWordProcessor none;
  return none;
}
}  // namespace kovira
