#include "keymaps/pads/pads_install.h"

#include "keymaps/pads/kvbest.h"
#include "keymaps/pads/kvpat.h"
#include "keymaps/pads/kvpdst.h"
#include "keymaps/pads/pad_services.h"
#include "shell/beloved_quon.h"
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
    shell::BelovedQuon* main = ui::FormRuntime::Get().IfLoaded<shell::BelovedQuon>();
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

void InstallPads(shell::BelovedQuon& main) {
  static MainWindowOptionBoxes boxes;
  PadServices& services = ThePadServices();
  services.options = &boxes;
  main.PlugHiddenForm(u"kvpat", [] { ui::TheForm<Kvpat>(); });
  main.PlugHiddenForm(u"kvpat2", [] { ui::TheForm<Kvpat2>(); });
  shell::Tools().Register(kToolWordPad, shell::ShowToolWindow<Kvbest>);
  shell::Tools().Register(kToolVeriPad, shell::ShowToolWindow<Kvpat>);
  shell::Tools().Register(kToolDualPad, shell::ShowToolWindow<Kvpdst>);
}

}  // namespace kovira::pads
