/*
 * Loads the reverse-lookup table from a program resource when the hidden form loads, and answers
 * lookups from it. ProgramGetRT is the way in for callers that do not hold the form: it asks for
 * the loaded instance on each call.
 */
#include "texttools/reverse_lookup_holder.h"

#include <string>

#include "shared/error_report.h"
#include "shared/resource_text.h"
#include "shared/utf.h"
#include "ui/form_setup.h"

namespace kovira {

ReverseLookupHolder::ReverseLookupHolder() : ui::Form(u"kvprt2", u"kvprt2") {}

void ReverseLookupHolder::OnLoad() {
  ui::SetupFormIconCaption(*this, false, false);
  LoadRTTable();
}

void ReverseLookupHolder::LoadRTTable() {
  table_.Clear();
  // A missing or damaged resource is reported by the loader; the table stays empty.
  const auto text = LoadScrambledResourceText(kReverseLookupResourceId, kReverseLookupResourceType);
  if (!text) return;
  if (const auto failed_line = table_.Load(*text)) {
    ShowErrorReport(u"RT2-Srt " + AsciiToUtf16(std::to_string(*failed_line)));
  }
}

std::u16string ReverseLookupHolder::GetRT(std::u16string_view tamil) const {
  // An exception in the lookup gives the same empty text as a missing entry, so callers cannot
  // tell the two apart.
  try {
    return table_.Get(tamil);
  } catch (...) {
    return {};
  }
}

std::u16string ProgramGetRT(std::u16string_view tamil) {
  const ReverseLookupHolder* form = ui::FormRuntime::Get().IfLoaded<ReverseLookupHolder>();
  return form ? form->GetRT(tamil) : std::u16string();
}

}  // namespace kovira
