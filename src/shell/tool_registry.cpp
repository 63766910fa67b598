/*
 * Holds the Tools menu as a table and keeps one opener for each index. Callers count from 1 while
 * the arrays count from 0, so a range test comes before each access in the registry's methods.
 * Open refuses a bad index or a separator silently, shows a message when the opener is missing,
 * and otherwise runs it.
 */
#include "shell/tool_registry.h"

#include "shared/msgbox.h"

namespace kovira::shell {

const std::array<ToolInfo, kToolCount> kTools = {{
    {u"Tamil Fonts Converter", u"frmConverter"},
    {u"Sanskrit Tamil Colorizer", u"frmColorizer"},
    {u"-", {}},
    {u"Diz Izozoravuruzid ", u"kvbest"},
    {u"Veri Redovozevidizo", u"kvpat"},
    {u"Reverse Transliterator", u"kvprt"},
    {u"Devi Vevodu Rovezedozudiri", u"kvpdst"},
    {u"-", {}},
    {u"Fonts Viewer", u"kvpviewer"},
    {u"Ravid Oredi Deruvi", u"kvtv"},
    {u"Fonts and Styles Info", u"kvstylish"},
    {u"Unicode Fonts Viewer", u"kvufl"},
    {u"All Unicode Characters Viewer", u"allUnicode"},
    {u"-", {}},
    {u"URL Normalizer", u"kvUrlNormal"},
}};

bool IsToolIndex(int index) { return index >= 1 && index <= kToolCount; }

// The range test runs first and guards the table read. Indexes 3, 8 and 14 are the separators.
bool IsToolSeparator(int index) { return IsToolIndex(index) && kTools[index - 1].formName.empty(); }

void ToolRegistry::Register(int index, std::function<void()> open) {
  if (IsToolIndex(index) && !IsToolSeparator(index)) openers_[index - 1] = std::move(open);
}

void ToolRegistry::Unregister(int index) {
  if (IsToolIndex(index)) openers_[index - 1] = nullptr;
}

bool ToolRegistry::Available(int index) const { return IsToolIndex(index) && openers_[index - 1] != nullptr; }

bool ToolRegistry::Open(int index) const {
  if (!IsToolIndex(index) || IsToolSeparator(index)) return false;
  if (!openers_[index - 1]) {
    UniMsgBox(ToolNotInBuildMessage(index));
    return false;
  }
  openers_[index - 1]();
  return true;
}

ToolRegistry& Tools() {
  static ToolRegistry registry;
  return registry;
}

ToolRegistry& TechnicalTools() {
  static ToolRegistry registry;
  return registry;
}

// The index must already be valid, as it is not tested here. Trailing spaces go, so that the
// caption at index 4 sits tight against its closing quote.
std::u16string ToolNotInBuildMessage(int index) {
  std::u16string caption(kTools[index - 1].caption);
  while (!caption.empty() && caption.back() == u' ') caption.pop_back();
  return u"The tool '" + caption + u"' is not part of this build of Kovira++ yet.";
}

}  // namespace kovira::shell
