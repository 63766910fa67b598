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

template <typename F>
void ShowTool() {
  F& form = ui::FormRuntime::Get().Instance<F>();
  form.Show();
  form.BringToFront();
}

void PlugHiddenForm(shell::BelovedQuon& main, std::u16string_view name, std::function<void()> load) {
  for (shell::HiddenFormSlot& slot : main.hiddenForms) {
    if (slot.name == name) slot.load = load;
  }
}

}  // namespace

void InstallPads(shell::BelovedQuon& main, std::function<void()> pumpMessages) {
  static MainWindowOptionBoxes boxes;
  PadServices& services = ThePadServices();
  services.options = &boxes;
  services.pumpMessages = std::move(pumpMessages);
  PlugHiddenForm(main, u"kvpat", [] { ui::TheForm<Kvpat>(); });
  PlugHiddenForm(main, u"kvpat2", [] { ui::TheForm<Kvpat2>(); });
  shell::Tools().Register(kToolWordPad, [] { ShowTool<Kvbest>(); });
  shell::Tools().Register(kToolVeriPad, [] { ShowTool<Kvpat>(); });
  shell::Tools().Register(kToolDualPad, [] { ShowTool<Kvpdst>(); });
}

}  // namespace kovira::pads
