/*
 * Fills a lookup table from a text resource when the form loads and answers queries by Tamil text.
 * ProgramGetRT gives an empty string while the form is not loaded, as GetRT does when the lookup
 * throws.
 */
#include "texttools/kvprt2.h"

#include <string>

#include "shared/error_report.h"
#include "shared/resource_text.h"
#include "shared/utf.h"
#include "ui/form_setup.h"

namespace kovira {

Kvprt2::Kvprt2() : ui::Form(u"kvprt2", u"kvprt2") {}

void Kvprt2::OnLoad() {
  ui::SetupFormIconCaption(*this, false, false);
  LoadRTTable();
}

void Kvprt2::LoadRTTable() {
  // Cleared first, so a failed reload does not leave the earlier entries in use.
  table_.Clear();
  // A missing or damaged resource is reported by the loader; the table stays empty.
  const auto text = LoadScrambledResourceText(kReverseLookupResourceId, kReverseLookupResourceType);
  if (!text) return;
  // Load returns a line number only on failure.
  if (const auto failed_line = table_.Load(*text)) {
    ShowErrorReport(u"RT2-Srt " + AsciiToUtf16(std::to_string(*failed_line)));
  }
}

std::u16string Kvprt2::GetRT(std::u16string_view tamil) const {
  try {
    return table_.Get(tamil);
  } catch (...) {
    return {};
  }
}

std::u16string ProgramGetRT(std::u16string_view tamil) {
  const Kvprt2* form = ui::FormRuntime::Get().IfLoaded<Kvprt2>();
  return form ? form->GetRT(tamil) : std::u16string();
}

}  // namespace kovira
