#include "fonttools/font_tools.h"

#include "fonttools/kvpviewer.h"
#include "fonttools/kvufl.h"
#include "shell/tool_registry.h"

namespace kovira::fonttools {

namespace {

template <typename F>
void ShowTool() {
  F& form = ui::FormRuntime::Get().Instance<F>();
  form.Show();
  form.BringToFront();
}

}  // namespace

void RegisterFontViewers() {
  shell::Tools().Register(9, ShowTool<Kvpviewer>);
  shell::Tools().Register(12, ShowTool<Kvufl>);
}

}  // namespace kovira::fonttools
