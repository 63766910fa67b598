#pragma once
// The program's text tools by their Tools-menu index (1 to 15): each index has one
// window opener. A tool with no opener registered keeps its menu item; opening
// it says so plainly.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/form.h"

namespace kovira::shell {

inline constexpr int kToolCount = 15;

struct ToolInfo {
  std::u16string_view caption;   // the menu caption; "-" for a separator
  std::u16string_view formName;  // the tool's window; empty for a separator
};
// Index 1 at [0].
extern const std::array<ToolInfo, kToolCount> kTools;

bool IsToolIndex(int index);
bool IsToolSeparator(int index);

class ToolRegistry {
 public:
  // The window opener of a tool (shown modeless, no owner, brought forward when
  // already visible); replaces any earlier one.
  void Register(int index, std::function<void()> open);
  void Unregister(int index);
  bool Available(int index) const;
  // Opens the tool's window. A separator opens nothing; a tool without an opener
  // gets ToolNotInBuildMessage. False when no window was opened.
  bool Open(int index) const;

 private:
  std::array<std::function<void()>, kToolCount> openers_{};
};

// The program's registry.
ToolRegistry& Tools();
// The windows of the main window's Technical menu, by item index (1 "Win1252 Table").
ToolRegistry& TechnicalTools();

// Shows a tool's window modeless (loading it first when needed) and brings it forward.
template <typename F>
void ShowToolWindow() {
  F& form = ui::FormRuntime::Get().Instance<F>();
  form.Show();
  form.BringToFront();
}

// The message for a tool with no window opener.
std::u16string ToolNotInBuildMessage(int index);

}  // namespace kovira::shell
