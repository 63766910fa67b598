#include "keymaps/pads/pads_install.h"

#include "keymaps/pads/word_by_word_pad.h"
#include "keymaps/pads/whole_text_pad.h"
#include "keymaps/pads/dual_screen_pad.h"
#include "keymaps/pads/pad_services.h"
#include "shell/main_window.h"
#include "shell/tool_registry.h"

namespace kovira::pads {
namespace {

constexpr int kToolWordPad = 4;
constexpr int kToolVeriPad = 5;
constexpr int kToolDualPad = 7;

// The main window's three boxes, while it is loaded.
class MainWindowOptionBoxes final : public PadOptionBoxes {
 public:
  bool Ticked(PadOption option) const override {
    ui::CheckBox* box = Box(option);
    return box && box->Value() == ui::CheckBox::kChecked;
  }
  void SetTicked(PadOption option, bool ticked) override {
    if (ui::CheckBox* box = Box(option)) box->SetValue(ticked ? ui::CheckBox::kChecked : ui::CheckBox::kUnchecked);
  }

 private:
  static ui::CheckBox* Box(PadOption option) {
    shell::MainWindow* main = ui::FormRuntime::Get().IfLoaded<shell::MainWindow>();
    if (!main) return nullptr;
    switch (option) {
      case PadOption::kAlternateMappings:
        return &main->chbwExtMaps2;
      case PadOption::kExtendedMappings:
        return &main->chbwExtMaps1;
      case PadOption::kFastEditing:
        return &main->chbEasy;
    }
    return nullptr;
  }
};

}  // namespace

void InstallPads(shell::MainWindow& main) {
  static MainWindowOptionBoxes boxes;
  PadServices& services = ThePadServices();
  services.options = &boxes;
  main.PlugHiddenForm(u"kvpat", [] { ui::TheForm<WholeTextPad>(); });
  main.PlugHiddenForm(u"kvpat2", [] { ui::TheForm<DualScreenPadConverter>(); });
  shell::Tools().Register(kToolWordPad, shell::ShowToolWindow<WordByWordPad>);
  shell::Tools().Register(kToolVeriPad, shell::ShowToolWindow<WholeTextPad>);
  shell::Tools().Register(kToolDualPad, shell::ShowToolWindow<DualScreenPad>);
}

}  // namespace kovira::pads
