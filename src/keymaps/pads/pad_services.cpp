#include "keymaps/pads/pad_services.h"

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

Engine& TypingEngineInUse() {
  Engine* engine = ThePadServices().typingEngine;
  return engine ? *engine : PadEngineInUse();
}

bool TypingWithXmlKeymap() {
  const auto& xml = ThePadServices().typingWithXmlKeymap;
  return ThePadServices().typingEngine && xml && xml();
}

}  // namespace kovira::pads
