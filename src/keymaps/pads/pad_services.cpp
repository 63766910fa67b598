/*
 * Holds the one set of services the pads share and picks engines from it at each call, so a
 * service plugged in later takes effect at the next request.
 */
#include "keymaps/pads/pad_services.h"

#include "engine/datafile/loaded_lfk.h"
#include "keymaps/pads/pad_engine.h"

namespace kovira::pads {

PadServices& ThePadServices() {
  static PadServices services;
  return services;
}

Engine& PadEngineInUse() {
  Engine* engine = ThePadServices().engine;
  return engine ? *engine : ProgramPadEngine();
}

namespace {
std::shared_ptr<const LoadedLfk> TypingLfk() {
  const auto& lfk = ThePadServices().typingLfk;
  return lfk ? lfk() : nullptr;
}
}  // namespace

Engine& WordPadEngine() {
  static PadEngine pad(ProgramXmods());
  static std::shared_ptr<const LoadedLfk> in_use;
  std::shared_ptr<const LoadedLfk> lfk = TypingLfk();
  if (!lfk) lfk = std::make_shared<const LoadedLfk>();
  // Compared by pointer, so the same LFK object is not loaded twice in a row; in_use keeps it
  // alive, so its address cannot pass to another one.
  if (lfk != in_use) {
    pad.Use(*lfk);
    in_use = std::move(lfk);
  }
  return pad.Get();
}

bool TypingWithXmlKeymap() {
  const std::shared_ptr<const LoadedLfk> lfk = TypingLfk();
  return lfk && lfk->kind == EngineKind::kXml;
}

void SilenceTyping(bool silenced) {
  if (const auto& silence = ThePadServices().silenceTyping) silence(silenced);
}

}  // namespace kovira::pads
