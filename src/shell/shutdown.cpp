// The main window's close button and the program's exit.
#include "shared/exception_report.h"
#include "shell/close_dialog.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "ui/timer.h"

namespace kovira::shell {

namespace {
constexpr int kCloseHidesToTray = 1;
constexpr int kCloseAsks = 2;
constexpr std::int32_t kAnswerToTray = 1;
constexpr std::int32_t kAnswerCancel = 2;
constexpr int kNoteToTray = 2;

// One step of the exit: a failure is reported and the exit goes on.
template <typename Fn>
void ExitStep(Fn&& body) {
  try {
    body();
  } catch (...) {
    ReportCurrentException(u"dt-unld");
  }
}
}  // namespace

void MainWindow::OnUnload(bool& cancel, ui::UnloadReason) {
  // A message box shown during the load lets a close request through; the load
  // finishes first.
  if (loadRunning_) {
    cancel = true;
    return;
  }
  if (!ExitRequested && !Exiting) {
    try {
      const int closeButton = PrefNumber(settings::kSettingCloseButton);
      if (closeButton == kCloseHidesToTray) {
        cancel = true;
        HideToTray();
        return;
      }
      if (closeButton == kCloseAsks) {
        CloseAnswer = 0;
        ui::FormRuntime::Get().Instance<CloseDialog>().ShowModal(this);
        if (CloseAnswer == kAnswerCancel) {
          cancel = true;
          return;
        }
        if (CloseAnswer == kAnswerToTray) {
          cancel = true;
          HideToTray();
          return;
        }
      }
    } catch (...) {
      // The window goes now; so must everything the program holds.
      ReportCurrentException(u"dt-unld");
    }
  }
  RealExit();
}

void MainWindow::HideToTray() {
  Hide();
  if (PrefNumber(settings::kSettingTrayNoteOnHide) == 1) Service<TrayNotes>::Get().ShowNote(kNoteToTray);
}

void MainWindow::RealExit() {
  Exiting = true;
  ui::FormRuntime::Get().SetExiting(true);
  ExitStep([] { Service<TrayNotes>::Get().RemoveMainTrayIcon(); });
  ExitStep([this] {
    if (auto* caretAndFocusWatch = dynamic_cast<ui::Timer*>(FindControl(u"watchTimer"))) {
      caretAndFocusWatch->SetInterval(0);
      caretAndFocusWatch->SetEnabled(false);
    }
  });
  ExitStep([] { TheLfkChoice().StopTyping(); });
  ExitStep([this] { hotkey_.Unregister(); });
  ExitStep([] { Service<TypingHost>::Get().RemoveAllHooks(); });
  ExitStep([] { Service<TrayNotes>::Get().StopNotifierSound(); });
  // While the floater still knows the LFK chosen last.
  ExitStep([this] { SaveGeneralSettings(); });
  // From here failures are skipped: the tray's window first, then every other form
  // in the order they were loaded; this window unloads when the handler returns.
  auto& runtime = ui::FormRuntime::Get();
  if (ui::Form* tray = runtime.FindLoaded(u"frmTm")) {
    try {
      tray->Unload();
    } catch (...) {
    }
  }
  const std::vector<ui::Form*> loaded = runtime.LoadedForms();
  for (ui::Form* form : loaded) {
    if (form == this || !form->Loaded()) continue;
    try {
      form->Unload();
    } catch (...) {
    }
  }
}

}  // namespace kovira::shell
