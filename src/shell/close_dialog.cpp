/*
 * Asks what closing the main window should do and hands the answer back as a number written into
 * the main window's CloseAnswer. The constructor lays out the controls and ties each button to its
 * index, which cmdAction_Click stores as the answer before the dialog unloads. The two option
 * buttons work apart from that: they write the close button's setting through the settings window
 * and have it load the general settings again.
 */
#include "shell/close_dialog.h"

#include "shell/main_window.h"
#include "shell/settings/settings_window.h"
#include "ui/form_setup.h"
#include "ui/ui_error.h"

namespace kovira::shell {

CloseDialog::CloseDialog() : Form(u"frmGenInfo", u"Exit") {
  SetBorderStyle(ui::FormBorder::FixedDialog);
  Move(0, 0, 7200, 4200);
  Label1.Move(240, 240, 6600, 480);
  Label2.Move(240, 780, 6600, 480);
  cmdAction0.Move(240, 1440, 2000, 420);
  cmdAction1.Move(2480, 1440, 2000, 420);
  cmdAction2.Move(4720, 1440, 2000, 420);
  fra1.Move(240, 2040, 6600, 1320);
  optAlways1.SetContainer(&fra1);
  optAlways1.Move(120, 240, 6360, 480);
  optAlways0.SetContainer(&fra1);
  optAlways0.Move(120, 780, 6360, 480);
  // Each handler captures i by value, so a button keeps its own index after the loop has ended.
  for (int i = 0; i <= 2; ++i) {
    Action(i).onClick.Connect([this, i] { cmdAction_Click(i); });
  }
  for (int i = 0; i <= 1; ++i) {
    Always(i).onClick.Connect([this, i] { optAlways_Click(i); });
  }
}

ui::CommandButton& CloseDialog::Action(int index) {
  switch (index) {
    case 0:
      return cmdAction0;
    case 1:
      return cmdAction1;
    case 2:
      return cmdAction2;
    default:
      throw ui::UiError::OutOfRange("cmdAction", "index", index, 0, 2);
  }
}

ui::OptionButton& CloseDialog::Always(int index) {
  if (index == 0) return optAlways0;
  if (index == 1) return optAlways1;
  throw ui::UiError::OutOfRange("optAlways", "index", index, 0, 1);
}

void CloseDialog::OnLoad() { ui::SetupFormIconCaption(*this, false, false); }

void CloseDialog::OnActivate() {
  try {
    cmdAction1.SetFocus();
  } catch (...) {
  }
}

void CloseDialog::cmdAction_Click(int index) {
  try {
    // Stored before Unload, so the answer is in place when the dialog goes; if storing throws,
    // Unload is skipped and the dialog stays open.
    ui::FormRuntime::Get().Instance<MainWindow>().CloseAnswer = index;
    Unload();
  } catch (...) {
  }
}

// The choice is stored at once and counts from the next close on; the dialog stays.
void CloseDialog::optAlways_Click(int index) {
  try {
    auto& settingsWindow = ui::TheForm<settings::SettingsWindow>();
    settingsWindow.WriteSettingsGeneralDirect(u"CloseButton Click", index == 0 ? u"0" : u"1");
    settingsWindow.LoadSettingsGeneral();
  } catch (...) {
  }
}

}  // namespace kovira::shell
