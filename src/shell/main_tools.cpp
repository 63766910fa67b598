// The main window's Tools menu, its top-tool button and combo, and the tool that
// opens at start-up.
#include "shared/tools/tool_catalogue.h"
#include "shell/main_settings.h"
#include "shell/main_window.h"
#include "ui/window_utilities.h"

namespace kovira::shell {

void MainWindow::FillTopToolsCombo() {
  try {
    cmbTopTools.Clear();
    for (const tools::ToolEntry& tool : tools::kToolMenu) cmbTopTools.AddItem(std::u16string(tool.caption));
    ui::WidenComboDropDown(cmbTopTools);
    ui::ComboBoxSetCurSel(cmbTopTools, 0);
    cmdTopTool.SetToolTipText(std::u16string(tools::kToolMenu.front().caption));
  } catch (...) {
  }
}

// The top tool's tip (and label) name the fixed tool of setting 1 when there is
// one, else the tool of index.
void MainWindow::ShowTopToolTip(int index) {
  const int fixed = PrefNumber(settings::kSettingTopToolFixed);
  const int shown = fixed == 0 ? index : fixed;
  if (!tools::IsToolNumber(shown)) return;
  cmdTopTool.SetToolTipText(std::u16string(tools::ToolCaption(shown)));
}

// Every step runs even when an earlier one fails: a tool window that does not open
// still leaves the captions, the selection and the saved choice right.
void MainWindow::mniTools_Click(int index) {
  if (!tools::IsToolNumber(index)) return;
  try {
    CloseOtherFormsForTool();
  } catch (...) {
  }
  try {
    tools::Tools().Open(index);
  } catch (...) {
  }
  try {
    ShowTopToolTip(index);
  } catch (...) {
  }
  try {
    ui::ComboBoxSetCurSel(cmbTopTools, index - 1);
  } catch (...) {
  }
  SaveMainSetting(kKeyTopToolSelected);
}

void MainWindow::OpenStartupTool(std::u16string_view kind) {
  if (kind == u"f") {
    const int fixed = PrefNumber(settings::kSettingTopToolFixed);
    if (fixed > 0) mniTools_Click(fixed);
  } else if (kind == u"s") {
    mniTools_Click(cmbTopTools.ListIndex() + 1);
  }
}

// Setting 4: 1 closes every other visible window before a tool opens; 2 hides
// the main window first and then does the same. Windows that hold the program's
// data only hide.
void MainWindow::CloseOtherFormsForTool() {
  const int mode = PrefNumber(settings::kSettingToolOpening);
  if (mode != 1 && mode != 2) return;
  if (mode == 2) Hide();
  const std::vector<ui::Form*> loaded = ui::FormRuntime::Get().LoadedForms();
  for (ui::Form* form : loaded) {
    try {
      if (form->Visible() && form->Name() != Name()) form->Unload();
    } catch (...) {
    }
  }
}

void MainWindow::cmbTopTools_Click() {
  int selected = cmbTopTools.ListIndex();
  if (selected < 0) return;
  // A separator stands for the tool below it.
  if (tools::IsToolSeparator(selected + 1) && selected + 1 < cmbTopTools.ListCount()) {
    ++selected;
    ui::ComboBoxSetCurSel(cmbTopTools, selected);
  }
  CloseOtherFormsForTool();
  mniTools_Click(selected + 1);
  ShowTopToolTip(selected + 1);
  const int fixed = PrefNumber(settings::kSettingTopToolFixed);
  const int shown = fixed == 0 ? selected + 1 : fixed;
  if (tools::IsToolNumber(shown)) labwTopTool.SetCaption(std::u16string(tools::ToolCaption(shown)));
  SaveMainSetting(kKeyTopToolSelected);
}

void MainWindow::cmdTopTool_Click() {
  CloseOtherFormsForTool();
  const int fixed = PrefNumber(settings::kSettingTopToolFixed);
  mniTools_Click(fixed != 0 ? fixed : cmbTopTools.ListIndex() + 1);
}

}  // namespace kovira::shell
