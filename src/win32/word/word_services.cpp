#include "win32/word/word_services.h"

#include "shared/service.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/word/com_word.h"
#include "win32/word/word_caret_reader.h"

namespace kovira::win32 {

void InstallWordServices() {
  // Made in this order so they go in the reverse one at exit: the apartment last.
  static ComScope apartment(COINIT_APARTMENTTHREADED);
  static ComWordProcessor word;
  static TimedWordCaret caret(std::chrono::milliseconds(200), [] { return InputEventsSeen(); });
  Service<word::WordProcessor>::Install(&word);
  Service<shell::WordCaretSource>::Install(&caret);
}

}  // namespace kovira::win32
