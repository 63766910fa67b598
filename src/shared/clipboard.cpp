/*
 * Passes text to the installed clipboard service, falling back on a stateless one that refuses
 * every write by returning false.
 */
#include "shared/clipboard.h"

namespace kovira {
namespace {

class NoClipboard final : public ClipboardService {
 public:
  bool SetText(std::u16string_view) override { return false; }
};

}  // namespace

ClipboardService& ServiceDefault<ClipboardService>::Get() {
  static NoClipboard none;
  return none;
}

bool SetClipboardTextW(std::u16string_view text) { return Service<ClipboardService>::Get().SetText(text); }

}  // namespace kovira
