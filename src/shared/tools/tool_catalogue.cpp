/*
 * Looks up menu entries by number and runs the opener stored for one. Numbers are 1-based and the
 * arrays 0-based, so a range check precedes each index: entry 15 sits at [14].
 */
#include "shared/tools/tool_catalogue.h"

#include "shared/msgbox.h"

namespace kovira::tools {

bool IsToolNumber(int number) { return number >= 1 && number <= kToolCount; }

bool IsToolSeparator(int number) { return IsToolNumber(number) && kToolMenu[number - 1].IsSeparator(); }

std::u16string_view ToolCaption(int number) { return IsToolNumber(number) ? kToolMenu[number - 1].caption : u""; }

void ToolCatalogue::Register(int number, std::function<void()> open) {
  // A separator's slot stays null, so Available answers false for it without a separator check of
  // its own.
  if (IsToolNumber(number) && !IsToolSeparator(number)) openers_[number - 1] = std::move(open);
}

void ToolCatalogue::Unregister(int number) {
  if (IsToolNumber(number)) openers_[number - 1] = nullptr;
}

bool ToolCatalogue::Available(int number) const { return IsToolNumber(number) && openers_[number - 1] != nullptr; }

bool ToolCatalogue::Open(int number) const {
  if (!IsToolNumber(number) || IsToolSeparator(number)) return false;
  if (!openers_[number - 1]) {
    UniMsgBox(ToolNotInBuildMessage(number));
    return false;
  }
  openers_[number - 1]();
  return true;
}

ToolCatalogue& Tools() {
  // Built on first call, so static initialisers elsewhere may register tools in any order.
  static ToolCatalogue catalogue;
  return catalogue;
}

ToolCatalogue& TechnicalTools() {
  static ToolCatalogue catalogue;
  return catalogue;
}

std::u16string ToolNotInBuildMessage(int number) {
  // Some captions end in a blank, which would show before the closing quote.
  std::u16string caption(ToolCaption(number));
  while (!caption.empty() && caption.back() == u' ') caption.pop_back();
  return u"The tool '" + caption + u"' is not part of this build of Kovira++ yet.";
}

}  // namespace kovira::tools
