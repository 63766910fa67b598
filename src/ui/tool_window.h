#pragma once
// How a tool's window opens from the Tools menu.
#include "ui/form.h"

namespace kovira::ui {

// Shows a tool's window modeless (loading it first when needed) and brings it forward.
template <typename F>
void ShowToolWindow() {
  F& form = FormRuntime::Get().Instance<F>();
  form.Show();
  form.BringToFront();
}

}  // namespace kovira::ui
