/*
 * Connects the pads and the reverse transliterator to the main window without either side holding
 * a pointer to the other's form. The pads read and set options through an adapter that looks the
 * main window up at each call. The tool windows are handed over as named loaders, which run when
 * the main window calls them.
 */
#include "shell/tool_plugs.h"

#include "keymaps/pads/dual_screen_pad.h"
#include "keymaps/pads/pad_services.h"
#include "keymaps/pads/whole_text_pad.h"
#include "shell/main_window.h"
#include "texttools/reverse/reverse_transliterator_window.h"

namespace kovira::shell {
namespace {

// The main window's three boxes, while it is loaded.
class MainWindowOptionBoxes final : public pads::PadOptionBoxes {
 public:
  bool Ticked(pads::PadOption option) const override {
    ui::CheckBox* box = Box(option);
    return box && box->Value() == ui::CheckBox::kChecked;
  }
  void SetTicked(pads::PadOption option, bool ticked) override {
    if (ui::CheckBox* box = Box(option)) box->SetValue(ticked ? ui::CheckBox::kChecked : ui::CheckBox::kUnchecked);
  }

 private:
  // Null while the main window is not loaded; Ticked then answers false and SetTicked does
  // nothing.
  static ui::CheckBox* Box(pads::PadOption option) {
    MainWindow* main = ui::FormRuntime::Get().IfLoaded<MainWindow>();
    if (!main) return nullptr;
    switch (option) {
      case pads::PadOption::kAlternateMappings:
        return &main->chbwExtMaps2;
      case pads::PadOption::kExtendedMappings:
        return &main->chbwExtMaps1;
      case pads::PadOption::kFastEditing:
        return &main->chbEasy;
    }
    return nullptr;
  }
};

}  // namespace

void PlugPadsIntoMainWindow(MainWindow& main) {
  // Static because the pad services keep its address after this function returns.
  static MainWindowOptionBoxes boxes;
  pads::ThePadServices().options = &boxes;
  main.PlugHiddenForm(u"kvpat", [] { ui::TheForm<pads::WholeTextPad>(); });
  main.PlugHiddenForm(u"kvpat2", [] { ui::TheForm<pads::DualScreenPadConverter>(); });
}

void PlugReverseTransliteratorIntoMainWindow(MainWindow& main) {
  main.PlugHiddenForm(u"kvprt", [] { ui::FormRuntime::Get().Loaded<reverse::ReverseTransliteratorWindow>(); });
}

}  // namespace kovira::shell
