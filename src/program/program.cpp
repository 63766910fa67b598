#include "program/program.h"

#include "converter/fonts_converter_window.h"
#include "fonttools/font_character_viewer.h"
#include "fonttools/font_tools.h"
#include "fonttools/fonts_and_styles_window.h"
#include "keymaps/pads/pad_services.h"
#include "keymaps/pads/pads_install.h"
#include "shared/tools/tool_catalogue.h"
#include "shell/main_window.h"
#include "shell/settings/prefs.h"
#include "shell/tool_plugs.h"
#include "shell/typing_session.h"
#include "shell/typing_state.h"
#include "texttools/reverse/register_tool.h"
#include "texttools/tool_windows/register_tool_windows.h"
#include "ui/form.h"

namespace kovira::program {
namespace {

// Every entry of the Tools menu gets its opener.
void RegisterTools() {
  converter::RegisterConverterTool();    // the fonts converter and the Win1252 table
  texttools::RegisterTextToolWindows();  // colouriser, Unicode viewer, URL normaliser
  pads::RegisterPadTools();
  reverse::RegisterReverseTransliterator();
  fonttools::RegisterFontViewers();
  tools::Tools().Register(tools::kFontCharacterViewer, fonttools::OpenFontCharacterViewer);
  tools::Tools().Register(tools::kFontsAndStyles, fonttools::OpenFontsAndStyles);
}

// The converter asks whether the word processor runs through the program's process list.
void WatchWordProcesses() {
  converter::SetWordProcessWatch({[] {
                                    const auto& ids = shell::Typing().WordProcessIds;
                                    return ids.size() > 1 && ids[1] != -1;
                                  },
                                  [] { shell::CollectProcessIds(u"winword.exe"); }});
}

}  // namespace

Program::Program(ProgramPlatform& platform)
    : platform_(platform),
      session_(std::make_unique<shell::TypingSession>(platform.Typing(), platform.Output())),
      typingHost_(*session_),
      main_(ui::FormRuntime::Get().Make<shell::MainWindow>(static_cast<shell::MainWindowPorts&>(*this))) {
  RegisterTools();
  WatchWordProcesses();
  session_->AttachMainWindow(main_);
  shell::PlugPadsIntoMainWindow(main_);
  shell::PlugReverseTransliteratorIntoMainWindow(main_);
  pads::FollowTypingLfk([this] { return session_->LfkInUse(); },
                        [this](bool silenced) { session_->SilenceTyping(silenced); });
}

// The key side's thread ends and takes its hooks out before the session they
// call goes. Not through the session's published state: that reads the forms,
// and a form asked for now would be made again (and read its files again).
Program::~Program() {
  try {
    platform_.Typing().DetachKeySide();
  } catch (...) {
  }
  converter::SetWordProcessWatch({});
  pads::ThePadServices().typingLfk = {};
  pads::ThePadServices().silenceTyping = {};
}

void Program::Start() { main_.Show(); }

int Program::PrefNumber(int setting) const { return static_cast<int>(settings::GetPrefNumber(setting)); }

void Program::Terminated() { platform_.EndMessageLoop(0); }

}  // namespace kovira::program
